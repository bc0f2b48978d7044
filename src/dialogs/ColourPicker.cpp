// The colour button and its palette popup.
#include "dialogs/ColourPicker.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

namespace tarvex {

// ==== palette ===================================================================================

const std::array<PaletteColour, kPaletteCount>& ColourPalette() {
  // Forty entries laid out row by row: with kPaletteColumns of 8 the cells fill five rows, and
  // entry i sits at row i / 8, column i % 8. Each name becomes the cell's tooltip through
  // QString::fromLatin1.
  static const std::array<PaletteColour, kPaletteCount> palette = {{
      {0, 0, 0, "Black"},
      {165, 42, 0, "Brown"},
      {0, 64, 64, "Dark Olive Green"},
      {0, 85, 0, "Dark Green"},
      {0, 0, 94, "Dark Teal"},
      {0, 0, 139, "Dark blue"},
      {75, 0, 130, "Indigo"},
      {40, 40, 40, "Dark grey"},
      {139, 0, 0, "Dark red"},
      {255, 104, 32, "Orange"},
      {139, 139, 0, "Dark yellow"},
      {0, 147, 0, "Green"},
      {56, 142, 142, "Teal"},
      {0, 0, 255, "Blue"},
      {123, 123, 192, "Blue-grey"},
      {102, 102, 102, "Grey - 40"},
      {255, 0, 0, "Red"},
      {255, 173, 91, "Light orange"},
      {50, 205, 50, "Lime"},
      {60, 179, 113, "Sea green"},
      {127, 255, 212, "Aqua"},
      {125, 158, 192, "Light blue"},
      {128, 0, 128, "Violet"},
      {127, 127, 127, "Grey - 50"},
      {255, 192, 203, "Pink"},
      {255, 215, 0, "Gold"},
      {255, 255, 0, "Yellow"},
      {0, 255, 0, "Bright green"},
      {64, 224, 208, "Turquoise"},
      {192, 255, 255, "Skyblue"},
      {72, 0, 72, "Plum"},
      {192, 192, 192, "Light grey"},
      {255, 228, 225, "Rose"},
      {210, 180, 140, "Tan"},
      {255, 255, 224, "Light yellow"},
      {152, 251, 152, "Pale green "},
      {175, 238, 238, "Pale turquoise"},
      {104, 131, 139, "Pale blue"},
      {230, 230, 250, "Lavender"},
      {255, 255, 255, "White"},
  }};
  return palette;
}

namespace {

// No bounds check: callers pass only cell indices 0..kLastCell. The colour is fully opaque, so
// comparisons through rgb() see only the three channels.
QColor CellColour(int i) {
  const PaletteColour& p = ColourPalette()[i];
  return QColor(p.r, p.g, p.b);
}

constexpr int kLastCell = kPaletteCount - 1;

// The hovered item's background: the selection colour, lighter, so the cell's colour still shows.
QColor HoverFill(const QPalette& pal) {
  // An alpha of 110 out of 255 lets the cell or box painted underneath show through the hover
  // fill.
  QColor c = pal.color(QPalette::Highlight);
  c.setAlpha(110);
  return c;
}

}  // namespace

// An invalid colour with no 自動 box skips the loop and ends on the その他の色... box or none.
// QColor::rgb() reports an opaque value, so alpha is ignored: an initial (255, 0, 0) at any alpha
// marks cell 16 ("Red"), and the first matching cell wins.
int PopupChosenItem(const QColor& initial, bool hasDefault, bool hasCustom) {
  if (!initial.isValid() && hasDefault) return kPopupDefault;
  if (initial.isValid())
    for (int i = 0; i < kPaletteCount; ++i)
      if (CellColour(i).rgb() == initial.rgb()) return i;
  return hasCustom ? kPopupCustom : kPopupNone;
}

// Moves are row-major and wrap across rows. From cell 5, Down gives 13. From cell 8, Left gives 7.
// From 37, Down gives 45, which is past 39 and goes to pastEnd. From 3, Up gives -5 and goes to
// beforeStart. With neither box, pastEnd is 0 and beforeStart is 39, so the cells wrap around.
int PopupArrowMove(int from, int key, bool D, bool C) {
  const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
  // Past either end of the cells: forward goes to the その他の色... box, then the 自動 box, then
  // cell 0; backward to the 自動 box, then the その他の色... box, then the last cell.
  const int pastEnd = C ? kPopupCustom : (D ? kPopupDefault : 0);
  const int beforeStart = D ? kPopupDefault : (C ? kPopupCustom : kLastCell);
  // The boxes and "none" are not grid positions and step straight along the ring. kPopupNone, the
  // hover before any move, acts as if it sat just outside either end of the cells.
  switch (from) {
    case kPopupDefault:
      return forward ? 0 : (C ? kPopupCustom : kLastCell);
    case kPopupCustom:
      return forward ? (D ? kPopupDefault : 0) : kLastCell;
    case kPopupNone:
      return forward ? pastEnd : beforeStart;
    default:
      break;
  }
  int to = from;
  switch (key) {
    case Qt::Key_Right:
      to = from + 1;
      break;
    case Qt::Key_Left:
      to = from - 1;
      break;
    case Qt::Key_Down:
      to = from + kPaletteColumns;
      break;
    case Qt::Key_Up:
      to = from - kPaletteColumns;
      break;
    // Any other key leaves the item where it is.
    default:
      return from;
  }
  if (to > kLastCell) return pastEnd;
  if (to < 0) return beforeStart;
  return to;
}

// ==== popup =====================================================================================

CColourPopup::CColourPopup(QPoint at, const QColor& initial, const QColor& defaultColour, CColourPicker* owner,
                           const QString& defaultText, const QString& customText)
    : QWidget(owner, Qt::Popup),
      initial_(initial),
      current_(initial),
      default_(defaultColour),
      defaultText_(defaultText),
      customText_(customText) {
  // The popup is deleted after it closes, so the picker clears popup_ in OnEnded and OnMoreColours
  // and never touches it again.
  setAttribute(Qt::WA_DeleteOnClose);
  // Mouse tracking delivers mouseMoveEvent with no button held, which is what drives hover.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFont(owner->font());
  setObjectName(QStringLiteral("ColourPopup"));
  // The cell grows with the style's frame width. A margin of 2 gives 2*2+7 = 11, so the cell stays
  // 18. A margin of 6 gives 19.
  margin_ = qMax(2, style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
  cell_ = qMax(18, 2 * margin_ + 7);
  // Computed once from the opening colour. Nothing shown changes chosen_ later, so the marked item
  // stays put while the hover moves.
  chosen_ = PopupChosenItem(initial_, !defaultText_.isEmpty(), !customText_.isEmpty());
  Layout(at, owner->height());
}

// With m = 2 and c = 18, the grid alone is 8*18+4 = 148 wide and 5*18+4 = 94 high. boxB is a box's
// height from the text height h. Each box present adds 3m+boxB to the height and can widen the
// window to the widest text. The 自動 box pushes the cells down by cellsTop_, and the その他の色... box
// starts at the height reached after the cells.
void CColourPopup::Layout(QPoint at, int ownerHeight) {
  const int m = margin_, c = cell_;
  int w = 0, h = 0;
  if (!defaultText_.isEmpty() || !customText_.isEmpty()) {
    const QFontMetrics fm(font());
    for (const QString& t : {defaultText_, customText_}) {
      if (t.isEmpty()) continue;
      const QRect r = fm.boundingRect(t);
      w = qMax(w, fm.horizontalAdvance(t));
      h = qMax(h, r.height());
    }
  }
  const int boxW = w + 2 * m;
  const int boxB = 4 * m + h + 2;
  int width = kPaletteColumns * c + 2 * m;
  int height = ((kPaletteCount + kPaletteColumns - 1) / kPaletteColumns) * c + 2 * m;
  cellsTop_ = 0;
  if (!defaultText_.isEmpty()) {
    width = qMax(width, boxW);
    defaultBox_ = QRect(QPoint(m, m), QPoint(width - m, 2 * m + boxB) - QPoint(1, 1));
    height += 3 * m + boxB;
    cellsTop_ = 2 * m + boxB;
  }
  if (!customText_.isEmpty()) {
    width = qMax(width, boxW);
    customBox_ = QRect(QPoint(m, height), QPoint(width - m, height + m + boxB) - QPoint(1, 1));
    height += 3 * m + boxB;
  }
  // The 自動 box follows a widened window.
  if (!defaultText_.isEmpty()) defaultBox_.setRight(width - m - 1);

  // The popup is clamped to the right and then the left of the screen under at. If it would
  // overflow the bottom, it moves up by its own height plus the button's height, so it opens above
  // the button, since at is the button's bottom left.
  QRect g(at, QSize(width, height));
  const QScreen* s = QGuiApplication::screenAt(at);
  if (!s) s = screen();
  if (s) {
    const QRect screen = s->geometry();
    if (g.right() > screen.right()) g.moveRight(screen.right());
    if (g.left() < screen.left()) g.moveLeft(screen.left());
    if (g.bottom() > screen.bottom()) g.moveTop(g.top() - height - ownerHeight);
  }
  setGeometry(g);
  setFixedSize(g.size());
}

// Item 13 gives column 5 and row 1, so x = margin+5*cell and y = margin+cell+cellsTop_. A hidden
// box returns its default-constructed, empty rectangle.
QRect CColourPopup::ItemRect(int item) const {
  if (item == kPopupDefault) return defaultBox_;
  if (item == kPopupCustom) return customBox_;
  if (item < 0 || item >= kPaletteCount) return {};
  const int col = item % kPaletteColumns, row = item / kPaletteColumns;
  return QRect(margin_ + col * cell_, margin_ + row * cell_ + cellsTop_, cell_, cell_);
}

// A chosen box that is not hovered gets a Midlight inner fill and a sunken panel. A hovered box
// gets the translucent highlight and a raised panel, because sunken is !hover.
void CColourPopup::PaintBox(QPainter& p, const QRect& r, int item, const QString& text) {
  const QPalette& pal = palette();
  const bool hover = hovered_ == item, chosen = chosen_ == item;
  p.fillRect(r, pal.color(QPalette::Button));
  if (chosen && !hover) p.fillRect(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight));
  if (hover) p.fillRect(r, HoverFill(pal));
  if (hover || chosen) qDrawShadePanel(&p, r, pal, /*sunken*/ !hover, 1);
  p.setPen(pal.color(QPalette::ButtonText));
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void CColourPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Button));
  if (!defaultText_.isEmpty()) {
    PaintBox(p, defaultBox_, kPopupDefault, defaultText_);
    p.setPen(pal.color(QPalette::Dark));
    // A dark outline inset by twice the margin, drawn inside the 自動 box.
    p.drawRect(defaultBox_.adjusted(2 * margin_, 2 * margin_, -2 * margin_ - 1, -2 * margin_ - 1));
  }
  for (int i = 0; i < kPaletteCount; ++i) {
    const QRect r = ItemRect(i);
    const bool hover = hovered_ == i, chosen = chosen_ == i;
    // A chosen cell uses the full Highlight colour, unlike the Midlight of a chosen box.
    p.fillRect(r, chosen && !hover ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
    if (hover) p.fillRect(r, HoverFill(pal));
    if (hover || chosen) qDrawShadePanel(&p, r, pal, !hover, 1);
    // With margin 2 and cell 18, the swatch is inset 3 pixels on each side, leaving 12×12.
    const QRect swatch = r.adjusted(margin_ + 1, margin_ + 1, -margin_ - 1, -margin_ - 1);
    p.fillRect(swatch, CellColour(i));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
  }
  if (!customText_.isEmpty()) {
    const QRect r = customBox_;
    p.setPen(pal.color(QPalette::Dark));
    // A dark line over a light one forms an etched separator above the その他の色... box. The box
    // itself is painted 2*margin lower, below that line.
    p.drawLine(r.left() + 2 * margin_, r.top(), r.right() - 2 * margin_, r.top());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.left() + 2 * margin_, r.top() + 1, r.right() - 2 * margin_, r.top() + 1);
    PaintBox(p, r.adjusted(0, 2 * margin_, 0, 0), kPopupCustom, customText_);
  }
  qDrawShadePanel(&p, rect(), pal, false, 1);
}

