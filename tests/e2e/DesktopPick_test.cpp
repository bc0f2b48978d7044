// Reading values off a graph in the real program on a real (virtual) display, driven from
// outside with xdotool as a user would: switch to the point-information mode from the menu,
// click a point and see its label, drag the label, copy the marks from the marker menu and read
// the table back from the clipboard, delete the mark from the menu, open the section dialog and
// move its scroll bar (xclip reads the clipboard), and pick on a screen with a device-pixel ratio of 2. The test
// re-runs itself under xvfb-run; inside, it starts the program, sends input and reads the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../support/RunTarvex.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* kInnerEnv = "TARVEX_PICK_E2E_INNER";

std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, f)) out += buf;
    pclose(f);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Xdo(const std::string& args) {
  ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
  Sleep(150);
}

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "DesktopPick_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  return *app;
}

// The whole screen as the user sees it (top-down rows).
QImage Screen() {
  App().processEvents();
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

bool IsBlue(QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) > 200; }
bool IsWhite(QRgb c) { return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250; }

int Count(const QImage& image, QRect r, bool (*test)(QRgb)) {
  r = r.intersected(image.rect());
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += test(image.pixel(x, y));
  return n;
}

// The left-most blue point on the screen (the centre of its square); (-1, -1) when none.
QPoint LeftMostPoint(const QImage& image) {
  QPoint best(-1, -1);
  for (int x = 0; x < image.width() && best.x() < 0; ++x)
    for (int y = 0; y < image.height(); ++y)
      if (IsBlue(image.pixel(x, y))) {
        int y1 = y;
        while (y1 + 1 < image.height() && IsBlue(image.pixel(x, y1 + 1))) ++y1;
        int x1 = x;
        while (x1 + 1 < image.width() && IsBlue(image.pixel(x1 + 1, y))) ++x1;
        best = QPoint((x + x1) / 2, (y + y1) / 2);
        break;
      }
  return best;
}

