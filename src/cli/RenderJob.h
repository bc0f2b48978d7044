// Headless pictures: `tarvex --render OUT [--settings S.txt] [--size WxH] [--view N] DATA`, and
// `tarvex DATA` without a display, which writes DATA's name with ".png" (the command line is
// read by ParseCommandLine). Draws off-screen on
// EGL; exit codes 0 (written), 1 (the job failed), 2 (wrong usage). Messages go to stderr.
#pragma once

#include <string>
#include <vector>

#include "cli/CliJob.h"
#include "io/ColumnTable.h"
#include "platform/MessageSink.h"

namespace tarvex {

// Whether a window system is reachable by name (DISPLAY or WAYLAND_DISPLAY set).
bool HasDisplay();

class CGraphDraw;
class CPixelImage;
class GlContext;

struct RenderOptions {
  std::string output;
  std::string settings;  // empty: none
  std::string data;
  int width = 0, height = 0;  // 0: the [Window] WindowSize of the loaded settings
  int view = -1;              // 0..6 picks a view preset; -1 keeps the oblique start view or the settings' view
  bool fit = false;           // --fit: the window's fit (F) before drawing
  ColumnMapping columns;      // --columns: how a table's columns become points
};

// Builds the graph in the context (made current) and draws one frame of the context's size
// into image: initial GL state, texture capability, CreateGraph, projection, clear, draw, read.
// fit: the view is fitted to the picture first, as the window's fit command does, so the
// scale box fills three quarters of the picture's limiting side at any size.
bool RenderGraph(CGraphDraw& graph, GlContext& context, CPixelImage& image, bool fit = false);

// The whole job: the system settings, the data file as opening it on the desktop does, the
// setting file, one frame, the picture. Returns the exit code.
int RunRender(const RenderOptions& options);

// The render options of a kRender job.
RenderOptions RenderOptionsOf(const CliJob& job);

// The picture path of `tarvex DATA` without a display: DATA with its extension replaced by .png.
std::string HeadlessPicturePath(const std::string& dataPath);

}  // namespace tarvex
