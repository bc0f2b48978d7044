// CUiAutoReload: watches one data file and says when it has changed and then stayed the same
// for a while, so the window can reload it. The file and its folder are both watched: a file
// replaced by rename (our own saves, most editors, many writers) ends the watch on the old file,
// and the folder's change tells when a file of that name is back, which is then watched again.
// A file that is gone says nothing until it returns. "The same" is the same size and time of
// last change, checked when the settle time has passed without another change.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace tarvex {

class CUiAutoReload : public QObject {
 public:
  explicit CUiAutoReload(QObject* parent = nullptr);

  // How long a file must stay unchanged before it is reported.
  static constexpr int kSettleMs = 500;

  // Called once per settled change of the watched file.
  std::function<void()> Changed;
  // While this says so (a modal dialog is open, say), a settled change waits and is looked at
  // again after another settle time.
  std::function<bool()> Busy;

  // Watches path (empty: nothing). Watching the path already watched changes nothing; a new
  // path starts from the file as it stands, so only later changes are reported.
  void Watch(const QString& path);
  // Off: no watching at all; on again starts from the file as it stands then.
  void SetEnabled(bool on);
  const QString& Path() const { return path_; }

 private:
  struct Stamp {
    bool exists = false;
    std::int64_t size = -1;
    std::int64_t modified = 0;  // nanoseconds of the file system's clock
    bool operator==(const Stamp&) const = default;
  };
  Stamp Current() const;
  // Watches the path and its folder anew, as far as they exist now.
  void Rewatch();
  // A change seen by the watcher: the settle time starts again.
  void Poke();
  void Settle();

  QFileSystemWatcher watcher_;
  QTimer settle_;
  QString path_;
  bool enabled_ = false;
  // The file when it was last reported (or when watching began), and at the last check.
  Stamp reported_;
  Stamp seen_;
};

}  // namespace tarvex
