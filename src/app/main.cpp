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
// huge pages, and a large picture job has the GL driver allocate hundreds of megabytes that we
// cannot advise ourselves. glibc advises all its allocations when told so through the
// environment at start, so a large picture job restarts itself once with that setting. If the
// restart fails, the job simply runs as it is.
void PreferHugePages(char** argv) {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb")) return;
  const std::string value =
      tunables && *tunables ? std::string(tunables) + ":glibc.malloc.hugetlb=1" : "glibc.malloc.hugetlb=1";
  // The program's real path, so the process keeps its name.
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  self[n] = '\0';
  if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
  execv(self, argv);
}

// Below this size the data's memory is small and the restart would cost more than it saves.
constexpr long long kHugePageJobBytes = 2 << 20;

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int exitCode = 0;
  // Off-screen pictures come before anything else: batch command files (--headless, or a lone
  // one without a display), then --render and a lone data file without a display.
  if (tarvex::RunBatchCommandLine(args, exitCode)) return exitCode;
  if (tarvex::IsRenderJob(args, kHugePageJobBytes)) PreferHugePages(argv);
  if (tarvex::RunRenderCommandLine(args, exitCode)) return exitCode;
  tarvex::CommandLineResult r = tarvex::RunCommandLine(args);
  if (!r.startDesktop) return r.exitCode;
  return tarvex::RunDesktop(argc, argv, r.file);
}
