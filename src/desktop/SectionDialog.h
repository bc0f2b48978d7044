// CSectionDialog: the modeless dialog "断面表示" that places the cross-section: the axis the
// plane is perpendicular to, the side that stays visible and the position, typed or set with
// the scroll bar. It edits the graph's section state and asks for a redraw (Changed); it never
// rebuilds display lists. The graph must outlive the dialog.
#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace tarvex {

class CGraphModel;

class CSectionDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CSectionDialog(CGraphModel& graph, QWidget* parent = nullptr);

  // Radios, edit and scroll bar from the section state.
  void Refresh();

  QRadioButton* AxisButton(int axis) const { return axis_[axis]; }
  QRadioButton* DirectionButton(int direction) const { return direction_[direction]; }
  QLineEdit* PositionEdit() const { return edit_; }
  QScrollBar* ScrollBar() const { return scroll_; }
  // "適用": the typed position.
  void ApplyTypedPosition();

 signals:
  // The section changed; the view redraws.
  void Changed();
  // The dialog was closed by its close box or Esc.
  void Closed();

 private:
  void Scrolled(int position);

  CGraphModel& graph_;
  QRadioButton* axis_[3] = {};
  QRadioButton* direction_[2] = {};
  QLineEdit* edit_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace tarvex
