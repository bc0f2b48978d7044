// Loads off the window's thread, with the window answering meanwhile.
#include "desktop/UiLoadRunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <atomic>
#include <string>
#include <thread>

#include "document/DataLoadJob.h"
#include "platform/LoadControl.h"
#include "platform/MessageSink.h"

namespace tarvex {

namespace {
// The stage shown while the graph's lists are built after a load.
constexpr int kRebuildStage = 100;
constexpr int kPollMs = 100;
}  // namespace

QString LoadStageText(int stage) {
  switch (stage) {
    case static_cast<int>(LoadStage::kReading):
      return QStringLiteral("ファイルの読み込み中");
    case static_cast<int>(LoadStage::kParsing):
      return QStringLiteral("データの解析中");
    case static_cast<int>(LoadStage::kTriangulating):
      return QStringLiteral("三角形分割中");
    case static_cast<int>(LoadStage::kPreparing):
      return QStringLiteral("データの準備中");
    case kRebuildStage:
      return QStringLiteral("グラフの作成中");
    default:
      return QStringLiteral("読み込みの準備中");
  }
}

CUiLoadRunner::CUiLoadRunner(QStatusBar* statusBar, QObject* parent) : QObject(parent) {
  stage_ = new QLabel;
  bar_ = new QProgressBar;
  // How far a read has come is not known ahead: the bar says that work goes on.
  bar_->setRange(0, 0);
  bar_->setMaximumWidth(160);
  bar_->setMaximumHeight(16);
  bar_->setTextVisible(false);
  statusBar->addPermanentWidget(stage_);
  statusBar->addPermanentWidget(bar_);
  stage_->hide();
  bar_->hide();
  showTimer_.setSingleShot(true);
  showTimer_.setInterval(kShowAfterMs);
  connect(&showTimer_, &QTimer::timeout, this, [this] { ShowProgress(); });
  pollTimer_.setInterval(kPollMs);
  connect(&pollTimer_, &QTimer::timeout, this, [this] { UpdateStage(); });
}

CUiLoadRunner::~CUiLoadRunner() {
  if (cursorSet_) QApplication::restoreOverrideCursor();
}

QString CUiLoadRunner::StageText() const { return stage_->text(); }
bool CUiLoadRunner::ProgressShown() const { return !bar_->isHidden(); }

void CUiLoadRunner::ShowProgress() {
  if (jobs_.empty()) return;
  if (!cursorSet_) QApplication::setOverrideCursor(Qt::WaitCursor);
  cursorSet_ = true;
  UpdateStage();
  stage_->show();
  bar_->show();
  pollTimer_.start();
}

void CUiLoadRunner::HideProgress() {
  showTimer_.stop();
  pollTimer_.stop();
  stage_->hide();
  bar_->hide();
  if (cursorSet_) QApplication::restoreOverrideCursor();
  cursorSet_ = false;
}

void CUiLoadRunner::UpdateStage() {
  if (jobs_.empty()) return;
  const CDataLoadJob& job = *jobs_.back();
  const QString text = job.Cancelled()
                           ? QStringLiteral("読み込みを中止しています")
                           : LoadStageText(static_cast<int>(job.CurrentStage())) + QStringLiteral("（Esc：中止）");
  if (stage_->text() != text) stage_->setText(text);
}

void CUiLoadRunner::CancelAll() {
  for (CDataLoadJob* job : jobs_) job->Cancel = true;
  UpdateStage();
}

bool CUiLoadRunner::eventFilter(QObject* watched, QEvent* event) {
  // Esc gives the load up, unless a dialog or a menu is open: Esc is theirs then.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !jobs_.empty() &&
      !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
    CancelAll();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void CUiLoadRunner::Run(CDataLoadJob& job) {
  // A load that is still running gives way to this one.
  for (CDataLoadJob* earlier : jobs_) earlier->Cancel = true;
  jobs_.push_back(&job);
  if (jobs_.size() == 1) {
    qApp->installEventFilter(this);
    lastShown_ = false;
    showTimer_.start();
  }
  if (StateChanged) StateChanged();

  RecordingMessageSink messages;
  std::string reason;
  std::atomic<bool> done{false};
  QEventLoop loop;
  std::thread worker([&] {
    reason = job.RunOnThread(messages);
    done = true;
    QMetaObject::invokeMethod(
        &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  // The loop also ends when the program is closing; the load is then given up.
  if (!done) loop.exec();
  if (!done) job.Cancel = true;
  worker.join();

  jobs_.pop_back();
  if (jobs_.empty()) {
    lastShown_ = ProgressShown();
    HideProgress();
    qApp->removeEventFilter(this);
  }
  if (StateChanged) StateChanged();

  ClearFailureReason();
  if (job.Cancelled()) return;
  // What the load had to say, in its order, now on the window's thread.
  for (size_t i = 0; i < messages.messages.size(); ++i) {
    ClearFailureReason();
    if (!messages.reasons[i].empty()) NoteFailureReason(messages.reasons[i]);
    ShowWarning(messages.messages[i]);
  }
  ClearFailureReason();
  if (!reason.empty()) NoteFailureReason(reason);
}

void CUiLoadRunner::ShowRebuild(const std::function<void()>& rebuild) {
  // Shown after a long load, and while the last rebuild took long (the data is likely the same).
  const bool show = jobs_.empty() && (lastShown_ || lastRebuildSlow_);
  lastShown_ = false;
  QElapsedTimer took;
  took.start();
  if (!show) {
    rebuild();
    lastRebuildSlow_ = took.elapsed() > kShowAfterMs;
    return;
  }
  stage_->setText(LoadStageText(kRebuildStage));
  stage_->show();
  bar_->show();
  // Drawn now: the rebuild holds this thread until it is done.
  if (QWidget* bar = stage_->parentWidget()) bar->repaint();
  rebuild();
  lastRebuildSlow_ = took.elapsed() > kShowAfterMs;
  stage_->hide();
  bar_->hide();
}

}  // namespace tarvex
