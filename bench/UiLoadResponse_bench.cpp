// How the window answers while a big data file loads: a generated point list (10,000,000 rows
// unless TARVEX_LOAD_ROWS says otherwise) is opened through the main window's open command, and
// during the load the File menu is opened every quarter second by a click posted to the menu
// bar. Reported: the time from each click to the menu on the screen (the worst and the median),
// the longest gap of a 5 ms timer during the load, and the load's own time. The graph's lists
// are not built, so the figures are the load and the event loop alone.
// BM_PasteDuringLoad: the same for a paste (Ctrl+V) of TARVEX_PASTE_MB megabytes (100 unless
// set) of tab-separated numbers that another program (xclip) holds on the clipboard, shaped by
// TARVEX_PASTE_SHAPE: "rows" (a matrix of ten columns) or "line" (one line). Also reported: the
// process's peak memory over what it held before, as a multiple of the text. Run each case in a
// process of its own (--benchmark_filter), so that the peak is that case's. fetch_ms is the
// part of the paste that has to run on the window's thread: taking the text from the other
// program through the X server.
// The window is shown, so it needs an X server:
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
#include <cstring>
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

// A kB figure of /proc/self/status ("VmRSS:", "VmHWM:").
double StatusMiB(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  double kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, std::strlen(key)) == 0) kb = std::atof(line + std::strlen(key));
  std::fclose(f);
  return kb / 1024.0;
}

// The paste's text, written once per run.
std::string WritePaste(long megabytes, bool oneLine) {
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir ? dir : "/tmp") + "/tarvex-paste-" + std::to_string(megabytes) +
                           (oneLine ? "-line" : "-rows") + ".txt";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    const long bytes = megabytes << 20;
    long written = 0;
    char cell[32];
    for (long i = 0; written < bytes; ++i) {
      const bool rowEnd = !oneLine && i % 10 == 9;
      const int n = std::snprintf(cell, sizeof cell, "%.3f%c", 0.001 * static_cast<double>((i * 7919) % 100003),
                                  rowEnd ? '\n' : '\t');
      std::fwrite(cell, 1, static_cast<size_t>(n), f);
      written += n;
    }
    std::fputc('\n', f);
    std::fclose(f);
  }
  return path;
}

void BM_PasteDuringLoad(benchmark::State& state) {
  App();
  const char* mbEnv = std::getenv("TARVEX_PASTE_MB");
  const long megabytes = mbEnv ? std::atol(mbEnv) : 100;
  const char* shapeEnv = std::getenv("TARVEX_PASTE_SHAPE");
  const bool oneLine = shapeEnv && std::strcmp(shapeEnv, "line") == 0;
  const std::string path = WritePaste(megabytes, oneLine);
  // Another program owns the clipboard, as after a copy in a spreadsheet; it serves the text
  // from a child of its own once the command has returned.
  if (std::system(("xclip -selection clipboard -i < '" + path + "'").c_str()) != 0) {
    state.SkipWithError("xclip could not take the text");
    return;
  }
  std::remove(path.c_str());
  tarvex::RecordingMessageSink messages;
  tarvex::ScopedMessageSink scope(&messages);
  double pasteMs = 0, worstGapMs = 0, fetchMs = 0, heldMiB = 0, peakMiB = 0;
  int points = 0;
  for (auto _ : state) {
    auto graph = std::make_unique<tarvex::CGraphDraw>();
    tarvex::CGraphDocument document(*graph);
    tarvex::CMainFrame frame(document, *graph);
    document.Changed = [](tarvex::DocumentChange) {};
    frame.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    heldMiB = StatusMiB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    // The text's fetch from the other program, on the window's thread, timed by itself.
    qint64 fetch = 0;
    document.Services.ClipboardText = [&, take = document.Services.ClipboardText](std::string& text) {
      const qint64 from = clock.nsecsElapsed();
      const bool got = take(text);
      fetch = clock.nsecsElapsed() - from;
      return got;
    };
    qint64 lastTick = -1, worstGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      if (lastTick >= 0) worstGap = std::max(worstGap, now - lastTick);
      lastTick = now;
    });
    ticker.start();
    // The command as Ctrl+V runs it; the text is fetched on this thread, the rest is the load's.
    const qint64 start = clock.nsecsElapsed();
    lastTick = start;
    const bool ok = document.ClipboardCommand();
    pasteMs = (clock.nsecsElapsed() - start) / 1e6;
    // The fetch of the text happens before the first tick can come.
    worstGap = std::max(worstGap, clock.nsecsElapsed() - lastTick);
    worstGapMs = worstGap / 1e6;
    fetchMs = fetch / 1e6;
    peakMiB = StatusMiB("VmHWM:");
    points = graph->DataSet.PointCount;
    if (!ok || points < 1) state.SkipWithError("the paste did not load");
  }
  state.counters["text_mb"] = static_cast<double>(megabytes);
  state.counters["points"] = points;
  state.counters["paste_ms"] = pasteMs;
  state.counters["loop_gap_ms_worst"] = worstGapMs;
  state.counters["fetch_ms"] = fetchMs;
  state.counters["peak_over_start_mib"] = peakMiB - heldMiB;
  state.counters["peak_per_text_mb"] = (peakMiB - heldMiB) / static_cast<double>(megabytes);
}
BENCHMARK(BM_PasteDuringLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
