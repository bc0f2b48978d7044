// Build tool: draws an SVG picture as a square PNG of each size given.
//   tarvex_icon_png IN.svg OUTDIR SIZE... writes OUTDIR/SIZExSIZE.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s IN.svg OUTDIR SIZE...\n", argv[0]);
    return 2;
  }
  // No display is needed (or wanted) at build time.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString in = QString::fromLocal8Bit(argv[1]);
  const QDir out(QString::fromLocal8Bit(argv[2]));
  if (!out.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot create %s\n", argv[2]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "bad size %s\n", argv[i]);
      return 2;
    }
    QImageReader reader(in, "svg");
    reader.setScaledSize(QSize(size, size));
    QImage image = reader.read();
    if (image.isNull()) {
      std::fprintf(stderr, "cannot read %s: %s\n", argv[1], qPrintable(reader.errorString()));
      return 1;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QString name = out.filePath(QStringLiteral("%1x%1.png").arg(size));
    if (!image.save(name, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
      return 1;
    }
  }
  return 0;
}
