// The row kinds that the data pages do not use yet (font names and sizes, number formats, text
// edits, rows of another section), on a page made from a small table here: how each is filled
// from the settings and what it stores, including values no entry stands for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "../support/QtTestApp.h"
#include "dialogs/SettingPage.h"
#include "model/GraphModel.h"

namespace tarvex {
namespace {

// Returns the application object from the test support helper; each test calls it before building
// widgets.
QApplication& App() { return testing::QtTestApp(); }

// Page table: the rows between Group and GroupEnd form one group headed 凡例, and each row gives its
// kind, control id, label and settings key, plus limits or a section where the row needs them.
const PageRow kRows[] = {
    {RowKind::Group, nullptr, "凡例"},
    {RowKind::FontName, "name", "フォント", "ValueFontName"},
    {RowKind::FontSize, "size", "サイズ", "ValueFontSize"},
    {RowKind::NumberFormat, "format", "表示形式", "ValueFontPrintValueType"},
    {.Kind = RowKind::IntEdit,
     .Id = "figures",
     .Label = "桁数",
     .Key = "ValueFontPrintValueFiguret",
     .Low = 0,
     .High = 15},
    {.Kind = RowKind::TextEdit, .Id = "title", .Label = "タイトル", .Key = "Title", .Section = "TitleDraw"},
    {RowKind::GroupEnd},
};

// given and act may be empty and are then skipped; expected is always called.
struct Case {
  const char* name;
  std::function<void(CGraphModel&)> given;
  std::function<void(CSettingPage&)> act;
  // shown: the font name, size and format entries the lists show after the fill
  const char *shownName, *shownSize, *shownFormat;
  std::function<void(CGraphModel&)> expected;  // applied to the given settings
};

TEST(SettingPageTest, ListsAndTextsFillAndStore) {
  App();
  PageContext context;
  // The names come in this order; the widgets case relies on the third being ＭＳ ゴシック.
  context.FontNames = {"DejaVu Sans", "IPAGothic", "ＭＳ ゴシック"};
  const Case cases[] = {
      {"installed name, listed size, fixed format",
       [](CGraphModel& g) {
         g.ContourBar.ValueFont.SetFontName("IPAGothic");
         g.ContourBar.ValueFont.SetFontSize(16);
         g.ContourBar.ValueFont.PrintValueType = 2;
       },
       {},
       "IPAGothic",
       "16",
       "実数",
       [](CGraphModel&) {}},
      {"a name that is not installed and a size not listed stay; an unknown format",
       [](CGraphModel& g) {
         g.ContourBar.ValueFont.SetFontName("Nowhere Sans");
         g.ContourBar.ValueFont.SetFontSize(13);
         // Format 7 has no list entry, so the list shows 自動 and Apply stores 0.
         g.ContourBar.ValueFont.PrintValueType = 7;
       },
       {},
       "Nowhere Sans",
       "13",
       "自動",
       [](CGraphModel& g) { g.ContourBar.ValueFont.PrintValueType = 0; }},
      {"a name differing only in case or width is not the same, and stays as written",
       [](CGraphModel& g) { g.ContourBar.ValueFont.SetFontName("ipagothic"); },
       {},
       "ipagothic",
       "12",
       "自動",
       [](CGraphModel&) {}},
      {"changed through the widgets",
       {},
       [](CSettingPage& page) {
         auto* name = page.Control<QComboBox>("name");
         // Home then Down twice moves the name list from its first entry to its third, ＭＳ ゴシック.
         QTest::keyClick(name, Qt::Key_Home);
         QTest::keyClick(name, Qt::Key_Down);
         QTest::keyClick(name, Qt::Key_Down);
         auto* size = page.Control<QComboBox>("size");
         QTest::keyClick(size, Qt::Key_Home);
         QTest::keyClick(size, Qt::Key_Down);
         // End picks the last format entry, which stores 3.
         QTest::keyClick(page.Control<QComboBox>("format"), Qt::Key_End);
         auto* figures = page.Control<QLineEdit>("figures");
         figures->selectAll();
         // 99 is above the row's High of 15, so Apply stores 15.
         QTest::keyClicks(figures, "99");
         auto* title = page.Control<QLineEdit>("title");
         title->selectAll();
         QTest::keyClick(title, Qt::Key_Backspace);
         // Each character is sent as a key event that carries its own text under Key_unknown, so
         // the title with non-ASCII characters is entered one character at a time.
         for (QChar ch : QStringLiteral("等高線 2"))
           QTest::sendKeyEvent(QTest::Click, title, Qt::Key_unknown, QString(ch), Qt::NoModifier);
       },
       "DejaVu Sans",
       "12",
       "自動",
       [](CGraphModel& g) {
         g.ContourBar.ValueFont.SetFontName("ＭＳ ゴシック");
         g.ContourBar.ValueFont.SetFontSize(6);
         g.ContourBar.ValueFont.PrintValueType = 3;
         g.ContourBar.ValueFont.PrintValueFigures = 15;
         g.Title.Title = "等高線 2";
       }},
  };
  for (const Case& c : cases) {
    CGraphModel graph;
    // Every case starts from DejaVu Sans, so cases that set no name show that name.
    graph.ContourBar.ValueFont.SetFontName("DejaVu Sans");
    if (c.given) c.given(graph);
    // Only ContourBar and Title are copied, since only these two are compared below.
    CGraphModel expected;
    expected.ContourBar = graph.ContourBar;
    expected.Title = graph.Title;
    c.expected(expected);

    // The page is built for section ContourDraw, while the title row names its own section,
    // TitleDraw, and its edit still reaches Title.Title.
    CSettingPage page("ContourDraw", kRows, context);
    page.Fill(graph);
    EXPECT_EQ(page.Control<QComboBox>("name")->currentText().toStdString(), c.shownName) << c.name;
    EXPECT_EQ(page.Control<QComboBox>("size")->currentText().toStdString(), c.shownSize) << c.name;
    EXPECT_EQ(page.Control<QComboBox>("format")->currentText().toStdString(), c.shownFormat) << c.name;
    if (c.act) c.act(page);
    page.Apply(graph);
    // The failure message lists the font fields by hand, next to the == comparison.
    EXPECT_TRUE(graph.ContourBar.ValueFont == expected.ContourBar.ValueFont)
        << c.name << ": " << graph.ContourBar.ValueFont.FontNameOrEmpty() << " " << graph.ContourBar.ValueFont.FontSize
        << " " << graph.ContourBar.ValueFont.PrintValueType << " " << graph.ContourBar.ValueFont.PrintValueFigures;
    EXPECT_EQ(graph.Title.Title, expected.Title.Title) << c.name;
  }
}

TEST(SettingPageTest, AnEmptyFontListKeepsTheNameTheSettingsGive) {
  App();
  const PageContext context{};
  CGraphModel graph;
  graph.ContourBar.ValueFont.SetFontName("Nowhere Sans");
  CSettingPage page("ContourDraw", kRows, context);
  page.Fill(graph);
  // With an empty font list, the name combo holds exactly one entry: the name from the settings.
  EXPECT_EQ(page.Control<QComboBox>("name")->count(), 1);
  page.Apply(graph);
  EXPECT_EQ(graph.ContourBar.ValueFont.FontNameOrEmpty(), "Nowhere Sans");
}

}  // namespace
}  // namespace tarvex
