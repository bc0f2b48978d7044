// The table import dialog through its widgets: the first guess, cutting again with another
// separator or without a row of names, the layout choice, and a mapping that reads the same data
// set as the file converted by hand.
#include "desktop/TableImportDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <cstdlib>

#include "../support/FileBytes.h"
#include "../support/LoadData.h"
#include "../support/QtTestApp.h"
#include "../support/TestFolder.h"
#include "data/GraphDataSet.h"
#include "io/DataFileLoad.h"

namespace tarvex {
namespace {

QApplication& App() { return testing::QtTestApp(); }

std::string Table(const char* name) { return std::string(TARVEX_TEST_DATA) + "/table/" + name; }

QPushButton* OkButton(QDialog& d) { return d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok); }

TEST(TableImportDialogTest, GuessRecutAndLayout) {
  App();
  CTableImportDialog dialog(nullptr, Table("quakes.csv"));
  // The first guess: names found, axes by their names, the magnitude as the value.
  EXPECT_TRUE(dialog.HeaderBox()->isChecked());
  EXPECT_EQ(dialog.PreviewGrid()->columnCount(), 6);
  EXPECT_EQ(dialog.PreviewGrid()->rowCount(), 5);
  EXPECT_EQ(dialog.PreviewGrid()->horizontalHeaderItem(3)->text(), QStringLiteral("4: lon"));
  EXPECT_EQ(dialog.PreviewGrid()->item(0, 1)->text(), QStringLiteral("Kobe, Hyogo"));
  ColumnMapping m = dialog.Mapping();
  EXPECT_EQ(m.x, "4");
  EXPECT_EQ(m.y, "3");
  EXPECT_EQ(m.z, "5");
  EXPECT_EQ(m.v, std::vector<std::string>{"6"});
  EXPECT_TRUE(OkButton(dialog)->isEnabled());

  // Cut at semicolons the table is one text column: no axis can be chosen, OK is off.
  dialog.SeparatorBox()->setCurrentIndex(3);
  EXPECT_EQ(dialog.PreviewGrid()->columnCount(), 1);
  EXPECT_FALSE(OkButton(dialog)->isEnabled());

  // Back to the found separator; without a row of names the names become the first data row
  // and the chosen columns stay.
  dialog.SeparatorBox()->setCurrentIndex(0);
  dialog.AxisBox(0)->setCurrentIndex(dialog.AxisBox(0)->findData(4));
  dialog.AxisBox(1)->setCurrentIndex(dialog.AxisBox(1)->findData(3));
  dialog.AxisBox(2)->setCurrentIndex(dialog.AxisBox(2)->findData(5));
  dialog.HeaderBox()->setChecked(false);
  EXPECT_EQ(dialog.PreviewGrid()->rowCount(), 6);
  EXPECT_EQ(dialog.PreviewGrid()->item(0, 3)->text(), QStringLiteral("lon"));
  EXPECT_EQ(dialog.Mapping().x, "4");
  EXPECT_EQ(dialog.Mapping().header, 0);
  dialog.HeaderBox()->setChecked(true);

  // A surface carries one value at most: a second value turns the choice off.
  dialog.LayoutBox()->setCurrentIndex(1);
  EXPECT_TRUE(dialog.Mapping().surface);
  dialog.ValueBox(1)->setCurrentIndex(dialog.ValueBox(1)->findData(1));
  EXPECT_FALSE(dialog.LayoutBox()->isEnabled());
  EXPECT_FALSE(dialog.Mapping().surface);
  EXPECT_EQ(dialog.Mapping().v, (std::vector<std::string>{"6", "1"}));
}

// What the dialog proposes for the tab-separated table reads exactly as the hand-converted file.
TEST(TableImportDialogTest, FirstGuessReadsAsTheConvertedFile) {
  App();
  CTableImportDialog dialog(nullptr, Table("quakes.tsv"));
  CGraphDataSet table, converted;
  table.TableColumns = dialog.Mapping();
  table.SetFilePath(Table("quakes.tsv"));
  ASSERT_TRUE(testing::LoadShowingMessages(table));
  converted.SetFilePath(Table("quakes-converted.csv"));
  ASSERT_TRUE(testing::LoadShowingMessages(converted));
  EXPECT_EQ(table.FormatType, converted.FormatType);
  ASSERT_EQ(table.PointCount, converted.PointCount);
  for (size_t i = 0; i < table.Points.size(); ++i)
    EXPECT_TRUE(table.Points[i] == converted.Points[i] ||
                (std::isnan(table.Points[i]) && std::isnan(converted.Points[i])));
  EXPECT_EQ(table.HeaderText2, converted.HeaderText2);
}

// A row of names longer than the first piece the preview reads (30,000 columns, 390 KB) still
// gets its 20 rows, a first guess and OK; the grid shows the first columns, the choices all.
TEST(TableImportDialogTest, LongRowOfNamesStillGetsItsRows) {
  App();
  const std::string path = (testing::FreshTestFolder() / "wide.csv").string();
  constexpr int kColumns = 30000;
  std::string table;
  for (int c = 0; c < kColumns; ++c) table += (c ? "," : "") + std::string("column_") + std::to_string(100000 + c);
  table += "\n";
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < kColumns; ++c) table += (c ? "," : "") + std::to_string((r + c) % 10);
    table += "\n";
  }
  ASSERT_GT(table.find('\n'), size_t{256 * 1024});
  testing::WriteBytes(path, table);
  CTableImportDialog dialog(nullptr, path);
  EXPECT_TRUE(dialog.HeaderBox()->isChecked());
  EXPECT_EQ(dialog.PreviewGrid()->rowCount(), 20);
  EXPECT_EQ(dialog.PreviewGrid()->columnCount(), 1000);
  EXPECT_EQ(dialog.AxisBox(0)->count(), kColumns);
  const ColumnMapping m = dialog.Mapping();
  EXPECT_EQ(m.x, "1");
  EXPECT_EQ(m.y, "2");
  EXPECT_EQ(m.z, "3");
  EXPECT_TRUE(OkButton(dialog)->isEnabled());
}

