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
    std::fprintf(stderr, "tarvex: %s\n", utf8Text.c_str());
  }
}

}  // namespace tarvex
