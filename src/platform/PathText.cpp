/*
 * Cuts '/'-separated paths at their last '/' and their last '.'; the two extension helpers share
 * ExtensionDot, which ignores a dot inside a folder name or at the start of the file name.
 */
#include "platform/PathText.h"

namespace tarvex {

namespace {

// Where the extension's dot is, or npos.
std::string::size_type ExtensionDot(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  const std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string::size_type dot = path.find_last_of('.');
  // e.g. "a.b/c": dot 1 lies before nameStart 4, so npos; ".rc": dot 0 equals nameStart 0, so npos
  // too.
  return dot != std::string::npos && dot > nameStart ? dot : std::string::npos;
}

}  // namespace

std::string FileNameOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LowerExtension(const std::string& path) {
  const std::string::size_type dot = ExtensionDot(path);
  if (dot == std::string::npos) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

std::string WithoutExtension(const std::string& path) {
  const std::string::size_type dot = ExtensionDot(path);
  return dot == std::string::npos ? path : path.substr(0, dot);
}

}  // namespace tarvex
