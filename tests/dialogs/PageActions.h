// What the settings dialog tests do to a page: click, type, choose and pick, as a user does
// with the mouse and keys (QTest events), and the one QApplication they share.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <variant>

#include "../support/QtTestApp.h"
#include "dialogs/ColourPicker.h"
#include "dialogs/SettingPage.h"

namespace tarvex {

inline QApplication& App() { return testing::QtTestApp(); }

// One user action on a control of the page.
struct Click {
  const char* id;
};  // radio button, check box
struct Type {
  const char* id;
  const char* text;
};  // an edit: cleared, then typed into
struct Choose {
  const char* id;
  int index;
};  // a list entry, chosen with the keys
struct Pick {
  const char* id;
  int item;
};  // a colour button: a palette item
struct Press {
  const char* id;
};  // a push button

using Action = std::variant<Click, Type, Choose, Pick, Press>;

inline void Do(CSettingPage* page, const Action& action) {
  if (auto* a = std::get_if<Click>(&action)) {
    auto* b = page->Control<QAbstractButton>(a->id);
    ASSERT_NE(b, nullptr) << a->id;
    // On the indicator: a radio button or check box only takes clicks on its indicator and text.
    const bool was = b->isChecked();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    // A click toggles a check box and leaves a radio button checked.
    if (qobject_cast<QCheckBox*>(b))
      EXPECT_NE(b->isChecked(), was) << a->id;
    else
      EXPECT_TRUE(b->isChecked()) << a->id;
  } else if (auto* t = std::get_if<Type>(&action)) {
    auto* e = page->Control<QLineEdit>(t->id);
    ASSERT_NE(e, nullptr) << t->id;
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    // Typed character by character, also those without a key of their own (full-width digits).
    for (QChar ch : QString::fromUtf8(t->text))
      QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    EXPECT_EQ(e->text(), QString::fromUtf8(t->text)) << t->id;
  } else if (auto* c = std::get_if<Choose>(&action)) {
    auto* list = page->Control<QComboBox>(c->id);
    ASSERT_NE(list, nullptr) << c->id;
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < c->index; ++i) QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), c->index) << c->id;
  } else if (auto* b = std::get_if<Press>(&action)) {
    auto* button = page->Control<QAbstractButton>(b->id);
    ASSERT_NE(button, nullptr) << b->id;
    QTest::mouseClick(button, Qt::LeftButton);
  } else if (auto* p = std::get_if<Pick>(&action)) {
    auto* picker = page->Control<CColourPicker>(p->id);
    ASSERT_NE(picker, nullptr) << p->id;
    QTest::mouseClick(picker, Qt::LeftButton);
    CColourPopup* popup = picker->Popup();
    ASSERT_NE(popup, nullptr) << p->id;
    const QPoint at = popup->ItemRect(p->item).center();
    QTest::mouseMove(popup, at);
    QTest::mouseRelease(popup, Qt::LeftButton, {}, at);
  }
}

}  // namespace tarvex
