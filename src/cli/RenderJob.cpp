// Headless pictures: argument parsing, the data load with its presets, one off-screen frame and
// the picture file.
#include "cli/RenderJob.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "cli/CliJob.h"
#include "document/GraphDocument.h"
#include "frame/TextureString.h"
#include "gl/GlViewState.h"
#include "gl/OffscreenContext.h"
#include "gl/PixelImage.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"
#include "platform/PathText.h"
#include "platform/Trace.h"
#include "schema/SystemSettings.h"

namespace tarvex {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

namespace {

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
  const bool drawn = RenderToPixels(
      context, [&graph] { graph.DrawGraph(); }, image);
  RenderTrace("frame read back");
  return drawn;
}

int RunRender(const RenderOptions& o) {
  RenderTrace("start");
  StderrMessageSink sink;
  ScopedMessageSink scope(&sink);
  // The texts of the picture are rasterised by Qt.
  StartHeadlessGuiApplication();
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
  BackgroundContext started(o.width > 0 ? o.width : g.View.WindowWidth(),
                            o.height > 0 ? o.height : g.View.WindowHeight());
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
  doc.Services.ReloadImages = [&](const std::string& basePath) {
    if (!contextCurrent && !NamesAPicture(g)) return;
    if (useContext()) ReloadImages(g, basePath);
  };

  // The data as opening it does (presets, scale resets, a .csv file's settings block), then the
  // setting file over it.
  // The reason goes with the line, as after the messages of the other jobs; a table read
  // without --columns gets a line on how to name its columns.
  if (!doc.OpenGraphFile(o.data)) {
    PrintErrorLine(MessageLine("cannot read data file " + o.data, TakeFailureReason()));
    if (const std::string hint = ColumnsHint(o.data, o.columns); !hint.empty()) PrintErrorLine(hint);
    return 1;
  }
  if (!o.settings.empty() && !doc.LoadSettingFile(o.settings)) {
    PrintErrorLine(MessageLine("cannot read setting file " + o.settings, TakeFailureReason()));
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
    PrintErrorLine(std::string("no off-screen surface of ") + std::to_string(w) + "x" + std::to_string(h) + ": " +
                   context.Error());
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
    PrintErrorLine(MessageLine(std::string("cannot write picture ") + o.output, TakeFailureReason()));
    return 1;
  }
  RenderTrace("picture written");
  return 0;
}

std::string HeadlessPicturePath(const std::string& dataPath) { return WithoutExtension(dataPath) + ".png"; }

RenderOptions RenderOptionsOf(const CliJob& job) {
  RenderOptions o;
  o.output = job.output;
  o.settings = job.settings;
  o.data = job.file;
  o.width = job.width;
  o.height = job.height;
  o.view = job.view;
  o.fit = job.fit;
  o.columns = job.columns;
  return o;
}

}  // namespace tarvex
