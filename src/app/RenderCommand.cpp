// Headless pictures: argument parsing, the data load with its presets, one off-screen frame and
// the picture file.
#include "app/RenderCommand.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "app/GraphDocument.h"
#include "frame/BackImageDraw.h"
#include "frame/TextureString.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"
#include "settings/SystemSettings.h"
#include "view/GlViewState.h"
#include "view/OffscreenContext.h"
#include "view/PixelImage.h"

namespace tarvex {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

namespace {

// Largest picture side accepted on the command line (the off-screen surface's limit is the
// driver's; this keeps a typo from asking for gigabytes).
constexpr int kMaxPictureSide = 16384;

// A whole decimal number of 1 .. max, digits only.
bool ParseSide(const std::string& text, int& out) {
  if (text.empty() || text.size() > 6) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > kMaxPictureSide) return false;
  out = v;
  return true;
}

bool ParseSize(const std::string& text, int& w, int& h) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return ParseSide(text.substr(0, x), w) && ParseSide(text.substr(x + 1), h);
}

bool KnownPictureExtension(const std::string& path) {
  const std::string ext = PictureExtension(path);
  return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "bmp" || ext == "tif" ||
         ext == "tiff";
}

int UsageError(const std::string& what) {
  PrintErrorLine(what + " (see tarvex --help)");
  return 2;
}

// The off-screen context, created on a helper thread while the main thread reads the data:
// loading and starting the GL driver is the largest fixed cost of a picture job and reading the
// data the largest variable one, and neither needs the other until a picture becomes a texture
// or the graph is built.
class BackgroundContext {
 public:
  BackgroundContext(int width, int height) {
    try {
      thread_ = std::thread([this, width, height] {
        context_ = std::make_unique<OffscreenContext>(width, height);
        context_->Release();
      });
    } catch (const std::system_error&) {  // no thread to be had: create it here
      context_ = std::make_unique<OffscreenContext>(width, height);
    }
  }
  ~BackgroundContext() { Wait(); }
  BackgroundContext(const BackgroundContext&) = delete;
  BackgroundContext& operator=(const BackgroundContext&) = delete;

  // Waits for the helper; the context may still be invalid.
  OffscreenContext& Get() {
    Wait();
    return *context_;
  }

 private:
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }
  std::unique_ptr<OffscreenContext> context_;
  std::thread thread_;
};

bool NamesAPicture(const CGraphDraw& g) {
  if (!g.BackImage.FileName.empty()) return true;
  for (const CScalePlaneSettings& plane : g.ScalePlanes)
    if (!plane.ImageFileName.empty()) return true;
  return false;
}

}  // namespace

