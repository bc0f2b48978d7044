// The recent-file list: the last 8 files opened, newest first, kept with QSettings under the
// organisation and application "Tarvex" so it survives the program.
#pragma once

#include <QString>
#include <QStringList>

namespace tarvex {

class CUiRecentFiles {
 public:
  static constexpr int kMaxFiles = 8;

  // The stored entries, newest first; empty entries and repeats are dropped.
  QStringList Files() const;
  // Puts path first (moving it up when it is already listed) and drops what falls past the end.
  void Add(const QString& path);
  void Remove(const QString& path);

 private:
  void Store(const QStringList& files);
};

}  // namespace tarvex
