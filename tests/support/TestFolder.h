// A fresh folder for the running test under the build tree, named after the suite and the test
// (ctest runs each test in its own process, so tests never share one). It is emptied when the
// test asks for it and left behind afterwards for a look at what the test wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tarvex::testing {

inline std::filesystem::path FreshTestFolder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string suite = info ? info->test_suite_name() : "no_test", test = info ? info->name() : "no_test";
  for (std::string* s : {&suite, &test})
    for (char& c : *s)
      if (c == '/') c = '_';  // parameterised names carry slashes
  const std::filesystem::path dir = std::filesystem::path(TARVEX_BINARY_DIR) / "test-folders" / suite / test;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace tarvex::testing
