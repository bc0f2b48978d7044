// Stage and frame timing on stderr, switched on by TARVEX_RENDER_TRACE (set and not "0").
// When it is off every call returns at once after reading one static flag.
//
// Every line starts with "tarvex trace: ". The wall time is counted from the program's start,
// the CPU time is the whole process's (all threads):
//
//   tarvex trace: STAGE                  cpu C ms  wall +W ms
//       a stage of a picture job (start, data loaded, context made, graph built, ...) or of a
//       load in the window: "load start", "data read" (the reader done: parsed, sorted,
//       triangulated), "data prepared" (presets, scales, the settings block), "lists built"
//       (the graph's display lists rebuilt), "first frame" (the first frame on the screen after
//       a rebuild)
//   tarvex trace: frame N DETAIL lists L ms  draw D ms  wall +W ms
//       one line per frame of the window, written when the frame has reached the screen: its
//       number from 1, the detail it was drawn with ("full", or "coarse" for the stand-in of big
//       data while the view moves), the time spent building lists since the previous frame (0.0 when nothing was
//       rebuilt), the time of the paint itself (drawing and waiting for the GL driver to finish)
//   tarvex trace: menu TITLE shown       wall +W ms
//       a menu of the menu bar (or one of its submenus) is about to appear
#pragma once

namespace tarvex {

// Whether tracing is on (read once).
bool TraceOn();
// Milliseconds since the program started, on the monotonic clock.
double TraceWallMs();

// A stage line.
void RenderTrace(const char* stage);
// A frame line; detail is a word such as "full".
void TraceFrame(long number, const char* detail, double listsMs, double drawMs);
// A menu line; title in UTF-8.
void TraceMenu(const char* title);

}  // namespace tarvex
