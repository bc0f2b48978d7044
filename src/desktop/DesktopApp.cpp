// Application start and end of the desktop, the message boxes and the screenshot run.
#include "desktop/DesktopApp.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "desktop/MainFrame.h"
#include "desktop/ViewWindow.h"
#include "document/DataLoadJob.h"
#include "document/GraphDocument.h"
#include "graph/GraphDraw.h"
#include "schema/SystemSettings.h"

namespace tarvex {

namespace {

// A screenshot run gives up when nothing has been drawn by then.
constexpr int kScreenshotTimeoutMs = 30000;
// Frames keep coming while the window settles (resize to the stored size, first paints); the
// picture is taken once none has come for this long.
constexpr int kScreenshotSettleMs = 1000;
// The file named at the start is opened after the first frame, or after this long without one.
constexpr int kOpenWithoutFrameMs = 2000;

// Takes the view's area of the screen as the user sees it; falls back to the widget's own
// frame buffer when the platform cannot read the screen.
QImage GrabView(CMainFrame& frame) {
  CViewWindow* view = frame.View();
  if (QScreen* screen = frame.screen()) {
    const QPoint at = view->mapTo(&frame, QPoint(0, 0));
    const QPixmap shot = screen->grabWindow(frame.winId(), at.x(), at.y(), view->width(), view->height());
    if (!shot.isNull()) return shot.toImage();
  }
  return view->grabFramebuffer();
}

}  // namespace

void DesktopMessageSink::Warning(const std::string& utf8Text) {
  QMessageBox::warning(QApplication::activeWindow(), QString::fromUtf8(kMessageBoxCaption),
                       QString::fromStdString(utf8Text));
}

bool InstallQtTranslations() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void DesktopMessageSink::WarningWithReason(const std::string& utf8Text, const std::string& reason) {
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kMessageBoxCaption), QString::fromStdString(utf8Text),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.setDetailedText(QString::fromStdString(reason));
  box.exec();
}

namespace {

// Legacy OpenGL calls go straight to the driver, so the view needs a compatibility context.
void UseCompatibilityContexts() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(2, 1);
  format.setDepthBufferSize(24);
  format.setAlphaBufferSize(0);
  QSurfaceFormat::setDefaultFormat(format);
}

