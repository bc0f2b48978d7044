// The colour button and its palette without a display: which item an opening palette marks,
// where the arrow keys go, and choosing by mouse and keyboard, 自動, cancelling and the colour
// dialog path, through real widgets and events.
#include "dialogs/ColourPicker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "../support/QtTestApp.h"

namespace tarvex {
namespace {

QApplication& App() { return testing::QtTestApp(); }

// Runs act on the colour dialog once it is open (the caller then blocks in its exec).
void WhenColourDialogOpens(std::function<void(QColorDialog*)> act) {
  // The timer is created before the caller blocks in the dialog's exec, so its 10 ms polls run
  // inside the dialog's own event loop and keep firing until the colour dialog is the active modal
  // widget.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    // Returns early while the active modal widget is some other window or the colour dialog is not
    // yet shown, so act never runs on a half-open dialog.
    if (!d || !d->isVisible()) return;
    // Stopped before act runs so a slow act cannot be run again by a later tick; deleteLater waits
    // for the event loop because the timer is still inside its own timeout.
    timer->stop();
    timer->deleteLater();
    act(d);
  });
  timer->start();
}

// Each case gives the initial colour, whether the 自動 and その他の色 boxes exist, and the item the
// opening palette should mark.
TEST(ColourPaletteTest, ChosenItemOfTheInitialColour) {
  struct Case {
    const char* name;
    QColor initial;
    bool hasDefault, hasCustom;
    int chosen;
  } cases[] = {
      {"red is cell 16", QColor(255, 0, 0), true, true, 16},
      {"white is the last cell", QColor(255, 255, 255), true, true, 39},
      {"a colour off the palette marks その他の色", QColor(1, 2, 3), true, true, kPopupCustom},
      {"off the palette without that box marks nothing", QColor(1, 2, 3), true, false, kPopupNone},
      {"no colour marks 自動", QColor(), true, true, kPopupDefault},
      {"no colour without 自動 marks その他の色", QColor(), false, true, kPopupCustom},
  };
  for (const Case& c : cases) EXPECT_EQ(PopupChosenItem(c.initial, c.hasDefault, c.hasCustom), c.chosen) << c.name;
}

// The cells are 0 to 39, eight to a row: Down from 3 gives 11, and Down from the last row (35)
// leaves the grid for その他の色. Right and Left run one ring through 39, その他の色, 自動 and 0, skipping any
// box that is absent, so with neither box Right from 39 wraps to 0. From no item, Right and Left
// land on a box, Down on 0 and Up on 39.
TEST(ColourPaletteTest, ArrowKeysWalkTheCellsAndBoxes) {
  const int R = Qt::Key_Right, L = Qt::Key_Left, U = Qt::Key_Up, D = Qt::Key_Down;
  const int A = kPopupDefault, C = kPopupCustom, N = kPopupNone;
  struct Case {
    int from, key;
    bool hasDefault, hasCustom;
    int to;
  } cases[] = {
      {7, R, true, true, 8},    {8, L, true, true, 7},   {39, R, true, true, C},   {C, R, true, true, A},
      {A, R, true, true, 0},    {A, L, true, true, C},   {A, U, true, true, C},    {C, L, true, true, 39},
      {0, L, true, true, A},    {0, U, true, true, A},   {3, D, true, true, 11},   {35, D, true, true, C},
      {11, U, true, true, 3},   {N, R, true, true, C},   {N, L, true, true, A},    {39, R, false, false, 0},
      {0, L, false, false, 39}, {39, R, true, false, A}, {A, L, true, false, 39},  {0, L, false, true, C},
      {C, R, false, true, 0},   {N, D, false, false, 0}, {N, U, false, false, 39},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PopupArrowMove(c.from, c.key, c.hasDefault, c.hasCustom), c.to)
        << "from " << c.from << " key " << c.key << " D " << c.hasDefault << " C " << c.hasCustom;
}

// The picker is a child of window_, so it goes when window_ is destroyed; its default is red and
// its colour blue, which the tests below compare against.
class ColourPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    window_ = std::make_unique<QWidget>();
    window_->resize(300, 200);
    picker_ = new CColourPicker(window_.get());
    picker_->move(20, 20);
    picker_->SetDefaultColour(QColor(255, 0, 0));
    picker_->SetColour(QColor(0, 0, 255));
    window_->show();
  }
  // Popup() gives null when no palette is open, so callers can check both opening and closing with
  // it.
  CColourPopup* Open() {
    QTest::mouseClick(picker_, Qt::LeftButton);
    return picker_->Popup();
  }
  // Only a release is sent, with no press; the popup takes the item under the release point.
  void ClickItem(CColourPopup* popup, int item) {
    const QPoint at = popup->ItemRect(item).center();
    QTest::mouseMove(popup, at);
    QTest::mouseRelease(popup, Qt::LeftButton, {}, at);
  }
  std::unique_ptr<QWidget> window_;
  CColourPicker* picker_ = nullptr;
};

