#ifndef BASE_TEST_TEST_SWITCHES_H_
#define BASE_TEST_TEST_SWITCHES_H_

// Switches of the test suite and the test launcher.
namespace switches {

extern const char kHelpFlag[];
extern const char kSingleProcessTests[];
extern const char kTestChildProcess[];
extern const char kTestLauncherBatchLimit[];
extern const char kTestLauncherBotMode[];
extern const char kTestLauncherDebugLauncher[];
extern const char kTestLauncherFilterFile[];
extern const char kTestLauncherForceRunBrokenTests[];
extern const char kTestLauncherJobs[];
extern const char kTestLauncherOutput[];
extern const char kTestLauncherPrintTestStdio[];
extern const char kTestLauncherRetryLimit[];
extern const char kTestLauncherShardIndex[];
extern const char kTestLauncherSummaryOutput[];
extern const char kTestLauncherTimeout[];
// Where the launcher keeps the tests' times of the last runs, which shape
// its batches; beside the executable by default.
extern const char kTestLauncherTimesFile[];
extern const char kTestLauncherTotalShards[];
extern const char kTestLauncherTrace[];
extern const char kTestTinyTimeout[];
extern const char kUiTestActionTimeout[];
extern const char kUiTestActionMaxTimeout[];
extern const char kWaitForDebugger[];
extern const char kShowErrorDialogs[];
extern const char kProfilingFile[];
extern const char kTraceToFile[];
extern const char kTraceToFileName[];
extern const char kTestDoNotInitializeIcu[];

}  // namespace switches

#endif  // BASE_TEST_TEST_SWITCHES_H_
