// CColourPicker: the colour button of the settings pages — a swatch with a drop-down arrow that
// opens CColourPopup, a palette of 40 colours with a "自動" box (the button's default colour) on
// top and a "その他の色..." box below that opens Qt's colour dialog. An invalid QColor is "no
// colour": the button then shows the button face. The palette arithmetic (which item an initial
// colour marks, where the arrow keys move) is plain code here so it can be tested on its own.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>

namespace tarvex {

struct PaletteColour {
  unsigned char r, g, b;
  const char* name;  // the cell's tooltip
};

inline constexpr int kPaletteCount = 40;
inline constexpr int kPaletteColumns = 8;
const std::array<PaletteColour, kPaletteCount>& ColourPalette();

// Items of the palette besides the cells 0..39.
enum PopupItem : int { kPopupNone = -1, kPopupCustom = -2, kPopupDefault = -3 };

// The item drawn as chosen when the palette opens on initial: the 自動 box for "no colour" (when
// it exists), else the first cell of that colour, else the その他の色... box when it exists, else none.
int PopupChosenItem(const QColor& initial, bool hasDefault, bool hasCustom);
// Where an arrow key (Qt::Key_Left, Key_Right, Key_Up, Key_Down) moves the hover from item.
int PopupArrowMove(int from, int key, bool hasDefault, bool hasCustom);

class CColourPicker;

class CColourPopup : public QWidget {
  Q_OBJECT

 public:
  // Opens at the global position at (the button's bottom left) and grabs the mouse; the popup
  // deletes itself when it closes. Empty texts hide their boxes.
  CColourPopup(QPoint at, const QColor& initial, const QColor& defaultColour, CColourPicker* owner,
               const QString& defaultText, const QString& customText);

  int HoveredItem() const { return hovered_; }
  int ChosenItem() const { return chosen_; }
  // The rectangle of an item in the popup's coordinates (empty for a hidden box or none).
  QRect ItemRect(int item) const;

 signals:
  void selectionChanged(const QColor& colour);
  void selectionEnded(const QColor& colour);
  void selectionCancelled(const QColor& colour);
  void moreColoursRequested(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  void Layout(QPoint at, int ownerHeight);
  void Hover(int item);
  // Ends the popup: 0 a colour was chosen, 1 cancelled, 2 more colours requested.
  void Finish(int how);
  void ReleaseInside();
  void PaintBox(class QPainter& p, const QRect& r, int item, const QString& text);

  QColor initial_, current_, default_;
  QString defaultText_, customText_;
  int margin_ = 2, cell_ = 18;
  int cellsTop_ = 0;
  QRect defaultBox_, customBox_;
  int hovered_ = kPopupNone;
  int chosen_ = kPopupNone;
  bool finished_ = false;
};

class CColourPicker : public QPushButton {
  Q_OBJECT

 public:
  explicit CColourPicker(QWidget* parent = nullptr);

  QColor Colour() const { return colour_; }
  void SetColour(const QColor& c);
  void SetDefaultColour(const QColor& c) { default_ = c; }
  // The open palette, or nullptr.
  CColourPopup* Popup() const { return popup_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // Opens the palette under the button (what a click does).
  void OpenPalette();

 signals:
  void paletteOpened(const QColor& colour);
  void paletteClosed(const QColor& colour);
  void selectionChanged(const QColor& colour);
  void selectionEnded(const QColor& colour);
  void selectionCancelled(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void OnEnded(const QColor& c, bool cancelled);
  void OnMoreColours(const QColor& c);
  int ArrowWidth() const;

  QColor colour_;
  QColor default_;
  QString defaultText_;
  QString customText_;
  CColourPopup* popup_ = nullptr;
};

}  // namespace tarvex
