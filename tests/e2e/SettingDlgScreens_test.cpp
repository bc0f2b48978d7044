// The settings dialog on a real X server (Xvfb) at two font sizes: every page is shown and
// saved as a picture, and no text of a label, button, group title, list or tree item is wider
// or taller than the room its widget got, nor does any control stick out of the dialog.
// The test runs itself again under xvfb-run; the pictures land in <build>/settings_dialog_shots.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/RunTarvex.h"
#include "data/GraphDataSet.h"
#include "dialogs/SettingDataPages.h"
#include "dialogs/SettingDlg_Main.h"
#include "frame/TextureString.h"
#include "model/GraphModel.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFlag = "TARVEX_DIALOG_SHOTS_CHILD";

// What is cut in one visible widget, or empty.
std::string CutText(QWidget* w, QWidget* dialog) {
  const QRect inDialog(w->mapTo(dialog, QPoint(0, 0)), w->size());
  if (!dialog->rect().contains(inDialog)) return "sticks out of the dialog";
  const QFontMetrics fm = w->fontMetrics();
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (fm.horizontalAdvance(label->text()) > label->contentsRect().width() ||
        fm.height() > label->contentsRect().height())
      return "label text cut: " + label->text().toStdString();
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    const QSize need = button->sizeHint();
    if (need.width() > button->width() || need.height() > button->height())
      return "button text cut: " + button->text().toStdString();
  } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
    if (fm.horizontalAdvance(box->title()) + 2 * fm.height() > box->width())
      return "group title cut: " + box->title().toStdString();
  } else if (auto* list = qobject_cast<QComboBox*>(w)) {
    if (list->sizeHint().width() > list->width()) return "list entry cut: " + list->currentText().toStdString();
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    if (fm.horizontalAdvance(edit->text()) > edit->contentsRect().width())
      return "edit text cut: " + edit->text().toStdString();
  }
  return {};
}

// The child: draws and checks every page.
int CheckPages() {
  int argc = 1;
  char name[] = "SettingDlgScreens_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  const fs::path dir = fs::path(TARVEX_BINARY_DIR) / "settings_dialog_shots";
  fs::create_directories(dir);
  int failures = 0;
  struct Data {
    int structure;
    std::vector<int> pages;
  } data[] = {
      {kStructureGrid,
       {kPageContour, kPageWireFrame, kPagePoint, kPageLine, kPageAxis, kPageLegend, kPageLegendColor, kPageScale,
        kPageScaleX, kPageScaleY, kPageScaleZ, kPagePlaneXY, kPagePlaneXZ, kPagePlaneYZ, kPageWindow, kPageTitle,
        kPageSystem}},
      {kStructureVectorPoints, {kPageVector}},
      {kStructureColorPoints, {kPagePointColor}},
  };
  for (int points : {9, 14}) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSize(points);
    QApplication::setFont(font);
    for (const Data& d : data) {
      CGraphModel graph;
      graph.DataSet.StructureType = d.structure;
      // Long texts where the pages show paths and ranges.
      graph.ColorMap.HasValuesFlg = true;
      graph.BackImage.FileName = "/home/someone/pictures/background.png";
      graph.Scales[0].ResetFromData(-12.5, 1234.5);
      CSettingDlg_Main dialog(graph, d.pages.front(), InstalledFontFamilies());
      dialog.show();
      if (!QTest::qWaitForWindowExposed(&dialog)) {
        std::fprintf(stderr, "dialog never shown\n");
        return 1;
      }
      for (int page : d.pages) {
        dialog.Tree()->setCurrentItem(dialog.ItemOf(page));
        QTest::qWait(50);
        const QString file =
            QString::fromStdString((dir / ("page" + std::to_string(page) + "-" + std::to_string(points) + "pt-" +
                                           std::getenv("TARVEX_SHOT_SUFFIX") + ".png"))
                                       .string());
        dialog.grab().save(file);
        QList<QWidget*> widgets = dialog.findChildren<QWidget*>();
        for (QWidget* w : widgets) {
          if (!w->isVisible()) continue;
          const std::string cut = CutText(w, &dialog);
          if (!cut.empty()) {
            std::fprintf(stderr, "page %d at %d pt, %s: %s\n", page, points, w->objectName().toUtf8().constData(),
                         cut.c_str());
            ++failures;
          }
        }
        // Tree items: text plus indentation within the tree's viewport.
        QTreeWidget* tree = dialog.Tree();
        for (auto it = QTreeWidgetItemIterator(tree); *it; ++it) {
          const QRect r = tree->visualItemRect(*it);
          const int need = tree->fontMetrics().horizontalAdvance((*it)->text(0));
          if (r.left() + need > tree->viewport()->width()) {
            std::fprintf(stderr, "tree item cut at %d pt: %s\n", points, (*it)->text(0).toUtf8().constData());
            ++failures;
          }
        }
      }
      const QRect screen = dialog.screen()->availableGeometry();
      if (dialog.frameGeometry().height() > screen.height()) {
        std::fprintf(stderr, "dialog taller than the screen at %d pt\n", points);
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}

TEST(SettingDialogScreensTest, NoTextIsCutOnAnyPage) {
  if (std::getenv(kChildFlag)) {
    EXPECT_EQ(CheckPages(), 0);
    return;
  }
  ASSERT_TRUE(testing::ToolsInstalled({"xvfb-run"})) << "xvfb-run is missing (scripts/deps.sh)";
  // Once at one device pixel per pixel, once at two (on a screen twice as large).
  for (const std::string scale : {"1", "2"}) {
    const testing::RunResult run =
        testing::RunSuiteOnRealDisplay(kChildFlag, "QT_SCALE_FACTOR=" + scale + " TARVEX_SHOT_SUFFIX=x" + scale, 120,
                                       scale == "1" ? "1280x1024x24" : "2560x2048x24");
    EXPECT_EQ(run.exitCode, 0) << "scale " << scale << "\n" << run.Output();
  }
}

}  // namespace
}  // namespace tarvex
