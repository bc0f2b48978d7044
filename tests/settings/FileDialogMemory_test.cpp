// File-dialog memory: the folder kept for a path, the round trip through the INI, cancelled
// dialogs, the shared setting-file memory, and the picture dialogs' filter list.
#include "settings/FileDialogMemory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/TestFolder.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

TEST(FileDialogMemory, FolderOfAPath) {
  struct Case {
    const char* path;
    const char* folder;
  };
  const Case cases[] = {
      {"/home/u/data/grid.csv", "/home/u/data/"},
      {"/grid.csv", "/"},
      {"grid.csv", ""},  // a bare default file name has no folder
      {"", ""},
      {"/home/u/data", "/home/u/data"},                  // no extension: a folder name, kept whole
      {"/home/u/my.data/grid", "/home/u/my.data/grid"},  // a point in a folder is no extension
      {"/home/u/my.data/grid.tar.gz", "/home/u/my.data/"},
      {"/home/u/data/", "/home/u/data/"},
      {"/home/ユーザー/図.png", "/home/ユーザー/"},
  };
  for (const Case& c : cases) EXPECT_EQ(DialogFolderOf(c.path), c.folder) << c.path;
}

class DialogMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::FreshTestFolder().string();
    ini_ = CIniFile(dir_ + "/tarvex.ini");
  }
  FileDialogState Restore(const std::string& name, const std::string& callerDir = "") {
    FileDialogState d;
    d.InitialDir = callerDir;
    RestoreFileDialogMemory(name, d, ini_);
    return d;
  }
  void Store(const std::string& name, int filter, const std::string& path) {
    FileDialogState d;
    d.FilterIndex = filter;
    d.PathName = path;
    StoreFileDialogMemory(name, d, ini_);
  }

  std::string dir_;
  CIniFile ini_{""};
};

TEST_F(DialogMemoryTest, NothingRememberedYet) {
  FileDialogState d = Restore(kDialogOpenGraph, "/caller/");
  EXPECT_EQ(d.FilterIndex, 1);
  EXPECT_EQ(d.InitialDir, "/caller/");
}

TEST_F(DialogMemoryTest, ChosenFileIsRememberedPerDialog) {
  Store(kDialogOpenGraph, 3, "/data/d/file.csv");
  Store(kDialogSaveImage, 2, "/pictures/out.jpg");
  FileDialogState open = Restore(kDialogOpenGraph);
  EXPECT_EQ(open.FilterIndex, 3);
  EXPECT_EQ(open.InitialDir, "/data/d/");
  FileDialogState image = Restore(kDialogSaveImage);
  EXPECT_EQ(image.FilterIndex, 2);
  EXPECT_EQ(image.InitialDir, "/pictures/");
  EXPECT_EQ(ini_.GetString("OpenGraph", "InitialDir", "?"), "/data/d/");
}

TEST_F(DialogMemoryTest, SettingFilesShareOneMemory) {
  Store(kDialogSetting, 1, "/looks/saved.txt");              // the save dialog
  EXPECT_EQ(Restore(kDialogSetting).InitialDir, "/looks/");  // where the open dialog starts
}

TEST_F(DialogMemoryTest, CancelledDialogStillStores) {
  Store(kDialogSaveGraph, 1, "/data/d/file.csv");
  // Cancelled with only the default file name: the folder is forgotten, the filter kept.
  Store(kDialogSaveGraph, 2, "file.csv");
  FileDialogState d = Restore(kDialogSaveGraph, "/caller/");
  EXPECT_EQ(d.FilterIndex, 2);
  EXPECT_EQ(d.InitialDir, "/caller/");
  EXPECT_EQ(ini_.GetString("SaveGraph", "InitialDir", "?"), "");
  // A typed folder name is stored whole.
  Store(kDialogSaveGraph, 2, "/data/typed");
  EXPECT_EQ(Restore(kDialogSaveGraph).InitialDir, "/data/typed");
}

TEST_F(DialogMemoryTest, FoldersAreNeverCut) {
  std::string deep = "/";
  while (deep.size() < 600) deep += "folder-with-a-long-name/";
  Store(kDialogBackImage, 1, deep + "b.png");
  EXPECT_EQ(Restore(kDialogBackImage).InitialDir, deep);
  // A folder too long for any path is dropped rather than cut into another folder.
  std::string huge(kMaxInitialDirBytes + 1, 'a');
  huge[0] = '/';
  Store(kDialogBackImage, 1, huge);
  EXPECT_EQ(Restore(kDialogBackImage, "/caller/").InitialDir, "/caller/");
}

TEST(ImageFileFilter, IsTheExactFilterText) {
  const std::string filter = ImageFileFilter();
  EXPECT_EQ(filter,
            "PNG File (*.png)|*.png|JPEG File (*.jpg; *.jpeg)|*.jpg;*.jpeg|GIF File (*.gif)|*.gif|"
            "BITMAP File (*.bmp)|*.bmp|TIFF File (*.tif,*.tiff)|*.tif;*.tiff||");
}

}  // namespace
}  // namespace tarvex