// The names the recent-file list, the desktop entry and the window manager know the program by,
// its icon and Qt's own texts.
void SetApplicationIdentity() {
  QApplication::setOrganizationName(QStringLiteral("Tarvex"));
  QApplication::setApplicationName(QStringLiteral("Tarvex"));
  QApplication::setDesktopFileName(QStringLiteral("org.tarvex.Tarvex"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvex.svg")));
  InstallQtTranslations();
  // Qt set the process locale from the environment; numbers in files follow the C rules.
  std::setlocale(LC_NUMERIC, "C");
}

// A screenshot run (the tests' and the README's pictures of the window), asked for by the
// environment: TARVEX_SCREENSHOT names the picture of the view; TARVEX_SAVE_PICTURE and
// TARVEX_SAVE_JOB have the picture command and the job command run first.
struct ScreenshotRun {
  QString picture;
  std::string savedPicture;
  std::string savedJob;
  bool On() const { return !picture.isEmpty(); }

  static ScreenshotRun FromEnvironment() {
    ScreenshotRun run;
    if (const char* shot = std::getenv("TARVEX_SCREENSHOT")) run.picture = QString::fromLocal8Bit(shot);
    if (!run.On()) return run;
    if (const char* saved = std::getenv("TARVEX_SAVE_PICTURE")) run.savedPicture = saved;
    if (const char* job = std::getenv("TARVEX_SAVE_JOB")) run.savedJob = job;
    return run;
  }
};

// Takes the screenshot once the view has stopped drawing, or gives up when it draws nothing.
class ScreenshotTaker {
 public:
  ScreenshotTaker(const ScreenshotRun& run, CMainFrame& frame, CGraphDocument& document) : run_(run), frame_(frame) {
    settle_.setSingleShot(true);
    settle_.setInterval(kScreenshotSettleMs);
    giveUp_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, &frame, [this, &document] {
      // The picture command's own render first, when asked for (it reports its own failure).
      bool ok = run_.savedPicture.empty() || frame_.SavePicture(run_.savedPicture);
      ok = (run_.savedJob.empty() || document.SaveJobCommand(run_.savedJob)) && ok;
      const QImage image = GrabView(frame_);
      if (image.isNull() || !image.save(run_.picture)) {
        PrintErrorLine(std::string("cannot write picture ") + run_.picture.toLocal8Bit().constData());
        ok = false;
      }
      QCoreApplication::exit(ok ? 0 : 1);
    });
    QObject::connect(&giveUp_, &QTimer::timeout, &frame, [] {
      PrintErrorLine("the view drew nothing in time");
      QCoreApplication::exit(1);
    });
  }
  // After the file is open: every frame restarts the wait for the window to settle.
  void Start() {
    if (!run_.On()) return;
    QObject::connect(frame_.View(), &QOpenGLWidget::frameSwapped, &settle_, qOverload<>(&QTimer::start));
    giveUp_.start(kScreenshotTimeoutMs);
    frame_.View()->update();
  }

 private:
  const ScreenshotRun& run_;
  CMainFrame& frame_;
  QTimer settle_;
  QTimer giveUp_;
};

// The first load of a data file read since the start takes the early read's result, and what
// follows the load (the stored window size, the graph's lists) waits for the window's first
// frame: its layout is then settled and the view's context exists.
void TakeEarlyRead(CGraphDocument& document, CMainFrame& frame, CEarlyLoad& early) {
  if (!document.Services.RunLoad) return;
  auto frameShown = std::make_shared<bool>(false);
  QObject::connect(
      frame.View(), &QOpenGLWidget::frameSwapped, &frame, [frameShown] { *frameShown = true; },
      Qt::SingleShotConnection);
  document.Services.RunLoad = [&frame, &early, frameShown, runLoad = document.Services.RunLoad](CDataLoadJob& job) {
    job.Early = &early;
    runLoad(job);
    if (*frameShown) return;
    QEventLoop wait;
    QObject::connect(frame.View(), &QOpenGLWidget::frameSwapped, &wait, &QEventLoop::quit);
    QTimer::singleShot(kOpenWithoutFrameMs, &wait, &QEventLoop::quit);
    wait.exec();
  };
}

// Opens the file named at the start: a data file read early at once, any other file after the
// window's first frame (or after a while without one); then opened is called.
void OpenAfterFirstFrame(CMainFrame& frame, CGraphDocument& document, const std::string& file, bool readEarly,
                         std::function<void()> opened) {
  auto done = std::make_shared<bool>(false);
  auto openFile = [&frame, &document, file, done, opened = std::move(opened)] {
    if (*done) return;
    *done = true;
    if (!file.empty() && !document.OpenDocumentFile(file)) ShowWarning("Open Error");
    document.UpdateTitle();
    opened();
  };
  // Not inside the frame's signal: the load lets the event loop turn, and the view paints on.
  QObject::connect(
      frame.View(), &QOpenGLWidget::frameSwapped, &frame,
      [&frame, openFile] { QTimer::singleShot(0, &frame, openFile); }, Qt::SingleShotConnection);
  QTimer::singleShot(readEarly ? 0 : kOpenWithoutFrameMs, &frame, openFile);
}

}  // namespace

int RunDesktop(int& argc, char** argv, const std::string& file) {
  // A data file named at the start is read while Qt and the window come up.
  CBatchCommand kind;
  const bool readEarly = !file.empty() && kind.Classify(file) && kind.FileType == kFileGraphData;
  CEarlyLoad early;
  if (readEarly) early.Start(file);

  UseCompatibilityContexts();
  QApplication app(argc, argv);
  SetApplicationIdentity();
  const ScreenshotRun screenshot = ScreenshotRun::FromEnvironment();
  DesktopMessageSink boxes;
  StderrMessageSink stderrSink;
  ScopedMessageSink sinkScope(screenshot.On() ? static_cast<MessageSink*>(&stderrSink) : &boxes);

  auto graph = std::make_unique<CGraphDraw>();
  LoadSystemSettings(*graph);
  CGraphDocument document(*graph);
  int exitCode = 0;
  bool saveSettings = true;
  {
    CMainFrame frame(document, *graph);
    // A batch job that closes the program leaves the person's system settings as they were.
    frame.EndForBatch = [&] {
      saveSettings = false;
      app.exit(0);
    };
    // A screenshot run always starts at the standard size, whatever a person left last time.
    if (!screenshot.On()) frame.RestorePlace();
    frame.show();
    frame.View()->setFocus();
    ScreenshotTaker taker(screenshot, frame, document);
    if (readEarly) TakeEarlyRead(document, frame, early);
    OpenAfterFirstFrame(frame, document, file, readEarly, [&taker] { taker.Start(); });
    exitCode = app.exec();
  }
  if (saveSettings) SaveSystemSettings(*graph);
  return exitCode;
}

}  // namespace tarvex
