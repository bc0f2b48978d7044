// Turning a big graph in the main window on a real X server, with real pointer input from
// xdotool: while the right button drags, the frames draw the coarse stand-in; once the drag
// ends, and once the pointer rests with the button still held, the full lists are back, and the
// window's pixels are those of the headless picture of the same view (the view saved as a batch
// job and drawn by `tarvex --headless`, and the same state drawn off-screen in this process).
// The test runs itself again under xvfb-run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/QtScreenChecks.h"
#include "../support/RunTarvex.h"
#include "cli/RenderJob.h"
#include "desktop/MainFrame.h"
#include "desktop/ViewWindow.h"
#include "document/GraphDocument.h"
#include "gl/OffscreenContext.h"
#include "gl/PixelImage.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFlag = "TARVEX_STANDIN_CHILD";

// An n x n surface grid with a value per point, written by awk. x and y run from 0 to 1 and z
// and the value from -1 to 1 exactly, so that the ranges survive the settings' three decimals.
std::string GridScript(int n, const std::string& path) {
  return "awk 'BEGIN { print \"FormatType,3\"; print \"grid\"; print \"x,y,z,value\"; n = " + std::to_string(n) +
         "; pi = atan2(0, -1); for (j = 0; j < n; j++) for (i = 0; i < n; i++) { "
         "z = cos(i * 4 * pi / n) * cos(j * 3 * pi / n); "
         "printf \"%g,%g,%g,%g\\n\", i / (n - 1), j / (n - 1), z, z } }' > '" +
         path + "'";
}

void Xdo(const std::string& args) { ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args; }

// The view's pixels as the X server shows them.
QImage ShownView(CMainFrame& frame) {
  CViewWindow* view = frame.View();
  const QPoint at = view->mapTo(&frame, QPoint(0, 0));
  return frame.screen()
      ->grabWindow(frame.winId(), at.x(), at.y(), view->width(), view->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

void ChildFlows() {
  int argc = 1;
  char name[] = "DesktopStandIn_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  testing::StuckWatch watch(100000);
  const char*& stage = watch.stage;
  const fs::path dir = fs::path(TARVEX_BINARY_DIR) / "desktop_standin_test";
  const std::string data = (dir / "grid.csv").string();
  // 200 x 200 points: 79 202 triangles, over the stand-in's budget.
  ASSERT_EQ(std::system(GridScript(200, data).c_str()), 0);

  RecordingMessageSink messages;
  ScopedMessageSink scope(&messages);
  auto graph = std::make_unique<CGraphDraw>();
  CGraphDocument document(*graph);
  CMainFrame frame(document, *graph);
  frame.show();
  testing::Settle(500);
  stage = "open";
  ASSERT_TRUE(document.OpenDocumentFile(data));
  testing::Settle(500);
  ASSERT_TRUE(graph->HasStandIn());
  CViewWindow* view = frame.View();
  EXPECT_FALSE(view->StandInDrawn());
  const QImage before = ShownView(frame);

  stage = "drag";
  const QPoint centre = view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2));
  Xdo("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
  testing::Settle(100);
  // A turn with the right button, in steps.
  Xdo("mousedown 3");
  bool standInSeen = false;
  for (int step = 1; step <= 4; ++step) {
    Xdo("mousemove " + std::to_string(centre.x() + step * 15) + " " + std::to_string(centre.y() + step * 6));
    testing::Settle(60);
    standInSeen = standInSeen || view->StandInDrawn();
  }
  EXPECT_TRUE(standInSeen) << "no frame of the drag drew the stand-in";
  // Resting with the button held: the full lists come back on their own.
  testing::Settle(600);
  EXPECT_FALSE(view->StandInDrawn()) << "the view rests, yet the stand-in is still drawn";
  Xdo("mouseup 3");
  // A wheel notch away from the user (zoom) moves the view too.
  Xdo("click 4");
  testing::Settle(60);
  EXPECT_TRUE(view->StandInDrawn()) << "the wheel turn did not draw the stand-in";
  testing::Settle(600);
  EXPECT_FALSE(view->StandInDrawn());
  const QImage shown = ShownView(frame);
  shown.save(QString::fromStdString((dir / "window.png").string()));

  stage = "off-screen";
  // The headless path in this process with the very same state: a graph object with a copy of
  // the model (data, settings, scales, turn), built and drawn off-screen as --render does.
  {
    CGraphDraw copy;
    static_cast<CGraphModel&>(copy) = static_cast<const CGraphModel&>(*graph);
    // One thread has one current context: the window's lets go first.
    view->doneCurrent();
    OffscreenContext context(view->PixelWidth(), view->PixelHeight());
    ASSERT_TRUE(context.Valid()) << context.Error();
    CPixelImage pixels;
    ASSERT_TRUE(RenderGraph(copy, context, pixels, false));
    copy.ReleaseGraphics();
    ASSERT_EQ(pixels.Width(), shown.width());
    ASSERT_EQ(pixels.Height(), shown.height());
    long differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const std::uint8_t* p = pixels.At(x, shown.height() - 1 - y);  // rows run bottom-up
        differing += shown.pixel(x, y) != qRgb(p[0], p[1], p[2]);
      }
    EXPECT_EQ(differing, 0) << "the window and the off-screen picture of the same state differ";
  }

  stage = "headless";
  // The same view by the command line: the view saved as a batch job (size and turn included),
  // drawn without a display. The settings file keeps the turn and zoom to six decimals, which
  // moves a few edge pixels; nothing more may differ.
  ASSERT_TRUE(document.SaveJobCommand((dir / "job").string()));
  const testing::RunResult job = testing::RunTarvex(
      {"--headless", "job.txt"},
      std::string(testing::kNoDisplay) + " TARVEX_INI=" + testing::ShellQuoted((dir / "j.ini").string()), dir);
  ASSERT_EQ(job.exitCode, 0) << job.Output();
  QImage headless;
  ASSERT_TRUE(headless.load(QString::fromStdString((dir / "job.png").string())));
  headless = headless.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(headless.size(), shown.size());
  EXPECT_LT(testing::CountDifferingPixels(shown, headless), shown.width() * shown.height() / 1000)
      << "window.png and job.png";
  // And the view really turned: the start view's picture is another one.
  EXPECT_GT(testing::CountDifferingPixels(before, shown), 1000);
  EXPECT_TRUE(messages.messages.empty()) << messages.messages.back();
}

TEST(DesktopStandInTest, DragDrawsTheStandInAndSettlesToTheHeadlessPicture) {
  if (std::getenv(kChildFlag)) {
    ChildFlows();
    return;
  }
  ASSERT_TRUE(testing::ToolsInstalled({"xvfb-run", "xdotool"})) << "xvfb-run or xdotool is missing (scripts/deps.sh)";
  const fs::path dir = fs::path(TARVEX_BINARY_DIR) / "desktop_standin_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const testing::RunResult run =
      testing::RunSuiteOnRealDisplay(kChildFlag, "TARVEX_INI=" + testing::ShellQuoted((dir / "t.ini").string()), 150);
  EXPECT_EQ(run.exitCode, 0) << run.Output();
}

}  // namespace
}  // namespace tarvex
