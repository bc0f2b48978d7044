// Runs the built program as a user would, through the shell: arguments quoted one by one, an
// environment given to env(1), standard output and error and the exit code captured. The window
// tests run the program, or their own test binary, under a fresh X server the same way.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"

namespace tarvex::testing {

inline std::filesystem::path TarvexProgram() { return std::filesystem::path(TARVEX_BINARY_DIR) / "tarvex"; }

inline bool TarvexBuilt() { return std::filesystem::exists(TarvexProgram()); }

// One argument for the shell, single-quoted.
inline std::string ShellQuoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// What env(1) is given to run the program without a display.
inline constexpr const char* kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY";

struct RunResult {
  int exitCode = -1;  // -1 when the program did not exit by itself
  std::string out, err;
  // Both outputs, for a failure message.
  std::string Output() const { return out + err; }
};

// How a program is started: env(1) words (NAME=VALUE, -u NAME), the current folder of the run
// (none: the test's), and what goes before env on the command line (a time limit, an X server).
struct RunHow {
  std::string env;
  std::filesystem::path workDir;
  std::string wrapper;
};

inline RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                            const RunHow& how) {
  char outName[] = "/tmp/tarvex-run-out-XXXXXX", errName[] = "/tmp/tarvex-run-err-XXXXXX";
  const int outFd = ::mkstemp(outName), errFd = ::mkstemp(errName);
  if (outFd >= 0) ::close(outFd);
  if (errFd >= 0) ::close(errFd);
  std::string cmd;
  if (!how.workDir.empty()) cmd = "cd " + ShellQuoted(how.workDir.string()) + " && ";
  cmd += how.wrapper + " env " + how.env + " " + ShellQuoted(program.string());
  for (const std::string& a : args) cmd += " " + ShellQuoted(a);
  cmd += " >" + ShellQuoted(outName) + " 2>" + ShellQuoted(errName);
  RunResult r;
  const int status = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadBytes(outName);
  r.err = ReadBytes(errName);
  ::unlink(outName);
  ::unlink(errName);
  return r;
}

// Runs tarvex with args; env holds env(1) words; workDir, when given, is the current folder.
inline RunResult RunTarvex(const std::vector<std::string>& args, const std::string& env = "",
                           const std::filesystem::path& workDir = {}) {
  return RunProgram(TarvexProgram(), args, RunHow{env, workDir, ""});
}

// ---- a real display ------------------------------------------------------------------------------

// Whether every named program is on the PATH (xvfb-run, xdotool, xclip: scripts/deps.sh).
inline bool ToolsInstalled(const std::vector<std::string>& tools) {
  std::string cmd = "true";
  for (const std::string& t : tools) cmd += " && command -v " + t + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A fresh X server of the given screen for the run, Qt told to use it, and a time limit so that a
// stuck display or program cannot hang the suite.
inline RunHow OnRealDisplay(const std::string& env, int timeoutSeconds, const std::filesystem::path& workDir = {},
                            const std::string& screen = "1280x1024x24") {
  return RunHow{
      "-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " + env, workDir,
      "timeout -k 5 " + std::to_string(timeoutSeconds) + " xvfb-run -a -s " + ShellQuoted("-screen 0 " + screen)};
}

// The test binary that runs now, again, for the current suite only, under a fresh X server with
// childFlag=1 in its environment: the suite's tests see the flag and do the display's work.
inline RunResult RunSuiteOnRealDisplay(const char* childFlag, const std::string& env, int timeoutSeconds,
                                       const std::string& screen = "1280x1024x24") {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string suite = info ? info->test_suite_name() : "*";
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return RunProgram(self, {"--gtest_filter=" + suite + ".*"},
                    OnRealDisplay(std::string(childFlag) + "=1 " + env, timeoutSeconds, {}, screen));
}

}  // namespace tarvex::testing
