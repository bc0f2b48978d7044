// The desktop's message sink shows each text in a modal warning box (offscreen platform).
#include "desktop/DesktopApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarvex {
namespace {

struct SeenBox {
  std::string title, text, details;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// One application object for the process, without a display.
QApplication& App() {
  static int argc = 1;
  static char name[] = "DesktopApp_test";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

TEST(DesktopMessageSinkTest, ShowsEachTextInAWarningBox) {
  QApplication& app = App();

  DesktopMessageSink sink;
  ScopedMessageSink scope(&sink);
  // A reason noted by a reader goes into the box's details; the message itself stays as it is.
  struct Case {
    std::string text, reason;
  } cases[] = {{"Open Error", ""},
               {"グラフ作成エラー", ""},
               {"Open Error", "PLY header line 5: \"colour\" is not a header keyword"}};
  for (const Case& c : cases) {
    const std::string& text = c.text;
    SCOPED_TRACE(text + " / " + c.reason);
    std::vector<SeenBox> seen;
    // Answers the box from inside its own event loop; a box that never shows leaves nothing.
    QTimer::singleShot(0, &app, [&seen] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->detailedText().toStdString(),
                        box->icon()});
        box->accept();
      }
    });
    if (!c.reason.empty()) NoteFailureReason(c.reason);
    ShowWarning(text);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Tarvex");
    EXPECT_EQ(seen[0].text, text);
    EXPECT_EQ(seen[0].details, c.reason);
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
  }
}

// Qt's own buttons speak Japanese beside the program's Japanese menus.
TEST(QtTranslationsTest, StandardButtonsInJapanese) {
  App();
  ASSERT_TRUE(InstallQtTranslations()) << "Qt's translations are missing (scripts/deps.sh)";
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As").toStdString(), "名前を付けて保存");
}

}  // namespace
}  // namespace tarvex
