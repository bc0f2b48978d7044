// The settings dialog: tree of topics, pages, OK / ｷｬﾝｾﾙ / 適用.
#include "dialogs/SettingDlg_Main.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "data/GraphDataSet.h"
#include "dialogs/SettingDataPages.h"
#include "dialogs/SettingFramePages.h"
#include "frame/TextureString.h"
#include "model/GraphModel.h"
#include "schema/SystemSettings.h"

namespace tarvex {

namespace {

// Every page of the dialog in creation order.
constexpr int kAllPages[] = {kPageContour, kPageWireFrame, kPagePoint,  kPagePointColor,  kPageVector,
                             kPageLine,    kPageAxis,      kPageLegend, kPageLegendColor, kPageScale,
                             kPageScaleX,  kPageScaleY,    kPageScaleZ, kPagePlaneXY,     kPagePlaneXZ,
                             kPagePlaneYZ, kPageWindow,    kPageTitle,  kPageSystem};

// The order OK stores the pages in.
constexpr int kApplyOrder[] = {kPageContour, kPageWireFrame, kPagePoint,  kPagePointColor,  kPageLine,
                               kPageVector,  kPageTitle,     kPageAxis,   kPageLegendColor, kPageLegend,
                               kPageScale,   kPageScaleX,    kPageScaleY, kPageScaleZ,      kPagePlaneXY,
                               kPagePlaneXZ, kPagePlaneYZ,   kPageSystem, kPageWindow};

// Item data role that holds a tree item's page id. Headings store 0, and both the choice of the
// first page and the selection handler treat an id of 0 or less as "no page".
constexpr int kPageRole = Qt::UserRole;

// Built-in arrays cannot be assigned, so they are copied element by element. Both sides share N,
// so arrays of different lengths fail to compile.
template <class T, size_t N>
void CopyArray(T (&to)[N], const T (&from)[N]) {
  std::copy(std::begin(from), std::end(from), std::begin(to));
}

}  // namespace

// The settings of the graph as the dialog found them (everything but the data set), so that
// ｷｬﾝｾﾙ after 適用 can put them back.
struct CSettingDlg_Main::Snapshot {
  bool SameDataScaleFlg;
  // Scales and ScalePlanes are built-in arrays, so the initializer list cannot copy them. The
  // constructor body copies them with CopyArray.
  CAxisScale Scales[3];
  CContourColorMap ColorMap;
  CViewTransform View;
  CScaleDrawSettings ScaleDraw;
  CScalePlaneSettings ScalePlanes[3];
  CAxisDrawSettings AxisDraw;
  CContourBarSettings ContourBar;
  CTitleSettings Title;
  CBackImageSettings BackImage;
  CGraphVectorSettings GraphVector;
  CGraphPointSettings GraphPoint;
  CGraphContourSettings GraphContour;
  CGraphLineSettings GraphLine;
  CSimpleDrawSettings SimpleDraw;
  double TextMagnification;
  CWindowSettings Window;
  bool ReadAfterScaleResetFlg;
  bool ReadCsvSettingDataFlg;

  // Copies every field listed above out of the graph. DataSet is not among them, so a later
  // Restore leaves the loaded data as it is.
  explicit Snapshot(const CGraphModel& g)
      : SameDataScaleFlg(g.SameDataScaleFlg),
        ColorMap(g.ColorMap),
        View(g.View),
        ScaleDraw(g.ScaleDraw),
        AxisDraw(g.AxisDraw),
        ContourBar(g.ContourBar),
        Title(g.Title),
        BackImage(g.BackImage),
        GraphVector(g.GraphVector),
        GraphPoint(g.GraphPoint),
        GraphContour(g.GraphContour),
        GraphLine(g.GraphLine),
        SimpleDraw(g.SimpleDraw),
        TextMagnification(g.TextMagnification),
        Window(g.Window),
        ReadAfterScaleResetFlg(g.ReadAfterScaleResetFlg),
        ReadCsvSettingDataFlg(g.ReadCsvSettingDataFlg) {
    CopyArray(Scales, g.Scales);
    CopyArray(ScalePlanes, g.ScalePlanes);
  }

