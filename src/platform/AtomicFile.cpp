// Write-to-temporary, flush, rename.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

// A name beside target that no other file has, created with O_EXCL so the umask applies.
int CreateTemporary(const std::string& target, std::string& tmpPath) {
  static std::atomic<unsigned> counter{0};
  namespace fs = std::filesystem;
  fs::path t(target);
  fs::path dir = t.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(::getpid()), counter.fetch_add(1));
    tmpPath = (dir / ("." + t.filename().string() + suffix)).string();
    int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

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
    fd = CreateTemporary(target, tmp);
    if (fd < 0) return false;
    bool ok = produce([fd](std::string_view piece) { return WriteAll(fd, piece); });
    if (ok && exists) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    fd = -1;
    if (ok) ok = std::rename(tmp.c_str(), target.c_str()) == 0;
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
  return ReplaceFile(path, [bytes](const ByteSink& sink) { return sink(bytes); }, createFolders);
}

}  // namespace tarvex
