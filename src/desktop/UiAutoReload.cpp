// Watching a data file for settled changes (see UiAutoReload.h).
#include "desktop/UiAutoReload.h"

#include <QFileInfo>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace tarvex {

CUiAutoReload::CUiAutoReload(QObject* parent) : QObject(parent) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &CUiAutoReload::Settle);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &CUiAutoReload::Poke);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &CUiAutoReload::Poke);
}

CUiAutoReload::Stamp CUiAutoReload::Current() const {
  namespace fs = std::filesystem;
  Stamp s;
  if (path_.isEmpty()) return s;
  const fs::path p(path_.toStdString());
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return s;
  const auto size = fs::file_size(p, ec);
  if (ec) return s;
  const auto time = fs::last_write_time(p, ec);
  if (ec) return s;
  s.exists = true;
  s.size = static_cast<std::int64_t>(size);
  s.modified = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  return s;
}

void CUiAutoReload::Watch(const QString& path) {
  const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  if (absolute == path_) return;
  path_ = absolute;
  settle_.stop();
  reported_ = seen_ = Current();
  Rewatch();
}

void CUiAutoReload::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  settle_.stop();
  reported_ = seen_ = Current();
  Rewatch();
}

void CUiAutoReload::Rewatch() {
  const QStringList files = watcher_.files(), folders = watcher_.directories();
  if (!files.isEmpty()) watcher_.removePaths(files);
  if (!folders.isEmpty()) watcher_.removePaths(folders);
  if (!enabled_ || path_.isEmpty()) return;
  // A path that does not exist is refused; the folder's change brings the file back in.
  const QString folder = QFileInfo(path_).absolutePath();
  if (QFileInfo(folder).isDir()) watcher_.addPath(folder);
  if (QFileInfo(path_).isFile()) watcher_.addPath(path_);
}

void CUiAutoReload::Poke() {
  if (!enabled_ || path_.isEmpty()) return;
  // A file replaced by rename, or back after it was gone, is watched again under its name.
  if (!watcher_.files().contains(path_) && QFileInfo(path_).isFile()) watcher_.addPath(path_);
  seen_ = Current();
  settle_.start();
}

void CUiAutoReload::Settle() {
  if (!enabled_ || path_.isEmpty()) return;
  const Stamp now = Current();
  // Gone: nothing until it is back (the folder's watch says when).
  if (!now.exists) return;
  if (!(now == seen_)) {
    // Still changing without the watcher having said so: wait once more.
    seen_ = now;
    settle_.start();
    return;
  }
  if (now == reported_) return;
  if (Busy && Busy()) {
    settle_.start();
    return;
  }
  reported_ = now;
  // The file under the name may be another one than the watch was put on.
  Rewatch();
  if (Changed) Changed();
}

}  // namespace tarvex