  // Writes back every field the snapshot holds, overwriting whatever 適用 stored. Anything outside
  // the snapshot, such as the data set, stays as the graph has it now.
  void Restore(CGraphModel& g) const {
    g.SameDataScaleFlg = SameDataScaleFlg;
    CopyArray(g.Scales, Scales);
    g.ColorMap = ColorMap;
    g.View = View;
    g.ScaleDraw = ScaleDraw;
    CopyArray(g.ScalePlanes, ScalePlanes);
    g.AxisDraw = AxisDraw;
    g.ContourBar = ContourBar;
    g.Title = Title;
    g.BackImage = BackImage;
    g.GraphVector = GraphVector;
    g.GraphPoint = GraphPoint;
    g.GraphContour = GraphContour;
    g.GraphLine = GraphLine;
    g.SimpleDraw = SimpleDraw;
    g.TextMagnification = TextMagnification;
    g.Window = Window;
    g.ReadAfterScaleResetFlg = ReadAfterScaleResetFlg;
    g.ReadCsvSettingDataFlg = ReadCsvSettingDataFlg;
  }
};

// The structure and format types are read once here, so the tree built from them stays the same
// for the life of the dialog. The snapshot is taken before any page is built or filled, so it
// holds the settings as the dialog found them.
CSettingDlg_Main::CSettingDlg_Main(CGraphModel& graph, int rememberedPage, std::vector<std::string> fontNames,
                                   QWidget* parent)
    : QDialog(parent),
      graph_(graph),
      structureType_(graph.DataSet.StructureType),
      formatType_(graph.DataSet.FormatType),
      before_(std::make_unique<Snapshot>(graph)) {
  context_.FontNames = std::move(fontNames);
  // The lambda reads the ChooseBackImage member when it is called, not when it is created.
  // RunSettingDialog can therefore set the callback after construction, and an unset callback
  // makes the button do nothing.
  context_.ChooseBackImage = [this] {
    if (ChooseBackImage) ChooseBackImage();
  };
  context_.ChoosePlaneImage = [this](int plane) {
    if (ChoosePlaneImage) ChoosePlaneImage(plane);
  };
  // A chosen picture stays, also when ｷｬﾝｾﾙ puts the other settings back.
  context_.PictureTaken = [this] {
    // Copies the newly chosen file names into the snapshot, so a later Restore from ｷｬﾝｾﾙ writes
    // the new pictures back instead of the old ones.
    before_->BackImage.FileName = graph_.BackImage.FileName;
    // All three plane file names are copied, whichever plane's button was pressed; the planes that
    // were not chosen are copied unchanged.
    for (int p = 0; p < 3; ++p) before_->ScalePlanes[p].ImageFileName = graph_.ScalePlanes[p].ImageFileName;
  };
  setWindowTitle(QStringLiteral("設定"));
  setObjectName(QStringLiteral("SettingDlg_Main"));

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("1270"));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  stack_ = new QStackedWidget(this);
  buttons_ = new QDialogButtonBox(this);
  // Making OK the default button lets Enter accept the dialog.
  buttons_->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons_->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  QPushButton* apply = buttons_->addButton(QStringLiteral("適用"), QDialogButtonBox::ApplyRole);
  apply->setObjectName(QStringLiteral("Apply"));
  // These go to the overridden accept() and reject(), so OK stores the pages and ｷｬﾝｾﾙ can undo an
  // earlier 適用.
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // 適用 stores the pages without closing the dialog and sets applied_ for reject().
  connect(apply, &QPushButton::clicked, this, &CSettingDlg_Main::ApplyPages);

