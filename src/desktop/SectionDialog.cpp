// The cross-section dialog's controls and what they change.
#include "desktop/SectionDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/GraphModel.h"

namespace tarvex {

namespace {
// Steps of the scroll bar's arrows and of a click beside its thumb, in scroll units.
constexpr int kLineStep = 5;
// The range a click beside the thumb moves, twice the arrow step; both apply to the range 0 to
// ScrollMaximum that Refresh sets.
constexpr int kPageStep = 10;
}  // namespace

// Builds the controls and wires them, then calls Refresh so each control starts from
// graph_.Section as it stands.
CSectionDialog::CSectionDialog(CGraphModel& graph, QWidget* parent) : QDialog(parent), graph_(graph) {
  setWindowTitle(QStringLiteral("断面表示"));
  setObjectName(QStringLiteral("SectionDialog"));
  setModal(false);

  auto* planeBox = new QGroupBox(QStringLiteral("切断面"));
  auto* planeLayout = new QVBoxLayout(planeBox);
  auto* axisGroup = new QButtonGroup(this);
  const char* axisTexts[3] = {"Ｘ軸に垂直", "Ｙ軸に垂直", "Ｚ軸に垂直"};
  for (int a = 0; a < 3; ++a) {
    axis_[a] = new QRadioButton(QString::fromUtf8(axisTexts[a]));
    planeLayout->addWidget(axis_[a]);
    // The button id is the axis index, 0 to 2, so idClicked hands SetAxis the axis directly, and
    // Refresh can index axis_ with Section.Axis.
    axisGroup->addButton(axis_[a], a);
  }
  auto* directionBox = new QGroupBox(QStringLiteral("方向"));
  auto* directionLayout = new QVBoxLayout(directionBox);
  auto* directionGroup = new QButtonGroup(this);
  direction_[kSectionMinus] = new QRadioButton(QStringLiteral("マイナス方向"));
  direction_[kSectionPlus] = new QRadioButton(QStringLiteral("プラス方向"));
  for (int d : {kSectionMinus, kSectionPlus}) {
    directionLayout->addWidget(direction_[d]);
    directionGroup->addButton(direction_[d], d);
  }
  auto* positionBox = new QGroupBox(QStringLiteral("位置"));
  auto* positionLayout = new QVBoxLayout(positionBox);
  auto* editRow = new QHBoxLayout;
  edit_ = new QLineEdit;
  auto* apply = new QPushButton(QStringLiteral("適用"));
  // Without auto-default, Enter in the edit does not also click this button, so it reaches
  // ApplyTypedPosition once, through returnPressed.
  apply->setAutoDefault(false);
  editRow->addWidget(edit_, 1);
  editRow->addWidget(apply);
  positionLayout->addLayout(editRow);
  scroll_ = new QScrollBar(Qt::Horizontal);
  scroll_->setSingleStep(kLineStep);
  scroll_->setPageStep(kPageStep);
  scroll_->setMinimumWidth(200);
  positionLayout->addWidget(scroll_);

  auto* top = new QHBoxLayout;
  top->addWidget(planeBox);
  top->addWidget(directionBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(positionBox);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Each change goes to the section first; Refresh then shows the state the section kept, and
  // Changed asks the view to redraw.
  connect(axisGroup, &QButtonGroup::idClicked, this, [this](int axis) {
    graph_.Section.SetAxis(axis);
    Refresh();
    emit Changed();
  });
  connect(directionGroup, &QButtonGroup::idClicked, this, [this](int direction) {
    graph_.Section.SetDirection(direction);
    Refresh();
    emit Changed();
  });
  connect(apply, &QPushButton::clicked, this, &CSectionDialog::ApplyTypedPosition);
  connect(edit_, &QLineEdit::returnPressed, this, &CSectionDialog::ApplyTypedPosition);
  connect(scroll_, &QScrollBar::valueChanged, this, &CSectionDialog::Scrolled);
  // The close box and Esc both end in done().
  connect(this, &QDialog::finished, this, &CSectionDialog::Closed);
  Refresh();
}

void CSectionDialog::Refresh() {
  const CCrossSection& s = graph_.Section;
  refreshing_ = true;
  axis_[s.Axis]->setChecked(true);
  // Any direction other than plus shows as minus, so one radio is always checked.
  direction_[s.Direction == kSectionPlus ? kSectionPlus : kSectionMinus]->setChecked(true);
  // Every axis's position is shown in the X axis's number format.
  const CTextureStringSettings& format = graph_.Scales[kAxisX].ValueFont;
  edit_->setText(QString::fromStdString(s.PositionText(format.PrintValueType, format.PrintValueFigures)));
  {
    // With the bar's signals blocked, setting the range or value cannot call Scrolled back into
    // the section.
    const QSignalBlocker block(scroll_);
    scroll_->setRange(0, s.ScrollMaximum);
    // While the thumb is dragged it stays where the mouse holds it.
    if (!scroll_->isSliderDown()) scroll_->setValue(s.ScrollPosition());
  }
  refreshing_ = false;
}

// ApplyText decides what the typed text becomes; Refresh then shows the section's result in place
// of the raw text.
void CSectionDialog::ApplyTypedPosition() {
  graph_.Section.ApplyText(edit_->text().toStdString());
  Refresh();
  emit Changed();
}

void CSectionDialog::Scrolled(int position) {
  // Ignores a value change that arrives while Refresh is writing the controls.
  if (refreshing_) return;
  graph_.Section.SetScrollPosition(position);
  Refresh();
  emit Changed();
}

}  // namespace tarvex
