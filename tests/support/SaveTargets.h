// What a name a file is saved to can stand for, made for a test: a free name, a regular file, a
// FIFO, a device, a socket, a folder, links to each, a read-only folder and a full disk. The full
// disk and the read-only folder are a small tmpfs where the test may mount one (root); otherwise
// a stand-in the test can set up without root (a file-size limit that fails writes past the free
// bytes, a folder without write permission). The checks tell whether the thing at the name is
// still exactly what it was.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FileBytes.h"

namespace tarvex::testing {

enum class TargetKind {
  kFreeName,
  kRegular,
  kLinkToRegular,
  kFifo,
  kDevice,
  kSocket,
  kFolder,
  kLinkToFifo,
  kLinkToDevice,
  kLinkToSocket,
  kLinkToFolder,
  kDanglingLink,
  kReadOnlyFolder,
  kFullDisk,
};

struct SaveTargetRow {
  const char* name;
  TargetKind kind;
  bool saves;            // the save is expected to work
  size_t freeBytes = 0;  // full disk: what is left free
};

inline void PrintTo(const SaveTargetRow& row, std::ostream* os) { *os << row.name; }

// Every kind, the full disk at several free sizes (each well below the content the tests save).
inline const std::vector<SaveTargetRow>& SaveTargetRows() {
  static const std::vector<SaveTargetRow> rows = {
      {"free name", TargetKind::kFreeName, true},
      {"regular file", TargetKind::kRegular, true},
      {"link to a regular file", TargetKind::kLinkToRegular, true},
      {"FIFO", TargetKind::kFifo, false},
      {"device", TargetKind::kDevice, false},
      {"socket", TargetKind::kSocket, false},
      {"folder", TargetKind::kFolder, false},
      {"link to a FIFO", TargetKind::kLinkToFifo, false},
      {"link to a device", TargetKind::kLinkToDevice, false},
      {"link to a socket", TargetKind::kLinkToSocket, false},
      {"link to a folder", TargetKind::kLinkToFolder, false},
      {"link to nothing", TargetKind::kDanglingLink, false},
      {"read-only folder", TargetKind::kReadOnlyFolder, false},
      {"full disk, nothing free", TargetKind::kFullDisk, false, 0},
      {"full disk, 4 KiB free", TargetKind::kFullDisk, false, 4096},
      {"full disk, 20 KiB free", TargetKind::kFullDisk, false, 20480},
      {"full disk, 48 KiB free", TargetKind::kFullDisk, false, 49152},
  };
  return rows;
}

// The identity of what a name stands for: kind, device number, link text, bytes of a file.
struct NodeState {
  bool exists = false;
  mode_t type = 0;
  dev_t rdev = 0;
  std::string link;
  std::string bytes;
  bool operator==(const NodeState&) const = default;
};

inline NodeState StateOf(const std::filesystem::path& path) {
  NodeState s;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.type = st.st_mode & S_IFMT;
  s.rdev = st.st_rdev;
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    s.link = std::filesystem::read_symlink(path, ec).string();
  } else if (S_ISREG(st.st_mode)) {
    s.bytes = ReadBytes(path);
  }
  return s;
}

// Names in folder that look like a save's temporary.
inline std::vector<std::string> TemporariesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind(".tarvex-save-", 0) == 0) names.push_back(e.path().filename().string());
  return names;
}

