// The media_unittests entry point: the media test suite under the unit-test
// launcher.

#include "base/bind.h"
#include "base/command_line.h"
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

}  // namespace

int main(int argc, char** argv) {
  // Tests start threads; forking a multi-threaded process for a death test
  // is only safe when the child re-executes itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");

  tether::edk::Init();
  TestSuiteNoAtExit test_suite(argc, argv);

  return base::LaunchUnitTests(
      argc, argv, base::Bind(&base::TestSuite::Run, base::Unretained(&test_suite)));
}
