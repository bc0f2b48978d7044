// The view's commands: each changes the camera, the mode or a dialog, then the frame's states.
#include "desktop/UiViewCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "desktop/MainFrame.h"
#include "desktop/SectionDialog.h"
#include "desktop/UiFileCommands.h"
#include "desktop/ViewWindow.h"
#include "dialogs/SettingDlg_Main.h"
#include "document/GraphDocument.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"

namespace tarvex {

void CUiViewCommands::Bind(CommandHandlers& h) {
  h[kCmdFit] = [this] { FitToWindow(); };
  h[kCmdCopy] = [this] { CopyPicture(); };
  h[kCmdSettings] = [this] { Settings(); };
  // A row with a view preset or a mouse mode gets its handler here; a row with both keeps the
  // mouse-mode one, which is assigned second.
  for (const CommandRow& row : CommandRows()) {
    if (row.viewPreset >= 0) h[row.id] = [this, preset = row.viewPreset] { SetViewPreset(preset); };
    if (row.mouseMode >= 0) h[row.id] = [this, mode = row.mouseMode] { SetMouseMode(mode); };
  }
  // Bound after the loop, so this handler replaces any row handler with the same id.
  h[kCmdSection] = [this] { ToggleSection(); };
}

void CUiViewCommands::SetViewPreset(int type) {
  graph_.View.SetViewPreset(type);
  view_.update();
}

void CUiViewCommands::FitToWindow() {
  // Without data there is no box to fit, and the camera stays as it is.
  if (!document_.HasData()) return;
  graph_.View.FitToWindow(graph_.WorldScaleBox());
  view_.update();
}

void CUiViewCommands::SetMouseMode(int mode) {
  view_.Interaction().SetMouseMode(mode);
  // The frame's states follow so that the checked mode in the menus shows the new one.
  frame_.UpdateCommandStates();
  view_.update();
}

bool CUiViewCommands::CopyPicture() {
  const QImage picture = view_.Picture();
  // The view gives a null picture when it cannot render, for example before its context exists.
  if (picture.isNull()) {
    ShowWarning("Copy Error");
    return false;
  }
  QGuiApplication::clipboard()->setImage(picture);
  return true;
}

void CUiViewCommands::ToggleSection() {
  // section_ is a QPointer: it turns null once the dialog is deleted, so this branch runs only
  // while the dialog exists.
  if (section_) {
    graph_.Section.ShownFlg = false;
    delete section_;
    view_.update();
    frame_.UpdateCommandStates();
    return;
  }
  graph_.Section.ShownFlg = true;
  view_.update();
  section_ = new CSectionDialog(graph_, &frame_);
  QObject::connect(section_, &CSectionDialog::Changed, &view_, qOverload<>(&QWidget::update));
  // The dialog sends Closed itself, so it is deleted later rather than here, and section_ is
  // cleared at once so the states show it closed.
  QObject::connect(section_, &CSectionDialog::Closed, &frame_, [this] {
    graph_.Section.ShownFlg = false;
    if (section_) section_->deleteLater();
    section_ = nullptr;
    view_.update();
    frame_.UpdateCommandStates();
  });
  section_->adjustSize();
  // Placed 5 pixels in from the view's top-left corner, in screen coordinates.
  section_->move(view_.mapToGlobal(QPoint(5, 5)));
  section_->show();
  frame_.UpdateCommandStates();
}

CSectionDialog* CUiViewCommands::SectionDialog() const { return section_; }

void CUiViewCommands::RefreshSection() {
  if (section_) section_->Refresh();
}

void CUiViewCommands::Settings() {
  SettingPictureChoices pictures;
  // The settings dialog's picture buttons run the same file dialog and loading as the menu
  // commands; applying notifies the document of a graph change.
  pictures.BackImage = [this] { fileCommands_.BackImage(); };
  pictures.PlaneImage = [this](int plane) { fileCommands_.PlaneImage(plane); };
  RunSettingDialog(
      &frame_, graph_, document_.SettingPageId, [this] { document_.NotifyChanged(DocumentChange::kGraph); }, pictures);
}

}  // namespace tarvex
