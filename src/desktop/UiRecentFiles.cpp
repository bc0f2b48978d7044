// The recent-file list in QSettings: one key per place, "File1" the newest.
#include "desktop/UiRecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace tarvex {

namespace {

constexpr const char* kGroup = "Recent File List";

// Places are zero-based and keys one-based, so place 0 is stored as "File1" and place 7, the last
// with kMaxFiles 8, as "File8".
QString Key(int i) { return QStringLiteral("File%1").arg(i + 1); }

// Two names for one file count once.
QString Canonical(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

QStringList CUiRecentFiles::Files() const {
  QSettings settings(QStringLiteral("Tarvex"), QStringLiteral("Tarvex"));
  settings.beginGroup(QString::fromLatin1(kGroup));
  QStringList files;
  for (int i = 0; i < kMaxFiles; ++i) {
    const QString path = settings.value(Key(i)).toString();
    // Only the first kMaxFiles keys are read, and repeats are compared as stored text; a skipped
    // blank or repeat lets the later entries move up a place.
    if (!path.isEmpty() && !files.contains(path)) files << path;
  }
  return files;
}

void CUiRecentFiles::Add(const QString& path) {
  const QString full = Canonical(path);
  QStringList files = Files();
  // A listed file is taken out before it is put first, so opening it again moves it to the front
  // instead of listing it twice.
  files.removeAll(full);
  files.prepend(full);
  Store(files);
}

void CUiRecentFiles::Remove(const QString& path) {
  QStringList files = Files();
  // Remove compares the absolute path, so a relative name still matches the entry that Add stored.
  files.removeAll(Canonical(path));
  Store(files);
}

void CUiRecentFiles::Store(const QStringList& files) {
  QSettings settings(QStringLiteral("Tarvex"), QStringLiteral("Tarvex"));
  settings.beginGroup(QString::fromLatin1(kGroup));
  // Every place up to kMaxFiles is written: keys past the list's end are removed, so a shorter
  // list leaves no stale entries, and a ninth entry is never written.
  for (int i = 0; i < kMaxFiles; ++i) {
    if (i < files.size())
      settings.setValue(Key(i), files[i]);
    else
      settings.remove(Key(i));
  }
}

}  // namespace tarvex
