// Clipboard tables: cells, their text and the temporary file.
#include "io/ClipboardTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/MessageSink.h"

namespace tarvex {

bool ReadClipboardCells(std::string_view text, CellTable& rows) {
  rows.clear();
  if (text.size() <= 2) return false;
  rows.emplace_back();
  std::string cell;
  bool open = false;  // the current row has bytes not yet ended by a line end
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      rows.back().push_back(std::move(cell));
      cell.clear();
      rows.emplace_back();
      open = false;
    } else if (c == '\t') {
      rows.back().push_back(std::move(cell));
      cell.clear();
      open = true;
    } else {
      cell.push_back(c);
      open = true;
    }
  }
  // The last line counts even without a line end; the row its line end opened does not.
  if (open) rows.back().push_back(std::move(cell));
  if (rows.size() > 1 && rows.back().empty()) rows.pop_back();
  return true;
}

std::string CellTableText(const CellTable& rows) {
  size_t size = 0;
  for (const auto& row : rows) {
    for (const std::string& cell : row) size += cell.size() + 1;
    ++size;
  }
  std::string text;
  text.reserve(size);
  for (const auto& row : rows) {
    for (const std::string& cell : row) {
      text += cell;
      text += ',';
    }
    text += '\n';
  }
  return text;
}

bool ClipboardToTempFile(std::string_view clipboard, std::string& path) {
  path.clear();
  CellTable rows;
  if (!ReadClipboardCells(clipboard, rows)) {
    NoteFailureReason("the clipboard holds no text table");
    return false;
  }
  const std::string text = CellTableText(rows);
  const char* dir = std::getenv("TMPDIR");
  std::string name = std::string(dir && *dir ? dir : "/tmp") + "/tarvex-clipboard-XXXXXX.csv";
  // mkstemps creates the file itself (mode 0600, O_EXCL): no other process can slip in a link.
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) {
    NoteFailureReason("no temporary file for the clipboard: " + std::string(std::strerror(errno)));
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool ok = done == text.size() && ::close(fd) == 0;
  if (!ok) {
    if (done != text.size()) ::close(fd);
    ::unlink(name.c_str());
    NoteFailureReason("the clipboard's table could not be written to " + name);
    return false;
  }
  path = name;
  return true;
}

}  // namespace tarvex