  auto* top = new QHBoxLayout;
  top->addWidget(tree_);
  // The stretch of 1 gives all extra width to the pages; the tree's width is bounded separately
  // below.
  top->addWidget(stack_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(buttons_);

  // The pages must exist before the tree: ShowPage and the selection handler look pages up in
  // pages_, which BuildPages fills.
  BuildPages();
  BuildTree();
  // The tree is as wide as its widest item needs.
  int treeWidth = 0;
  // For each item, the depth is counted by walking its parents, and the width it needs is (depth +
  // 1) × indentation + the width of its text. For example, ＸＹ平面 sits at depth 2 under スケール/平面;
  // with an indentation of 20 and a text width of 60 this gives 3 × 20 + 60 = 120.
  for (auto it = QTreeWidgetItemIterator(tree_); *it; ++it) {
    int depth = 0;
    for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
    treeWidth = std::max(treeWidth,
                         (depth + 1) * tree_->indentation() + tree_->fontMetrics().horizontalAdvance((*it)->text(0)));
  }
  // Adds both frame borders and a slack of 16 pixels. The maximum is 40 pixels above the minimum,
  // so widening the dialog mostly widens the page.
  tree_->setMinimumWidth(treeWidth + 2 * tree_->frameWidth() + 16);
  tree_->setMaximumWidth(tree_->minimumWidth() + 40);

  // The remembered page, or the first page of the tree.
  initialising_ = true;
  // A remembered page that the tree does not offer has no item. An example is the contour page
  // after scatter data are loaded. In that case the first item in tree order with a positive page
  // id is chosen. That is the first data page under グラフ, or スケール/設定 when グラフ has no children.
  QTreeWidgetItem* item = ItemOf(rememberedPage);
  int id = rememberedPage;
  if (!item) {
    for (auto it = QTreeWidgetItemIterator(tree_); *it; ++it)
      if ((*it)->data(0, kPageRole).toInt() > 0) {
        item = *it;
        break;
      }
    // With no item at all the id is 0. ShowPage(0) finds no page and leaves current_ at 0.
    id = item ? item->data(0, kPageRole).toInt() : 0;
  }
  if (item) tree_->setCurrentItem(item);
  initialising_ = false;
  ShowPage(id);

  // Connected only after the first page is shown, so the setup above does not go through this
  // handler.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now) {
    if (initialising_ || !now) return;
    // Headings have no page: the page shown stays.
    const int page = now->data(0, kPageRole).toInt();
    if (page > 0) ShowPage(page);
  });
}

// Defined here, where Snapshot is a complete type, because the unique_ptr member needs the
// complete type to delete it.
CSettingDlg_Main::~CSettingDlg_Main() = default;

// Builds and fills every page in kAllPages, including pages the tree will not offer. The stack
// holds the pages in that same order. Pages outside the tree are never stored by ApplyPages. Each
// page is named "Page<id>", for example Page10 for the axis page.
void CSettingDlg_Main::BuildPages() {
  for (int id : kAllPages) {
    const PageTable table = DataPageTable(id);
    // An empty row span from DataPageTable means the id is not a data page, so MakeFramePage
    // chooses the page class for it.
    CSettingPage* page =
        table.Rows.empty() ? MakeFramePage(id, context_) : new CSettingPage(table.Section, table.Rows, context_);
    // This is the only place the pages are filled. Later 適用 presses do not refill them, so each
    // page keeps showing what the user edited.
    page->Fill(graph_);
    page->setObjectName(QStringLiteral("Page%1").arg(id));
    pages_[id] = page;
    stack_->addWidget(page);
  }
}

// add() records only items with a positive page id in items_. Headings stay out of items_, so
// ItemOf and ApplyPages never see them.
void CSettingDlg_Main::BuildTree() {
  auto add = [this](QTreeWidgetItem* parent, const char* text, int page) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, QString::fromUtf8(text));
    item->setData(0, kPageRole, page);
    if (page > 0) items_[page] = item;
    return item;
  };
  QTreeWidgetItem* graph = add(nullptr, "グラフ", 0);
  // The data pages offered depend on the structure type. For example, scatter data get only バブル・点
  // and 棒グラフ・垂線, so the contour, wireframe, vector and colour-point pages have no item and are
  // never stored.
  switch (structureType_) {
    case kStructureGrid:
    case kStructureMesh:
      // Line segments have no faces to colour.
      if (formatType_ != 32 && formatType_ != 33) add(graph, "コンター", kPageContour);
      add(graph, "ワイヤーフレーム", kPageWireFrame);
      add(graph, "バブル・点", kPagePoint);
      add(graph, "棒グラフ・垂線", kPageLine);
      break;
    case kStructureScatter:
      add(graph, "バブル・点", kPagePoint);
      add(graph, "棒グラフ・垂線", kPageLine);
      break;
    case kStructureVectorPoints:
      add(graph, "ベクトル", kPageVector);
      add(graph, "バブル・点", kPagePoint);
      add(graph, "棒グラフ・垂線", kPageLine);
      break;
    case kStructureColorPoints:
      add(graph, "点", kPagePointColor);
      break;
    // Any other structure leaves グラフ as a heading with no children.
    default:
      break;
  }
  graph->setExpanded(true);
  QTreeWidgetItem* scale = add(nullptr, "スケール", 0);
  add(scale, "設定", kPageScale);
  add(scale, "Ｘスケール", kPageScaleX);
  add(scale, "Ｙスケール", kPageScaleY);
  add(scale, "Ｚスケール", kPageScaleZ);
  // The plane heading is nested under スケール, so its three items sit at depth 2 when the tree width
  // is measured.
  QTreeWidgetItem* plane = add(scale, "平面", 0);
  add(plane, "ＸＹ平面", kPagePlaneXY);
  add(plane, "ＸＺ平面", kPagePlaneXZ);
  add(plane, "ＹＺ平面", kPagePlaneYZ);
  scale->setExpanded(true);
  plane->setExpanded(true);
  QTreeWidgetItem* legend = add(nullptr, "凡例", 0);
  add(legend, "設定", kPageLegend);
  add(legend, "色の設定", kPageLegendColor);
  legend->setExpanded(true);
  // These top-level items carry their own page instead of being headings.
  add(nullptr, "軸", kPageAxis);
  add(nullptr, "タイトル", kPageTitle);
  add(nullptr, "背景・ウインドウ", kPageWindow);
  add(nullptr, "システム", kPageSystem);
}

