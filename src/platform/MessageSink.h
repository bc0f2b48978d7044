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
  // A message with the reason behind it (one line: what was found where, what was expected).
  // Sinks that have no place for the reason show the message alone.
  virtual void WarningWithReason(const std::string& utf8Text, const std::string& reason) {
    (void)reason;
    Warning(utf8Text);
  }
};

// Installs sink for the calling process (nullptr: stderr); returns the previous one.
MessageSink* SetMessageSink(MessageSink* sink);
// Installs sink for the calling thread only, ahead of the process's (nullptr: the process's
// again); returns the previous one. A load running off the window's thread keeps its messages
// this way until the window's thread shows them.
MessageSink* SetThreadMessageSink(MessageSink* sink);
// Shows the message; a reason noted since the last message goes with it.
void ShowWarning(const std::string& utf8Text);
// Shows the message with the given reason (empty: none); a waiting reason stays waiting.
void ShowWarningWithReason(const std::string& utf8Text, const std::string& reason);

// Why a reader or writer refused its input, kept until the next message shows it (the readers
// fail quietly and their caller shows the message, so the reason waits for it). The first
// reason noted wins: it is the one nearest the fault. Per thread.
void NoteFailureReason(const std::string& utf8Reason);
// Forgets a reason nobody showed (a new job starts).
void ClearFailureReason();
// The reason waiting for the next message (empty when none).
const std::string& PendingFailureReason();
// The waiting reason, which is then forgotten.
std::string TakeFailureReason();

// A message line for stderr: the text with its line breaks turned into spaces, then ": " and
// the reason when there is one.
std::string MessageLine(const std::string& utf8Text, const std::string& reason);

// The one way a headless run reports to the user: exactly one stderr line "tarvex: text", with
// any line break inside the text turned into a space, so scripts can read one message a line.
void PrintErrorLine(const std::string& utf8Text);

// Messages of a headless job: each as one stderr line with its reason, counted (a failed
// build or frame shows one).
class StderrMessageSink : public MessageSink {
 public:
  void Warning(const std::string& utf8Text) override { WarningWithReason(utf8Text, std::string()); }
  void WarningWithReason(const std::string& utf8Text, const std::string& reason) override {
    PrintErrorLine(MessageLine(utf8Text, reason));
    ++count;
  }
  int count = 0;
};

// Keeps every message in order; reasons[i] is the reason shown with messages[i] (empty when
// none).
class RecordingMessageSink : public MessageSink {
 public:
  void Warning(const std::string& utf8Text) override {
    messages.push_back(utf8Text);
    reasons.emplace_back();
  }
  void WarningWithReason(const std::string& utf8Text, const std::string& reason) override {
    messages.push_back(utf8Text);
    reasons.push_back(reason);
  }
  std::vector<std::string> messages;
  std::vector<std::string> reasons;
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

// Installs a sink for the calling thread for the lifetime of the object.
class ScopedThreadMessageSink {
 public:
  explicit ScopedThreadMessageSink(MessageSink* sink) : previous_(SetThreadMessageSink(sink)) {}
  ~ScopedThreadMessageSink() { SetThreadMessageSink(previous_); }
  ScopedThreadMessageSink(const ScopedThreadMessageSink&) = delete;
  ScopedThreadMessageSink& operator=(const ScopedThreadMessageSink&) = delete;

 private:
  MessageSink* previous_;
};

}  // namespace tarvex