class Program {
 public:
  Program(const std::string& data, const fs::path& dir, const std::vector<std::string>& extraEnv = {}) {
    const std::string program = (fs::path(TARVEX_BINARY_DIR) / "tarvex").string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("TARVEX_INI=" + (dir / "t.ini").string());
    env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    for (const auto& e : extraEnv) env.push_back(e);
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string a0 = program, a1 = data;
    argv = {a0.data(), a1.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (dir / "program.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0; }
  // The main window's id once its caption names the data; empty after 30 s without it.
  std::string WaitForWindow(const std::string& title) {
    for (int i = 0; i < 150; ++i) {
      const std::string id = Output("xdotool search --name '" + title + "' 2>/dev/null | head -1");
      if (!id.empty()) {
        Sleep(1500);  // the first frames and the resize to the stored size
        return id;
      }
      Sleep(200);
    }
    return {};
  }

 private:
  pid_t pid_ = -1;
};

// The point-information mode from the menu: 表示(&V) / マウスによる変更 / the eighth item.
void ChoosePointInfoMode(const std::string& window) {
  Xdo("windowfocus --sync " + window);
  Xdo("key alt+v");
  Xdo("key Down Right");
  Xdo("key Down Down Down Down Down Down Down Return");
}

// The section command from the menu: 表示(&V) / the fourth item.
void ToggleSection(const std::string& window) {
  Xdo("windowfocus --sync " + window);
  Xdo("key alt+v");
  Xdo("key Down Down Down Return");
}

std::string Num(int v) { return std::to_string(v); }

TEST(DesktopPickTest, PointLabelsMarkerMenuAndSection) {
  if (!std::getenv(kInnerEnv)) {
    ASSERT_TRUE(tarvex::testing::ToolsInstalled({"xvfb-run", "xdotool", "xclip"}))
        << "xvfb-run, xdotool or xclip is missing (scripts/deps.sh)";
    const tarvex::testing::RunResult run = tarvex::testing::RunSuiteOnRealDisplay(kInnerEnv, "", 240);
    EXPECT_EQ(run.exitCode, 0) << run.Output();
    return;
  }

  const fs::path dir = fs::path(TARVEX_BINARY_DIR) / "desktop_pick_test" / "run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data = std::string(TARVEX_TEST_DATA) + "/desktop/pick-points-600x400.csv";
  Program program(data, dir);
  ASSERT_TRUE(program.Started());
  const std::string window = program.WaitForWindow("pick-points-600x400");
  ASSERT_FALSE(window.empty()) << tarvex::testing::ReadBytes(dir / "program.txt");

  const QImage start = Screen();
  start.save(QString::fromStdString((dir / "0-start.png").string()));
  const QPoint point = LeftMostPoint(start);
  ASSERT_GE(point.x(), 0) << "no point drawn";
  const int allBlue = Count(start, start.rect(), IsBlue);
  // A new label sits 140 pixels right of and 30 above its point.
  const QRect label(point.x() + 140 - 40, point.y() - 30 - 10, 80, 20);
  ASSERT_LT(Count(start, label, IsWhite), 50) << "the background is not white";

  // Click the point: its label appears.
  ChoosePointInfoMode(window);
  Xdo("mousemove " + Num(point.x()) + " " + Num(point.y()) + " click 1");
  Sleep(500);
  const QImage marked = Screen();
  marked.save(QString::fromStdString((dir / "1-marked.png").string()));
  EXPECT_GT(Count(marked, label, IsWhite), 80 * 20 / 2) << "no label right of the point";

  // Drag the label 100 pixels down: it follows.
  const QPoint grab(point.x() + 140, point.y() - 30);
  Xdo("mousemove " + Num(grab.x()) + " " + Num(grab.y()) + " mousedown 1");
  for (int step = 1; step <= 5; ++step) Xdo("mousemove " + Num(grab.x()) + " " + Num(grab.y() + step * 20));
  Xdo("mouseup 1");
  Sleep(400);
  const QImage dragged = Screen();
  dragged.save(QString::fromStdString((dir / "2-dragged.png").string()));
  const QRect moved = label.translated(0, 100);
  EXPECT_LT(Count(dragged, label, IsWhite), 80 * 20 / 4) << "the label stayed";
  EXPECT_GT(Count(dragged, moved, IsWhite), 80 * 20 / 2) << "the label did not arrive";

  // The marker menu's second item copies the marks as a table.
  const QPoint onLabel = moved.center();
  Xdo("mousemove " + Num(onLabel.x()) + " " + Num(onLabel.y()) + " click 3");
  Sleep(400);
  Screen().save(QString::fromStdString((dir / "2b-menu.png").string()));
  // The menu opens with its corner at the cursor; its items are about 22 pixels high.
  Xdo("mousemove " + Num(onLabel.x() + 40) + " " + Num(onLabel.y() + 34) + " click 1");
  Sleep(400);
  // Read by another program, as a spreadsheet would paste it.
  const QString table = QString::fromStdString(Output("xclip -o -selection clipboard"));
  const QStringList rows = table.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 2) << table.toStdString();
  EXPECT_EQ(rows[0].toStdString(), "No.\tX\tY\tZ\tData");
  const QStringList cells = rows[1].split(u'\t');
  ASSERT_EQ(cells.size(), 5) << rows[1].toStdString();
  EXPECT_EQ(cells[0], QStringLiteral("1"));
  // One of the file's points, with its value.
  const QStringList file[] = {{"0", "0", "0", "1.5"},
                              {"10", "1", "2", "2.5"},
                              {"3", "9", "5", "3.5"},
                              {"7", "6", "10", "4.5"},
                              {"9", "10", "7", "5.5"}};
  bool known = false;
  for (const QStringList& f : file) known = known || cells.mid(1) == f;
  EXPECT_TRUE(known) << rows[1].toStdString();

  // Its first item deletes the mark.
  Xdo("mousemove " + Num(onLabel.x()) + " " + Num(onLabel.y()) + " click 3");
  Sleep(400);
  Xdo("mousemove " + Num(onLabel.x() + 40) + " " + Num(onLabel.y() + 12) + " click 1");
  Sleep(500);
  const QImage deleted = Screen();
  deleted.save(QString::fromStdString((dir / "3-deleted.png").string()));
  EXPECT_LT(Count(deleted, moved, IsWhite), 80 * 20 / 4) << "the label is still there";

  // The section dialog cuts the cloud in the middle of X; its scroll bar moves the cut.
  ToggleSection(window);
  Sleep(600);
  const std::string dialog = Output("xdotool search --name '断面表示' 2>/dev/null | head -1");
  ASSERT_FALSE(dialog.empty()) << "no section dialog";
  const QImage cut = Screen();
  cut.save(QString::fromStdString((dir / "4-cut.png").string()));
  const int cutBlue = Count(cut, cut.rect(), IsBlue);
  EXPECT_LT(cutBlue, allBlue - 50) << "the cut hides nothing";
  EXPECT_GT(cutBlue, 50) << "the cut hides everything";
  // The thumb stands in the middle of the bar, near the dialog's bottom; drag it to the right
  // end: the minus side of the largest X keeps everything.
  const std::string geometry = Output("xdotool getwindowgeometry --shell " + dialog);
  int x = 0, y = 0, w = 0, h = 0;
  std::istringstream in(geometry);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
    if (line.rfind("WIDTH=", 0) == 0) w = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
  }
  ASSERT_GT(w, 100) << geometry;
  // The bar is the lowest control: find its row by the dialog's own pixels (the thumb is
  // darker than the trough), scanning up from the bottom.
  int barY = -1;
  for (int row = y + h - 5; row > y + h / 2 && barY < 0; --row) {
    const QRgb mid = cut.pixel(x + w / 2, row);
    if (qGray(mid) < 235 && qGray(mid) > 120 && qGray(cut.pixel(x + w / 2 - 40, row)) != qGray(mid)) barY = row;
  }
  if (barY < 0) barY = y + h - 30;
  Xdo("mousemove " + Num(x + w / 2) + " " + Num(barY) + " mousedown 1");
  for (int step = 1; step <= 6; ++step) Xdo("mousemove " + Num(x + w / 2 + step * 30) + " " + Num(barY));
  Xdo("mouseup 1");
  Sleep(500);
  const QImage uncut = Screen();
  uncut.save(QString::fromStdString((dir / "5-scrolled.png").string()));
  EXPECT_GT(Count(uncut, uncut.rect(), IsBlue), cutBlue + 50) << "moving the scroll bar did not move the cut";

  // Closed again, every point is back.
  ToggleSection(window);
  Sleep(500);
  EXPECT_TRUE(Output("xdotool search --name '断面表示' 2>/dev/null").empty());
  const QImage closed = Screen();
  EXPECT_NEAR(Count(closed, closed.rect(), IsBlue), allBlue, 20);
}

// On a screen scaled by 2 the click still marks the point under the cursor: its label appears
// 140 device pixels (70 logical) right of the point, as the picture is drawn in device pixels.
TEST(DesktopPickTest, PickAtDevicePixelRatio2) {
  if (!std::getenv(kInnerEnv)) return;  // run by the test above, under xvfb-run
  const fs::path dir = fs::path(TARVEX_BINARY_DIR) / "desktop_pick_test" / "scaled";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data = std::string(TARVEX_TEST_DATA) + "/desktop/pick-points-600x400.csv";
  Program program(data, dir, {"QT_SCALE_FACTOR=2"});
  ASSERT_TRUE(program.Started());
  const std::string window = program.WaitForWindow("pick-points-600x400");
  ASSERT_FALSE(window.empty()) << tarvex::testing::ReadBytes(dir / "program.txt");
  const QImage start = Screen();
  const QPoint point = LeftMostPoint(start);
  ASSERT_GE(point.x(), 0);
  const QRect label(point.x() + 140 - 40, point.y() - 30 - 10, 80, 20);
  ASSERT_LT(Count(start, label, IsWhite), 50);
  ChoosePointInfoMode(window);
  Xdo("mousemove " + Num(point.x()) + " " + Num(point.y()) + " click 1");
  Sleep(500);
  const QImage marked = Screen();
  marked.save(QString::fromStdString((dir / "marked.png").string()));
  EXPECT_GT(Count(marked, label, IsWhite), 80 * 20 / 2) << "no label beside the clicked point";
}

}  // namespace
