// Runs the built program as a user would, through the shell: arguments quoted one by one, an
// environment given to env(1), standard output and error and the exit code captured.
#pragma once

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
};

// Runs tarvex with args; env holds env(1) words (NAME=VALUE, -u NAME); workDir, when given, is
// the current folder of the run.
inline RunResult RunTarvex(const std::vector<std::string>& args, const std::string& env = "",
                           const std::filesystem::path& workDir = {}) {
  char outName[] = "/tmp/tarvex-run-out-XXXXXX", errName[] = "/tmp/tarvex-run-err-XXXXXX";
  const int outFd = ::mkstemp(outName), errFd = ::mkstemp(errName);
  if (outFd >= 0) ::close(outFd);
  if (errFd >= 0) ::close(errFd);
  std::string cmd;
  if (!workDir.empty()) cmd = "cd " + ShellQuoted(workDir.string()) + " && ";
  cmd += "env " + env + " " + ShellQuoted(TarvexProgram().string());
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

}  // namespace tarvex::testing
