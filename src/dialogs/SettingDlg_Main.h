// CSettingDlg_Main: the modal settings dialog "設定" — a tree of topics on the left, the page of
// the selected topic on the right, and "OK", "ｷｬﾝｾﾙ" and "適用" below. The tree holds the drawing
// pages that fit the loaded data's StructureType. All pages are built and filled when the dialog
// opens; OK and 適用 store every page of the tree into the graph's settings and rebuild; ｷｬﾝｾﾙ
// puts back the settings the dialog found, also after 適用.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/SettingPage.h"

class QDialogButtonBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvex {

class CGraphModel;

class CSettingDlg_Main : public QDialog {
  Q_OBJECT

 public:
  // rememberedPage: the page to open on (an id without an item opens the first page).
  // fontNames: the installed font names the font lists offer.
  CSettingDlg_Main(CGraphModel& graph, int rememberedPage, std::vector<std::string> fontNames,
                   QWidget* parent = nullptr);
  ~CSettingDlg_Main() override;

  // Rebuilds and redraws the graph after the settings changed (OK, 適用, ｷｬﾝｾﾙ after 適用).
  std::function<void()> Rebuild;
  // The "選択" buttons: the window's background-picture command, and the picture choice of a
  // scale plane (0 XY, 1 XZ, 2 YZ). Each loads the picture into the graph at once; the dialog
  // keeps it whatever it ends with.
  std::function<void()> ChooseBackImage;
  std::function<void(int plane)> ChoosePlaneImage;

  QTreeWidget* Tree() const { return tree_; }
  QDialogButtonBox* Buttons() const { return buttons_; }
  // The page of an id; nullptr for ids the dialog does not know.
  QWidget* Page(int id) const;
  CSettingPage* DataPage(int id) const;
  // The id of the page shown.
  int CurrentPageId() const { return current_; }
  // The tree's item of a page id, or nullptr when the tree does not hold it.
  QTreeWidgetItem* ItemOf(int pageId) const;
  // Shows the page of an id; an id without a page changes nothing.
  void ShowPage(int id);

  // Stores every page of the tree into the graph's settings and rebuilds.
  void ApplyPages();

  void accept() override;
  void reject() override;

 private:
  struct Snapshot;
  void BuildTree();
  void BuildPages();

  CGraphModel& graph_;
  int structureType_;
  int formatType_;
  PageContext context_;
  QTreeWidget* tree_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  std::map<int, QWidget*> pages_;
  std::map<int, QTreeWidgetItem*> items_;
  int current_ = 0;
  bool initialising_ = false;
  bool applied_ = false;
  std::unique_ptr<Snapshot> before_;
};

// The window's picture choices for the dialog's "選択" buttons.
struct SettingPictureChoices {
  std::function<void()> BackImage;
  std::function<void(int plane)> PlaneImage;
};

// The settings command: runs the dialog on the graph, opening on rememberedPage; after OK the
// remembered page becomes the page shown last. Rebuild runs after every change it stores.
// Returns whether the dialog ended with OK.
bool RunSettingDialog(QWidget* parent, CGraphModel& graph, int& rememberedPage, const std::function<void()>& rebuild,
                      const SettingPictureChoices& pictures = {});

}  // namespace tarvex
