/*
 * Names of the command line switches, written without leading dashes as CommandLine lookups
 * expect. Code and tests share these constants so that the spelling is kept in one place.
 */
#include "base/test/test_switches.h"

namespace switches {

const char kHelpFlag[] = "help";
const char kSingleProcessTests[] = "single-process-tests";
// The value names the child function that TestSuite::Run() invokes instead of running the tests.
const char kTestChildProcess[] = "test-child-process";
const char kTestLauncherBatchLimit[] = "test-launcher-batch-limit";
const char kTestLauncherBotMode[] = "test-launcher-bot-mode";
const char kTestLauncherDebugLauncher[] = "test-launcher-debug-launcher";
const char kTestLauncherFilterFile[] = "test-launcher-filter-file";
const char kTestLauncherForceRunBrokenTests[] = "test-launcher-force-run-broken-tests";
const char kTestLauncherJobs[] = "test-launcher-jobs";
// The value is a path; if it already exists, TestSuite adds no result printer.
const char kTestLauncherOutput[] = "test-launcher-output";
const char kTestLauncherPrintTestStdio[] = "test-launcher-print-test-stdio";
const char kTestLauncherRetryLimit[] = "test-launcher-retry-limit";
const char kTestLauncherShardIndex[] = "test-launcher-shard-index";
const char kTestLauncherSummaryOutput[] = "test-launcher-summary-output";
const char kTestLauncherTimeout[] = "test-launcher-timeout";
const char kTestLauncherTimesFile[] = "test-launcher-times-file";
const char kTestLauncherTotalShards[] = "test-launcher-total-shards";
const char kTestLauncherTrace[] = "test-launcher-trace";
const char kTestTinyTimeout[] = "test-tiny-timeout";
const char kUiTestActionTimeout[] = "ui-test-action-timeout";
const char kUiTestActionMaxTimeout[] = "ui-test-action-max-timeout";
const char kWaitForDebugger[] = "wait-for-debugger";
// When present, TestSuite leaves the fatal log handler and error dialogs as they are.
const char kShowErrorDialogs[] = "show-error-dialogs";
// Without it the profile is named after the process id, such as "test-profile-42" for process 42.
const char kProfilingFile[] = "profiling-file";
const char kTraceToFile[] = "trace-to-file";
const char kTraceToFileName[] = "trace-to-file-name";
const char kTestDoNotInitializeIcu[] = "test-do-not-initialize-icu";

}  // namespace switches
