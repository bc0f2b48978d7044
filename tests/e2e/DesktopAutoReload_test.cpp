// The automatic reload in the main window on a real X server: with the File menu's check item on,
// a data file that a script rewrites (in place, and written beside and renamed over it, twice)
// is shown anew each time without a word, a file that disappears leaves the graph as it was, and
// it is shown again when it returns. The test runs itself again under xvfb-run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/QtScreenChecks.h"
#include "../support/RunTarvex.h"
#include "desktop/MainFrame.h"
#include "desktop/UiViewCommands.h"
#include "desktop/ViewWindow.h"
#include "document/GraphDocument.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFlag = "TARVEX_AUTORELOAD_CHILD";

// Spins the event loop until the graph has n points or a generous time has passed.
bool WaitForPoints(const CGraphDraw& graph, int32_t n) {
  for (int waited = 0; waited < 20000 && graph.DataSet.PointCount != n; waited += 50) testing::Settle(50);
  return graph.DataSet.PointCount == n;
}

// A shell command that writes an n x n surface grid whose shape depends on n to stdout.
std::string GridScript(int n) {
  return "awk 'BEGIN { print \"FormatType,3\"; print \"grid " + std::to_string(n) +
         "\"; print \"x,y,z,value\"; n = " + std::to_string(n) +
         "; for (j = 0; j < n; j++) for (i = 0; i < n; i++) { z = sin(i * 6.0 / n + n) * cos(j * 4.0 / n); "
         "printf \"%g,%g,%g,%g\\n\", i / n, j / n, z, z } }'";
}

void ChildFlows() {
  int argc = 1;
  char name[] = "DesktopAutoReload_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  testing::StuckWatch watch(100000);
  const char*& stage = watch.stage;
  const fs::path dir = fs::path(TARVEX_BINARY_DIR) / "desktop_autoreload_test";
  const std::string file = (dir / "live.csv").string();
  const std::string tmp = (dir / "live.tmp").string();
  auto write = [&](int n) { ASSERT_EQ(std::system((GridScript(n) + " > '" + file + "'").c_str()), 0); };
  auto replace = [&](int n) {
    ASSERT_EQ(std::system((GridScript(n) + " > '" + tmp + "' && mv '" + tmp + "' '" + file + "'").c_str()), 0);
  };

  RecordingMessageSink messages;
  ScopedMessageSink scope(&messages);
  auto graph = std::make_unique<CGraphDraw>();
  CGraphDocument document(*graph);
  CMainFrame frame(document, *graph);
  frame.show();
  testing::Settle(500);

  stage = "switch on";
  QAction* item = frame.CommandAction(kCmdAutoReload);
  ASSERT_TRUE(item && item->isEnabled() && item->isCheckable());
  item->trigger();
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(graph->AutoReloadFlg);

  stage = "open";
  write(5);
  ASSERT_TRUE(document.OpenCommand(file));
  ASSERT_EQ(graph->DataSet.PointCount, 25);
  frame.ViewCommands().SetViewPreset(1);
  testing::Settle(500);
  QImage before = frame.View()->Picture();
  ASSERT_FALSE(before.isNull());

  // Each rewrite is shown, the view as it was turned.
  const struct {
    const char* how;
    int n;
    bool byRename;
  } rewrites[] = {{"in place", 8, false},
                  {"renamed over", 12, true},
                  {"renamed over again", 6, true},
                  {"in place again", 9, false}};
  for (const auto& r : rewrites) {
    stage = r.how;
    r.byRename ? replace(r.n) : write(r.n);
    ASSERT_TRUE(WaitForPoints(*graph, r.n * r.n)) << r.how << ": " << graph->DataSet.PointCount << " points";
    testing::Settle(300);
    const QImage after = frame.View()->Picture();
    EXPECT_GT(testing::CountDifferingPixels(before, after), 200) << r.how;
    before = after;
  }

  stage = "gone";
  fs::remove(file);
  testing::Settle(2500);
  EXPECT_EQ(graph->DataSet.PointCount, 81);
  EXPECT_LT(testing::CountDifferingPixels(before, frame.View()->Picture()), 10)
      << "the graph stays while the file is gone";

  stage = "back";
  replace(7);
  ASSERT_TRUE(WaitForPoints(*graph, 49));

  stage = "switch off";
  item->trigger();
  EXPECT_FALSE(graph->AutoReloadFlg);
  write(4);
  testing::Settle(2500);
  EXPECT_EQ(graph->DataSet.PointCount, 49) << "no reload while switched off";
  EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
}

TEST(DesktopAutoReloadTest, RewrittenFileIsShownAgainOnARealDisplay) {
  if (std::getenv(kChildFlag)) {
    ChildFlows();
    return;
  }
  ASSERT_TRUE(testing::ToolsInstalled({"xvfb-run"})) << "xvfb-run is missing (scripts/deps.sh)";
  const fs::path dir = fs::path(TARVEX_BINARY_DIR) / "desktop_autoreload_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const testing::RunResult run =
      testing::RunSuiteOnRealDisplay(kChildFlag,
                                     "TARVEX_INI=" + testing::ShellQuoted((dir / "t.ini").string()) +
                                         " XDG_CONFIG_HOME=" + testing::ShellQuoted((dir / "config").string()),
                                     150);
  EXPECT_EQ(run.exitCode, 0) << run.Output();
}

}  // namespace
}  // namespace tarvex
