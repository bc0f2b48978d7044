// The one QApplication of a widget test binary, made on first use; without a display the tests
// run on Qt's offscreen platform.
#pragma once

#include <QApplication>
#include <cstdlib>

namespace tarvex::testing {

inline QApplication& QtTestApp() {
  static int argc = 1;
  static char name[] = "tarvex_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace tarvex::testing
