// Batch command files without a window: the inputs in order, one off-screen frame, the picture.
#include "cli/RenderBatch.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "cli/RenderJob.h"
#include "document/BatchRun.h"
#include "document/GraphDocument.h"
#include "frame/TextureString.h"
#include "gl/OffscreenContext.h"
#include "gl/PixelImage.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"
#include "schema/SystemSettings.h"
#include "settings/BatchCommand.h"

namespace tarvex {
namespace {

int Fail(const char* what, const std::string& path) {
  PrintErrorLine(std::string(what) + " " + path);
  return 1;
}

}  // namespace

int RunBatchFile(const std::string& path) {
  StderrMessageSink sink;
  ScopedMessageSink scope(&sink);
  // The texts of the picture are rasterised by Qt.
  StartHeadlessGuiApplication();
  auto graph = std::make_unique<CGraphDraw>();
  // The user's system settings, as the document starts (never written back: a batch run ends
  // without the document's end).
  LoadSystemSettings(*graph);
  // The view starts oblique, as the window does; the setting file may turn it.
  graph->View.SetViewPreset(0);
  CGraphDocument doc(*graph);
  CBatchCommand& batch = doc.Batch;
  if (!batch.Classify(path)) return Fail("cannot read batch command file", path);
  if (batch.FileType != kFileBatchCommand)
    return Fail("not a batch command file (its first section line is not [CommandLine]):", path);
  // Without an output picture there is nothing to draw, but the inputs are still checked.
  const bool draw = !batch.OutputImageFileName.empty();

  // Pictures become textures, so the context exists before anything is loaded; it takes the
  // window size of the settings once they are read.
  OffscreenContext context(graph->View.WindowWidth(), graph->View.WindowHeight());
  if (!context.Valid() || !context.MakeCurrent()) {
    PrintErrorLine(std::string("no off-screen OpenGL context: ") + context.Error());
    return 1;
  }
  CGraphDraw& g = *graph;
  doc.Services.ReloadImages = [&g](const std::string& basePath) { ReloadImages(g, basePath); };
  doc.Services.LoadBackgroundImage = [&g](const std::string& picture) { return LoadBackgroundImage(g, picture); };

  // The inputs in order, as the window opens them; every one that is named must load, or
  // nothing is written.
  std::string failure;
  if (!LoadBatchInputs(doc, failure)) {
    PrintErrorLine(failure);
    return 1;
  }
  if (!draw) return 0;

  const int w = g.View.WindowWidth(), h = g.View.WindowHeight();
  if (!context.Resize(w, h)) {
    PrintErrorLine(std::string("no off-screen surface of ") + std::to_string(w) + "x" + std::to_string(h) + ": " +
                   context.Error());
    return 1;
  }
  CPixelImage image;
  const int shownBefore = sink.count;
  if (!RenderGraph(*graph, context, image, batch.FitToWindowFlg) || sink.count != shownBefore) {
    PrintErrorLine("the graph could not be drawn");
    return 1;
  }
  // The frame is ready: the output request writes it, as the window does after its paint.
  const BatchOutputResult result = batch.RunOutputRequest([&image](const std::string& out) {
    image.SetPath(out);
    return image.Save();
  });
  if (result == BatchOutputResult::kSaveFailed) return Fail("cannot write picture", batch.OutputImageFileName);
  std::printf("tarvex: picture written to %s\n", batch.OutputImageFileName.c_str());
  // Without a window there is nothing to keep open, so ApplicationCloseFlg changes nothing here.
  return 0;
}

int RunHeadlessFile(const std::string& path) {
  CBatchCommand probe;
  if (probe.Classify(path) && probe.FileType == kFileBatchCommand) return RunBatchFile(path);
  RenderOptions o;
  o.data = path;
  o.output = HeadlessPicturePath(path);
  const int exitCode = RunRender(o);
  if (exitCode == 0) std::printf("tarvex: no display; picture written to %s\n", o.output.c_str());
  return exitCode;
}

}  // namespace tarvex
