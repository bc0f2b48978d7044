// tarvex: entry point. Headless pictures and commands run without Qt widgets; the desktop
// window comes later.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RenderBatch.h"
#include "app/RenderCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int exitCode = 0;
  // Batch command files (--headless, or alone without a display) run off-screen, before the
  // lone-file rule below could take them for data.
  if (tarvex::RunBatchCommandLine(args, exitCode)) return exitCode;
  // --render, and `tarvex DATA` without a display, are drawn off-screen before anything else.
  if (tarvex::RunRenderCommandLine(args, exitCode)) return exitCode;
  tarvex::CommandLineResult r = tarvex::RunCommandLine(args);
  if (!r.startDesktop) return r.exitCode;
  std::fprintf(stderr, "tarvex: the desktop window is not available in this build yet; use --render or --info\n");
  return 1;
}
