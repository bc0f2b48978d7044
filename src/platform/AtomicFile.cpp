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

#include "platform/LoadControl.h"
#include "platform/MessageSink.h"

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

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a folder";
  return "not a regular file";
}

std::string SystemError(int error) { return std::strerror(error); }

// The file a save of path replaces (the end of its links), with its status; exists is false for
// a free name. Empty result with the reason in problem when the target may not be replaced.
std::string ResolveTarget(const std::string& path, struct stat& st, bool& exists, std::string& problem) {
  exists = false;
  problem.clear();
  if (path.empty()) {
    problem = "no file name to save to";
    return {};
  }
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return path;
    problem = path + ": " + SystemError(errno);
    return {};
  }
  std::string target = path;
  if (S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
      problem = path + " is a link to nothing that can be written (" + SystemError(errno) + "): not written";
      return {};
    }
    target = real;
    std::free(real);
    if (::stat(target.c_str(), &st) != 0) {
      problem = path + " links to " + target + ": " + SystemError(errno);
      return {};
    }
    if (!S_ISREG(st.st_mode)) {
      problem = path + " links to " + target + ", " + KindOf(st.st_mode) + ", not a regular file: not written";
      return {};
    }
  } else if (!S_ISREG(st.st_mode)) {
    // A FIFO would take the bytes and lose them, a device would be replaced by a plain file.
    problem = path + " is " + KindOf(st.st_mode) + ", not a regular file: not written";
    return {};
  }
  // A read-only file is refused rather than silently replaced.
  if (::access(target.c_str(), W_OK) != 0) {
    problem = target + " is read-only (" + SystemError(errno) + "): not written";
    return {};
  }
  exists = true;
  return target;
}

}  // namespace

std::string SaveTargetProblem(const std::string& path) {
  try {
    struct stat st {};
    bool exists = false;
    std::string problem;
    ResolveTarget(path, st, exists, problem);
    return problem;
  } catch (...) {
    return "out of memory";
  }
}

bool ReplaceFile(const std::string& path, const std::function<bool(const ByteSink&)>& produce, bool createFolders,
                 bool sync) {
  std::string tmp;
  int fd = -1;
  try {
    struct stat st {};
    bool exists = false;
    std::string problem;
    const std::string target = ResolveTarget(path, st, exists, problem);
    if (target.empty()) {
      NoteFailureReason(problem);
      return false;
    }
    if (!exists && createFolders) {
      std::error_code ec;
      std::filesystem::path dir = std::filesystem::path(target).parent_path();
      if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    }
    const std::string folder = std::filesystem::path(target).parent_path().string();
    const std::string where = folder.empty() ? std::string(".") : folder;
    RemoveStaleTemporaries(folder);
    fd = CreateTemporary(folder, tmp);
    if (fd < 0) {
      NoteFailureReason("no file can be made in " + where + " (" + SystemError(errno) + "): " + path + " not written");
      tmp.clear();
      return false;
    }
    int writeError = 0;
    bool ok = produce([fd, &writeError](std::string_view piece) {
      if (WriteAll(fd, piece)) return true;
      if (writeError == 0) writeError = errno;
      return false;
    });
    if (!ok && writeError != 0)
      NoteFailureReason("writing " + path + " failed (" + SystemError(writeError) + "); the old file is kept");
    if (ok && exists) {
      // The replaced file's owner and group stay where the system allows it (root may give the
      // file back to its owner; others may keep a group they belong to). Before the mode, since
      // a change of owner clears the set-id bits.
      if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither is allowed: the file becomes the saving user's, as a new file would.
      }
      ok = ::fchmod(fd, st.st_mode & 07777) == 0;
      if (!ok) NoteFailureReason("the mode of " + path + " cannot be kept (" + SystemError(errno) + ")");
    }
    // The bytes are on the disk before the name points at them: a crash now leaves the old file.
    if (ok && sync && ::fsync(fd) != 0) {
      ok = false;
      NoteFailureReason("writing " + path + " failed (" + SystemError(errno) + "); the old file is kept");
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
      ok = false;
      NoteFailureReason(path + " cannot be replaced (" + SystemError(errno) + ")");
    }
    // Closed only after the rename, so the lock covers the temporary's whole life.
    if (::close(fd) != 0 && ok) {
      ok = false;
      NoteFailureReason("writing " + path + " failed (" + SystemError(errno) + ")");
    }
    fd = -1;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
  } catch (const LoadCancelled&) {
    // A load that writes a temporary was given up: nothing is left, and the load ends.
    if (fd >= 0) ::close(fd);
    if (!tmp.empty()) ::unlink(tmp.c_str());
    throw;
  } catch (...) {
    // Out of memory while producing the bytes: the old file is untouched.
    if (fd >= 0) ::close(fd);
    if (!tmp.empty()) ::unlink(tmp.c_str());
    NoteFailureReason("out of memory while saving " + path);
    return false;
  }
}

bool ReplaceFile(const std::string& path, std::string_view bytes, bool createFolders) {
  return ReplaceFile(
      path, [bytes](const ByteSink& sink) { return sink(bytes); }, createFolders);
}

}  // namespace tarvex
