// The desktop's message sink shows each text in a modal warning box (offscreen platform).
#include "app/DesktopApp.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarvex {
namespace {

struct SeenBox {
  std::string title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

TEST(DesktopMessageSinkTest, ShowsEachTextInAWarningBox) {
  static int argc = 1;
  static char name[] = "DesktopApp_test";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);

  DesktopMessageSink sink;
  ScopedMessageSink scope(&sink);
  for (const std::string text : {"Open Error", "グラフ作成エラー"}) {
    SCOPED_TRACE(text);
    std::vector<SeenBox> seen;
    // Answers the box from inside its own event loop; a box that never shows leaves nothing.
    QTimer::singleShot(0, &app, [&seen] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon()});
        box->accept();
      }
    });
    ShowWarning(text);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Tarvex");
    EXPECT_EQ(seen[0].text, text);
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
  }
}

// Qt's own buttons speak Japanese beside the program's Japanese menus.
TEST(QtTranslationsTest, StandardButtonsInJapanese) {
  static int argc = 1;
  static char name[] = "DesktopApp_test";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ASSERT_TRUE(InstallQtTranslations()) << "Qt's translations are missing (scripts/deps.sh)";
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As").toStdString(), "名前を付けて保存");
}

}  // namespace
}  // namespace tarvex