// Negative items other than 自動 leave current_ alone. For the その他の色... box the signal carries the
// opening colour, so a live preview shows the original while that box is hovered.
void CColourPopup::Hover(int item) {
  if (item == hovered_) return;
  hovered_ = item;
  if (item == kPopupDefault)
    current_ = default_;
  else if (item >= 0)
    current_ = CellColour(item);
  update();
  emit selectionChanged(item == kPopupCustom ? initial_ : current_);
}

// The custom box is tested before the default box, then every cell in turn. Cells do not overlap,
// so at most one of them matches.
void CColourPopup::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  int item = kPopupNone;
  if (!customText_.isEmpty() && customBox_.contains(pos))
    item = kPopupCustom;
  else if (!defaultText_.isEmpty() && defaultBox_.contains(pos))
    item = kPopupDefault;
  else
    for (int i = 0; i < kPaletteCount; ++i)
      if (ItemRect(i).contains(pos)) item = i;
  if (item == kPopupNone) return;  // between items: the hover stays
  Hover(item);
  // Passing the cell's rectangle makes Qt hide the tooltip once the cursor leaves that cell.
  if (item >= 0)
    QToolTip::showText(e->globalPosition().toPoint(), QString::fromLatin1(ColourPalette()[item].name), this,
                       ItemRect(item));
}

