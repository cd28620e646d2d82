// The media_unittests entry point: the media test suite under the unit-test
// launcher.

#include <dlfcn.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/base_paths.h"
#include "base/bind.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/path_service.h"
#include "base/strings/pattern.h"
#include "base/strings/string_split.h"
#include "base/memory/discardable_memory_allocator.h"
#include "base/test/launcher/unit_test_launcher.h"
#include "base/test/test_discardable_memory_allocator.h"
#include "base/test/test_suite.h"
#include "media/base/fake_localized_strings.h"
#include "media/base/media.h"
#include "tether/edk/embedder/embedder.h"
#include "gtest/gtest.h"

namespace {

class TestSuiteNoAtExit : public base::TestSuite {
 public:
  TestSuiteNoAtExit(int argc, char** argv) : TestSuite(argc, argv) {}
  ~TestSuiteNoAtExit() override = default;

 protected:
  void Initialize() override;

 private:
  base::TestDiscardableMemoryAllocator discardable_memory_allocator_;
};

void TestSuiteNoAtExit::Initialize() {
  base::TestSuite::Initialize();

  // Pipelines in tests build their text renderer.
  base::CommandLine::ForCurrentProcess()->AppendSwitch("enable-inband-text-tracks");

  media::InitializeMediaLibrary();
  media::SetUpFakeLocalizedStrings();
  base::DiscardableMemoryAllocator::SetInstance(&discardable_memory_allocator_);
}

#if defined(ORBELLE_COCOA_TESTS_MODULE)
// The test suites of the Cocoa module, as the build found them in its
// sources.
std::vector<std::string> CocoaTestSuites() {
  return base::SplitString(ORBELLE_COCOA_TEST_SUITES, ":", base::kTrimWhitespace,
                           base::kSplitNonEmpty);
}

// Whether the tests to run may include some of the Cocoa module's: whether
// a positive pattern of the filter may name a test of one of its suites.
// The suite part of a pattern (before its first '.') may carry a prefix or
// a suffix after '/' (parameterised and typed tests), so every part between
// slashes is tried; a pattern without a suite part may name anything.
bool MayRunCocoaTests() {
  const std::string filter = GTEST_FLAG_GET(filter);
  const std::vector<std::string> patterns =
      base::SplitString(filter.substr(0, filter.find('-')), ":", base::kTrimWhitespace,
                        base::kSplitNonEmpty);
  if (patterns.empty())
    return true;
  const std::vector<std::string> suites = CocoaTestSuites();
  for (const std::string& pattern : patterns) {
    const size_t dot = pattern.find('.');
    if (dot == std::string::npos)
      return true;
    for (const std::string& part : base::SplitString(pattern.substr(0, dot), "/",
                                                     base::kKeepWhitespace, base::kSplitAll)) {
      for (const std::string& suite : suites) {
        if (base::MatchPattern(suite, part))
          return true;
      }
    }
  }
  return false;
}

// Loads the Cocoa library and its tests, which register themselves, when the
// tests to run may need them. False when it could not be loaded.
bool LoadCocoaTestsIfNeeded() {
  if (!MayRunCocoaTests())
    return true;
  base::FilePath exe_dir;
  if (!base::PathService::Get(base::DIR_EXE, &exe_dir))
    return false;
  const base::FilePath module = exe_dir.AppendASCII(ORBELLE_COCOA_TESTS_MODULE);
  if (!dlopen(module.value().c_str(), RTLD_NOW | RTLD_GLOBAL)) {
    fprintf(stderr, "Cannot load the Cocoa tests: %s\n", dlerror());
    return false;
  }
  return true;
}
#endif

#if defined(ORBELLE_COCOA_TESTS_MODULE)
// Every suite the Cocoa module registers is one the loader knows of: a
// filter naming an unknown one would run nothing of it.
TEST(CocoaTestsModuleTest, KnowsEverySuiteOfTheModule) {
  const std::vector<std::string> known = CocoaTestSuites();
  EXPECT_FALSE(known.empty());
  const testing::UnitTest* unit_test = testing::UnitTest::GetInstance();
  for (int i = 0; i < unit_test->total_test_suite_count(); ++i) {
    const testing::TestSuite* suite = unit_test->GetTestSuite(i);
    if (!suite->total_test_count())
      continue;
    const std::string file = suite->GetTestInfo(0)->file();
    if (file.size() < 3 || file.compare(file.size() - 3, 3, ".mm") != 0)
      continue;
    std::string name = suite->name();
    name = name.substr(0, name.find('/'));
    EXPECT_NE(known.end(), std::find(known.begin(), known.end(), name)) << name;
  }
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // Tests start threads; forking a multi-threaded process for a death test
  // is only safe when the child re-executes itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");

  tether::edk::Init();
  TestSuiteNoAtExit test_suite(argc, argv);
#if defined(ORBELLE_COCOA_TESTS_MODULE)
  if (!LoadCocoaTestsIfNeeded())
    return 1;
#endif

  return base::LaunchUnitTests(
      argc, argv, base::Bind(&base::TestSuite::Run, base::Unretained(&test_suite)));
}
