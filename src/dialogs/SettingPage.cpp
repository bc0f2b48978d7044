// A settings page from its table of rows: widgets, fill, apply and enabling rules.
#include "dialogs/SettingPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "dialogs/ColourPicker.h"
#include "model/AxisScale.h"
#include "model/GraphModel.h"
#include "platform/NumberText.h"
#include "schema/SettingSchema.h"
#include "schema/SystemSettings.h"

namespace tarvex {

namespace {

// The sizes the font size list offers, in this order. Fill trims the list back to this count
// before it appends a stored size that is not listed, and FontSizeList hands out the same table.
constexpr int kFontSizes[] = {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 36, 40, 44, 48};

// A setting the page edits: a row of the appearance schema, or one of the INI's system
// settings, which live in the graph model and its view state too. A table naming an unknown
// key is a programming error caught by the page tests, so it only asserts here.
struct Access {
  // Set when the key names a row of the appearance schema; Instance then holds that row's section
  // instance.
  const SettingRow* Row = nullptr;
  // Used only when Row is null. System rows always read and write element 0.
  const SystemSettingRow* SystemRow = nullptr;
  int Instance = 0;

  explicit operator bool() const { return Row || SystemRow; }
  SettingForm Form() const { return Row ? Row->Form : SystemRow->Form; }
  SettingValue Get(const CGraphModel& g) const {
    return Row ? Row->Get(g, Instance) : SystemRow->Get(GetSystemSettings(g), 0);
  }
  // A system setting is read, changed and written back as a whole CSystemSettings copy, so the
  // other system settings keep their values.
  void Set(CGraphModel& g, const SettingValue& v) const {
    if (Row) return Row->Set(g, Instance, v);
    CSystemSettings s = GetSystemSettings(g);
    SystemRow->Set(s, 0, v);
    SetSystemSettings(g, s);
  }
};

// The appearance schema is searched first, and the system sections only when it misses. So an
// appearance row wins over a system row with the same section and key.
Access Ref(const char* section, const char* key) {
  Access a;
  const SettingRef ref = FindSetting(section, key);
  if (ref.Row) {
    a.Row = ref.Row;
    a.Instance = ref.Section->Instance;
  } else {
    for (const SystemSettingSection& s : SystemSchema())
      if (std::string_view(section) == s.Name) a.SystemRow = s.Find(key);
  }
  // Q_ASSERT_X does nothing in release builds. There a miss returns an empty Access, and every
  // caller skips it.
  Q_ASSERT_X(a, "CSettingPage", key);
  return a;
}

// Forms whose numbers live in Reals. For every other form, Fill and Apply read and write integer
// values in Ints.
bool IsRealForm(SettingForm f) {
  return f == SettingForm::Real || f == SettingForm::Pair || f == SettingForm::Reals3 || f == SettingForm::Reals4 ||
         f == SettingForm::Colour || f == SettingForm::Bound;
}

// A number typed into an edit: leading blanks skipped, the longest leading number counts, no
// number reads 0. Infinities and NaN read 0 too: no setting wants them.
double ReadReal(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  const double v = ParseDouble(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  return std::isfinite(v) ? v : 0.0;
}

// Clamps to the row's range. For example, with Low 0 and High 100, a typed 250 is stored as 100.
double Limit(double v, const PageRow& row) { return v < row.Low ? row.Low : (v > row.High ? row.High : v); }

// A null entry list gives no items. "A||B" gives two items, because empty parts are dropped.
QStringList Split(const char* entries) {
  return QString::fromUtf8(entries ? entries : "").split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

}  // namespace

// A view of kFontSizes. It stays valid for the whole program.
std::span<const int> FontSizeList() { return kFontSizes; }

// The widgets are built at once but stay empty until Fill. The rows must outlive the page: bound_
// and the radio handlers keep pointers into them.
CSettingPage::CSettingPage(const char* section, std::span<const PageRow> rows, const PageContext& context,
                           QWidget* parent)
    : QWidget(parent), section_(section), rows_(rows), context_(context) {
  Build();
}

// ==== widgets ===================================================================================

void CSettingPage::Build() {
  // One grid being filled. The stack holds the page grid and then one grid per open group box.
  // Each column of a column layout uses two grid columns, one for the label and one for the
  // control.
  struct Container {
    QGridLayout* Grid;
    int Row = 0;
    int Col = 0;         // first grid column of the current column (two grid columns each)
    int ColumnTop = -1;  // the first row of the columns, -1 outside them
    int MaxRow = 0;
  };
  auto* outer = new QGridLayout(this);
  std::vector<Container> stack{{outer}};

  // A widget spanning both grid columns of the current column. MaxRow tracks the lowest row used,
  // for ColumnsEnd.
  auto full = [&](QWidget* w, Qt::Alignment align = {}) {
    Container& c = stack.back();
    c.Grid->addWidget(w, c.Row++, c.Col, 1, 2, align);
    c.MaxRow = std::max(c.MaxRow, c.Row);
  };
  // The label goes in the first grid column and the control in the second. The buddy lets the
  // label's shortcut focus the control.
  auto labelled = [&](const PageRow& row, QWidget* w) {
    Container& c = stack.back();
    auto* label = new QLabel(QString::fromUtf8(row.Label), this);
    label->setBuddy(w);
    c.Grid->addWidget(label, c.Row, c.Col);
    c.Grid->addWidget(w, c.Row++, c.Col + 1, Qt::AlignLeft);
    c.MaxRow = std::max(c.MaxRow, c.Row);
  };

  // Rows are laid out in table order. Every row between a Group and its GroupEnd goes into that
  // group's grid.
  for (const PageRow& row : rows_) {
    QWidget* w = nullptr;
    switch (row.Kind) {
      case RowKind::Group: {
        auto* box = new QGroupBox(QString::fromUtf8(row.Label), this);
        if (row.Id) box->setObjectName(QString::fromLatin1(row.Id));
        // Side by side, a shorter group keeps to the top.
        full(box, stack.back().ColumnTop >= 0 ? Qt::AlignTop : Qt::Alignment());
        // Column 1 of the group's grid stretches, so controls, not labels, take the extra width.
        stack.push_back({new QGridLayout(box)});
        stack.back().Grid->setColumnStretch(1, 1);
        break;
      }
      case RowKind::GroupEnd:
        // A GroupEnd with no open group is ignored, so the page grid is never popped.
        if (stack.size() > 1) stack.pop_back();
        break;
      case RowKind::Columns: {
        Container& c = stack.back();
        // For example, with columns starting at row 2, the first column may fill rows 2 to 4
        // (MaxRow 5). NextColumn then restarts at row 2 two grid columns to the right, and
        // ColumnsEnd continues at row 5 below the taller column.
        c.ColumnTop = c.Row;
        break;
      }
      case RowKind::NextColumn: {
        Container& c = stack.back();
        c.Col += 2;
        c.Row = c.ColumnTop;
        break;
      }
      case RowKind::ColumnsEnd: {
        Container& c = stack.back();
        c.Row = c.MaxRow;
        c.Col = 0;
        c.ColumnTop = -1;
        break;
      }
      case RowKind::Note:
        w = new QLabel(QString::fromUtf8(row.Label), this);
        full(w);
        break;
      case RowKind::Radio: {
        auto* b = new QRadioButton(QString::fromUtf8(row.Label), this);
        // Every radio row with the same key shares one exclusive button group. codeSection_
        // remembers each key's section, so Apply writes the code where Fill read it.
        codeSection_[row.Key] = SectionOf(row);
        QButtonGroup*& group = groups_[row.Key];
        if (!group) group = new QButtonGroup(this);
        group->addButton(b);
        // The handler captures the row by reference, which points into rows_.
        connect(b, &QRadioButton::clicked, this, [this, &row] { OnRadio(row); });
        w = b;
        full(w);
        break;
      }
      case RowKind::Check: {
        auto* b = new QCheckBox(QString::fromUtf8(row.Label), this);
        // Toggling any check box re-runs the enabling rules, such as ReadOnlyWhen locks.
        connect(b, &QCheckBox::toggled, this, [this] { UpdateRules(); });
        w = b;
        full(w);
        break;
      }
      case RowKind::RealEdit:
      case RowKind::IntEdit:
      case RowKind::TextEdit:
      case RowKind::BoundEdit:
      case RowKind::ShowEdit: {
        auto* e = new QLineEdit(this);
        // Numbers are right-aligned. Text edits and show edits bound to a key, such as a picture
        // path, stay left-aligned.
        if (row.Kind != RowKind::TextEdit && !(row.Kind == RowKind::ShowEdit && row.Key))
          e->setAlignment(Qt::AlignRight);
        // A show edit starts read-only. UpdateRules changes it only if the row names a
        // ReadOnlyWhen box.
        if (row.Kind == RowKind::ShowEdit) SetLocked(e, true);
        w = e;
        if (row.Label)
          labelled(row, w);
        else
          full(w);
        break;
      }
      case RowKind::Button: {
        auto* b = new QPushButton(QString::fromUtf8(row.Label), this);
        w = b;
        Container& c = stack.back();
        // Beside the edit above it (a picture path and its "選択"), else on a row of its own.
        const bool beside =
            &row != rows_.data() && (&row - 1)->Kind == RowKind::ShowEdit && c.ColumnTop < 0 && c.Row > 0;
        if (beside) {
          QWidget* edit = bound_.back().Widget;
          auto* pair = new QWidget(this);
          auto* line = new QHBoxLayout(pair);
          line->setContentsMargins(0, 0, 0, 0);
          // The edit is moved out of the grid into a row with the button, and that row takes the
          // edit's grid cell on the previous row.
          c.Grid->removeWidget(edit);
          line->addWidget(edit);
          line->addWidget(b);
          line->addStretch(1);
          c.Grid->addWidget(pair, c.Row - 1, c.Col + 1);
        } else
          full(w, Qt::AlignLeft);
        break;
      }
      case RowKind::Colour: {
        auto* picker = new CColourPicker(this);
        picker->setAccessibleName(QString::fromUtf8(row.Label));
        w = picker;
        labelled(row, w);
        break;
      }
      case RowKind::VariantList:
      case RowKind::FontName:
      case RowKind::FontSize:
      case RowKind::NumberFormat:
      case RowKind::AxisList:
      case RowKind::QuantityList: {
        auto* list = new QComboBox(this);
        // Any change of a list, from the user or from Fill, re-runs the rules. During Fill,
        // inRules_ defers the rules until every control is filled.
        connect(list, &QComboBox::currentIndexChanged, this, [this] { UpdateRules(); });
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (row.Kind == RowKind::VariantList) {
          list->addItems(Split(row.Entries));
          const char* key = row.Key;
          // activated fires only on the user's choice, not on setCurrentIndex. So only the user
          // switches codes through OnVariant; Fill and ShowCode do not.
          connect(list, &QComboBox::activated, this, [this, key](int index) { OnVariant(key, index); });
        } else if (row.Kind == RowKind::FontName) {
          for (const std::string& name : context_.FontNames) list->addItem(QString::fromStdString(name));
        } else if (row.Kind == RowKind::FontSize) {
          for (int size : kFontSizes) list->addItem(QString::number(size));
        } else if (row.Kind == RowKind::NumberFormat) {
          list->addItems(
              {QStringLiteral("自動"), QStringLiteral("整数"), QStringLiteral("実数"), QStringLiteral("指数")});
        } else {
          // The quantity list gets its Data entry when it is filled.
          list->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
        }
        w = list;
        labelled(row, w);
        break;
      }
    }
    // Every created widget is bound, notes and buttons included. Fill and Apply skip rows that
    // have no key.
    if (w && row.Id) w->setObjectName(QString::fromLatin1(row.Id));
    if (w) bound_.push_back({&row, w});
  }
  // A stretch below the last row keeps the rows at the top of the page.
  outer->setRowStretch(stack.front().Row, 1);
  outer->setColumnStretch(1, 1);
}

// ==== fill ======================================================================================

void CSettingPage::Fill(const CGraphModel& graph) {
  // Clearing these means Apply after Fill writes back only codes and axes read from this model.
  codes_.clear();
  filledAxis_.clear();
  inRules_ = true;  // the rules run once, after every control is filled
  for (const Bound& b : bound_) {
    const PageRow& row = *b.Row;
    if (!row.Key) continue;
    if (row.Kind == RowKind::VariantList) {
      // A variant list starts at its first entry. ShowCode then selects the entry that matches the
      // stored code.
      static_cast<QComboBox*>(b.Widget)->setCurrentIndex(0);
      continue;
    }
    const Access ref = Ref(SectionOf(row), row.Key);
    if (!ref) continue;
    const SettingValue v = ref.Get(graph);
    const SettingForm form = ref.Form();
    // Elements 0 and 1 pick an int; any higher element reads Ints[0].
    const int intValue = v.Ints[row.Element < 2 ? row.Element : 0];
    switch (row.Kind) {
      case RowKind::Radio:
        // Radio rows only record the code. The buttons are checked by ShowCode, once per key,
        // after every row is filled.
        codes_[row.Key] = v.Ints[0];
        break;
      case RowKind::Check:
        // An int setting shows checked only when it is exactly 1, so a stored 2 shows unchecked.
        static_cast<QCheckBox*>(b.Widget)->setChecked(form == SettingForm::Flag ? v.Flag : intValue == 1);
        break;
      case RowKind::RealEdit: {
        const double x = IsRealForm(form) ? v.Reals[row.Element] : intValue;
        const std::string text =
            row.Format == kFormatNumber ? FormatNumber(x, 0, 3) : FormatC(row.Format ? row.Format : "%.2f", x);
        static_cast<QLineEdit*>(b.Widget)->setText(QString::fromStdString(text));
        break;
      }
      case RowKind::BoundEdit: {
        static_cast<QLineEdit*>(b.Widget)->setText(QString::fromStdString(v.Text));
        break;
      }
      case RowKind::IntEdit: {
        // A real shown in an int edit is truncated toward zero: 2.9 shows as 2.
        const int x = IsRealForm(form) ? static_cast<int>(v.Reals[row.Element]) : intValue;
        static_cast<QLineEdit*>(b.Widget)->setText(QString::fromStdString(FormatC("%d", x)));
        break;
      }
      case RowKind::ShowEdit:
        ShowText(static_cast<QLineEdit*>(b.Widget), QString::fromStdString(v.Text));
        break;
      case RowKind::TextEdit:
        static_cast<QLineEdit*>(b.Widget)->setText(QString::fromStdString(v.Text));
        break;
      case RowKind::Colour: {
        auto* picker = static_cast<CColourPicker*>(b.Widget);
        // The row's automatic colour is what the picker offers as its default.
        picker->SetDefaultColour(QColor::fromRgb(row.AutoColour));
        picker->SetColour(QColor(ColorByte(v.Reals[0]), ColorByte(v.Reals[1]), ColorByte(v.Reals[2])));
        // Bytes cannot hold every stored colour (0.82 is 209.1): a button left alone keeps
        // the colour exactly.
        picker->setProperty("filledColour", picker->Colour());
        break;
      }
      case RowKind::FontName: {
        auto* list = static_cast<QComboBox*>(b.Widget);
        const QString name = QString::fromStdString(v.Text);
        int at = list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A font this machine lacks stays what the settings name (another machine may have
        // it); it closes the list, so the installed names keep their places.
        if (at < 0 && !name.isEmpty()) {
          list->addItem(name);
          at = list->count() - 1;
        }
        // With no stored name and no match, the first installed font is selected.
        list->setCurrentIndex(at >= 0 ? at : 0);
        break;
      }
      case RowKind::FontSize: {
        auto* list = static_cast<QComboBox*>(b.Widget);
        while (list->count() > static_cast<int>(std::size(kFontSizes))) list->removeItem(list->count() - 1);
        int at = list->findText(QString::number(intValue), Qt::MatchExactly);
        // A size the list does not offer stays what the settings say, last in the list.
        if (at < 0 && intValue >= 1) {
          list->addItem(QString::number(intValue));
          at = list->count() - 1;
        }
        list->setCurrentIndex(at >= 0 ? at : 0);
        break;
      }
      case RowKind::NumberFormat:
        // Codes 1 to 3 select their own entries; any other code shows the first entry.
        static_cast<QComboBox*>(b.Widget)->setCurrentIndex(intValue >= 1 && intValue <= 3 ? intValue : 0);
        break;
      case RowKind::AxisList:
        // The stored axis is remembered so Apply can write it back when the list shows no choice.
        // A code outside 0 to 2 selects nothing.
        filledAxis_[row.Key] = intValue;
        static_cast<QComboBox*>(b.Widget)->setCurrentIndex(intValue >= 0 && intValue <= 2 ? intValue : -1);
        break;
      case RowKind::QuantityList: {
        auto* list = static_cast<QComboBox*>(b.Widget);
        while (list->count() > 3) list->removeItem(3);
        if (graph.ColorMap.HasValuesFlg) list->addItem(QStringLiteral("Data"));
        list->setCurrentIndex(intValue >= 0 && intValue < list->count() ? intValue : -1);
        break;
      }
      default:
        break;
    }
  }
  // This runs after the loop because ShowCode sets the variant lists, which the loop resets to
  // their first entry.
  for (const auto& [key, code] : codes_) ShowCode(key.c_str());
  // The derived page's hook still runs with the rules held off. The rules then run once over the
  // whole filled page.
  Filled(graph);
  inRules_ = false;
  UpdateRules();
}

// ==== radio groups ==============================================================================

int CSettingPage::Code(const char* key) const {
  // A key with no recorded code reads 0.
  auto it = codes_.find(key);
  return it == codes_.end() ? 0 : it->second;
}

// The first variant list with the key decides; with none, the index is 0.
int CSettingPage::VariantIndex(const char* key) const {
  for (const Bound& b : bound_)
    if (b.Row->Kind == RowKind::VariantList && std::string_view(b.Row->Key) == key)
      return static_cast<QComboBox*>(b.Widget)->currentIndex();
  return 0;
}

void CSettingPage::ShowCode(const char* key) {
  const int code = Code(key);
  QButtonGroup* group = groups_[key];
  // A code no button stands for checks none (and is stored again unless a button is clicked).
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
  for (const Bound& b : bound_) {
    const PageRow& row = *b.Row;
    if (row.Kind != RowKind::Radio || std::string_view(row.Key) != key) continue;
    // A row holds up to two codes, and a negative second code means a one-code button. For
    // example, with Codes {4, 5} and a stored 5, the button is checked and the variant list moves
    // to entry 1.
    for (int k = 0; k < 2; ++k) {
      if (row.Codes[k] != code || (k == 1 && row.Codes[1] < 0)) continue;
      static_cast<QRadioButton*>(b.Widget)->setChecked(true);
      if (row.Codes[1] >= 0)
        for (const Bound& v : bound_)
          if (v.Row->Kind == RowKind::VariantList && std::string_view(v.Row->Key) == key)
            static_cast<QComboBox*>(v.Widget)->setCurrentIndex(k);
      // The first matching button ends the search.
      return;
    }
  }
}

void CSettingPage::OnRadio(const PageRow& row) {
  // A two-code button takes the code that the variant list selects. For example, Codes {4, 5} give
  // 5 with the list at 1, and 4 with the list at any other index.
  codes_[row.Key] = row.Codes[1] >= 0 ? row.Codes[VariantIndex(row.Key) == 1 ? 1 : 0] : row.Codes[0];
}

void CSettingPage::OnVariant(const char* key, int index) {
  // Only the first two entries stand for codes.
  if (index < 0 || index > 1) return;
  const int code = Code(key);
  // The list switches the code of a two-code button that stands checked; other codes stay and
  // the list only remembers the choice for a later click on such a button.
  for (const Bound& b : bound_) {
    const PageRow& row = *b.Row;
    if (row.Kind == RowKind::Radio && std::string_view(row.Key) == key && row.Codes[1] >= 0 &&
        (row.Codes[0] == code || row.Codes[1] == code)) {
      codes_[key] = row.Codes[index];
      return;
    }
  }
}

// ==== enabling rules ============================================================================

void CSettingPage::SetLocked(QLineEdit* edit, bool locked) {
  edit->setReadOnly(locked);
  // A locked edit shows the page's background, as read-only edits do elsewhere.
  QPalette p = edit->palette();
  // The edit's base takes the page's window colour while locked and the page's base colour
  // otherwise.
  p.setColor(QPalette::Base, palette().color(locked ? QPalette::Window : QPalette::Base));
  edit->setPalette(p);
}

void CSettingPage::ShowText(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setToolTip(text);
  edit->setCursorPosition(0);
  const QFontMetrics fm = edit->fontMetrics();
  // Room for the frame and the text margins; a text longer than 60 characters scrolls.
  edit->setMinimumWidth(std::min(fm.horizontalAdvance(text) + 2 * fm.height(), 60 * fm.averageCharWidth()));
}

void CSettingPage::UpdateRules() {
  // A rule that checks or unchecks a box comes back here; the outer run finishes the job.
  if (inRules_) return;
  inRules_ = true;
  for (const Bound& b : bound_) {
    // Each edit whose row names a ReadOnlyWhen box is locked while that box is checked. A name
    // that finds no box leaves the edit unlocked.
    if (!b.Row->ReadOnlyWhen) continue;
    auto* check = Control<QCheckBox>(b.Row->ReadOnlyWhen);
    if (auto* edit = qobject_cast<QLineEdit*>(b.Widget)) SetLocked(edit, check && check->isChecked());
  }
  // The derived page's own rules run after the locks are set.
  Rules();
  inRules_ = false;
}

// ==== apply =====================================================================================

void CSettingPage::Apply(CGraphModel& graph) const {
  // Codes are written first, each to its key's section, falling back to the page's section. A code
  // no one clicked is written back as Fill read it.
  for (const auto& [key, code] : codes_) {
    auto section = codeSection_.find(key);
    const Access ref = Ref(section != codeSection_.end() ? section->second : section_, key.c_str());
    if (ref) ref.Set(graph, ToSettingValue(static_cast<int32_t>(code)));
  }
  for (const Bound& b : bound_) {
    const PageRow& row = *b.Row;
    // Radio and variant rows are already covered by the codes above.
    if (!row.Key || row.Kind == RowKind::Radio || row.Kind == RowKind::VariantList) continue;
    const Access ref = Ref(SectionOf(row), row.Key);
    if (!ref) continue;
    // The current value is read first, so a row changes only its own element. For example, one
    // entry of a Pair or of Reals3 changes and the others keep theirs.
    SettingValue v = ref.Get(graph);
    const SettingForm form = ref.Form();
    const int e = row.Element;
    // Puts an int in Reals for real forms and in Ints otherwise, with the same element mapping
    // Fill uses.
    auto storeInt = [&](int x) {
      if (IsRealForm(form))
        v.Reals[e] = x;
      else
        v.Ints[e < 2 ? e : 0] = x;
    };
    switch (row.Kind) {
      case RowKind::Check: {
        const bool on = static_cast<QCheckBox*>(b.Widget)->isChecked();
        if (form == SettingForm::Flag)
          v.Flag = on;
        else
          storeInt(on ? 1 : 0);
        break;
      }
      case RowKind::RealEdit: {
        // An edit the user never typed into keeps its value exactly, not as its format rounds
        // it (a bar of 0.004 must not become 0).
        if (!static_cast<QLineEdit*>(b.Widget)->isModified()) continue;
        const double x = Limit(ReadReal(static_cast<QLineEdit*>(b.Widget)->text()), row);
        if (IsRealForm(form))
          v.Reals[e] = x;
        else
          storeInt(static_cast<int>(x));
        break;
      }
      case RowKind::IntEdit: {
        const QByteArray text = static_cast<QLineEdit*>(b.Widget)->text().toUtf8();
        // An int edit is always written, clamped to the row's range, whether or not it was typed
        // into.
        storeInt(static_cast<int>(
            Limit(ParseInt(std::string_view(text.constData(), static_cast<size_t>(text.size()))), row)));
        break;
      }
      case RowKind::TextEdit:
      case RowKind::ShowEdit:
        v.Text = static_cast<QLineEdit*>(b.Widget)->text().toStdString();
        break;
      case RowKind::BoundEdit: {
        // As a real edit: untouched, the bound and its text stay as they were.
        auto* e = static_cast<QLineEdit*>(b.Widget);
        if (!e->isModified()) continue;
        // A bound keeps both the number read from the text and the text exactly as typed.
        v.Reals[0] = ReadReal(e->text());
        v.Text = e->text().toStdString();
        break;
      }
      case RowKind::QuantityList: {
        // Without a choice (a stored code the list does not offer) the code stays.
        const int at = static_cast<QComboBox*>(b.Widget)->currentIndex();
        if (at < 0) continue;
        storeInt(at);
        break;
      }
      case RowKind::Colour: {
        const QColor c = static_cast<CColourPicker*>(b.Widget)->Colour();
        // A colour left as Fill set it, or an invalid one, is not written, so the stored fractions
        // stay exact.
        if (!c.isValid() || c == b.Widget->property("filledColour").value<QColor>()) continue;
        v.Reals[0] = ColorFraction(c.red()), v.Reals[1] = ColorFraction(c.green()),
        v.Reals[2] = ColorFraction(c.blue());
        break;
      }
      case RowKind::FontName: {
        auto* list = static_cast<QComboBox*>(b.Widget);
        const int at = list->currentIndex() >= 0 ? list->currentIndex() : 0;
        // An empty list stores an empty name; no selection stores the first name.
        v.Text = list->count() ? list->itemText(at).toStdString() : std::string();
        break;
      }
      case RowKind::FontSize: {
        auto* list = static_cast<QComboBox*>(b.Widget);
        const int at = list->currentIndex() >= 0 ? list->currentIndex() : 0;
        const int size = list->itemText(at).toInt();
        // A size that does not read as 1 or more is stored as 12.
        storeInt(size < 1 ? 12 : size);
        break;
      }
      case RowKind::NumberFormat: {
        const int at = static_cast<QComboBox*>(b.Widget)->currentIndex();
        storeInt(at >= 0 ? at : 0);
        break;
      }
      case RowKind::AxisList: {
        const int at = static_cast<QComboBox*>(b.Widget)->currentIndex();
        auto it = filledAxis_.find(row.Key);
        // With no selection, the axis code Fill read is written back, or 0 if none was read.
        storeInt(at >= 0 ? at : (it != filledAxis_.end() ? it->second : 0));
        break;
      }
      default:
        continue;
    }
    // Each row writes at once, and the next row reads the model again. So two rows on different
    // elements of one setting both keep their edits.
    ref.Set(graph, v);
  }
  // The derived page's hook runs after every row is written.
  Applied(graph);
}

}  // namespace tarvex
