// What the window tests on a real display share: letting the event loop run for a while, a watch
// that ends a flow stuck waiting, and counting the pixels in which two pictures differ by more
// than a few levels.
#pragma once

#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace tarvex::testing {

// Runs the event loop for ms milliseconds (the window paints, the clipboard answers).
inline void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// A flow that waits for something that never comes ends the process (exit code 3) after ms
// milliseconds, naming the stage it was at, instead of running into the suite's time limit.
class StuckWatch {
 public:
  explicit StuckWatch(int ms) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      std::fprintf(stderr, "stuck at: %s\n", stage);
      std::_Exit(3);
    });
    timer_.start(ms);
  }
  const char* stage = "start";

 private:
  QTimer timer_;
};

// Pixels that differ by more than 8 levels in a channel; every pixel when the sizes differ.
inline long CountDifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return static_cast<long>(a.width()) * a.height();
  long n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 || std::abs(qBlue(p) - qBlue(q)) > 8)
        ++n;
    }
  return n;
}

}  // namespace tarvex::testing
