// The process-wide message sink.
#include "platform/MessageSink.h"

#include <atomic>
#include <cstdio>

namespace tarvex {
namespace {
std::atomic<MessageSink*> g_sink{nullptr};
}

MessageSink* SetMessageSink(MessageSink* sink) { return g_sink.exchange(sink); }

void ShowWarning(const std::string& utf8Text) {
  if (MessageSink* s = g_sink.load()) {
    s->Warning(utf8Text);
  } else {
    PrintErrorLine(utf8Text);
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
