// StatusMessage: what the status bar's message pane shows. A command's
// prompt shows while the pointer rests on the command; a message (the
// error walk's texts) stands until the next prompt; under both lies the
// run's own status (its progress, or the line it stands at), and with no
// run the idle prompt. So leaving a menu during a stop shows the stop
// line again, never "Ready".
#pragma once

#include <QString>

class StatusMessage {
public:
  // The run's status; empty when no run is going.
  void setRunStatus(const QString &status);
  const QString &runStatus() const { return runStatus_; }
  // A message that replaces what the pane shows and stands until the
  // next prompt or run status.
  void setMessage(const QString &message);
  // A command's prompt; empty when the pointer leaves the command, which
  // also ends a standing message.
  void setPrompt(const QString &prompt);

  // The pane's text.
  QString shown() const;

private:
  QString runStatus_;
  QString message_;
  QString prompt_;
  bool hasMessage_ = false;
};
