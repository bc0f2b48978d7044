// The table import dialog: the preview comes from the same cutting the reading uses, so what
// the person sees is what will be read.
#include "desktop/TableImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "io/ColumnTable.h"
#include "platform/RegularFile.h"

namespace tarvex {

namespace {

// The preview shows this many rows; it reads the file's start, this much at first and four
// times as much each time until it has them or the file ends (a row of names of 100,000 columns
// or a header of 50 MB still gets its rows).
constexpr size_t kPreviewBytes = 256 * 1024;
constexpr size_t kPreviewRows = 20;
// The grid shows the first columns only; every column can still be chosen.
constexpr size_t kGridColumns = 1000;

// The start of the file at path with whole rows enough for the preview (or the whole file);
// whole: the bytes are the whole file.
std::string PreviewBytes(const std::string& path, bool& whole) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  size_t want = kPreviewBytes;
  for (;;) {
    // One byte more than the file has tells that it ended.
    if (!ec && want > size) want = static_cast<size_t>(size) + 1;
    std::string bytes = ReadFileHead(path, want);
    whole = bytes.size() < want;
    if (whole || PreviewTable(bytes, 0, -1, kPreviewRows, false).rows.size() >= kPreviewRows) return bytes;
    want *= 4;
  }
}

// The shapes of the layout box, in order.
constexpr int kLayoutSurface = 1;
constexpr int kLayoutMatrix = 2;

struct SeparatorChoice {
  const char* text;
  char separator;
};
constexpr SeparatorChoice kSeparators[] = {
    {"自動", 0}, {"タブ", '\t'}, {"カンマ", ','}, {"セミコロン", ';'}, {"空白", ' '},
};

QString ColumnText(const TablePreview& p, size_t c) {
  const QString name = QString::fromStdString(p.names[c]).trimmed();
  return name.isEmpty() ? QString::number(c + 1) : QStringLiteral("%1: %2").arg(c + 1).arg(name);
}

}  // namespace

CTableImportDialog::CTableImportDialog(QWidget* parent, const std::string& path, const std::string& shownName)
    : QDialog(parent), bytes_(PreviewBytes(path, wholeFile_)) {
  setWindowTitle(QStringLiteral("表の読み込み"));

  // A pasted table has no file: its name is that of where it came from.
  auto* intro = new QLabel(
      shownName.empty()
          ? QStringLiteral("「%1」はグラフデータファイルではありません。表として読み込む列を選んでください。")
                .arg(QFileInfo(QString::fromStdString(path)).fileName())
          : QStringLiteral("「%1」の内容はグラフデータではありません。表として読み込む列を選んでください。")
                .arg(QString::fromStdString(shownName)));
  intro->setWordWrap(true);

  separator_ = new QComboBox;
  for (const SeparatorChoice& s : kSeparators) separator_->addItem(QString::fromUtf8(s.text));
  header_ = new QCheckBox(QStringLiteral("1行目は列名"));
  decimalComma_ = new QCheckBox(QStringLiteral("小数点はカンマ（1,5）"));
  auto* cutting = new QHBoxLayout;
  cutting->addWidget(new QLabel(QStringLiteral("区切り文字:")));
  cutting->addWidget(separator_);
  cutting->addSpacing(16);
  cutting->addWidget(header_);
  cutting->addSpacing(16);
  cutting->addWidget(decimalComma_);
  cutting->addStretch();

  preview_ = new QTableWidget;
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setSelectionMode(QAbstractItemView::NoSelection);
  preview_->verticalHeader()->setVisible(false);
  preview_->setMinimumHeight(180);

  auto* columns = new QGroupBox(QStringLiteral("列"));
  auto* form = new QFormLayout(columns);
  const char* axisNames[3] = {"X:", "Y:", "Z:"};
  for (int a = 0; a < 3; ++a) {
    axes_[a] = new QComboBox;
    form->addRow(QString::fromUtf8(axisNames[a]), axes_[a]);
  }
  for (int k = 0; k < 4; ++k) {
    values_[k] = new QComboBox;
    form->addRow(QStringLiteral("値%1:").arg(k + 1), values_[k]);
  }
  layout_ = new QComboBox;
  layout_->addItem(QStringLiteral("点（X と Y が格子をなすときは格子）"));
  layout_->addItem(QStringLiteral("三角形分割した面"));
  layout_->addItem(QStringLiteral("行列（行と列の格子、値は Z）"));
  form->addRow(QStringLiteral("形:"), layout_);

  problem_ = new QLabel;
  problem_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* top = new QVBoxLayout(this);
  top->addWidget(intro);
  top->addLayout(cutting);
  top->addWidget(preview_, 1);
  top->addWidget(columns);
  top->addWidget(problem_);
  top->addWidget(buttons);

  // The row of names and the decimal mark as found for the first cut.
  const TablePreview found = PreviewTable(bytes_, 0, -1, kPreviewRows, wholeFile_);
  header_->setChecked(found.header);
  decimalComma_->setChecked(found.decimalComma);
  Recut(true);
  connect(separator_, &QComboBox::currentIndexChanged, this, [this] { Recut(false); });
  connect(header_, &QCheckBox::toggled, this, [this] { Recut(false); });
  connect(decimalComma_, &QCheckBox::toggled, this, [this] { Recut(false); });
  connect(layout_, &QComboBox::currentIndexChanged, this, [this] { UpdateState(); });
  for (QComboBox* box : axes_) connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateState(); });
  for (QComboBox* box : values_) connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateState(); });
  resize(640, 560);
}

