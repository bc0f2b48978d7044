// How the window answers while a big data file loads: a generated point list (10,000,000 rows
// unless TARVEX_LOAD_ROWS says otherwise) is opened through the main window's open command, and
// during the load the File menu is opened every quarter second by a click posted to the menu
// bar. Reported: the time from each click to the menu on the screen (the worst and the median),
// the longest gap of a 5 ms timer during the load, and the load's own time. The graph's lists
// are not built, so the figures are the load and the event loop alone. The window is shown, so
// it needs an X server:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb build/bench/bench_UiLoadResponse_bench
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "desktop/MainFrame.h"
#include "document/GraphDocument.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "UiLoadResponse_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] { return new QApplication(argc, argv); }();
  return *app;
}

// A grid of rows points as a point list, written once per run.
std::string WriteRows(long rows) {
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir ? dir : "/tmp") + "/tarvex-load-response-" + std::to_string(rows) + ".csv";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    const long side = 2500;
    std::fputs("FormatType,2\nload response\nx,y,z\n", f);
    for (long i = 0; i < rows; ++i)
      std::fprintf(f, "%ld,%ld,%.4f\n", i % side, i / side, 0.001 * static_cast<double>((i * 7919) % 10007));
    std::fclose(f);
  }
  return path;
}

// Notes when the menu comes on the screen.
class ShowWatch : public QObject {
 public:
  qint64 shownAt = -1;
  QElapsedTimer* clock = nullptr;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && shownAt < 0) shownAt = clock->nsecsElapsed();
    return QObject::eventFilter(watched, event);
  }
};

void BM_MenuDuringLoad(benchmark::State& state) {
  App();
  const char* rowsEnv = std::getenv("TARVEX_LOAD_ROWS");
  const long rows = rowsEnv ? std::atol(rowsEnv) : 10000000;
  const std::string path = WriteRows(rows);
  tarvex::RecordingMessageSink messages;
  tarvex::ScopedMessageSink scope(&messages);
  std::vector<double> menuMs, loadMs, stallMs;
  for (auto _ : state) {
    auto graph = std::make_unique<tarvex::CGraphDraw>();
    tarvex::CGraphDocument document(*graph);
    tarvex::CMainFrame frame(document, *graph);
    // The load alone is measured: the graph's lists of ten million points are not built.
    document.Changed = [](tarvex::DocumentChange) {};
    frame.show();
    // The window's first frames (the driver's start) are over before the load begins.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QMenuBar* bar = frame.menuBar();
    bar->resize(600, 30);
    QAction* fileMenuAction = bar->actions().front();
    QMenu* fileMenu = fileMenuAction->menu();
    QElapsedTimer clock;
    clock.start();
    ShowWatch watch;
    watch.clock = &clock;
    fileMenu->installEventFilter(&watch);

    // A click on "ファイル" every 250 ms while loading; the menu closes again before the next.
    qint64 clickedAt = -1;
    QTimer clicker;
    clicker.setInterval(250);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
      if (!frame.Loading()) return;
      if (clickedAt >= 0 && watch.shownAt >= 0) menuMs.push_back((watch.shownAt - clickedAt) / 1e6);
      fileMenu->hide();
      watch.shownAt = -1;
      const QPointF at = QRectF(bar->actionGeometry(fileMenuAction)).center();
      clickedAt = clock.nsecsElapsed();
      QCoreApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonPress, at, bar->mapToGlobal(at),
                                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    });
    qint64 lastTick = -1, worstGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      if (lastTick >= 0 && frame.Loading()) worstGap = std::max(worstGap, now - lastTick);
      lastTick = now;
    });
    clicker.start();
    ticker.start();
    const qint64 start = clock.nsecsElapsed();
    const bool ok = document.OpenCommand(path);
    loadMs.push_back((clock.nsecsElapsed() - start) / 1e6);
    if (clickedAt >= 0 && watch.shownAt >= 0) menuMs.push_back((watch.shownAt - clickedAt) / 1e6);
    stallMs.push_back(worstGap / 1e6);
    fileMenu->hide();
    if (!ok || graph->DataSet.PointCount != rows) state.SkipWithError("the file did not load");
  }
  std::sort(menuMs.begin(), menuMs.end());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["menu_opens"] = static_cast<double>(menuMs.size());
  state.counters["menu_ms_median"] = menuMs.empty() ? -1 : menuMs[menuMs.size() / 2];
  state.counters["menu_ms_worst"] = menuMs.empty() ? -1 : menuMs.back();
  state.counters["loop_gap_ms_worst"] = *std::max_element(stallMs.begin(), stallMs.end());
  state.counters["load_ms"] = *std::max_element(loadMs.begin(), loadMs.end());
  std::remove(path.c_str());
}
BENCHMARK(BM_MenuDuringLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
