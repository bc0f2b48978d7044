// Write-to-temporary, flush, rename; and the clean-up of temporaries that a killed save left.
#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace tarvex {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

constexpr char kSuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool IsTemporaryName(const char* name) {
  const size_t prefix = sizeof kTemporaryPrefix - 1;
  if (std::strncmp(name, kTemporaryPrefix, prefix) != 0 || std::strlen(name) != prefix + kTemporarySuffixLength)
    return false;
  for (const char* p = name + prefix; *p; ++p)
    if (std::strchr(kSuffixLetters, *p) == nullptr) return false;
  return true;
}

// A new temporary in folder dir, created with O_EXCL (so the umask applies) and locked for as
// long as it stays open: the lock is what tells a later save that its writer is gone.
int CreateTemporary(const std::string& dir, std::string& tmpPath) {
  static thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  std::uniform_int_distribution<size_t> pick(0, sizeof kSuffixLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = kTemporaryPrefix;
    for (size_t i = 0; i < kTemporarySuffixLength; ++i) name += kSuffixLetters[pick(random)];
    tmpPath = dir.empty() ? name : dir + "/" + name;
    const int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& folder) {
  const std::string dirPath = folder.empty() ? "." : folder;
  DIR* dir = ::opendir(dirPath.c_str());
  if (dir == nullptr) return 0;
  const int dirFd = ::dirfd(dir);
  const uid_t me = ::geteuid();
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Ours, a plain file, untouched for a while (a save that has just created its file may not
    // hold the lock yet), and not locked: the save that wrote it has ended without finishing.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me &&
        now.tv_sec - st.st_mtim.tv_sec >= kStaleTemporarySeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    }
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

bool ReplaceFile(const std::string& path, const std::function<bool(const ByteSink&)>& produce, bool createFolders) {
  if (path.empty()) return false;
  std::string tmp;
  int fd = -1;
  try {
    std::string target = path;
    struct stat st {};
    bool exists = false;
    if (::lstat(target.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real) return false;
        target = real;
        std::free(real);
        if (::stat(target.c_str(), &st) != 0) return false;
      }
      // A read-only file is refused rather than silently replaced.
      if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) return false;
      exists = true;
    } else if (createFolders) {
      std::error_code ec;
      std::filesystem::path dir = std::filesystem::path(target).parent_path();
      if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    }
    const std::string folder = std::filesystem::path(target).parent_path().string();
    RemoveStaleTemporaries(folder);
    fd = CreateTemporary(folder, tmp);
    if (fd < 0) return false;
    bool ok = produce([fd](std::string_view piece) { return WriteAll(fd, piece); });
    if (ok && exists) {
      // The replaced file's owner and group stay where the system allows it (root may give the
      // file back to its owner; others may keep a group they belong to). Before the mode, since
      // a change of owner clears the set-id bits.
      if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither is allowed: the file becomes the saving user's, as a new file would.
      }
      ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (ok) ok = std::rename(tmp.c_str(), target.c_str()) == 0;
    // Closed only after the rename, so the lock covers the temporary's whole life.
    ok = ::close(fd) == 0 && ok;
    fd = -1;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
  } catch (...) {
    // Out of memory while producing the bytes: the old file is untouched.
    if (fd >= 0) ::close(fd);
    if (!tmp.empty()) ::unlink(tmp.c_str());
    return false;
  }
}

bool ReplaceFile(const std::string& path, std::string_view bytes, bool createFolders) {
  return ReplaceFile(
      path, [bytes](const ByteSink& sink) { return sink(bytes); }, createFolders);
}

}  // namespace tarvex