// A tmpfs of the given size mounted at a folder for the life of the object (root only).
class SmallTmpfs {
 public:
  SmallTmpfs() = default;
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  ~SmallTmpfs() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool Mount(const std::filesystem::path& at, size_t bytes) {
    std::filesystem::create_directories(at);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("tarvex-test", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (mounted_) at_ = at;
    return mounted_;
  }
  bool MakeReadOnly() {
    return mounted_ &&
           ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }
  // Fills the file system with one file until about `free` bytes are left.
  bool LeaveFree(size_t free) {
    struct statvfs vfs {};
    if (!mounted_ || ::statvfs(at_.c_str(), &vfs) != 0) return false;
    const size_t available = static_cast<size_t>(vfs.f_bavail) * vfs.f_frsize;
    if (available < free) return false;
    const std::string filler((available - free) / vfs.f_frsize * vfs.f_frsize, 'f');
    const int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < filler.size()) {
      const ssize_t n = ::write(fd, filler.data() + done, filler.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done == filler.size();
  }
  bool Mounted() const { return mounted_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

// Where a tmpfs cannot be mounted: writes past `free` bytes of a file fail (EFBIG), as on a full
// disk, while the object is armed. SIGXFSZ is ignored meanwhile so the failure is a failed write.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(size_t free) : free_(free) {}
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() { Disarm(); }
  void Arm() {
    if (armed_) return;
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &savedAction_);
    rlimit limited = saved_;
    limited.rlim_cur = free_;
    armed_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  void Disarm() {
    if (!armed_) return;
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::sigaction(SIGXFSZ, &savedAction_, nullptr);
    armed_ = false;
  }

 private:
  size_t free_;
  bool armed_ = false;
  rlimit saved_{};
  struct sigaction savedAction_ {};
};

// One prepared target: the path to save to, the folder the save writes its temporary into, and
// what to arm right before the save (the file-size stand-in).
struct PreparedTarget {
  std::filesystem::path path;
  std::filesystem::path folder;
  std::unique_ptr<SmallTmpfs> disk;
  std::unique_ptr<FileSizeLimit> limit;
  int socketFd = -1;
  bool standIn = false;  // a stand-in took the place of a mounted file system
  ~PreparedTarget() {
    if (socketFd >= 0) ::close(socketFd);
    // A folder left without write permission could not be cleaned up by the next run.
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  }
};

// A socket's address holds at most 107 bytes, less than the test folders' paths: it is bound
// by its bare name from inside its folder.
inline bool MakeSocket(const std::filesystem::path& path, int& fd) {
  fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.filename().string();
  if (fd < 0 || name.size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, name.c_str());
  std::error_code ec;
  const std::filesystem::path back = std::filesystem::current_path(ec);
  std::filesystem::current_path(path.parent_path(), ec);
  const bool bound = !ec && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  std::filesystem::current_path(back, ec);
  return bound;
}

// A device of its own (a copy of /dev/null's node) where the test may make one; /dev/null
// itself otherwise, which a user who is not root could never replace anyway. Empty when
// neither is safe (root without the right to make nodes: a fault would replace /dev/null).
inline std::filesystem::path MakeDevice(const std::filesystem::path& folder) {
  const std::filesystem::path node = folder / "null-device";
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return node;
  if (::geteuid() != 0) return "/dev/null";
  return {};
}

// Sets up row's target in folder under name (with old bytes wherever a file stands); skip gets
// the reason when this machine cannot set the row up.
inline std::unique_ptr<PreparedTarget> PrepareTarget(const SaveTargetRow& row, const std::filesystem::path& folder,
                                                     const std::string& name, const std::string& oldBytes,
                                                     std::string& skip) {
  namespace fs = std::filesystem;
  auto t = std::make_unique<PreparedTarget>();
  t->folder = folder;
  t->path = folder / name;
  const fs::path other = folder / ("other-" + name);
  switch (row.kind) {
    case TargetKind::kFreeName:
      break;
    case TargetKind::kRegular:
      WriteBytes(t->path, oldBytes);
      break;
    case TargetKind::kLinkToRegular:
      WriteBytes(other, oldBytes);
      fs::create_symlink(other.filename(), t->path);
      break;
    case TargetKind::kFifo:
    case TargetKind::kLinkToFifo: {
      const fs::path fifo = row.kind == TargetKind::kFifo ? t->path : other;
      if (::mkfifo(fifo.c_str(), 0644) != 0) skip = "no FIFO can be made here";
      if (row.kind == TargetKind::kLinkToFifo) fs::create_symlink(fifo.filename(), t->path);
      break;
    }
    case TargetKind::kDevice:
    case TargetKind::kLinkToDevice: {
      const fs::path device = MakeDevice(folder);
      if (device.empty()) {
        skip = "no device node can be made here";
        break;
      }
      if (row.kind == TargetKind::kDevice) {
        if (device.parent_path() == folder)
          fs::rename(device, t->path);
        else
          t->path = device;  // /dev/null, for a user who cannot replace it
      } else {
        fs::create_symlink(device, t->path);
      }
      break;
    }
    case TargetKind::kSocket:
    case TargetKind::kLinkToSocket: {
      const fs::path socket = row.kind == TargetKind::kSocket ? t->path : other;
      if (!MakeSocket(socket, t->socketFd)) skip = "no socket can be made here";
      if (row.kind == TargetKind::kLinkToSocket) fs::create_symlink(socket.filename(), t->path);
      break;
    }
    case TargetKind::kFolder:
      fs::create_directory(t->path);
      break;
    case TargetKind::kLinkToFolder:
      fs::create_directory(other);
      fs::create_symlink(other.filename(), t->path);
      break;
    case TargetKind::kDanglingLink:
      fs::create_symlink("missing/" + name, t->path);
      break;
    case TargetKind::kReadOnlyFolder: {
      t->folder = folder / "read-only";
      t->path = t->folder / name;
      t->disk = std::make_unique<SmallTmpfs>();
      if (t->disk->Mount(t->folder, 1 << 20)) {
        WriteBytes(t->path, oldBytes);
        if (!t->disk->MakeReadOnly()) skip = "the tmpfs cannot be made read-only";
      } else {
        // Without root: a folder without write permission (root would write into it anyway).
        t->disk.reset();
        t->standIn = true;
        fs::create_directory(t->folder);
        WriteBytes(t->path, oldBytes);
        fs::permissions(t->folder, fs::perms::owner_read | fs::perms::owner_exec);
        if (::geteuid() == 0) skip = "root may write into any folder and no tmpfs can be mounted";
      }
      break;
    }
    case TargetKind::kFullDisk: {
      t->folder = folder / "disk";
      t->path = t->folder / name;
      t->disk = std::make_unique<SmallTmpfs>();
      if (t->disk->Mount(t->folder, 1 << 20)) {
        WriteBytes(t->path, oldBytes);
        if (!t->disk->LeaveFree(row.freeBytes)) skip = "the tmpfs cannot be filled";
      } else {
        t->disk.reset();
        t->standIn = true;
        fs::create_directory(t->folder);
        WriteBytes(t->path, oldBytes);
        t->limit = std::make_unique<FileSizeLimit>(row.freeBytes);
      }
      break;
    }
  }
  return t;
}

}  // namespace tarvex::testing
