// The About box: the program's name and version, what it is, and its web address as a link
// that opens in the desktop's browser.
#pragma once

class QDialog;
class QWidget;

namespace tarvex {

// The product's web address shown in the About box.
inline constexpr const char* kProductAddress = "https://tarvex.org/";

// Builds the box (not shown); the caller runs it with exec().
QDialog* MakeAboutBox(QWidget* parent);

}  // namespace tarvex
