// The headless commands that need no picture: --help, --version, --info, --save-data and
// --save-settings, and the report of wrong usage. Every job runs through the document, so it
// loads exactly as the desktop does.
#pragma once

#include <string>

#include "cli/CliJob.h"

namespace tarvex {

// Runs a job of kind kHelp, kVersion, kInfo, kSaveData, kSaveSettings or kUsageError, writing to
// stdout/stderr; returns the exit code (2 for wrong usage).
int RunCliJob(const CliJob& job);

// Prints "tarvex: WHAT (see tarvex --help)" and returns the exit code of wrong usage, 2.
int UsageError(const std::string& what);

}  // namespace tarvex
