// Stage and frame timing on stderr (see Trace.h for the line formats).
#include "platform/Trace.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace tarvex {

namespace {

double MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + t.tv_nsec * 1e-6;
}

// Taken while the program's statics are set up, before main.
const double kStartMs = MonotonicMs();

}  // namespace

bool TraceOn() {
  // The lambda runs once, on the first call, so the environment variable is read only at that
  // moment.
  static const bool on = [] {
    const char* v = std::getenv("TARVEX_RENDER_TRACE");
    // Unset, empty or starting with '0' means off, so "00" and "0.5" also turn tracing off.
    return v && *v && *v != '0';
  }();
  return on;
}

// Counted from kStartMs, which is taken while statics are initialised, so early stages show small
// positive times.
double TraceWallMs() { return MonotonicMs() - kStartMs; }

void RenderTrace(const char* stage) {
  if (!TraceOn()) return;
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  // The CPU figure is the process's CPU time so far in milliseconds; the wall figure is always
  // printed with its sign.
  std::fprintf(stderr, "tarvex trace: %-22s cpu %7.1f ms  wall %+7.1f ms\n", stage,
               (static_cast<double>(cpu.tv_sec) + cpu.tv_nsec * 1e-9) * 1e3, TraceWallMs());
}

void TraceFrame(long number, const char* detail, double listsMs, double drawMs) {
  if (!TraceOn()) return;
  std::fprintf(stderr, "tarvex trace: frame %ld %s lists %.1f ms  draw %.1f ms  wall %+.1f ms\n", number, detail,
               listsMs, drawMs, TraceWallMs());
}

void TraceMenu(const char* title) {
  if (!TraceOn()) return;
  std::fprintf(stderr, "tarvex trace: menu %s shown  wall %+.1f ms\n", title, TraceWallMs());
}

}  // namespace tarvex