void CTableImportDialog::Recut(bool guess) {
  const TablePreview p =
      PreviewTable(bytes_, kSeparators[separator_->currentIndex()].separator, header_->isChecked() ? 1 : 0,
                   kPreviewRows, wholeFile_, decimalComma_->isChecked() ? 1 : 0);

  preview_->clear();
  const size_t shown = std::min(p.columns, kGridColumns);
  preview_->setColumnCount(static_cast<int>(shown));
  preview_->setRowCount(static_cast<int>(p.rows.size()));
  QStringList labels;
  for (size_t c = 0; c < shown; ++c) labels << ColumnText(p, c);
  preview_->setHorizontalHeaderLabels(labels);
  for (size_t r = 0; r < p.rows.size(); ++r)
    for (size_t c = 0; c < p.rows[r].size() && c < shown; ++c)
      preview_->setItem(static_cast<int>(r), static_cast<int>(c),
                        new QTableWidgetItem(QString::fromStdString(p.rows[r][c])));
  preview_->resizeColumnsToContents();

  // Column choices are numbers; keep them where the new cut still has them.
  const ColumnMapping guessed = GuessColumns(p);
  auto fill = [&](QComboBox* box, bool optional, const std::string& first) {
    const int keep = box->currentData().isValid() ? box->currentData().toInt() : 0;
    const QSignalBlocker block(box);
    box->clear();
    if (optional) box->addItem(QStringLiteral("（なし）"), 0);
    for (size_t c = 0; c < p.columns; ++c) box->addItem(ColumnText(p, c), static_cast<int>(c + 1));
    const int want =
        guess || keep == 0 || keep > static_cast<int>(p.columns) ? (first.empty() ? 0 : std::stoi(first)) : keep;
    const int at = box->findData(want);
    box->setCurrentIndex(at >= 0 ? at : (optional ? 0 : -1));
  };
  const std::string* axis[3] = {&guessed.x, &guessed.y, &guessed.z};
  for (int a = 0; a < 3; ++a) fill(axes_[a], false, *axis[a]);
  for (int k = 0; k < 4; ++k)
    fill(values_[k], true, k < static_cast<int>(guessed.v.size()) ? guessed.v[k] : std::string());
  UpdateState();
}

ColumnMapping CTableImportDialog::Mapping() const {
  ColumnMapping m;
  auto column = [](const QComboBox* box) {
    const int c = box->currentData().isValid() ? box->currentData().toInt() : 0;
    return c > 0 ? std::to_string(c) : std::string();
  };
  m.x = column(axes_[0]);
  m.y = column(axes_[1]);
  m.z = column(axes_[2]);
  for (const QComboBox* box : values_)
    if (const std::string c = column(box); !c.empty()) m.v.push_back(c);
  m.separator = kSeparators[separator_->currentIndex()].separator;
  m.header = header_->isChecked() ? 1 : 0;
  m.decimalComma = decimalComma_->isChecked() ? 1 : 0;
  if (layout_->currentIndex() == kLayoutMatrix) {
    // The matrix's rows and columns are y and x; no column is chosen. Unchecked, the reading
    // still finds coordinates that the first row and column carry in a form of their own.
    m.x.clear(), m.y.clear(), m.z.clear(), m.v.clear();
    m.matrix = true;
    m.header = header_->isChecked() ? 1 : -1;
    return m;
  }
  m.surface = layout_->isEnabled() && layout_->currentIndex() == kLayoutSurface;
  return m;
}

void CTableImportDialog::UpdateState() {
  const ColumnMapping m = Mapping();
  // A matrix takes no columns; a surface carries one value at most (more values are drawn as
  // points).
  for (QComboBox* box : axes_) box->setEnabled(!m.matrix);
  for (QComboBox* box : values_) box->setEnabled(!m.matrix);
  layout_->setEnabled(m.matrix || m.v.size() <= 1);
  QString problem;
  if (!m.matrix && (m.x.empty() || m.y.empty() || m.z.empty()))
    problem = QStringLiteral("X、Y、Z の列を選んでください。");
  problem_->setText(problem);
  problem_->setVisible(!problem.isEmpty());
  ok_->setEnabled(problem.isEmpty());
}

}  // namespace tarvex
