// Messages a job collects for the user instead of showing them at once: readers and loaders
// fill a Messages, and their caller shows it through the message sink (ShowMessages) where and
// when it can, e.g. on the window's thread after a load elsewhere.
#pragma once

#include <string>
#include <vector>

namespace tarvex {

struct Message {
  std::string text;    // the message as shown (UTF-8)
  std::string reason;  // the reason shown with it (empty when none)
};

class Messages {
 public:
  // Adds text with the reason that goes with it: the failure reason waiting for the next
  // message (NoteFailureReason), else the given reason. The waiting reason is taken, as showing
  // the message at once would take it.
  void Add(const std::string& text, const std::string& reason = std::string());
  // Forgets every message with exactly this text.
  void Remove(const std::string& text);

  const std::vector<Message>& List() const { return list_; }
  bool Empty() const { return list_.empty(); }
  // The texts in order.
  std::vector<std::string> Texts() const;

 private:
  std::vector<Message> list_;
};

// Shows the messages in order through the message sink, each with its own reason.
void ShowMessages(const Messages& messages);

}  // namespace tarvex
