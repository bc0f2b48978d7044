// Atomic replacement: long target names, temporaries left by killed saves, and the replaced
// file's owner, group and mode.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::FreshTestFolder(); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Read(const fs::path& path) { return testing::ReadBytes(path); }
  // Names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A temporary as a killed save leaves it, last changed secondsAgo ago.
  std::string LeftOver(const std::string& name, long secondsAgo) const {
    const std::string path = PathOf(name);
    { std::ofstream(path, std::ios::binary) << "partial"; }
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, NamesUpToTheSystemsLimitCanBeSaved) {
  for (size_t length : {1u, 200u, 250u, 255u}) {
    const std::string path = PathOf(std::string(length - 1, 'n') + "x");
    ASSERT_TRUE(ReplaceFile(path, "first")) << length;
    ASSERT_TRUE(ReplaceFile(path, "second")) << length;
    EXPECT_EQ(Read(path), "second") << length;
    fs::remove(path);
  }
  EXPECT_TRUE(Names().empty()) << "no temporary left";
  EXPECT_FALSE(ReplaceFile(PathOf(std::string(256, 'n')), "too long for the system"));
  EXPECT_TRUE(Names().empty());
}

TEST_F(AtomicFileTest, TemporariesOfEndedSavesAreRemovedOthersKept) {
  struct Row {
    const char* what;
    std::string name;
    long secondsAgo;
    bool locked;  // a save still running holds the lock
    bool removed;
  };
  const std::string prefix = kTemporaryPrefix;
  const Row rows[] = {
      {"killed save, a minute old", prefix + "a1B2c3", 60, false, true},
      {"killed save, a day old", prefix + "zzzzzz", 86400, false, true},
      {"just created, not locked yet", prefix + "Fresh0", 0, false, false},
      {"old but its save still runs", prefix + "Locked", 3600, true, false},
      {"another pattern: suffix too short", prefix + "abc", 3600, false, false},
      {"another pattern: other letters", prefix + "ab.c-d", 3600, false, false},
      {"another program's temporary", ".data.csv.123.tmp", 3600, false, false},
  };
  std::vector<int> locks;
  for (const Row& row : rows) {
    const std::string path = LeftOver(row.name, row.secondsAgo);
    if (row.locked) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
      locks.push_back(fd);
    }
  }
  // The next save into the folder clears what it can prove dead.
  ASSERT_TRUE(ReplaceFile(PathOf("data.csv"), "new"));
  for (const Row& row : rows) EXPECT_EQ(fs::exists(PathOf(row.name)), !row.removed) << row.what;
  EXPECT_EQ(Read(PathOf("data.csv")), "new");
  EXPECT_EQ(Names().size(), 1 + 5u) << "the save's own temporary is gone";
  for (int fd : locks) ::close(fd);
  // Once its save has ended, the locked one goes too.
  EXPECT_EQ(RemoveStaleTemporaries(dir_.string()), 1);
}

TEST_F(AtomicFileTest, ReplacedFileKeepsModeOwnerAndGroup) {
  const std::string path = PathOf("kept.txt");
  { std::ofstream(path) << "old"; }
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // Another owner and group than the saving user's own, where this user may set them: root
  // gives the file to nobody; others use a supplementary group they belong to.
  uid_t owner = ::geteuid();
  gid_t group = ::getegid();
  if (::geteuid() == 0) {
    owner = 65534;
    group = 65534;
  } else {
    std::vector<gid_t> groups(static_cast<size_t>(::getgroups(0, nullptr)));
    groups.resize(static_cast<size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
    for (gid_t g : groups)
      if (g != group) {
        group = g;
        break;
      }
  }
  ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
  ASSERT_TRUE(ReplaceFile(path, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(st.st_gid, group);
  if (owner == ::geteuid() && group == ::getegid())
    GTEST_SKIP() << "mode checked; no other owner or group available to this user";
}

}  // namespace
}  // namespace tarvex
