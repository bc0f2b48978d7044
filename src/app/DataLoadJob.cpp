// The load of one data file into a data set of its own.
#include "app/DataLoadJob.h"

#include "io/DataFileLoad.h"

namespace tarvex {

void CDataLoadJob::Run() {
  ScopedLoadControl control(&Cancel, &Stage);
  Ok = false;
  SettingsFile.reset();
  Reported = Messages();
  try {
    CheckLoadCancel();
    Ok = LoadDataFile(Data, Reported);
    if (Ok && ReadSettingsBlock) {
      CheckLoadCancel();
      auto file = std::make_unique<TextFileBuffer>(Data.FilePath);
      if (file->LoadWholeFile()) {
        // Known now, the window's thread need not look through the whole file for it.
        (void)file->Encoding();
        SettingsFile = std::move(file);
      }
    }
    CheckLoadCancel();
  } catch (const LoadCancelled&) {
    Ok = false;
    Data.FreeData();
    SettingsFile.reset();
    Reported = Messages();
  }
}

}  // namespace tarvex
