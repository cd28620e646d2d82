#include "base/test/test_suite.h"

#include <stdio.h>
#include <unistd.h>

#include "base/allocator/allocator_shim.h"
#include "base/base_paths.h"
#include "base/command_line.h"
#include "base/debug/debugger.h"
#include "base/debug/profiler.h"
#include "base/debug/stack_trace.h"
#include "base/feature_list.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/i18n/rtl.h"
#include "base/logging.h"
#include "base/mac/scoped_nsautorelease_pool.h"
#include "base/path_service.h"
#include "base/process/process_handle.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/test/gtest_xml_unittest_result_printer.h"
#include "base/test/icu_test_util.h"
#include "base/test/multiprocess_func_list.h"
#include "base/test/test_switches.h"
#include "base/test/test_timeouts.h"
#include "base/threading/sequenced_worker_pool.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "unicode/locid.h"

namespace base {

namespace {

// Fails a test whose name still carries the MAYBE_ marker.
class MaybeTestDisabler : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& test_info) override {
    ASSERT_FALSE(TestSuite::IsMarkedMaybe(test_info))
        << "Probably the OS #ifdefs don't include all of the necessary "
           "platforms.\nPlease ensure that no tests have the MAYBE_ prefix "
           "after the code is preprocessed.";
  }
};

// Undoes, after each test, whatever the test did to the process command line.
class TestClientInitializer : public testing::EmptyTestEventListener {
 public:
  TestClientInitializer() : old_command_line_(CommandLine::NO_PROGRAM) {}

  void OnTestStart(const testing::TestInfo& /*test_info*/) override {
    old_command_line_ = *CommandLine::ForCurrentProcess();
  }

  void OnTestEnd(const testing::TestInfo& /*test_info*/) override {
    *CommandLine::ForCurrentProcess() = old_command_line_;
  }

 private:
  CommandLine old_command_line_;

  DISALLOW_COPY_AND_ASSIGN(TestClientInitializer);
};

std::string& ProfileName() {
  static std::string* const profile_name = new std::string;
  return *profile_name;
}

void InitializeLogging() {
  FilePath exe;
  PathService::Get(FILE_EXE, &exe);
  FilePath log_filename = exe.ReplaceExtension("log");
  logging::LoggingSettings settings;
  settings.logging_dest = logging::LOG_TO_ALL;
  settings.log_file = log_filename.value().c_str();
  settings.delete_old = logging::DELETE_OLD_LOG_FILE;
  logging::InitLogging(settings);
  // Many processes write logs at once: each line says whose it is.
  logging::SetLogItems(true, true, true, true);
}

}  // namespace

TestSuite::TestSuite(int argc, char** argv)
    : initialized_command_line_(false), created_feature_list_(false) {
  EnableTerminationOnHeapCorruption();
  at_exit_manager_.reset(new AtExitManager);
  initialized_command_line_ = CommandLine::Init(argc, argv);
  // The test framework aborts on a flag file it cannot open: a plain error
  // instead.
  const CommandLine* command_line = CommandLine::ForCurrentProcess();
  if (command_line->HasSwitch("gtest_flagfile") &&
      access(command_line->GetSwitchValuePath("gtest_flagfile").value().c_str(), R_OK) != 0) {
    fprintf(stderr, "Cannot read the flag file given with --gtest_flagfile: %s.\n",
            command_line->GetSwitchValuePath("gtest_flagfile").value().c_str());
    fflush(stderr);
    _exit(1);
  }
  // The frameworks consume the flags they know from a copy of the count.
  int argc_copy = argc;
  testing::InitGoogleTest(&argc_copy, argv);
  testing::InitGoogleMock(&argc_copy, argv);
  InitializeLogging();
}

TestSuite::~TestSuite() {
  if (initialized_command_line_)
    CommandLine::Reset();
}

// static
bool TestSuite::IsMarkedMaybe(const testing::TestInfo& test) {
  return strncmp(test.name(), "MAYBE_", 6) == 0;
}

int TestSuite::Run() {
  mac::ScopedNSAutoreleasePool scoped_pool;

  Initialize();
  std::string client_func =
      CommandLine::ForCurrentProcess()->GetSwitchValueASCII(switches::kTestChildProcess);

  // A child process started by a test runs its own main, not the tests.
  if (!client_func.empty())
    return multi_process_function_list::InvokeChildProcessTest(client_func);

  int result = RUN_ALL_TESTS();

  scoped_pool.Recycle();

  Shutdown();

  return result;
}

// static
void TestSuite::UnitTestAssertHandler(const std::string& /*str*/) {
  // No exit callbacks, no flushing: the process state is not to be trusted.
  _exit(1);
}

void TestSuite::SuppressErrorDialogs() {}

void TestSuite::Initialize() {
  const CommandLine* command_line = CommandLine::ForCurrentProcess();
  if (command_line->HasSwitch(switches::kWaitForDebugger)) {
    debug::WaitForDebugger(60, true);
  }

  created_feature_list_ = FeatureList::InitializeInstance(std::string(), std::string());

  CHECK(debug::EnableInProcessStackDumping());

  // Under a debugger (or when asked) fatal errors stop where they happen;
  // otherwise they end the test process with status 1 for the launcher.
  if (!debug::BeingDebugged() && !command_line->HasSwitch(switches::kShowErrorDialogs)) {
    SuppressErrorDialogs();
    debug::SetSuppressDebugUI(true);
    logging::SetLogAssertHandler(UnitTestAssertHandler);
  }

  test::InitializeICUForTesting();

  // A "POSIX" locale (for example en_US_POSIX) would give tests untypical
  // text handling.
  std::string default_locale(icu::Locale::getDefault().getName());
  if (EndsWith(default_locale, "POSIX", CompareCase::kInsensitiveAscii))
    i18n::SetICUDefaultLocale("en_US");

  SequencedWorkerPool::EnableForProcess();

  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  listeners.Append(new MaybeTestDisabler);
  listeners.Append(new TestClientInitializer);

  AddTestLauncherResultPrinter();

  TestTimeouts::Initialize();

  trace_to_file_.BeginTracingFromCommandLineOptions();

  if (ProfileName().empty()) {
    if (command_line->HasSwitch(switches::kProfilingFile))
      ProfileName() = command_line->GetSwitchValueASCII(switches::kProfilingFile);
    else
      ProfileName() = StringPrintf("test-profile-%d", GetCurrentProcId());
  }
  debug::StartProfiling(ProfileName());
}

void TestSuite::Shutdown() {
  debug::StopProfiling();
  if (created_feature_list_)
    FeatureList::ClearInstanceForTesting();
}

void TestSuite::AddTestLauncherResultPrinter() {
  if (!CommandLine::ForCurrentProcess()->HasSwitch(switches::kTestLauncherOutput))
    return;

  FilePath output_path(
      CommandLine::ForCurrentProcess()->GetSwitchValuePath(switches::kTestLauncherOutput));

  // An existing file belongs to another process's results: never clobber
  // it.
  if (PathExists(output_path)) {
    LOG(WARNING) << "Test launcher output path " << output_path.AsUTF8Unsafe()
                 << " exists. Not adding test launcher result printer.";
    return;
  }

  XmlUnitTestResultPrinter* printer = new XmlUnitTestResultPrinter;
  CHECK(printer->Initialize(output_path));
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  listeners.Append(printer);
}

}  // namespace base