TEST_F(ColourPickerTest, ClickingACellOrAutoSetsTheColour) {
  CColourPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->ChosenItem(), 13) << "blue is cell 13";
  ClickItem(popup, 26);
  EXPECT_EQ(picker_->Colour(), QColor(255, 255, 0));
  EXPECT_EQ(picker_->Popup(), nullptr);

  ClickItem(Open(), kPopupDefault);
  EXPECT_EQ(picker_->Colour(), QColor(255, 0, 0)) << "自動 gives the default colour";
}

TEST_F(ColourPickerTest, EscapeOrAClickOutsideKeepsTheColour) {
  CColourPopup* popup = Open();
  // An item is hovered first, so Escape is shown to drop the hovered item, not just a marked one.
  QTest::mouseMove(popup, popup->ItemRect(26).center());
  QTest::keyClick(popup, Qt::Key_Escape);
  EXPECT_EQ(picker_->Colour(), QColor(0, 0, 255));
  EXPECT_EQ(picker_->Popup(), nullptr);

  popup = Open();
  QTest::mouseMove(popup, popup->ItemRect(26).center());
  // The press lands above and left of the popup, outside it, which closes the palette without a
  // choice.
  QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(-20, -20));
  EXPECT_EQ(picker_->Colour(), QColor(0, 0, 255));
  EXPECT_EQ(picker_->Popup(), nullptr);
}

TEST_F(ColourPickerTest, KeyboardChoosesAndReportsHover) {
  std::vector<QColor> hovered;
  // Each hover move reports its colour here, one entry per arrow key.
  QObject::connect(picker_, &CColourPicker::selectionChanged, [&](const QColor& c) { hovered.push_back(c); });
  CColourPopup* popup = Open();
  QTest::keyClick(popup, Qt::Key_Right);  // nothing hovered: to その他の色...
  QTest::keyClick(popup, Qt::Key_Right);  // to 自動
  QTest::keyClick(popup, Qt::Key_Right);  // to cell 0
  QTest::keyClick(popup, Qt::Key_Down);   // to cell 8
  EXPECT_EQ(popup->HoveredItem(), 8);
  ASSERT_EQ(hovered.size(), 4u);
  EXPECT_EQ(hovered[0], QColor(0, 0, 255)) << "その他の色... reports the initial colour";
  EXPECT_EQ(hovered[1], QColor(255, 0, 0));
  QTest::keyClick(popup, Qt::Key_Return);
  EXPECT_EQ(picker_->Colour(), QColor(139, 0, 0));
}

TEST_F(ColourPickerTest, KeysOpenThePalette) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {"Space", Qt::Key_Space, Qt::NoModifier},
      {"F4", Qt::Key_F4, Qt::NoModifier},
      {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
  };
  for (const Case& c : cases) {
    picker_->setFocus();
    QTest::keyClick(picker_, c.key, c.modifiers);
    ASSERT_NE(picker_->Popup(), nullptr) << c.name;
    QTest::keyClick(picker_->Popup(), Qt::Key_Escape);
    EXPECT_EQ(picker_->Popup(), nullptr) << c.name;
  }
  // Without Alt, Down does not open the palette.
  QTest::keyClick(picker_, Qt::Key_Down);
  EXPECT_EQ(picker_->Popup(), nullptr) << "Down alone moves on";
}

TEST_F(ColourPickerTest, MoreColoursOpensTheColourDialog) {
  // Cancelling the colour dialog brings the palette back.
  WhenColourDialogOpens([](QColorDialog* d) { d->reject(); });
  ClickItem(Open(), kPopupCustom);
  ASSERT_NE(picker_->Popup(), nullptr) << "the palette is open again";
  EXPECT_EQ(picker_->Colour(), QColor(0, 0, 255));

  WhenColourDialogOpens([](QColorDialog* d) {
    EXPECT_EQ(d->currentColor(), QColor(0, 0, 255)) << "starts at the button's colour";
    d->setCurrentColor(QColor(1, 2, 3));
    d->accept();
  });
  // After the rejection the same palette is open again, so the second choice is made from it.
  ClickItem(picker_->Popup(), kPopupCustom);
  EXPECT_EQ(picker_->Colour(), QColor(1, 2, 3));
  EXPECT_EQ(picker_->Popup(), nullptr);
}

TEST_F(ColourPickerTest, PaletteStaysOnTheScreen) {
  const QRect screen = picker_->screen()->geometry();
  // The window sits 60 pixels from the bottom-right corner, so a palette opened below the button
  // would leave the screen.
  window_->move(screen.right() - 60, screen.bottom() - 60);
  picker_->move(10, 10);
  CColourPopup* popup = Open();
  const QRect g = popup->geometry();
  EXPECT_LE(g.right(), screen.right());
  EXPECT_LT(g.bottom(), picker_->mapToGlobal(QPoint(0, 0)).y() + 1) << "opens above the button";
  // Closes the palette so the fixture tears down with no popup open.
  QTest::keyClick(popup, Qt::Key_Escape);
}

}  // namespace
}  // namespace tarvex