// The preview of a file whose quoted cell holds a line break shows the cell, not a row of its
// own.
TEST(TableImportDialogTest, QuotedLineBreakStaysInItsCell) {
  App();
  const std::string path =
      testing::WriteBytes(testing::FreshTestFolder() / "quoted.csv", "x,y,z,name\n1,2,3,\"first\n9,9,9,x\"\n4,5,6,b\n");
  CTableImportDialog dialog(nullptr, path);
  ASSERT_EQ(dialog.PreviewGrid()->rowCount(), 2);
  EXPECT_EQ(dialog.PreviewGrid()->item(0, 3)->text(), QStringLiteral("first\n9,9,9,x"));
  EXPECT_EQ(dialog.PreviewGrid()->item(1, 0)->text(), QStringLiteral("4"));
}

// Exported tables show as found: write.csv2's semicolons and decimal commas (the box checked),
// CP932 names decoded, comment lines above the header left out; the first guess reads each as
// the hand-converted file.
TEST(TableImportDialogTest, ExportedFormsShowAsFound) {
  App();
  struct Row {
    const char* file;
    int columns;
    bool decimalComma;
    QString lonHeader;  // the header of the lon column
    int lonColumn;      // its 1-based number
  } rows[] = {
      {"quakes-csv2.csv", 7, true, QStringLiteral("5: lon"), 5},
      {"quakes-cp932.csv", 6, false, QStringLiteral("4: 経度"), 4},
      {"quakes-comment.csv", 6, false, QStringLiteral("4: lon"), 4},
  };
  CGraphDataSet converted;
  converted.SetFilePath(Table("quakes-converted.csv"));
  ASSERT_TRUE(testing::LoadShowingMessages(converted));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    CTableImportDialog dialog(nullptr, Table(r.file));
    EXPECT_TRUE(dialog.HeaderBox()->isChecked());
    EXPECT_EQ(dialog.DecimalCommaBox()->isChecked(), r.decimalComma);
    EXPECT_EQ(dialog.PreviewGrid()->columnCount(), r.columns);
    EXPECT_EQ(dialog.PreviewGrid()->rowCount(), 5);
    EXPECT_EQ(dialog.PreviewGrid()->horizontalHeaderItem(r.lonColumn - 1)->text(), r.lonHeader);
    EXPECT_EQ(dialog.Mapping().x, std::to_string(r.lonColumn));
    EXPECT_EQ(dialog.Mapping().decimalComma, r.decimalComma ? 1 : 0);
    CGraphDataSet table;
    table.TableColumns = dialog.Mapping();
    table.SetFilePath(Table(r.file));
    ASSERT_TRUE(testing::LoadShowingMessages(table));
    ASSERT_EQ(table.PointCount, converted.PointCount);
    for (size_t i = 0; i < table.Points.size(); ++i)
      EXPECT_TRUE(table.Points[i] == converted.Points[i] ||
                  (std::isnan(table.Points[i]) && std::isnan(converted.Points[i])));
  }

  // Unchecked, the decimal commas are text: the columns are no numbers and no axis is guessed.
  CTableImportDialog dialog(nullptr, Table("quakes-csv2.csv"));
  dialog.DecimalCommaBox()->setChecked(false);
  EXPECT_EQ(dialog.Mapping().decimalComma, 0);
  EXPECT_EQ(dialog.PreviewGrid()->item(0, 4)->text(), QStringLiteral("135,19"));
}

// The matrix shape takes no columns: the boxes are off, OK stays on, and the mapping reads the
// file as a grid.
TEST(TableImportDialogTest, MatrixShape) {
  App();
  CTableImportDialog dialog(nullptr, Table("matrix-octave.txt"));
  EXPECT_FALSE(dialog.HeaderBox()->isChecked());
  dialog.LayoutBox()->setCurrentIndex(2);
  EXPECT_FALSE(dialog.AxisBox(0)->isEnabled());
  EXPECT_FALSE(dialog.ValueBox(0)->isEnabled());
  EXPECT_TRUE(OkButton(dialog)->isEnabled());
  const ColumnMapping m = dialog.Mapping();
  EXPECT_TRUE(m.matrix);
  EXPECT_TRUE(m.x.empty() && m.v.empty());
  CGraphDataSet grid;
  grid.TableColumns = m;
  grid.SetFilePath(Table("matrix-octave.txt"));
  ASSERT_TRUE(testing::LoadShowingMessages(grid));
  EXPECT_EQ(grid.StructureType, kStructureGrid);
  EXPECT_EQ(grid.GridColumns, 4);
  EXPECT_EQ(grid.GridRows, 3);
}

}  // namespace
}  // namespace tarvex
