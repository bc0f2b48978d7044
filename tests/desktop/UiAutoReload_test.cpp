// The watch behind the automatic reload, on real files in a temporary folder with the real file
// system watcher: a burst of writes is reported once it has settled, a file replaced by rename is
// followed through several replacements, a file that is gone says nothing until it is back, and
// other files of the folder or a switched-off watch say nothing, and a busy window puts a report
// off until it is free.
#include "desktop/UiAutoReload.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/QtTestApp.h"
#include "../support/TestFolder.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

// Long enough for a settled change to be reported on a busy machine; nothing here depends on it
// being short.
constexpr int kQuietMs = 2000;

class AutoReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::FreshTestFolder().string();
    path_ = dir_ + "/data.csv";
    Write(path_, "first");
    watch_.Changed = [this] { seen_.push_back(Read()); };
    watch_.SetEnabled(true);
    watch_.Watch(QString::fromStdString(path_));
  }
  static void Write(const std::string& path, const std::string& text) { testing::WriteBytes(path, text); }
  // Written beside it and renamed over it, as careful writers do.
  void Replace(const std::string& text) {
    Write(dir_ + "/data.tmp", text);
    fs::rename(dir_ + "/data.tmp", path_);
  }
  std::string Read() const { return testing::ReadBytes(path_); }
  // Spins the event loop until n changes were reported or a generous time has passed.
  bool WaitForReports(size_t n) {
    for (int waited = 0; waited < 15000 && seen_.size() < n; waited += 20) QTest::qWait(20);
    return seen_.size() >= n;
  }

  // The watcher's notifiers need the application first.
  QApplication& app_ = testing::QtTestApp();
  std::string dir_, path_;
  CUiAutoReload watch_;
  std::vector<std::string> seen_;  // the file's content at each report
};

TEST_F(AutoReloadTest, BurstOfWritesIsReportedOnceItHasSettled) {
  std::string text;
  for (int i = 0; i < 8; ++i) {
    text += "line " + std::to_string(i) + "\n";
    Write(path_, text);
    QTest::qWait(100);
  }
  ASSERT_TRUE(WaitForReports(1));
  QTest::qWait(kQuietMs);
  // Whatever the machine's hiccups, the last report saw the finished file, and the writes did
  // not each make one.
  EXPECT_EQ(seen_.back(), text);
  EXPECT_LT(seen_.size(), 8u);
}

TEST_F(AutoReloadTest, FileReplacedByRenameIsFollowed) {
  for (const std::string text : {"second version", "third, longer version", "4th"}) {
    const size_t before = seen_.size();
    Replace(text);
    ASSERT_TRUE(WaitForReports(before + 1)) << text;
    EXPECT_EQ(seen_.back(), text);
  }
  // The watch sits on the file now under the name, so writing into it is seen too.
  Write(path_, "in place after renames");
  ASSERT_TRUE(WaitForReports(4));
  EXPECT_EQ(seen_.back(), "in place after renames");
}

TEST_F(AutoReloadTest, GoneFileSaysNothingUntilItIsBack) {
  fs::remove(path_);
  QTest::qWait(kQuietMs);
  EXPECT_TRUE(seen_.empty());
  Write(path_, "back again");
  ASSERT_TRUE(WaitForReports(1));
  EXPECT_EQ(seen_.back(), "back again");
  // Gone by a rename away, back by a rename in.
  fs::rename(path_, dir_ + "/away.csv");
  QTest::qWait(kQuietMs);
  EXPECT_EQ(seen_.size(), 1u);
  Replace("returned by rename");
  ASSERT_TRUE(WaitForReports(2));
  EXPECT_EQ(seen_.back(), "returned by rename");
}

TEST_F(AutoReloadTest, BusyWindowPutsTheReportOff) {
  bool busy = true;
  watch_.Busy = [&] { return busy; };
  Write(path_, "while busy");
  QTest::qWait(kQuietMs);
  EXPECT_TRUE(seen_.empty());
  busy = false;
  ASSERT_TRUE(WaitForReports(1));
  EXPECT_EQ(seen_.back(), "while busy");
}

TEST_F(AutoReloadTest, OtherFilesAndASwitchedOffWatchSayNothing) {
  const std::vector<std::pair<const char*, std::function<void()>>> quiet = {
      {"another file of the folder", [&] { Write(dir_ + "/other.csv", "x"); }},
      {"switched off",
       [&] {
         watch_.SetEnabled(false);
         Write(path_, "while off");
       }},
      {"switched on again: the file as it stands then", [&] { watch_.SetEnabled(true); }},
      {"no path",
       [&] {
         watch_.Watch(QString());
         Write(path_, "watching nothing");
       }},
  };
  for (const auto& [what, act] : quiet) {
    act();
    QTest::qWait(kQuietMs);
    EXPECT_TRUE(seen_.empty()) << what;
  }
}

}  // namespace
}  // namespace tarvex
