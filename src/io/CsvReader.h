// The graph data file reader (comma-separated text, first line "FormatType,%d", or a bare
// numeric first line): ReadCsv reads a file's bytes into the data set. CCSVReader is the reader
// itself, for callers that look at its working lists: ReadBytes parses, CopyTo hands the results
// to the data set. Bad input never throws: every failure returns false, with the user message
// where one exists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/PointPrep.h"
#include "io/TextFileBuffer.h"
#include "platform/Messages.h"

namespace tarvex {

class CGraphDataSet;
struct GraphLayout;

// Messages of the graph data file reader.
inline constexpr const char* kMsgCannotOpen = "ファイルを開けません\nエクセルなどで使われている可能性があります";
inline constexpr const char* kMsgPointDataCount = "点の数とデータの数が違います";
inline constexpr const char* kMsgTooFewPoints = "点の数が少ないです";
inline constexpr const char* kMsgNoElements = "要素がありません";
inline constexpr const char* kMsgElementPointNumber = "要素の点番号に問題があります";
inline constexpr const char* kMsgDataPointNumber = "データの点番号に問題があります";
inline constexpr const char* kMsgPointNumber = "点番号に問題があります";

class CCSVReader {
 public:
  // Parses a whole file's bytes (the caller keeps them alive during the call); the messages
  // for the user go to messages.
  bool ReadBytes(std::string_view bytes, Messages& messages);
  // Parses the bytes of a loaded file, whose memory serves the reading once its bytes are done
  // with (the file is released on return). Running out of memory gives kMsgCannotOpen.
  bool ReadFile(TextFileBuffer& file, Messages& messages);
  // Moves the results into data (the reader is used once). Fails for an empty point list or
  // more points or elements than the data set's 32-bit counts hold.
  bool CopyTo(CGraphDataSet& data);

  // Results of the last read.
  const PointList& Lists() const { return lists_; }
  const BigVector<int32_t>& PointNumbers() const { return pointNumbers_; }
  int32_t FormatType() const { return formatType_; }
  int32_t StructureType() const { return structureType_; }
  bool HeadPresent() const { return headPresent_; }
  const std::string& HeaderText1() const { return headerText1_; }
  const std::string& HeaderText2() const { return headerText2_; }
  int32_t GridColumns() const { return gridColumns_; }
  int32_t GridRows() const { return gridRows_; }
  const PointBounds& Bounds() const { return bounds_; }
  const std::array<double, 3>& ProjectionDirection() const { return projection_; }
  // Numbered points whose numbers span a range too wide for a lookup table are renumbered
  // through a sorted list instead; the points then come out in ascending number order.
  bool RenumberedBySortedNumbers() const { return sortedRenumbering_; }

 private:
  bool Parse();
  // Parse, with running out of memory as a failure (outOfMemory tells).
  bool ParseGuarded(bool& outOfMemory);
  bool ParseHead();
  bool ReadMatrix();
  bool ReadBareMatrix();
  bool ReadStepMatrix();
  struct ListLayout {
    size_t need;  // fields a line needs: 3 coordinates, then its value row
    bool clamp;   // colours: values clamped to 0..1
    bool groups;  // '<' lines are element-group boundaries
  };
  struct RangeStop {
    enum Kind { End, Settings, Boundary } kind;
    const char* next;  // the settings line, or the line after a boundary
  };
  // Where parsed rows go: arrays with room enough; rows counts the rows already there.
  struct RowOut {
    double* xyz;
    double* values;
    size_t rows;
  };
  static RangeStop ParseListRange(const ListLayout& layout, const char* p, const char* end, RowOut& out);
  // Grows the lists by `extra` unwritten rows; returns the row count before. On failure
  // (bad_alloc, length_error) the lists are as they were.
  size_t OpenRows(size_t extra);
  // Cuts the lists to `rows` rows.
  void CloseRows(size_t rows);
  // ParseListRange into the working lists, closing element groups at their boundaries; ends at
  // the end of the range or at the settings block.
  RangeStop ParseWithGroups(const ListLayout& layout, const char* p, const char* end);
  void HandleBoundary();
  bool ReadPointList();
  bool CloseGroup();
  bool ReadSegments();
  bool ReadPlanePoints();
  bool ReadSections();
  bool ReadNumberedSections();
  bool RenumberByTable(int32_t minNumber, int64_t range);
  bool RenumberBySortedNumbers();
  // Shows the message with its reason.
  void Fail(const char* message, const std::string& reason = std::string()) const;
  // Notes why a silent failure fails; returns false.
  bool Refuse(const std::string& reason) const;
  // 1-based line number of the current line, and "line N: ".
  size_t CurrentLineNumber() const;
  std::string AtLine() const;

  // Advances to the next data line: skips comment lines, stops (false) at the end of the file
  // or at the settings block.
  bool NextDataLine();
  size_t SplitCurrent();

  PointList lists_;
  BigVector<int32_t> pointNumbers_;
  int32_t formatType_ = 1;
  int32_t fileFormatType_ = 1;
  int32_t structureType_ = 1;
  bool headPresent_ = false;
  std::string headerText1_, headerText2_;
  int32_t gridColumns_ = 0, gridRows_ = 0;
  PointBounds bounds_;
  std::array<double, 3> projection_ = {0, 0, 1};
  bool sortedRenumbering_ = false;
  // What the preparation merged or left out, for the data set's LoadNotes.
  std::vector<std::string> notes_;

  // Element groups of point lists.
  size_t groupStart_ = 0;
  bool groupSucceeded_ = false;
  bool groupingFailed_ = false;

  // Numbered value rows of a sectioned file with numbered points.
  std::vector<int32_t> dataNumbers_;
  std::vector<double> dataValues_;

  std::vector<std::string_view> fields_;
  const GraphLayout* layout_ = nullptr;  // the file's own layout, once the head is read

  TextFileBuffer ownBuffer_;
  TextFileBuffer* buffer_ = &ownBuffer_;
  Messages* messages_ = nullptr;
};

// Reads a graph data file's bytes into data: ReadBytes, then CopyTo.
bool ReadCsv(std::string_view bytes, CGraphDataSet& data, Messages& messages);
// The same for a loaded file whose memory the reading may use (ReadFile, then CopyTo).
bool ReadCsv(TextFileBuffer& file, CGraphDataSet& data, Messages& messages);

}  // namespace tarvex
