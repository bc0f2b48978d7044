// The dialogs' filter texts are the program's own words; what they let a person pick must still be
// what the reader and picture tables open, and what a batch file or a drop classifies the same way.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <string>
#include <vector>

#include "desktop/UiFileDialogs.h"
#include "gl/PixelImage.h"
#include "io/DataFileLoad.h"
#include "io/PictureTypes.h"
#include "settings/BatchCommand.h"
#include "settings/FileDialogMemory.h"

namespace tarvex {
namespace {

// The patterns of a filter entry as Qt gets them: "Description (p1 p2)".
std::vector<std::string> Patterns(const QString& entry) {
  // Takes the text after the last "(" and drops the final character, so a description that itself
  // holds parentheses still yields only the pattern list; for "Mesh (*.ply *.stl)" it gives
  // "*.ply" and "*.stl".
  const qsizetype open = entry.lastIndexOf(u'(');
  std::vector<std::string> out;
  for (const QString& p : entry.mid(open + 1).chopped(1).split(u' ', Qt::SkipEmptyParts))
    out.push_back(p.toStdString());
  return out;
}

// With fnmatch flags of 0, "*" may cross dots, so "*.ply" matches "data.ply".
bool AnyMatches(const std::vector<std::string>& patterns, const std::string& name) {
  for (const std::string& p : patterns)
    if (fnmatch(p.c_str(), name.c_str(), 0) == 0) return true;
  return false;
}

// Splits a readable list on ", " or " or ", e.g. ".a, .b or .c" into ".a", ".b" and ".c".
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> out;
  for (const QString& part : QString::fromStdString(list).split(QRegularExpression(QStringLiteral(", | or "))))
    out.push_back(part.toStdString());
  return out;
}

TEST(FileTypeFilters, OpenDialogOffersEveryDataType) {
  const QStringList filters = QtNameFilters(kOpenGraphFilter);
  ASSERT_FALSE(filters.isEmpty());
  const std::vector<std::string> extensions = Split(GraphDataExtensionList());
  ASSERT_GE(extensions.size(), 4u);
  for (const std::string& ext : extensions) {
    SCOPED_TRACE(ext);
    EXPECT_TRUE(OpensAsGraphData("data" + ext));
    EXPECT_TRUE(AnyMatches(Patterns(filters.front()), "data" + ext)) << "the first entry offers every data type";
    bool ownEntry = false;
    // Starts at 1 and stops before the last entry, so neither the first entry, which must offer
    // every type, nor the last counts as a type's own entry.
    for (qsizetype i = 1; i + 1 < filters.size(); ++i)
      ownEntry = ownEntry || AnyMatches(Patterns(filters[i]), "data" + ext);
    EXPECT_TRUE(ownEntry) << "each data type has an entry of its own";
    CBatchCommand batch;
    EXPECT_EQ(batch.ClassifyExtension("data" + ext), kFileGraphData);
  }
}

TEST(FileTypeFilters, PictureFilterFollowsThePictureTable) {
  const QStringList filters = QtNameFilters(ImageFileFilter());
  // One filter entry per picture type, in table order, so entry i is checked against type i.
  ASSERT_EQ(static_cast<size_t>(filters.size()), PictureTypes().size());
  for (size_t i = 0; i < PictureTypes().size(); ++i) {
    const PictureType& type = PictureTypes()[i];
    for (const char* ext : type.extensions) {
      // A type's extension array may hold null slots, which are skipped.
      if (!ext) continue;
      SCOPED_TRACE(ext);
      EXPECT_TRUE(AnyMatches(Patterns(filters[static_cast<qsizetype>(i)]), std::string("p") + ext));
      EXPECT_EQ(PictureFormatOf(std::string("p") + ext), type.format);
      CBatchCommand batch;
      // Only picture types that open by name are taken as back images by a batch file; the rest
      // classify as kFileNone.
      EXPECT_EQ(batch.ClassifyExtension(std::string("p") + ext), type.opensByName ? kFileBackImage : kFileNone);
    }
    // The filter index here is one-based, and only the file's own extension is replaced:
    // "dir.v2/pic.old" becomes "dir.v2/pic" plus the type's save extension.
    EXPECT_EQ(PicturePathForFilter("dir.v2/pic.old", static_cast<int>(i) + 1),
              std::string("dir.v2/pic") + type.saveExtension);
  }
}

}  // namespace
}  // namespace tarvex
