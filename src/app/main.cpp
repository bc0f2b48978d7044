// tarvex: entry point. Headless pictures and commands run without Qt widgets; everything else
// opens the desktop window.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CliJob.h"
#include "cli/CommandLine.h"
#include "cli/RenderBatch.h"
#include "cli/RenderJob.h"
#include "desktop/DesktopApp.h"

namespace {

// First touching fresh memory is slow unless it is advised for transparent huge pages, and a
// picture job, like every frame of the window, has the GL driver, its shader compiler and the text
// rasteriser allocate much memory that we cannot advise one block at a time. So the heap is grown
// once by a large step (address space only; nothing is touched) and advised as a whole, and every
// allocation up to 32 MiB, from every thread, is served from it, without restarting the process
// to set glibc's tunables (docs/PERFORMANCE.md has the figures). Nothing changes when the user set
// glibc's malloc tunables, and when the heap cannot grow the job runs as it would have.
void PreferHugePages() {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables && std::strstr(tunables, "glibc.malloc.")) return;
  constexpr std::size_t kReserve = std::size_t{1} << 30;
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReserve - 1));
  mallopt(M_TOP_PAD, static_cast<int>(kReserve));
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // volatile: the compiler may drop an allocation that is freed unused, and this one must happen.
  void* volatile grow = std::malloc(1 << 20);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::free(grow);
  // Later growth (past the reserve) in ordinary steps.
  mallopt(M_TOP_PAD, 64 << 20);
  const std::uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t to = after & ~(kHugePage - 1);
  if (after > before && to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const tarvex::CliJob job = tarvex::ParseCommandLine(args, tarvex::HasDisplay());
  switch (job.kind) {
    // Off-screen pictures: batch command files, --render, a lone file without a display.
    case tarvex::CliJob::kBatch:
      PreferHugePages();
      return tarvex::RunBatchFile(job.file);
    case tarvex::CliJob::kRender:
      PreferHugePages();
      return tarvex::RunRender(tarvex::RenderOptionsOf(job));
    case tarvex::CliJob::kHeadlessFile:
      PreferHugePages();
      return tarvex::RunHeadlessFile(job.file);
    case tarvex::CliJob::kDesktop:
      PreferHugePages();
      return tarvex::RunDesktop(argc, argv, job.file);
    default:
      return tarvex::RunCliJob(job);
  }
}
