// The process-wide message sink.
#include "platform/MessageSink.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace tarvex {
namespace {
// The process-wide sink is atomic because any thread may install or read it. A thread's own
// t_sink, when set, takes precedence on that thread.
std::atomic<MessageSink*> g_sink{nullptr};
thread_local std::string t_reason;
thread_local MessageSink* t_sink = nullptr;
}  // namespace

MessageSink* SetMessageSink(MessageSink* sink) { return g_sink.exchange(sink); }

MessageSink* SetThreadMessageSink(MessageSink* sink) { return std::exchange(t_sink, sink); }

void NoteFailureReason(const std::string& utf8Reason) {
  // The first reason wins: later notes are dropped until ClearFailureReason or TakeFailureReason
  // empties it.
  if (t_reason.empty()) t_reason = utf8Reason;
}

void ClearFailureReason() { t_reason.clear(); }

const std::string& PendingFailureReason() { return t_reason; }

// Leaves the reason empty, so the next failure can note its own.
std::string TakeFailureReason() { return std::exchange(t_reason, std::string()); }

std::string MessageLine(const std::string& utf8Text, const std::string& reason) {
  std::string line = utf8Text;
  // For example, "Cannot save" with "disk full" gives "Cannot save: disk full". Breaks in either
  // part then become spaces.
  if (!reason.empty()) line += ": " + reason;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

void ShowWarning(const std::string& utf8Text) { ShowWarningWithReason(utf8Text, TakeFailureReason()); }

void ShowWarningWithReason(const std::string& utf8Text, const std::string& reason) {
  // The thread's sink comes first, then the process's. Without either, the text and its reason go
  // to stderr as one line.
  if (MessageSink* s = t_sink ? t_sink : g_sink.load()) {
    if (reason.empty())
      s->Warning(utf8Text);
    else
      s->WarningWithReason(utf8Text, reason);
  } else {
    PrintErrorLine(MessageLine(utf8Text, reason));
  }
}

void PrintErrorLine(const std::string& utf8Text) {
  std::string line = "tarvex: ";
  line.reserve(line.size() + utf8Text.size() + 1);
  for (std::size_t i = 0; i < utf8Text.size(); ++i) {
    const char c = utf8Text[i];
    if (c == '\r' || c == '\n') {
      // A CR LF pair is one break.
      if (c == '\r' && i + 1 < utf8Text.size() && utf8Text[i + 1] == '\n') ++i;
      line += ' ';
    } else {
      line += c;
    }
  }
  line += '\n';
  // One write, so lines of two jobs sharing stderr do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace tarvex
