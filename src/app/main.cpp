// tarvex: entry point. Headless pictures and commands run without Qt widgets; everything else
// opens the desktop window.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DesktopApp.h"
#include "app/RenderBatch.h"
#include "app/RenderCommand.h"

namespace {

// First touching fresh memory is slow on these machines unless it is advised for transparent
// huge pages, and a picture job has the GL driver and its compiler allocate much memory that we
// cannot advise ourselves. glibc advises all its allocations when told so through the
// environment at start, so a picture job restarts itself once with that setting, and with a top
// pad that grows the heap in large advised steps instead of page by page. That halves the page
// faults of even a small picture, which saves more than the restart costs. If the restart fails,
// the job simply runs as it is; settings the user gave are kept.
void PreferHugePages(char** argv) {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb")) return;
  std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
  value += "glibc.malloc.hugetlb=1";
  if (!tunables || !std::strstr(tunables, "glibc.malloc.top_pad")) value += ":glibc.malloc.top_pad=67108864";
  // The program's real path, so the process keeps its name.
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  self[n] = '\0';
  if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
  execv(self, argv);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int exitCode = 0;
  // Off-screen pictures come before anything else: batch command files (--headless, or a lone
  // one without a display), then --render and a lone data file without a display.
  if (tarvex::RunBatchCommandLine(args, exitCode)) return exitCode;
  if (tarvex::IsRenderJob(args)) PreferHugePages(argv);
  if (tarvex::RunRenderCommandLine(args, exitCode)) return exitCode;
  tarvex::CommandLineResult r = tarvex::RunCommandLine(args);
  if (!r.startDesktop) return r.exitCode;
  return tarvex::RunDesktop(argc, argv, r.file);
}
