/*
 * Keeps messages in a vector in the order they were added, each paired with a reason, so
 * ShowMessages can later pass them in that order to ShowWarningWithReason.
 */
#include "platform/Messages.h"

#include <algorithm>

#include "platform/MessageSink.h"

namespace tarvex {

void Messages::Add(const std::string& text, const std::string& reason) {
  // A non-empty reason is first handed to NoteFailureReason; the reason stored with the message is
  // whatever TakeFailureReason then returns.
  if (!reason.empty()) NoteFailureReason(reason);
  list_.push_back(Message{text, TakeFailureReason()});
}

void Messages::Remove(const std::string& text) {
  std::erase_if(list_, [&text](const Message& m) { return m.text == text; });
}

std::vector<std::string> Messages::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(list_.size());
  for (const Message& m : list_) texts.push_back(m.text);
  return texts;
}

void ShowMessages(const Messages& messages) {
  for (const Message& m : messages.List()) ShowWarningWithReason(m.text, m.reason);
}

}  // namespace tarvex
