// Saving a picture: read-back of a rendered frame and encoding it in each of the five formats,
// for a 1024 x 768 frame that looks like a graph (flat background, a shaded surface with many
// colours); and rasterising the short texts every tick label needs.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "frame/TextureString.h"
#include "gl/OffscreenContext.h"
#include "gl/PixelImage.h"

namespace {

using tarvex::CPixelImage;

constexpr int kWidth = 1024, kHeight = 768;

// An ellipse with half-axes of 300 and 250 pixels about the centre, shaded from 0.4 at its edge to
// 1.0 at its middle, on a white opaque background.
CPixelImage GraphLikeFrame() {
  CPixelImage image;
  image.SetSize(kWidth, kHeight);
  for (int row = 0; row < kHeight; ++row)
    for (int x = 0; x < kWidth; ++x) {
      // Four bytes per pixel, the fourth being alpha.
      std::uint8_t* p = image.At(x, row);
      const double dx = (x - kWidth / 2) / 300.0, dy = (row - kHeight / 2) / 250.0;
      const double r2 = dx * dx + dy * dy;
      if (r2 < 1) {  // lit surface coloured by height
        const double shade = 0.4 + 0.6 * std::sqrt(1 - r2);
        // Inside the ellipse dx and dy lie in (-1, 1), so each channel stays within 0..255 before
        // the cast.
        p[0] = std::uint8_t(255 * shade * (0.5 + 0.5 * dx));
        p[1] = std::uint8_t(255 * shade * (0.5 - 0.5 * dy));
        p[2] = std::uint8_t(255 * shade * 0.6);
      } else {
        p[0] = p[1] = p[2] = 255;
      }
      p[3] = 255;
    }
  return image;
}

void BM_SavePicture(benchmark::State& state, const char* extension) {
  CPixelImage image = GraphLikeFrame();
  // The extension is the only difference between the five captures below.
  const std::string path = "/tmp/tarvex_bench_" + std::to_string(getpid()) + extension;
  image.SetPath(path);
  for (auto _ : state)
    if (!image.Save()) state.SkipWithError("save failed");
  // Removed once, after every iteration has overwritten it.
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK_CAPTURE(BM_SavePicture, png, ".png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SavePicture, jpeg, ".jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SavePicture, bmp, ".bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SavePicture, tiff, ".tif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SavePicture, gif, ".gif")->Unit(benchmark::kMillisecond);

void BM_RenderToPixels(benchmark::State& state) {
  tarvex::OffscreenContext context(kWidth, kHeight);
  if (!context.Valid()) {
    state.SkipWithError(context.Error().c_str());
    return;
  }
  // Viewport over the whole frame.
  context.MakeCurrent();
  glViewport(0, 0, kWidth, kHeight);
  CPixelImage image;
  for (auto _ : state) {
    // Each iteration draws the triangle and reads the whole frame back into image.
    tarvex::RenderToPixels(
        context,
        [] {
          glColor3f(0.2f, 0.6f, 0.9f);
          glBegin(GL_TRIANGLES);
          glVertex2d(-0.8, -0.8);
          glVertex2d(0.8, -0.8);
          glVertex2d(0, 0.8);
          glEnd();
        },
        image);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_RenderToPixels)->Unit(benchmark::kMillisecond);

void BM_RasterizeText(benchmark::State& state, const char* text) {
  // One mask, reused by every iteration.
  tarvex::TextMask mask;
  for (auto _ : state) {
    // The font family and pixel size are kept fixed, so only the text changes between the two
    // cases.
    tarvex::RasterizeText(text, "DejaVu Sans", 12, mask);
    benchmark::DoNotOptimize(mask.coverage.data());
  }
}
BENCHMARK_CAPTURE(BM_RasterizeText, tick_label, "-1.25e+02")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RasterizeText, japanese_label, "温度分布グラフ")->Unit(benchmark::kMicrosecond);

}  // namespace
