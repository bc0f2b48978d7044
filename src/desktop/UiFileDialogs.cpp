// File dialogs with the program's filters and the INI dialog memory.
#include "desktop/UiFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <vector>

#include "settings/FileDialogMemory.h"

namespace tarvex {

QStringList QtNameFilters(const std::string& filter) {
  // Split into fields; an empty description ends the list.
  std::vector<std::string> fields;
  size_t start = 0;
  while (start <= filter.size()) {
    const size_t bar = filter.find('|', start);
    fields.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  QStringList out;
  for (size_t i = 0; i + 1 < fields.size(); i += 2) {
    if (fields[i].empty()) break;
    QStringList patterns;
    for (const QString& p : QString::fromStdString(fields[i + 1]).split(u';', Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    out << QString::fromStdString(fields[i]) + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return out;
}

std::vector<std::string> ExistingTargets(const std::vector<std::string>& paths) {
  std::vector<std::string> existing;
  for (const std::string& p : paths)
    if (!p.empty() && QFileInfo::exists(QString::fromStdString(p))) existing.push_back(p);
  return existing;
}

bool AskOverwrite(QWidget* parent, const std::vector<std::string>& existing) {
  QStringList names;
  for (const std::string& p : existing) names << QFileInfo(QString::fromStdString(p)).fileName();
  const QString text = names.join(u'\n') + QStringLiteral("\nは既に存在します。\n上書きしますか？");
  return QMessageBox::question(parent, QStringLiteral("上書きの確認"), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

bool RunFileDialog(QWidget* parent, const FileDialogRequest& request, FileDialogState& state) {
  const QStringList filters = QtNameFilters(request.filter);
  RestoreFileDialogMemory(request.memoryName, state);

  QFileDialog dialog(parent, request.title);
  // Qt's own dialog everywhere, so the descriptions show as written whatever the desktop is.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  if (state.FilterIndex >= 1 && state.FilterIndex <= filters.size())
    dialog.selectNameFilter(filters[state.FilterIndex - 1]);
  if (!state.InitialDir.empty())
    dialog.setDirectory(QString::fromStdString(state.InitialDir));
  else if (!request.fallbackDir.isEmpty())
    dialog.setDirectory(request.fallbackDir);
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.defaultName.isEmpty()) dialog.selectFile(request.defaultName);

  // With the details hidden the dialog reports the filter as it shows it, without the appended
  // patterns; either form names the same entry.
  auto chosenIndex = [&] {
    const QString chosen = dialog.selectedNameFilter();
    int index = static_cast<int>(filters.indexOf(chosen));
    for (int i = 0; index < 0 && i < filters.size(); ++i)
      if (filters[i].startsWith(chosen + QStringLiteral(" ("))) index = i;
    return index >= 0 ? index + 1 : 1;
  };
  // The question is asked for the files the command writes, which need not be the name typed
  // (a picture named .jpg under the PNG type is written as .png).
  if (request.save && request.targets) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  bool confirmed = false;
  for (;;) {
    confirmed = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!confirmed || !request.save || !request.targets) break;
    const std::vector<std::string> existing =
        ExistingTargets(request.targets(dialog.selectedFiles().first().toStdString(), chosenIndex()));
    if (existing.empty() || AskOverwrite(&dialog, existing)) break;
  }
  state.FilterIndex = chosenIndex();
  if (confirmed) {
    state.PathName = dialog.selectedFiles().first().toStdString();
  } else {
    // Remember the folder the user was looking at.
    QString dir = dialog.directory().absolutePath();
    if (!dir.endsWith(u'/')) dir += u'/';
    state.PathName = dir.toStdString();
  }
  StoreFileDialogMemory(request.memoryName, state);
  return confirmed;
}

}  // namespace tarvex
