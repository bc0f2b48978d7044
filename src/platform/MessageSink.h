// Messages for the user (the warning boxes of the desktop). Code anywhere calls ShowWarning;
// the desktop installs a sink that shows a modal warning box, headless runs collect the texts
// for stderr or the --info JSON, and tests record them. Without a sink, texts go to stderr.
#pragma once

#include <string>
#include <vector>

namespace tarvex {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Warning(const std::string& utf8Text) = 0;
};

// Installs sink for the calling process (nullptr: stderr); returns the previous one.
MessageSink* SetMessageSink(MessageSink* sink);
void ShowWarning(const std::string& utf8Text);

// The one way a headless run reports to the user: exactly one stderr line "tarvex: text", with
// any line break inside the text turned into a space, so scripts can read one message a line.
void PrintErrorLine(const std::string& utf8Text);

// Messages of a headless job: each as one stderr line, counted (a failed build or frame
// shows one).
class StderrMessageSink : public MessageSink {
 public:
  void Warning(const std::string& utf8Text) override {
    PrintErrorLine(utf8Text);
    ++count;
  }
  int count = 0;
};

// Keeps every message in order.
class RecordingMessageSink : public MessageSink {
 public:
  void Warning(const std::string& utf8Text) override { messages.push_back(utf8Text); }
  std::vector<std::string> messages;
};

// Installs a sink for the lifetime of the object and restores the previous one.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink* sink) : previous_(SetMessageSink(sink)) {}
  ~ScopedMessageSink() { SetMessageSink(previous_); }
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  MessageSink* previous_;
};

}  // namespace tarvex
