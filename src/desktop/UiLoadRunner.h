// CUiLoadRunner: runs the document's data loads on a thread of their own while the window goes
// on: the view keeps drawing the graph it has, menus answer, and a load that takes longer than
// a moment shows the wait cursor and, in the status bar, its stage beside a busy bar. Esc gives
// the load up. The messages a load shows are kept on its thread and shown on the window's
// thread once it has finished, in their order; a load given up shows none.
//
// A load started while another runs (an open during an open) makes the earlier one give way:
// it is cancelled, and the later one is what the window ends up with.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QStatusBar;

namespace tarvex {

class CDataLoadJob;

class CUiLoadRunner : public QObject {
 public:
  // The stage and the bar go into statusBar (kept hidden until a load has run for a while).
  explicit CUiLoadRunner(QStatusBar* statusBar, QObject* parent = nullptr);
  ~CUiLoadRunner() override;

  // How long a load runs before the cursor and the status bar show it.
  static constexpr int kShowAfterMs = 300;

  // The document's load service: returns when job has finished or been given up.
  void Run(CDataLoadJob& job);
  bool Loading() const { return !jobs_.empty(); }
  // Gives up every load that is running (what Esc does).
  void CancelAll();
  // Called when a load starts and when the last one ends (the window's commands follow it).
  std::function<void()> StateChanged;
  // Runs rebuild (the graph's lists, on this thread) with its stage shown when the load just
  // before it was long enough to be shown, or when the last rebuild took that long.
  void ShowRebuild(const std::function<void()>& rebuild);

  // What the status bar shows (for tests): the stage text, and whether the progress is shown.
  QString StageText() const;
  bool ProgressShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowProgress();
  void HideProgress();
  void UpdateStage();

  QLabel* stage_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QTimer showTimer_;
  QTimer pollTimer_;
  bool cursorSet_ = false;
  // The last load was shown: its rebuild is shown too.
  bool lastShown_ = false;
  bool lastRebuildSlow_ = false;
  std::vector<CDataLoadJob*> jobs_;
};

// The status bar's text for a stage of a load.
QString LoadStageText(int stage);

}  // namespace tarvex
