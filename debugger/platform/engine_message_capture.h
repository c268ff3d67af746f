// EngineMessageCapture: while it lives, the engine's message boxes are not
// shown but kept as texts, each answered OK; afterwards the boxes go where
// they went before. For work that reports the engine's messages itself,
// such as checking a table without running it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class MessagePort;

class EngineMessageCapture {
public:
  struct Message {
    QString text;        // as the engine gave it, line feeds included
    bool notice = false; // an information box; else an error
  };

  EngineMessageCapture();
  ~EngineMessageCapture();
  EngineMessageCapture(const EngineMessageCapture &) = delete;
  EngineMessageCapture &operator=(const EngineMessageCapture &) = delete;

  const std::vector<Message> &messages() const { return messages_; }

private:
  static int32_t keep(const char *text, const char *caption, int32_t style);

  MessagePort *previousPort_;
  EngineMessageCapture *outerCapture_;
  std::vector<Message> messages_;
};
