// Opening input files: only regular files are read, and the open itself never waits. A FIFO
// named as an input would otherwise block the open until a writer comes, and a device such as
// /dev/zero would be read until memory runs out.
#pragma once

#include <string>

namespace tarvex {

// Opens path (links followed) for reading when it names a regular file, and returns the
// descriptor in blocking mode; -1 otherwise, with errno set (EISDIR for a folder, ENODEV for a
// FIFO, device or socket).
int OpenRegularFile(const std::string& path);

// Whether path names a regular file that can be opened for reading.
bool IsReadableRegularFile(const std::string& path);

// Up to maxBytes from the start of the regular file path; empty when it cannot be read.
std::string ReadFileHead(const std::string& path, size_t maxBytes);

}  // namespace tarvex
