// The media_unittests entry point: the media test suite under the unit-test
// launcher.

#include <dlfcn.h>
#include <stdio.h>

#include <set>
#include <string>

#include "base/base_paths.h"
#include "base/bind.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/path_service.h"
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
// Whether the tests to run may include some of the Cocoa module's. Only a
// filter of exact names that are all among the tests already registered
// rules that out; the launcher gives each child such a filter.
bool MayRunCocoaTests() {
  const std::string filter = GTEST_FLAG_GET(filter);
  const std::vector<std::string> patterns =
      base::SplitString(filter.substr(0, filter.find('-')), ":", base::kTrimWhitespace,
                        base::kSplitNonEmpty);
  if (patterns.empty())
    return true;
  std::set<std::string> registered;
  const testing::UnitTest* unit_test = testing::UnitTest::GetInstance();
  for (int i = 0; i < unit_test->total_test_suite_count(); ++i) {
    const testing::TestSuite* suite = unit_test->GetTestSuite(i);
    for (int j = 0; j < suite->total_test_count(); ++j)
      registered.insert(std::string(suite->name()) + "." + suite->GetTestInfo(j)->name());
  }
  for (const std::string& pattern : patterns) {
    if (pattern.find_first_of("*?") != std::string::npos || !registered.count(pattern))
      return true;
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
