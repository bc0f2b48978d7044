// The file commands: a dialog, then the document's command, then the frame's states.
#include "desktop/UiFileCommands.h"

#include <QFileInfo>
#include <QMessageBox>
#include <optional>

#include "desktop/MainFrame.h"
#include "desktop/UiFileDialogs.h"
#include "desktop/ViewWindow.h"
#include "document/GraphDocument.h"
#include "gl/PixelImage.h"
#include "model/GraphModel.h"
#include "platform/MessageSink.h"
#include "settings/BatchCommand.h"
#include "settings/FileDialogMemory.h"

namespace tarvex {

// Every handler captures this, so this object must outlive the handler table; Exit goes through
// the frame's close, as the close box does.
void CUiFileCommands::Bind(CommandHandlers& h) {
  h[kCmdOpen] = [this] { Open(); };
  h[kCmdReload] = [this] { Reload(); };
  h[kCmdSave] = [this] { Save(); };
  h[kCmdSaveImage] = [this] { SaveImage(); };
  h[kCmdOpenSetting] = [this] { OpenSetting(); };
  h[kCmdSaveSetting] = [this] { SaveSetting(); };
  h[kCmdBackImage] = [this] { BackImage(); };
  h[kCmdSaveJob] = [this] { SaveJob(); };
  h[kCmdClipboardData] = [this] { ClipboardData(); };
  h[kCmdExit] = [this] { frame_.close(); };
}

namespace {

// An open dialog, or with saveSuffix (even an empty one) a save dialog that adds it to a name
// typed without extension.
FileDialogRequest Request(const char* memoryName, std::string filter, std::optional<QString> saveSuffix = {}) {
  FileDialogRequest r;
  r.memoryName = memoryName;
  r.filter = std::move(filter);
  // A save dialog is chosen by the suffix being present at all, so QString() gives a save dialog
  // that adds no extension.
  r.save = saveSuffix.has_value();
  if (saveSuffix) r.defaultSuffix = *saveSuffix;
  return r;
}

}  // namespace

std::string CUiFileCommands::Ask(FileDialogRequest request, int* filterIndex) {
  // With nothing remembered, a dialog starts beside the data shown rather than in whatever
  // folder the program was started from.
  const std::string& data = document_.Graph().DataSet.FilePath;
  // The folder of the shown data is used only when the request names none and the data did not
  // come from the clipboard.
  if (request.fallbackDir.isEmpty() && !data.empty() && !document_.Graph().ClipboardDataFlg)
    request.fallbackDir = QFileInfo(QString::fromStdString(data)).absolutePath();
  FileDialogState state;
  // A cancelled dialog yields an empty path, which every caller reads as nothing to do;
  // filterIndex is then left untouched.
  if (!RunFileDialog(&frame_, request, state)) return {};
  if (filterIndex) *filterIndex = state.FilterIndex;
  return state.PathName;
}

void CUiFileCommands::Open() {
  const std::string path = Ask(Request(kDialogOpenGraph, kOpenGraphFilter));
  if (path.empty()) return;
  // A batch command file runs as when dropped; one that ends the program asks first.
  CBatchCommand probe;
  // A batch command file goes through OpenDocumentFile like a dropped file; every other file goes
  // through OpenCommand.
  if (probe.Classify(path) && probe.FileType == kFileBatchCommand) {
    // No is the default answer, so Enter does not start a job that ends the program.
    if (probe.ApplicationCloseFlg &&
        QMessageBox::question(&frame_, QStringLiteral("ジョブの実行"),
                              QStringLiteral("このジョブは画像を保存した後、プログラムを終了します。\n実行しますか？"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
      return;
    if (!document_.OpenDocumentFile(path)) ShowWarning("Open Error");
  } else {
    document_.OpenCommand(path);
  }
  // Runs after the load so the data-only commands follow whether data is now loaded.
  frame_.UpdateCommandStates();
}

void CUiFileCommands::Reload() {
  document_.ReloadCommand();
  frame_.UpdateCommandStates();
}

void CUiFileCommands::Save() {
  FileDialogRequest request = Request(kDialogSaveGraph, kSaveGraphFilter, QStringLiteral("csv"));
  request.defaultName = QString::fromStdString(document_.DefaultSaveName());
  // The dialog is given the file that will really be written, the chosen name with its csv
  // extension.
  request.targets = [](const std::string& p, int) {
    return std::vector<std::string>{CGraphDocument::WithCsvExtension(p)};
  };
  const std::string path = Ask(request);
  if (!path.empty()) document_.SaveCommand(path);
  // Runs even when the dialog was cancelled.
  frame_.UpdateCommandStates();
}

void CUiFileCommands::SaveImage() {
  int filterIndex = 1;
  FileDialogRequest request = Request(kDialogSaveImage, ImageFileFilter(), QString());
  request.title = QStringLiteral("画像の保存");
  request.targets = [](const std::string& p, int index) {
    return std::vector<std::string>{PicturePathForFilter(p, index)};
  };
  const std::string path = Ask(request, &filterIndex);
  // The path goes through PicturePathForFilter again with the chosen filter, so the picture lands
  // at the same name the dialog was given.
  if (!path.empty()) frame_.SavePicture(PicturePathForFilter(path, filterIndex));
}

void CUiFileCommands::OpenSetting() {
  const std::string path = Ask(Request(kDialogSetting, kSettingFileFilter));
  if (!path.empty()) document_.OpenSettingCommand(path);
  frame_.UpdateCommandStates();
}

void CUiFileCommands::SaveSetting() {
  FileDialogRequest request = Request(kDialogSetting, kSettingFileFilter, QStringLiteral("txt"));
  // The setting is written to the name exactly as chosen.
  request.targets = [](const std::string& p, int) { return std::vector<std::string>{p}; };
  const std::string path = Ask(request);
  if (!path.empty()) document_.SaveSettingCommand(path);
}

void CUiFileCommands::BackImage() {
  FileDialogRequest request = Request(kDialogBackImage, ImageFileFilter());
  request.title = QStringLiteral("背景画像の読み込み");
  const std::string path = Ask(request);
  // A background that fails to load is reported as "Open Error"; an empty path means the dialog
  // was cancelled.
  if (!path.empty() && !frame_.View()->LoadBackground(path)) ShowWarning("Open Error");
}

void CUiFileCommands::PlaneImage(int plane) {
  FileDialogRequest request = Request(kDialogScalePlaneImage, ImageFileFilter());
  request.title = QStringLiteral("平面画像の読み込み");
  const std::string path = Ask(request);
  // plane is passed through unchanged to say which scale plane takes the picture.
  if (!path.empty() && !frame_.View()->LoadPlaneImage(plane, path)) ShowWarning("Open Error");
}

void CUiFileCommands::SaveJob() {
  FileDialogRequest request = Request(kDialogSetting, "Batch Command File (*.txt)|*.txt||", QStringLiteral("txt"));
  request.title = QStringLiteral("ジョブとして保存");
  // The files a job save writes come from the document, so the dialog is given every one of them.
  request.targets = [this](const std::string& p, int) { return document_.JobFiles(p); };
  const std::string path = Ask(request);
  if (!path.empty()) document_.SaveJobCommand(path);
}

void CUiFileCommands::ClipboardData() {
  document_.ClipboardCommand();
  // Clipboard data may load new data, so the command states follow.
  frame_.UpdateCommandStates();
}

}  // namespace tarvex