void CColourPopup::mousePressEvent(QMouseEvent* e) {
  // A press outside ends the popup like a release outside; a press inside waits for its release.
  if (!rect().contains(e->position().toPoint())) {
    // current_ is reset first, so the cancel signal carries the colour the popup opened with.
    current_ = initial_;
    Finish(1);
  }
}

void CColourPopup::mouseReleaseEvent(QMouseEvent* e) {
  if (rect().contains(e->position().toPoint())) {
    // Running the hover test first lets a click with no prior movement pick the item under the
    // cursor.
    mouseMoveEvent(e);
    ReleaseInside();
  } else {
    current_ = initial_;
    Finish(1);
  }
}

// When nothing has been hovered, current_ is still the opening colour, so Finish(0) ends the
// selection with that colour.
void CColourPopup::ReleaseInside() {
  if (hovered_ == kPopupCustom) {
    current_ = initial_;
    Finish(2);
  } else {
    Finish(0);
  }
}

void CColourPopup::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      ReleaseInside();
      break;
    case Qt::Key_Escape:
      current_ = initial_;
      Finish(1);
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      Hover(PopupArrowMove(hovered_, e->key(), !defaultText_.isEmpty(), !customText_.isEmpty()));
      break;
    default:
      break;
  }
}

// Finish sets finished_ before calling close(), so the closeEvent raised by that call skips this
// branch and no second signal is sent.
void CColourPopup::closeEvent(QCloseEvent* e) {
  // Closed from outside (Qt closes a popup on a click elsewhere): a cancel.
  if (!finished_) {
    finished_ = true;
    current_ = initial_;
    emit selectionCancelled(initial_);
  }
  QWidget::closeEvent(e);
}

