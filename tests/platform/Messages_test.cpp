// Messages collected by a job and shown later: each keeps the reason it would have been shown
// with at once, and showing them leaves a reason noted since for the caller's own message.
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MessageSink.h"

namespace tarvex {
namespace {

TEST(MessagesTest, ReasonsPairAsWhenShownAtOnce) {
  ClearFailureReason();
  Messages messages;
  NoteFailureReason("noted first");
  messages.Add("a", "given");  // the reason noted first wins, as with NoteFailureReason
  messages.Add("b", "given");  // nothing waits any more: its own reason
  messages.Add("c");           // no reason at all
  EXPECT_TRUE(PendingFailureReason().empty());

  NoteFailureReason("for the caller");
  RecordingMessageSink sink;
  {
    ScopedMessageSink scope(&sink);
    ShowMessages(messages);
    ShowWarning("caller");
  }
  EXPECT_EQ(sink.messages, (std::vector<std::string>{"a", "b", "c", "caller"}));
  EXPECT_EQ(sink.reasons, (std::vector<std::string>{"noted first", "given", "", "for the caller"}));
}

}  // namespace
}  // namespace tarvex
