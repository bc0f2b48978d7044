// The import dialog of an ordinary table: a preview of the first rows as they will be cut, the
// separator, the row of names and the decimal mark (found, or chosen), the columns for X, Y, Z
// and up to four values, and the shape (points, a triangulated surface, or a matrix of z
// values). Its result is a column mapping, the same the command line's --columns gives.
#pragma once

#include <QDialog>
#include <string>

#include "data/ColumnMapping.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvex {

class CTableImportDialog : public QDialog {
 public:
  // Reads the start of the file at path for the preview. shownName: how the table is named to
  // the person (empty: the file's name).
  CTableImportDialog(QWidget* parent, const std::string& path, const std::string& shownName = std::string());

  // The mapping of the current choices (columns as 1-based numbers).
  ColumnMapping Mapping() const;

  // The widgets, for the keyboard-free tests.
  QComboBox* SeparatorBox() const { return separator_; }
  QCheckBox* HeaderBox() const { return header_; }
  QCheckBox* DecimalCommaBox() const { return decimalComma_; }
  QComboBox* AxisBox(int axis) const { return axes_[axis]; }  // 0 x, 1 y, 2 z
  QComboBox* ValueBox(int k) const { return values_[k]; }     // 0..3
  QComboBox* LayoutBox() const { return layout_; }
  QTableWidget* PreviewGrid() const { return preview_; }

 private:
  // Cuts the preview again after the separator or the row of names changed; keeps the chosen
  // columns where they still exist, else takes the first guess.
  void Recut(bool guess);
  void UpdateState();

  bool wholeFile_ = true;  // before bytes_: the reading of bytes_ sets it
  std::string bytes_;      // the start of the file the preview is cut from
  QComboBox* separator_ = nullptr;
  QCheckBox* header_ = nullptr;
  QCheckBox* decimalComma_ = nullptr;
  QComboBox* axes_[3] = {};
  QComboBox* values_[4] = {};
  QComboBox* layout_ = nullptr;
  QTableWidget* preview_ = nullptr;
  QLabel* problem_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace tarvex
