// tarvex: entry point. Headless pictures and commands run without Qt widgets; everything else
// opens the desktop window.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CommandJob.h"
#include "app/CommandLine.h"
#include "app/DesktopApp.h"
#include "app/RenderBatch.h"
#include "app/RenderCommand.h"

namespace {

// First touching fresh memory is slow on these machines unless it is advised for transparent
// huge pages, and a picture job, like every frame of the window, has the GL driver, its shader
// compiler and the text rasteriser allocate much memory that we cannot advise one block at a
// time (the window's first frame of a 1000 x 1000 grid drew in 1.3 to 2.5 s without it and in
// 0.45 to 0.95 s with it). So the heap is grown once by
// a large step (address space only; nothing is touched) and advised as a whole, and every
// allocation up to 32 MiB, from every thread, is served from it: a 250 x 250 grid's picture then
// takes 5 000 page faults instead of 18 000 and 40 % less CPU time, without restarting the
// process to set glibc's tunables. Nothing changes when the user set glibc's malloc tunables,
// and when the heap cannot grow the job runs as it would have.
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
  // A file-size limit (ulimit -f) would kill the process in the middle of a save; ignored, the
  // write that passes it fails instead and the save reports it, leaving the old file.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const tarvex::CommandJob job = tarvex::ParseCommandLine(args, tarvex::HasDisplay());
  switch (job.kind) {
    // Off-screen pictures: batch command files, --render, a lone file without a display.
    case tarvex::CommandJob::kBatch:
      PreferHugePages();
      return tarvex::RunBatchFile(job.file);
    case tarvex::CommandJob::kRender:
      PreferHugePages();
      return tarvex::RunRender(tarvex::RenderOptionsOf(job));
    case tarvex::CommandJob::kHeadlessFile:
      PreferHugePages();
      return tarvex::RunHeadlessFile(job.file);
    case tarvex::CommandJob::kDesktop:
      PreferHugePages();
      return tarvex::RunDesktop(argc, argv, job.file);
    default:
      return tarvex::RunCommandJob(job);
  }
}
