// The command-line face of tarvex: argument parsing and the headless commands. The desktop
// window is started by main() when this says so.
#pragma once

#include <string>
#include <vector>

namespace tarvex {

struct CommandLineResult {
  bool startDesktop = false;  // open the main window (with file, when not empty)
  std::string file;
  int exitCode = 0;
};

// Runs a headless command given by args (without the program name), writing to stdout/stderr.
CommandLineResult RunCommandLine(const std::vector<std::string>& args);

}  // namespace tarvex