void RenderTrace(const char* stage) {
  static const bool on = [] {
    const char* v = std::getenv("TARVEX_RENDER_TRACE");
    return v && *v && *v != '0';
  }();
  if (!on) return;
  timespec cpu{}, wall{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  clock_gettime(CLOCK_MONOTONIC, &wall);
  static const double wall0 = static_cast<double>(wall.tv_sec) + wall.tv_nsec * 1e-9;
  std::fprintf(stderr, "tarvex trace: %-22s cpu %7.1f ms  wall %+7.1f ms\n", stage,
               (static_cast<double>(cpu.tv_sec) + cpu.tv_nsec * 1e-9) * 1e3,
               (static_cast<double>(wall.tv_sec) + wall.tv_nsec * 1e-9 - wall0) * 1e3);
}

bool ParseRenderArgs(const std::vector<std::string>& args, RenderOptions& o, std::string& error) {
  o = RenderOptions{};
  std::vector<std::string> files;
  bool sawRender = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--render" || a == "--settings" || a == "--size" || a == "--view" || a == "--columns";
    if (takesValue && i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    if (a == "--render") {
      sawRender = true;
      o.output = args[++i];
    } else if (a == "--settings") {
      o.settings = args[++i];
    } else if (a == "--size") {
      if (!ParseSize(args[++i], o.width, o.height)) {
        error = "--size wants WIDTHxHEIGHT, each 1.." + std::to_string(kMaxPictureSide);
        return false;
      }
    } else if (a == "--view") {
      const std::string& v = args[++i];
      if (v.size() != 1 || v[0] < '0' || v[0] > '6') {
        error = "--view wants a view number 0..6";
        return false;
      }
      o.view = v[0] - '0';
    } else if (a == "--fit") {
      o.fit = true;
    } else if (a == "--columns") {
      std::string reason;
      if (!ParseColumnMapping(args[++i], o.columns, reason)) {
        error = "--columns: " + reason;
        return false;
      }
    } else if (a == "--") {
      files.insert(files.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a + " with --render";
      return false;
    } else {
      files.push_back(a);
    }
  }
  if (!sawRender || o.output.empty()) {
    error = "--render needs an output picture";
    return false;
  }
  if (!KnownPictureExtension(o.output)) {
    error = "the output picture must end in .png, .jpg, .jpeg, .gif, .bmp, .tif or .tiff";
    return false;
  }
  if (files.size() != 1) {
    error = files.empty() ? "--render needs a data file" : "one data file at a time";
    return false;
  }
  o.data = files[0];
  return true;
}

bool RenderGraph(CGraphDraw& graph, GlContext& context, CPixelImage& image, bool fit) {
  if (!context.MakeCurrent()) return false;
  const int w = context.Width(), h = context.Height();
  ApplyInitialGlState(graph.Window.BackColor);
  const bool capable = QueryTextureCapable();
  graph.TextureCapableFlg = capable;
  graph.ColorMap.TextureCapableFlg = capable;
  graph.View.SetWindowSize(w, h);
  graph.CreateGraph();
  // The scales are known now, and the fit measures their box.
  if (fit && graph.DataSet.PointCount > 0) graph.View.FitToWindow(graph.WorldScaleBox());
  RenderTrace("graph built");
  graph.SetProjection(w, h);
  const bool drawn = RenderToPixels(context, [&graph] { graph.DrawGraph(); }, image);
  RenderTrace("frame read back");
  return drawn;
}

int RunRender(const RenderOptions& o) {
  RenderTrace("start");
  StderrMessageSink sink;
  ScopedMessageSink scope(&sink);
  auto graph = std::make_unique<CGraphDraw>();
  CGraphDraw& g = *graph;
  // As the desktop starts: the user's system settings (never written back by a headless job)
  // and the oblique view, which the settings may then turn.
  LoadSystemSettings(g);
  g.View.SetViewPreset(0);
  g.DataSet.TableColumns = o.columns;
  CGraphDocument doc(g);

  // The context starts at the size known now and takes its final size once the settings are
  // read.
  BackgroundContext started(o.width > 0 ? o.width : g.View.WindowWidth(), o.height > 0 ? o.height : g.View.WindowHeight());
  bool contextCurrent = false;
  const auto useContext = [&] {
    if (contextCurrent) return true;
    OffscreenContext& context = started.Get();
    if (!context.Valid() || !context.MakeCurrent()) return false;
    RenderTrace("context made");
    g.TextureCapableFlg = QueryTextureCapable();
    contextCurrent = true;
    return true;
  };
  // Pictures named by the data or the settings become textures, so they need the context; a
  // job starts without textures, so until a picture is named a reload has nothing to do.
  doc.Hooks.ReloadImages = [&](const std::string& basePath) {
    if (!contextCurrent && !NamesAPicture(g)) return;
    if (useContext()) ReloadImages(g, basePath);
  };

  // The data as opening it does (presets, scale resets, a .csv file's settings block), then the
  // setting file over it.
  if (!doc.OpenGraphFile(o.data)) {
    PrintErrorLine(std::string("cannot read data file ") + o.data);
    return 1;
  }
  if (!o.settings.empty() && !doc.LoadSettingFile(o.settings)) {
    PrintErrorLine(std::string("cannot read setting file ") + o.settings);
    return 1;
  }
  if (o.view >= 0) g.View.SetViewPreset(o.view);
  RenderTrace("data loaded");
  // While the driver still loads, start the text rasteriser (the application object, the font
  // configuration, the scale values' face), which building the graph would do first.
  if (!contextCurrent) {
    TextMask mask;
    RasterizeText("0", g.Scales[0].ValueFont.FontNameOrEmpty(), g.Scales[0].ValueFont.FontSize, mask);
    RenderTrace("text rasteriser up");
  }

  OffscreenContext& context = started.Get();
  if (!useContext()) {
    PrintErrorLine(std::string("no off-screen OpenGL context: ") + context.Error());
    return 1;
  }
  const int w = o.width > 0 ? o.width : g.View.WindowWidth();
  const int h = o.height > 0 ? o.height : g.View.WindowHeight();
  if ((w != context.Width() || h != context.Height()) && !context.Resize(w, h)) {
    PrintErrorLine(std::string("no off-screen surface of ") + std::to_string(w) + "x" + std::to_string(h) + ": " + context.Error());
    return 1;
  }
  CPixelImage image;
  const int shownBefore = sink.count;
  if (!RenderGraph(g, context, image, o.fit) || sink.count != shownBefore) {
    PrintErrorLine("the graph could not be drawn");
    return 1;
  }
  image.SetPath(o.output);
  if (!image.Save()) {
    PrintErrorLine(std::string("cannot write picture ") + o.output);
    return 1;
  }
  RenderTrace("picture written");
  return 0;
}

std::string HeadlessPicturePath(const std::string& dataPath) {
  const std::size_t slash = dataPath.find_last_of('/');
  const std::size_t dot = dataPath.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? dataPath.substr(0, dot) : dataPath) + ".png";
}

namespace {

bool HasRenderOption(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--render") return true;
  }
  return false;
}

// Without a display, `tarvex DATA` draws the picture the window would have shown.
bool IsHeadlessDataJob(const std::vector<std::string>& args) {
  return args.size() == 1 && !args[0].empty() && args[0][0] != '-' && !HasDisplay();
}

}  // namespace

bool IsRenderJob(const std::vector<std::string>& args) {
  if (HasRenderOption(args)) {
    RenderOptions o;
    std::string error;
    return ParseRenderArgs(args, o, error);
  }
  return IsHeadlessDataJob(args);
}

bool RunRenderCommandLine(const std::vector<std::string>& args, int& exitCode) {
  if (HasRenderOption(args)) {
    RenderOptions o;
    std::string error;
    exitCode = ParseRenderArgs(args, o, error) ? RunRender(o) : UsageError(error);
    return true;
  }
  if (IsHeadlessDataJob(args)) {
    RenderOptions o;
    o.data = args[0];
    o.output = HeadlessPicturePath(args[0]);
    exitCode = RunRender(o);
    if (exitCode == 0) std::printf("tarvex: no display; picture written to %s\n", o.output.c_str());
    return true;
  }
  return false;
}

}  // namespace tarvex
