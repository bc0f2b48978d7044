// CSettingPage: one page of the settings dialog built from a table of rows. A row names its
// control kind, its label, the setting it edits (section and key of the settings schema, and
// the element of a multi-value setting), the edit's number format and limits and its enabling
// rule; the page builds its widgets, fills them from the graph's settings and stores them back
// from the same rows. Controls carry their id as object name ("1359"), so tests and code can
// find them. Grouping rows nest group boxes; the layouts size everything, so no label is cut.
#pragma once

#include <QWidget>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLineEdit;

namespace tarvex {

class CGraphModel;
class CColourPicker;

enum class RowKind {
  Group,  // opens a group box titled label; rows up to the matching GroupEnd go inside
  GroupEnd,
  Columns,  // the rows up to ColumnsEnd stand in columns side by side, split by NextColumn
  NextColumn,
  ColumnsEnd,
  Note,         // a static text, information only
  Radio,        // one button of the setting's radio group; codes[0] (or codes[variant]) is its code
  VariantList,  // a list whose entry picks among the codes of the two-code radio buttons
  Check,        // a flag, or an integer setting that is 1 when checked
  RealEdit,     // format (default "%.2f"); read as a decimal number, then limited to [low, high]
  IntEdit,      // "%d"; read as an integer, then limited
  TextEdit,
  Colour,        // autoColour is the palette's 自動 colour
  FontName,      // the installed font names
  FontSize,      // the 21 sizes
  NumberFormat,  // 自動, 整数, 実数, 指数
  AxisList,      // X, Y, Z
  BoundEdit,     // a scale bound kept with its typed text (the schema's Bound form)
  ShowEdit,      // read-only: the setting's text (a picture path), or without key what the page puts in
  Button,        // a push button the page connects itself
  QuantityList,  // X, Y, Z and, when the data carries values, Data (codes 0 to 3)
};

// RealEdit format: the number as tick labels print it (automatic format, 3 figures).
inline constexpr const char* kFormatNumber = "FormatNumber";

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct PageRow {
  RowKind Kind;
  const char* Id = nullptr;      // control id, the widget's object name
  const char* Label = nullptr;   // the control's text or the label beside it
  const char* Key = nullptr;     // setting key in the page's section
  int Element = 0;               // element of a pair or triple
  int Codes[2] = {0, -1};        // Radio: its code; with a second code, the code per variant
  const char* Format = nullptr;  // RealEdit: printf format (default "%.2f")
  double Low = -kNoLimit, High = kNoLimit;
  unsigned AutoColour = 0;             // Colour: 0xRRGGBB
  const char* ReadOnlyWhen = nullptr;  // id of a check box that locks this edit while checked
  const char* Entries = nullptr;       // VariantList: entries separated by '|'
  const char* Section = nullptr;       // overrides the page's section
};

// What every page shares: the installed font names (UTF-8), and the window's picture choices
// for the "選択" buttons (each runs its file dialog and loads the picture into the graph at
// once; unset, the buttons do nothing).
struct PageContext {
  std::vector<std::string> FontNames;
  std::function<void()> ChooseBackImage;
  std::function<void(int plane)> ChoosePlaneImage;
  // Told after a picture choice, which stays whatever the dialog ends with.
  std::function<void()> PictureTaken;
};

// The sizes the font-size lists offer.
std::span<const int> FontSizeList();

class CSettingPage : public QWidget {
  Q_OBJECT

 public:
  // section: the settings section (schema name) of rows without their own; the schema's row
  // decides which of the graph's settings a key stands for.
  CSettingPage(const char* section, std::span<const PageRow> rows, const PageContext& context,
               QWidget* parent = nullptr);

  // Copies the settings into the controls and applies the enabling rules.
  void Fill(const CGraphModel& graph);
  // Stores the controls into the settings through the schema's setters. An edit nobody typed
  // into and a colour button left alone store nothing, so values finer than their display
  // format or between colour bytes survive. Rows naming a section the appearance schema lacks
  // reach the INI's system settings ([System], [DrawData], [SimpleDraw]).
  void Apply(CGraphModel& graph) const;

  // The control of an id, or nullptr.
  template <class W>
  W* Control(const char* id) const {
    return findChild<W*>(QString::fromLatin1(id));
  }
  // The code a radio group holds for key.
  int Code(const char* key) const;

 protected:
  // Page rules beyond the rows' own: run after the fill, after every check box toggle and
  // every list choice.
  virtual void Rules() {}
  // After the rows are filled / stored.
  virtual void Filled(const CGraphModel&) {}
  virtual void Applied(CGraphModel&) const {}
  // Makes an edit read-only (shown on the page's background) or editable.
  void SetLocked(QLineEdit* edit, bool locked);
  // Puts a text into a read-only edit, widened so that the whole text shows (a picture path,
  // a range).
  static void ShowText(QLineEdit* edit, const QString& text);
  void UpdateRules();

 private:
  struct Bound {
    const PageRow* Row;
    QWidget* Widget;
  };
  void Build();
  void OnRadio(const PageRow& row);
  void OnVariant(const char* key, int index);
  void ShowCode(const char* key);
  int VariantIndex(const char* key) const;
  const char* SectionOf(const PageRow& row) const { return row.Section ? row.Section : section_; }

  const char* section_;
  std::span<const PageRow> rows_;
  const PageContext& context_;
  std::vector<Bound> bound_;
  std::map<std::string, int> codes_;                // radio group codes by key
  std::map<std::string, int> filledAxis_;           // axis lists: the code filled in
  std::map<std::string, QButtonGroup*> groups_;     // radio groups by key
  std::map<std::string, const char*> codeSection_;  // radio groups: the section of the key
  bool inRules_ = false;
};

}  // namespace tarvex
