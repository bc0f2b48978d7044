// tarvex: entry point. Headless commands run without Qt; the desktop window comes later.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  tarvex::CommandLineResult r = tarvex::RunCommandLine(args);
  if (!r.startDesktop) return r.exitCode;
  std::fprintf(stderr, "tarvex: the desktop window is not available in this build yet; use --info\n");
  return 1;
}
