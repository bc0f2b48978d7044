// The main window on a real X server with the real clipboard: a table another program (xclip)
// holds on the clipboard is pasted with the paste command; the copied picture is read back by
// another program; the picture command writes what the view shows through its real file dialog.
// The test runs itself again under xvfb-run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/QtScreenChecks.h"
#include "../support/RunTarvex.h"
#include "desktop/MainFrame.h"
#include "desktop/ViewWindow.h"
#include "document/GraphDocument.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFlag = "TARVEX_CLIPBOARD_CHILD";

// Runs a program while this process keeps answering the X server (it may own the clipboard).
QByteArray RunWhileServing(const QString& program, const QStringList& args) {
  QProcess process;
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  process.start(program, args);
  if (process.state() != QProcess::NotRunning) loop.exec();
  return process.readAllStandardOutput();
}

void ChildFlows() {
  int argc = 1;
  char name[] = "DesktopClipboard_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  testing::StuckWatch watch(45000);
  const char*& stage = watch.stage;
  const fs::path dir = fs::path(TARVEX_BINARY_DIR) / "desktop_clipboard_test";
  RecordingMessageSink messages;
  ScopedMessageSink scope(&messages);
  auto graph = std::make_unique<CGraphDraw>();
  CGraphDocument document(*graph);
  CMainFrame frame(document, *graph);
  frame.show();
  testing::Settle(500);

  stage = "paste";
  // Paste: another program owns the clipboard with a tab-separated table.
  const QByteArray table = "0\\t0\\t1\\n1\\t0\\t2\\n0\\t1\\t3\\n1\\t1\\t5\\n0.5\\t0.5\\t4\\n";  // printf escapes
  // xclip keeps serving the clipboard from a child of its own once the command has returned.
  ASSERT_EQ(std::system(("printf '" + table.toStdString() + "' | xclip -selection clipboard -i").c_str()), 0);
  testing::Settle(200);
  frame.CommandAction(kCmdClipboardData)->trigger();
  EXPECT_TRUE(messages.messages.empty()) << messages.messages.back();
  EXPECT_EQ(graph->DataSet.PointCount, 5);
  EXPECT_EQ(graph->DataSet.FormatType, 102);
  EXPECT_EQ(frame.windowTitle().toStdString(), "ClipBoard - Tarvex ver.2.47");
  testing::Settle(300);

  stage = "copy";
  // Copy: another program reads the picture from the clipboard; it is the view's picture.
  const QImage shown = frame.View()->Picture();
  ASSERT_FALSE(shown.isNull());
  frame.CommandAction(kCmdCopy)->trigger();
  const QByteArray png = RunWhileServing("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
  QImage copied;
  ASSERT_TRUE(copied.loadFromData(png, "PNG")) << png.size() << " bytes from the clipboard";
  ASSERT_EQ(copied.size(), shown.size());
  EXPECT_LT(testing::CountDifferingPixels(copied.convertToFormat(QImage::Format_RGB32), shown), 10);

  stage = "save picture";
  // Save picture: the real dialog with the BMP type and a name without extension.
  const QString bmp = QString::fromStdString((dir / "saved").string());
  // The dialog is looked for until it is on the screen, and accepted again until it has gone
  // (a name chosen while its folder still loads may not be taken at once).
  QTimer poll;
  poll.setInterval(100);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      if (!dialog->selectedNameFilter().contains(QStringLiteral("*.bmp")))
        for (const QString& filter : dialog->nameFilters())
          if (filter.contains(QStringLiteral("*.bmp"))) dialog->selectNameFilter(filter);
      // Typed as a person types it: into the name field.
      if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(bmp);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  poll.start();
  frame.CommandAction(kCmdSaveImage)->trigger();
  poll.stop();
  QImage saved;
  ASSERT_TRUE(saved.load(bmp + ".bmp")) << "no " << (bmp + ".bmp").toStdString();
  ASSERT_EQ(saved.size(), shown.size());
  EXPECT_LT(testing::CountDifferingPixels(saved.convertToFormat(QImage::Format_RGB32), shown), 10);
}

TEST(DesktopClipboardTest, PasteCopyAndSaveOnARealDisplay) {
  if (std::getenv(kChildFlag)) {
    ChildFlows();
    return;
  }
  ASSERT_TRUE(testing::ToolsInstalled({"xvfb-run", "xclip"})) << "xvfb-run or xclip is missing (scripts/deps.sh)";
  const fs::path dir = fs::path(TARVEX_BINARY_DIR) / "desktop_clipboard_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const testing::RunResult run = testing::RunSuiteOnRealDisplay(
      kChildFlag,
      "TARVEX_INI=" + testing::ShellQuoted((dir / "t.ini").string()) + " TMPDIR=" + testing::ShellQuoted(dir.string()),
      120);
  EXPECT_EQ(run.exitCode, 0) << run.Output();
  // The pasted table's temporary file is gone.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().rfind("tarvex-clipboard-", 0), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace tarvex
