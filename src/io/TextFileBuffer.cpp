// TextFileBuffer: whole-file read, line cursor, field and key/value splitting.
#include "io/TextFileBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "platform/RegularFile.h"

namespace tarvex {

namespace {

// Reads everything from fd into out; size is a hint from fstat (0 for pipes and the like).
// A file of the expected size takes one read into a block of exactly its size.
bool ReadAll(int fd, size_t sizeHint, BigVector<char>& out) {
  size_t capacity = sizeHint > 0 ? sizeHint : 65536;
  out.resize(capacity);
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      // Full: look for more before growing, so a file of the expected size is not copied.
      char probe[4096];
      ssize_t n = ::read(fd, probe, sizeof probe);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) break;
      capacity *= 2;
      out.resize(capacity);
      std::memcpy(out.data() + used, probe, static_cast<size_t>(n));
      used += static_cast<size_t>(n);
      continue;
    }
    ssize_t n = ::read(fd, out.data() + used, capacity - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  out.resize(used);
  return true;
}

// Reads [offset, offset + size) of fd into out; false on an error or an early end of file.
bool ReadRange(int fd, char* out, size_t size, off_t offset) {
  while (size > 0) {
    ssize_t n = ::pread(fd, out, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    out += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

// A big regular file of known size in two halves read at once on two cores (copying from the
// page cache is most of a read's cost). False when the file turns out to be of another size;
// the caller then reads it the plain way.
bool ReadHalves(int fd, size_t size, BigVector<char>& out) {
  out.resize(size);
  const size_t half = size / 2;
  bool secondOk = false;
  std::thread worker;
  try {
    worker = std::thread([&] { secondOk = ReadRange(fd, out.data() + half, size - half, static_cast<off_t>(half)); });
  } catch (const std::system_error&) {
    return false;
  }
  const bool firstOk = ReadRange(fd, out.data(), half, 0);
  worker.join();
  char probe;
  // Nothing may follow: a file that grew meanwhile is read again as a whole.
  return firstOk && secondOk && ::pread(fd, &probe, 1, static_cast<off_t>(size)) == 0;
}

}  // namespace

bool TextFileBuffer::LoadWholeFile() {
  Release();
  if (path_.empty()) return false;
  // Only regular files: a FIFO would block and a device could be endless.
  int fd = OpenRegularFile(path_);
  if (fd < 0) return false;
  bool ok = false;
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    try {
      const size_t size = static_cast<size_t>(st.st_size);
      constexpr size_t kHalvesBytes = size_t{8} << 20;
      if (size >= kHalvesBytes && std::thread::hardware_concurrency() >= 2) ok = ReadHalves(fd, size, owned_);
      if (!ok) ok = ::lseek(fd, 0, SEEK_SET) == 0 && ReadAll(fd, size, owned_);
    } catch (const std::bad_alloc&) {
      ok = false;
    } catch (const std::length_error&) {
      ok = false;
    }
  }
  ::close(fd);
  if (!ok) {
    owned_ = BigVector<char>();
    return false;
  }
  bytes_ = std::string_view(owned_.data(), owned_.size());
  Rewind();
  return true;
}

void TextFileBuffer::SetBytes(std::string_view bytes) {
  Release();
  bytes_ = bytes;
  Rewind();
}

void TextFileBuffer::Release() {
  owned_ = BigVector<char>();
  bytes_ = {};
  encodingKnown_ = false;
  Rewind();
}

size_t TextFileBuffer::ContentStart() const { return HasUtf8Bom(bytes_) ? 3 : 0; }

LineSpan TextFileBuffer::NextLine(size_t from) const {
  const size_t size = bytes_.size();
  if (from >= size) return LineSpan{size, size, size};
  const char* data = bytes_.data();
  size_t p = from;
  // Terminators are rare bytes below 0x0e; test that first.
  while (p < size) {
    char c = data[p];
    if (static_cast<unsigned char>(c) <= '\r' && (c == '\n' || c == '\r')) break;
    ++p;
  }
  LineSpan line{from, p, p};
  if (p < size) {
    line.next = p + 1;
    if (data[p] == '\r' && p + 1 < size && data[p + 1] == '\n') line.next = p + 2;
  }
  return line;
}

bool TextFileBuffer::ReadLine() {
  size_t from = started_ ? cursor_.next : ContentStart();
  started_ = true;
  cursor_ = NextLine(from);
  return cursor_.start < bytes_.size();
}

TextEncoding TextFileBuffer::Encoding() const {
  if (!encodingKnown_) {
    encoding_ = DetectEncoding(bytes_);
    encodingKnown_ = true;
  }
  return encoding_;
}

std::string TextFileBuffer::LineText(size_t start, size_t end, size_t maxBytes) const {
  if (end > bytes_.size()) end = bytes_.size();
  if (start >= end || end - start >= maxBytes) return {};
  std::string_view text = bytes_.substr(start, end - start);
  // ASCII reads the same in both encodings; only other text needs the whole-file check.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(text);
  return DecodeText(text, Encoding());
}

size_t TextFileBuffer::SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end) {
    while (p < end && IsSeparator(*p)) ++p;
    if (p == end) break;
    const char* f = p;
    while (p < end && !IsSeparator(*p)) ++p;
    if (static_cast<size_t>(p - f) >= kMaxField) {
      fields.clear();
      return 0;
    }
    fields.emplace_back(f, static_cast<size_t>(p - f));
  }
  return fields.size();
}

size_t TextFileBuffer::SplitFields(size_t start, size_t end, std::vector<std::string_view>& fields) const {
  if (end > bytes_.size()) end = bytes_.size();
  if (start >= end) {
    fields.clear();
    return 0;
  }
  return SplitFields(bytes_.substr(start, end - start), fields);
}

bool TextFileBuffer::SplitKeyValue(std::string& key, std::string& value, size_t maxBytes) const {
  key.clear();
  value.clear();
  std::string_view line = CurrentBytes();
  if (line.size() >= maxBytes) return false;
  size_t eq = line.size() > 1 ? line.find('=', 1) : std::string_view::npos;
  TextEncoding enc = Encoding();
  if (eq == std::string_view::npos) {
    value = DecodeText(line, enc);
    return false;
  }
  key = DecodeText(line.substr(0, eq), enc);
  value = DecodeText(line.substr(eq + 1), enc);
  return !key.empty();
}

std::string TextFileBuffer::LineTextWithoutCommas() const {
  std::string_view line = CurrentBytes();
  if (line.size() >= kMaxField) return {};
  std::string bytes;
  bytes.reserve(line.size());
  for (char c : line)
    if (c != ',') bytes += c;
  return DecodeText(bytes, Encoding());
}

}  // namespace tarvex
