// Saving without losing data: the bytes go to a temporary file in the target's folder, which is
// flushed to disk and renamed over the target, so a failed save leaves the old file as it was.
// A symbolic link is followed (the link stays), a replaced file keeps its permissions, and a
// target that exists but is not a regular writable file is refused.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarvex {

// Receives the file's bytes piece by piece; false stops the save.
using ByteSink = std::function<bool(std::string_view)>;

// produce writes the whole content through the sink it is given and returns false on failure.
// createFolders: make missing parent folders first. Never throws.
bool ReplaceFile(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                 bool createFolders = false);
bool ReplaceFile(const std::string& path, std::string_view bytes, bool createFolders = false);

}  // namespace tarvex