// The first call wins and later calls return at once. close() runs before the signal, so the popup
// is already hidden when the picker reacts.
void CColourPopup::Finish(int how) {
  if (finished_) return;
  finished_ = true;
  const QColor c = current_;
  close();
  if (how == 0)
    emit selectionEnded(c);
  else if (how == 1)
    emit selectionCancelled(c);
  else
    emit moreColoursRequested(c);
}

// ==== picker ====================================================================================

CColourPicker::CColourPicker(QWidget* parent)
    : QPushButton(parent),
      colour_(palette().color(QPalette::Button)),
      default_(palette().color(QPalette::Button)),
      defaultText_(QStringLiteral("自動")),
      customText_(QStringLiteral("その他の色...")) {
  connect(this, &QPushButton::clicked, this, &CColourPicker::OpenPalette);
}

void CColourPicker::SetColour(const QColor& c) {
  colour_ = c;
  update();
}

// The larger of the style's scroll-bar width and the font height.
int CColourPicker::ArrowWidth() const {
  return qMax(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this), fontMetrics().height());
}

QSize CColourPicker::sizeHint() const {
  const int s = ArrowWidth();
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  // With s = 16 and frame = 2, the width is max(48, 36)+32 = 80 and the height is 16+8+4 = 28,
  // assuming the font height is at most 16.
  return QSize(qMax(3 * s, 2 * (s + frame)) + 2 * s, qMax(s, fontMetrics().height()) + 4 * frame + 4);
}

void CColourPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  // The bevel looks pressed while the palette is open. The text is cleared so the bevel draws
  // without a label, and the swatch takes its place.
  if (popup_) opt.state |= QStyle::State_Sunken;
  opt.text.clear();
  style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);

  const int s = ArrowWidth();
  const int inset = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 3;
  const QRect arrow(width() - s - inset, 0, s, height());
  QStyleOption arrowOpt;
  arrowOpt.initFrom(this);
  arrowOpt.rect = arrow.adjusted(s / 4, height() / 4, -s / 4, -height() / 4);
  if (!isEnabled()) arrowOpt.state &= ~QStyle::State_Enabled;
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOpt, &p, this);

  // The swatch runs from the inset to the arrow's left edge, less the inset on both sides.
  const QRect swatch(inset, inset, arrow.left() - 2 * inset, height() - 2 * inset);
  // A disabled button or an invalid colour shows the plain button face.
  const QColor fill = (!isEnabled() || !colour_.isValid()) ? palette().color(QPalette::Button) : colour_;
  p.fillRect(swatch, fill);
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(swatch.adjusted(0, 0, -1, -1));
  if (hasFocus()) {
    QStyleOptionFocusRect f;
    f.initFrom(this);
    f.rect = rect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
  }
}

void CColourPicker::keyPressEvent(QKeyEvent* e) {
  // Alt+Down and F4 open the palette like a combo box does; Space and Enter click the button.
  if ((e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) || e->key() == Qt::Key_F4) {
    OpenPalette();
    return;
  }
  QPushButton::keyPressEvent(e);
}

void CColourPicker::OpenPalette() {
  // At most one popup is open at a time.
  if (popup_) return;
  // The popup is placed at the button's bottom left in global coordinates, and Layout may move it
  // above the button.
  popup_ = new CColourPopup(mapToGlobal(QPoint(0, height())), colour_, default_, this, defaultText_, customText_);
  connect(popup_, &CColourPopup::selectionChanged, this, &CColourPicker::selectionChanged);
  connect(popup_, &CColourPopup::selectionEnded, this, [this](const QColor& c) { OnEnded(c, false); });
  connect(popup_, &CColourPopup::selectionCancelled, this, [this](const QColor& c) { OnEnded(c, true); });
  connect(popup_, &CColourPopup::moreColoursRequested, this, &CColourPicker::OnMoreColours);
  // paletteOpened is sent before the popup shows, with the colour it opens on.
  emit paletteOpened(colour_);
  update();
  popup_->show();
  popup_->setFocus();
}

// colour_ is set even on a cancel. The popup passes its opening colour then, so the button keeps
// what it had. paletteClosed always comes before the ended or cancelled signal.
void CColourPicker::OnEnded(const QColor& c, bool cancelled) {
  popup_ = nullptr;
  colour_ = c;
  update();
  emit paletteClosed(c);
  if (cancelled)
    emit selectionCancelled(c);
  else
    emit selectionEnded(c);
}

// popup_ is cleared first, so the OpenPalette guard lets a rejected dialog reopen the palette. No
// paletteClosed is sent on that path. An invalid colour starts the modal dialog on white.
void CColourPicker::OnMoreColours(const QColor& c) {
  popup_ = nullptr;
  QColorDialog dialog(c.isValid() ? c : QColor(Qt::white), this);
  dialog.setObjectName(QStringLiteral("ColourDialog"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() == QDialog::Accepted)
    OnEnded(dialog.selectedColor(), false);
  else
    OpenPalette();
}

}  // namespace tarvex
