// TextFileBuffer: a whole text file in memory with a line cursor and field splitting, shared by
// the graph data, DXF, setting-file and batch readers. Positions are byte offsets into the
// buffer; lines end at CR, LF or CR LF; texts come back as UTF-8 (see platform/TextCodec.h).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BigBuffer.h"
#include "platform/TextCodec.h"

namespace tarvex {

// One line: [start, end) without its terminator; next is where the following line starts.
// start == buffer size means end of file.
struct LineSpan {
  size_t start = 0;
  size_t end = 0;
  size_t next = 0;
};

class TextFileBuffer {
 public:
  // Lines and fields of this many bytes or more are treated as empty.
  static constexpr size_t kMaxField = 512;
  // Lines that may carry a path (batch command and setting files): a key below kMaxField and a
  // path as long as the system allows (PATH_MAX, 4096 on Linux).
  static constexpr size_t kMaxPathLine = kMaxField + 4096;

  TextFileBuffer() = default;
  explicit TextFileBuffer(std::string path) : path_(std::move(path)) {}
  TextFileBuffer(const TextFileBuffer&) = delete;
  TextFileBuffer& operator=(const TextFileBuffer&) = delete;

  void SetPath(std::string path) { path_ = std::move(path); }
  const std::string& Path() const { return path_; }

  // Reads the whole file named by Path() with one read. Empties any previous content first.
  // False for an empty path, a file that cannot be opened or read, or missing memory.
  bool LoadWholeFile();
  // Uses bytes that the caller keeps alive for as long as this buffer is used (no copy).
  void SetBytes(std::string_view bytes);
  // Drops the content (owned memory is released); the path stays.
  void Release();

  // The memory of a file read by LoadWholeFile, for reuse once its bytes are no longer needed
  // (writing to it spoils Bytes()); empty when the bytes are the caller's.
  std::span<char> ReusableMemory() { return {owned_.data(), owned_.size()}; }

  std::string_view Bytes() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }
  // Offset of the first byte after a UTF-8 byte order mark (0 without one).
  size_t ContentStart() const;

  // The line that starts at from (from >= Size() gives {Size(), Size(), Size()}).
  LineSpan NextLine(size_t from) const;

  // Line cursor: ReadLine() moves to the line after the current one (the first call reads the
  // first line after the byte order mark); false at end of file. Rewind() starts over.
  bool ReadLine();
  void Rewind() {
    cursor_ = LineSpan{ContentStart(), ContentStart(), ContentStart()};
    started_ = false;
  }
  const LineSpan& Current() const { return cursor_; }
  // Where the next ReadLine() starts.
  size_t NextPosition() const { return started_ ? cursor_.next : ContentStart(); }
  std::string_view CurrentBytes() const { return bytes_.substr(cursor_.start, cursor_.end - cursor_.start); }

  // Bytes [start, end) decoded to UTF-8 with the whole file's encoding; empty for kMaxField
  // bytes or more.
  std::string LineText(size_t start, size_t end, size_t maxBytes = kMaxField) const;
  // Cuts [start, end) into fields at space, tab, double quote and comma; runs of separators cut
  // once and never make empty fields. A field of kMaxField bytes or more leaves no fields.
  // Fields point into the buffer. Returns the number of fields.
  size_t SplitFields(size_t start, size_t end, std::vector<std::string_view>& fields) const;
  static size_t SplitFields(std::string_view line, std::vector<std::string_view>& fields);

  // Current line cut at its first '=' that is not the line's first byte; key and value decoded
  // to UTF-8. Without '=' the key is empty and the whole line is the value. A line of maxBytes
  // bytes or more fails with both empty. Answers whether the key is non-empty.
  bool SplitKeyValue(std::string& key, std::string& value, size_t maxBytes = kMaxField) const;
  // Current line's text with every comma byte removed (empty for kMaxField bytes or more).
  std::string LineTextWithoutCommas() const;

  // Encoding of the whole file (detected once, on first use).
  TextEncoding Encoding() const;

  static bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '"'; }

 private:
  std::string path_;
  BigVector<char> owned_;
  std::string_view bytes_;
  LineSpan cursor_;
  bool started_ = false;
  mutable bool encodingKnown_ = false;
  mutable TextEncoding encoding_ = TextEncoding::Cp932;
};

}  // namespace tarvex
