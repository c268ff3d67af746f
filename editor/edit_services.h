/*
 * Bundles three references, all bound at creation, whose targets must outlive it.
 */
#pragma once
class IniFile;
class MessagePort;
class DialogPort;
struct EditServices {
  IniFile &settings;
  MessagePort &messages;
  DialogPort &dialogs;
};
