// The desktop face of tarvex: the application object, the main window and the view, with FILE
// opened by name once the window is up. With TARVEX_SCREENSHOT=OUT set, the program saves what
// the view shows on the screen to OUT once the first frame after the start has settled, and
// exits (0 when written); messages then go to stderr instead of message boxes. With
// TARVEX_SAVE_PICTURE=OUT2 as well, the picture command's render is written to OUT2 first. Tests
// use both.
#pragma once

#include <string>

#include "platform/MessageSink.h"

class QWidget;

namespace tarvex {

// Shows every message as a modal warning box over the active window; a reason goes into the
// box's details, one click away.
class DesktopMessageSink : public MessageSink {
 public:
  void Warning(const std::string& utf8Text) override;
  void WarningWithReason(const std::string& utf8Text, const std::string& reason) override;
};

// The caption of the program's message boxes.
inline constexpr const char* kMessageBoxCaption = "Tarvex";

// Makes Qt's own texts (dialog buttons, the file dialog) speak the program's language, Japanese,
// from Qt's translations; false when they are not installed (Qt's English then stays).
bool InstallQtTranslations();

// Runs the desktop until its window closes; returns the exit code. argc and argv are the
// program's (Qt reads its own options from them); file may be empty.
int RunDesktop(int& argc, char** argv, const std::string& file);

}  // namespace tarvex
