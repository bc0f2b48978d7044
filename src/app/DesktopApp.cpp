// Application start and end of the desktop, the message boxes and the screenshot run.
#include "app/DesktopApp.h"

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
#include <memory>

#include "app/DataLoadJob.h"
#include "app/GraphDocument.h"
#include "app/MainFrame.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"
#include "settings/SystemSettings.h"
#include "view/PixelImage.h"
#include "app/ViewWindow.h"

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

// Writes a screenshot through the picture save (a safe save, whatever the format), noting why
// when it cannot.
bool SaveScreenshot(const QImage& shot, const QString& path) {
  const QImage rgb = shot.convertToFormat(QImage::Format_RGB888);
  CPixelImage image;
  if (rgb.isNull() || !image.SetSize(rgb.width(), rgb.height())) return false;
  // The picture's rows run bottom-up.
  for (int row = 0; row < rgb.height(); ++row) {
    const uchar* src = rgb.constScanLine(rgb.height() - 1 - row);
    std::uint8_t* dst = image.At(0, row);
    for (int x = 0; x < rgb.width(); ++x, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = 255;
    }
  }
  image.SetPath(path.toStdString());
  return image.Save();
}

}  // namespace

void DesktopMessageSink::Warning(const std::string& utf8Text) {
  QMessageBox::warning(QApplication::activeWindow(), QString::fromUtf8(kMessageBoxCaption), QString::fromStdString(utf8Text));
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

int RunDesktop(int& argc, char** argv, const std::string& file) {
  // A data file named at the start is read while Qt and the window come up.
  bool readEarly = false;
  if (!file.empty()) {
    CBatchCommand kind;
    readEarly = kind.Classify(file) && kind.FileType == kFileGraphData;
  }
  CEarlyLoad early;
  if (readEarly) early.Start(file);

  // Legacy OpenGL calls go straight to the driver, so the view needs a compatibility context.
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(2, 1);
  format.setDepthBufferSize(24);
  format.setAlphaBufferSize(0);
  QSurfaceFormat::setDefaultFormat(format);

  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Tarvex"));
  QApplication::setApplicationName(QStringLiteral("Tarvex"));
  QApplication::setDesktopFileName(QStringLiteral("org.tarvex.Tarvex"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvex.svg")));
  InstallQtTranslations();
  // Qt set the process locale from the environment; numbers in files follow the C rules.
  std::setlocale(LC_NUMERIC, "C");

  const char* screenshotEnv = std::getenv("TARVEX_SCREENSHOT");
  const QString screenshot = screenshotEnv ? QString::fromLocal8Bit(screenshotEnv) : QString();
  const char* savedEnv = std::getenv("TARVEX_SAVE_PICTURE");
  const std::string savedPicture = savedEnv && !screenshot.isEmpty() ? savedEnv : "";
  const char* jobEnv = std::getenv("TARVEX_SAVE_JOB");
  const std::string savedJob = jobEnv && !screenshot.isEmpty() ? jobEnv : "";
  const char* pasteEnv = std::getenv("TARVEX_PASTE");
  const bool paste = pasteEnv && *pasteEnv && !screenshot.isEmpty();
  bool pasteOk = true;
  DesktopMessageSink boxes;
  StderrMessageSink stderrSink;
  ScopedMessageSink sinkScope(screenshot.isEmpty() ? static_cast<MessageSink*>(&boxes) : &stderrSink);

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
    if (screenshot.isEmpty()) frame.RestorePlace();
    frame.show();
    frame.View()->setFocus();

    QTimer settle;
    settle.setSingleShot(true);
    settle.setInterval(kScreenshotSettleMs);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    if (!screenshot.isEmpty()) {
      QObject::connect(&settle, &QTimer::timeout, &app, [&] {
        // The picture command's own render first, when asked for (it reports its own failure).
        bool ok = pasteOk && (savedPicture.empty() || frame.SavePicture(savedPicture));
        ok = (savedJob.empty() || document.SaveJobCommand(savedJob)) && ok;
        const QImage image = GrabView(frame);
        if (image.isNull() || !SaveScreenshot(image, screenshot)) {
          PrintErrorLine(MessageLine(std::string("cannot write picture ") + screenshot.toStdString(), TakeFailureReason()));
          ok = false;
        }
        app.exit(ok ? 0 : 1);
      });
      QObject::connect(&giveUp, &QTimer::timeout, &app, [&] {
        PrintErrorLine("the view drew nothing in time");
        app.exit(1);
      });
    }

    // What follows the reading of a file (the stored window size, the graph's lists) needs the
    // window on the screen: its layout is then settled and the view's context exists. A data
    // file, read since the start, is opened at once and what follows waits for the first frame;
    // any other file is opened after it. Without a first frame, after a while anyway.
    bool frameShown = false;
    QObject::connect(frame.View(), &QOpenGLWidget::frameSwapped, &frame, [&] { frameShown = true; },
                     Qt::SingleShotConnection);
    if (readEarly && document.Services.RunLoad) {
      document.Services.RunLoad = [&, runLoad = document.Services.RunLoad](CDataLoadJob& job) {
        // The first load of that file takes the early read's result.
        job.Early = &early;
        runLoad(job);
        if (frameShown) return;
        QEventLoop wait;
        QObject::connect(frame.View(), &QOpenGLWidget::frameSwapped, &wait, &QEventLoop::quit);
        QTimer::singleShot(kOpenWithoutFrameMs, &wait, &QEventLoop::quit);
        wait.exec();
      };
    }
    bool opened = false;
    auto openFile = [&] {
      if (opened) return;
      opened = true;
      if (!file.empty() && !document.OpenDocumentFile(file)) ShowWarning("Open Error");
      // The paste command on what the clipboard holds, as Ctrl+V gives it.
      if (paste) {
        pasteOk = document.ClipboardCommand();
        if (pasteOk) std::printf("tarvex: pasted %d points\n", graph->DataSet.PointCount);
      }
      document.UpdateTitle();
      if (!screenshot.isEmpty()) {
        QObject::connect(frame.View(), &QOpenGLWidget::frameSwapped, &settle, qOverload<>(&QTimer::start));
        giveUp.start(kScreenshotTimeoutMs);
        frame.View()->update();
      }
    };
    // Not inside the frame's signal: the load lets the event loop turn, and the view paints on.
    QObject::connect(
        frame.View(), &QOpenGLWidget::frameSwapped, &frame, [&] { QTimer::singleShot(0, &frame, openFile); },
        Qt::SingleShotConnection);
    QTimer::singleShot(readEarly ? 0 : kOpenWithoutFrameMs, &frame, openFile);
    exitCode = app.exec();
  }
  if (saveSettings) SaveSystemSettings(*graph);
  return exitCode;
}

}  // namespace tarvex