QWidget* CSettingDlg_Main::Page(int id) const {
  auto it = pages_.find(id);
  return it == pages_.end() ? nullptr : it->second;
}

// Every page BuildPages makes is a CSettingPage, so the cast gives nullptr only for ids that have
// no page.
CSettingPage* CSettingDlg_Main::DataPage(int id) const { return qobject_cast<CSettingPage*>(Page(id)); }

QTreeWidgetItem* CSettingDlg_Main::ItemOf(int pageId) const {
  auto it = items_.find(pageId);
  return it == items_.end() ? nullptr : it->second;
}

// An unknown id returns before current_ changes, so CurrentPageId keeps naming the last page that
// was actually shown.
void CSettingDlg_Main::ShowPage(int id) {
  QWidget* page = Page(id);
  if (!page) return;
  current_ = id;
  stack_->setCurrentWidget(page);
}

// Pages are stored in kApplyOrder, not in tree order, and only if the tree offers them. The system
// settings are saved and the graph is rebuilt after every page has been stored.
void CSettingDlg_Main::ApplyPages() {
  // Only the pages the tree offers are stored: a page the data does not show cannot have been
  // edited, and storing it again could undo an edit made on a sibling page of the same keys.
  for (int id : kApplyOrder)
    if (ItemOf(id))
      if (CSettingPage* page = DataPage(id)) page->Apply(graph_);
  // The system page's settings belong to the installation: kept in the INI at once (the file
  // is replaced whole, so a failed write leaves the old one).
  SaveSystemSettings(graph_);
  // Tells reject() that the graph now differs from the snapshot. It stays set across repeated 適用
  // presses.
  applied_ = true;
  if (Rebuild) Rebuild();
}

// OK stores the pages again even after 適用, so Rebuild runs once more.
void CSettingDlg_Main::accept() {
  ApplyPages();
  QDialog::accept();
}

// Without a prior 適用 the graph holds no stored page values, so nothing is restored. A picture
// chosen through 選択 is already in the graph and stays either way.
void CSettingDlg_Main::reject() {
  if (applied_) {
    before_->Restore(graph_);
    // Saves the restored system values, so the INI file matches the graph again after the undo.
    SaveSystemSettings(graph_);
    applied_ = false;
    if (Rebuild) Rebuild();
  }
  QDialog::reject();
}

// The dialog lives on the stack for one run. The callbacks are assigned after construction, which
// works because the context lambdas read the members only when they are called.
bool RunSettingDialog(QWidget* parent, CGraphModel& graph, int& rememberedPage, const std::function<void()>& rebuild,
                      const SettingPictureChoices& pictures) {
  CSettingDlg_Main dialog(graph, rememberedPage, InstalledFontFamilies(), parent);
  dialog.Rebuild = rebuild;
  dialog.ChooseBackImage = pictures.BackImage;
  dialog.ChoosePlaneImage = pictures.PlaneImage;
  if (dialog.exec() != QDialog::Accepted) return false;
  // The remembered page is updated only after OK; ｷｬﾝｾﾙ leaves it as it was.
  rememberedPage = dialog.CurrentPageId();
  return true;
}

}  // namespace tarvex
