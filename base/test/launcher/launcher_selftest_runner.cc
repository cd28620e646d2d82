/*
 * Runs the launcher_selftest executable as a separate process that leaves its results in a
 * temporary directory, then reads them back for assertions. SetUp comes first: it fixes the
 * directory and program path that Start and the file-reading methods build on. RunLauncher chains
 * Start and Finish, and a test that must act while the launcher runs calls the two itself. The
 * summary readers work on the Run that Finish returns, while other helpers look at the directory
 * or /proc directly.
 */
#include "base/test/launcher/launcher_selftest_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <libxml/parser.h>

#include "base/base_paths.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/path_service.h"
#include "base/process/launch.h"
#include "base/strings/string_number_conversions.h"
#include "base/threading/platform_thread.h"

namespace base {

// Bounds each wait separately: a test that times out in Finish and then in WaitForProcessGone
// takes about six minutes.
const TimeDelta LauncherProcessTest::kRunTimeout = TimeDelta::FromMinutes(3);

void LauncherProcessTest::SetUp() {
  ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
  FilePath exe_dir;
  ASSERT_TRUE(PathService::Get(DIR_EXE, &exe_dir));
  program_ = exe_dir.AppendASCII("launcher_selftest");
  ASSERT_TRUE(PathExists(program_)) << program_.value();
  // Start points TMPDIR here. Being a subdirectory, it keeps output.txt and summary.json out of
  // what TempEntriesLeft lists.
  ASSERT_TRUE(CreateDirectory(Path("tmp")));
}

FilePath LauncherProcessTest::Path(const char* name) const {
  return temp_dir_.GetPath().AppendASCII(name);
}

CommandLine LauncherProcessTest::MakeCommandLine(const std::vector<std::string>& args) const {
  CommandLine command_line(program_);
  command_line.AppendSwitchPath("test-launcher-summary-output", Path("summary.json"));
  // Each test's own: the times of other runs would reshape its batches.
  command_line.AppendSwitchPath("test-launcher-times-file", Path("times.json"));
  // Arguments are passed on as they stand, so a switch needs its dashes, as in "--gtest_repeat=2".
  for (const std::string& arg : args)
    command_line.AppendArg(arg);
  return command_line;
}

namespace {

// A shell starts a program with SIGPIPE at its default; the test process
// ignores it, and the launcher must not inherit that.
class DefaultSigpipe : public LaunchOptions::PreExecDelegate {
 public:
  // An ignored signal stays ignored across exec, so the default is restored in the child, which
  // leaves the test process's own setting alone.
  void RunBeforeExec() override { signal(SIGPIPE, SIG_DFL); }
};

}  // namespace

Process LauncherProcessTest::Start(const std::vector<std::string>& args,
                                   const EnvironmentMap& environment,
                                   int stdout_fd) {
  // Truncates, so output.txt holds the output of the latest Start only.
  output_fd_.reset(open(Path("output.txt").value().c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600));
  EXPECT_TRUE(output_fd_.is_valid());
  // Descriptor 0 is valid, hence the >= 0 test. By default both streams share one open file and
  // its offset, so they append to each other instead of overwriting; with stdout_fd given,
  // output.txt receives standard error alone.
  FileHandleMappingVector fds = {{stdout_fd >= 0 ? stdout_fd : output_fd_.get(), STDOUT_FILENO},
                                 {output_fd_.get(), STDERR_FILENO}};
  LaunchOptions options;
  // The options hold bare pointers to fds and default_sigpipe, which must therefore live until
  // LaunchProcess returns.
  options.fd_mappings = &fds;
  DefaultSigpipe default_sigpipe;
  options.pre_exec_delegate = &default_sigpipe;
  // Also the marker by which SelftestProcessesLeft recognises this run's processes.
  options.environment_changes["LAUNCHER_SELFTEST_STATE_DIR"] = temp_dir_.GetPath().value();
  options.environment_changes["TMPDIR"] = Path("tmp").value();
  // Bot mode of the outer run must not leak in (an empty value unsets).
  options.environment_changes["ORBELLE_TEST_LAUNCHER_BOT_MODE"] = std::string();
  // Applied last, so the caller's values win: passing ORBELLE_TEST_LAUNCHER_BOT_MODE as "1" turns
  // bot mode back on.
  for (const auto& change : environment)
    options.environment_changes[change.first] = change.second;
  return LaunchProcess(MakeCommandLine(args), options);
}

LauncherProcessTest::Run LauncherProcessTest::Finish(const Process& process) {
  Run run;
  EXPECT_TRUE(process.IsValid());
  if (!process.WaitForExitWithTimeout(kRunTimeout, &run.exit_code)) {
    // Not fatal, so the output collected so far still reaches the caller.
    ADD_FAILURE() << "the launcher did not finish";
    process.Terminate(1, true);
  }
  ReadFileToString(Path("output.txt"), &run.output);
  std::string json;
  if (ReadFileToString(Path("summary.json"), &json)) {
    // summary points into the tree that summary_value owns and is valid only as long as that is.
    // If the file is missing, does not parse or is no dictionary, summary stays null and the
    // readers return empty results.
    run.summary_value = JSONReader().ReadToValue(json);
    if (run.summary_value)
      run.summary_value->GetAsDictionary(&run.summary);
  }
  return run;
}

LauncherProcessTest::Run LauncherProcessTest::RunLauncher(const std::vector<std::string>& args,
                                                          const EnvironmentMap& environment) {
  return Finish(Start(args, environment));
}

std::vector<std::string> LauncherProcessTest::Statuses(const Run& run, const std::string& test) {
  std::vector<std::string> statuses;
  const ListValue* iterations = nullptr;
  const DictionaryValue* iteration = nullptr;
  const Value* results_value = nullptr;
  const ListValue* results = nullptr;
  // The emptiness check must precede GetSize() - 1, which would wrap around at zero. Test names
  // contain a dot, which a plain Get would take as a path into nested dictionaries.
  if (!run.summary || !run.summary->GetList("per_iteration_data", &iterations) ||
      iterations->empty() ||
      !iterations->GetDictionary(iterations->GetSize() - 1, &iteration) ||
      !iteration->GetWithoutPathExpansion(test, &results_value) ||
      !results_value->GetAsList(&results)) {
    return statuses;
  }
  // One status per attempt, in list order: a test that failed once and then passed gives two.
  // Malformed entries are skipped.
  for (size_t i = 0; i < results->GetSize(); ++i) {
    const DictionaryValue* result = nullptr;
    std::string status;
    if (results->GetDictionary(i, &result) && result->GetString("status", &status))
      statuses.push_back(status);
  }
  return statuses;
}

// An empty string can mean an empty snippet or no result for the test at all.
std::string LauncherProcessTest::LastSnippet(const Run& run, const std::string& test) {
  const ListValue* iterations = nullptr;
  const DictionaryValue* iteration = nullptr;
  const Value* results_value = nullptr;
  const ListValue* results = nullptr;
  const DictionaryValue* result = nullptr;
  std::string snippet;
  if (run.summary && run.summary->GetList("per_iteration_data", &iterations) &&
      !iterations->empty() &&
      iterations->GetDictionary(iterations->GetSize() - 1, &iteration) &&
      iteration->GetWithoutPathExpansion(test, &results_value) &&
      results_value->GetAsList(&results) && !results->empty() &&
      results->GetDictionary(results->GetSize() - 1, &result)) {
    result->GetString("output_snippet", &snippet);
  }
  return snippet;
}

std::set<std::string> LauncherProcessTest::TestsRun(const Run& run) {
  std::set<std::string> tests;
  const ListValue* iterations = nullptr;
  const DictionaryValue* iteration = nullptr;
  if (run.summary && run.summary->GetList("per_iteration_data", &iterations) &&
      !iterations->empty() && iterations->GetDictionary(iterations->GetSize() - 1, &iteration)) {
    for (DictionaryValue::Iterator it(*iteration); !it.IsAtEnd(); it.Advance())
      tests.insert(it.key());
  }
  return tests;
}

std::set<std::string> LauncherProcessTest::GlobalTags(const Run& run) {
  std::set<std::string> tags;
  const ListValue* list = nullptr;
  if (run.summary && run.summary->GetList("global_tags", &list)) {
    // Tags belong to the whole run, not to an iteration, and the set merges duplicates.
    for (size_t i = 0; i < list->GetSize(); ++i) {
      std::string tag;
      if (list->GetString(i, &tag))
        tags.insert(tag);
    }
  }
  return tags;
}

bool LauncherProcessTest::IsWellFormedXml(const std::string& xml) {
  // Without the recover option, libxml2 returns null for a document that is not well formed. The
  // flags forbid network access and keep parse errors off the test's output.
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(doc);
  return doc != nullptr;
}

size_t LauncherProcessTest::ProcessesLaunched() const {
  std::string json;
  // MakeCommandLine requests no trace, so the test's own arguments must direct one to trace.json.
  // A missing or unreadable trace also counts as 0.
  if (!ReadFileToString(Path("trace.json"), &json))
    return 0;
  std::unique_ptr<Value> value = JSONReader().ReadToValue(json);
  const ListValue* list = nullptr;
  return value && value->GetAsList(&list) ? list->GetSize() : 0;
}

std::vector<std::string> LauncherProcessTest::TempEntriesLeft() const {
  std::vector<std::string> entries;
  // Not recursive: a leftover directory counts as one entry, whatever it holds.
  FileEnumerator enumerator(Path("tmp"), false,
                            FileEnumerator::INCLUDE_FILES | FileEnumerator::INCLUDE_DIRECTORIES);
  for (FilePath path = enumerator.Next(); !path.empty(); path = enumerator.Next())
    entries.push_back(path.BaseName().value());
  return entries;
}

// The marker ends in the NUL that separates environment entries, so a directory "/tmp/a" does not
// match "/tmp/ab".
std::vector<int> LauncherProcessTest::SelftestProcessesLeft() const {
  // Every process of the run carries the state directory in its environment.
  const std::string marker =
      std::string("LAUNCHER_SELFTEST_STATE_DIR=") + temp_dir_.GetPath().value() + '\0';
  std::vector<int> pids;
  FileEnumerator procs(FilePath("/proc"), false, FileEnumerator::INCLUDE_DIRECTORIES);
  for (FilePath path = procs.Next(); !path.empty(); path = procs.Next()) {
    int pid = 0;
    std::string environ, stat;
    // Skips entries of /proc that are not pids, and processes that end or cannot be read during
    // the scan.
    if (!StringToInt(path.BaseName().value(), &pid) ||
        !ReadFileToString(path.AppendASCII("environ"), &environ) ||
        environ.find(marker) == std::string::npos ||
        !ReadFileToString(path.AppendASCII("stat"), &stat)) {
      continue;
    }
    // The state follows the parenthesised name; a zombie has ended.
    const size_t name_end = stat.rfind(')');
    // In "42 (sh) S 1" the parenthesis is at 6 and the state at 8. The search runs from the end
    // because a name may itself contain ')'.
    if (name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] != 'Z')
      pids.push_back(pid);
  }
  return pids;
}

std::string LauncherProcessTest::SummarizeResults() const {
  FilePath source_root;
  EXPECT_TRUE(PathService::Get(DIR_SOURCE_ROOT, &source_root));
  CommandLine summarize(FilePath("/usr/bin/python3"));
  summarize.AppendArg(source_root.AppendASCII("build").AppendASCII("summarize_results.py").value());
  summarize.AppendArg(Path("summary.json").value());
  // With a file instead of a pipe, the script cannot block on a full buffer while this method
  // waits for it.
  ScopedFD line_fd(open(Path("summarized.txt").value().c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600));
  EXPECT_TRUE(line_fd.is_valid());
  FileHandleMappingVector fds = {{line_fd.get(), STDOUT_FILENO}};
  LaunchOptions options;
  options.fd_mappings = &fds;
  Process process = LaunchProcess(summarize, options);
  // Starts at -1 so that a failed launch also fails the exit code check.
  int exit_code = -1;
  EXPECT_TRUE(process.IsValid() && process.WaitForExitWithTimeout(kRunTimeout, &exit_code));
  EXPECT_EQ(0, exit_code);
  std::string output;
  ReadFileToString(Path("summarized.txt"), &output);
  return output;
}

int LauncherProcessTest::PidFrom(const char* name) const {
  std::string text;
  int pid = 0;
  // The whole text must be a number: "123\n" is rejected and gives 0.
  if (!ReadFileToString(Path(name), &text) || !StringToInt(text, &pid))
    return 0;
  return pid;
}

// Polls /proc, since the process need not be a child of the test and so cannot be waited for.
// Check that PidFrom gave a nonzero pid first: /proc/0 does not exist, so 0 counts as gone at
// once.
bool LauncherProcessTest::WaitForProcessGone(int pid) {
  const TimeTicks deadline = TimeTicks::Now() + kRunTimeout;
  for (;;) {
    std::string stat;
    if (!ReadFileToString(FilePath("/proc/" + IntToString(pid) + "/stat"), &stat))
      return true;
    // The state follows the parenthesised name.
    const size_t name_end = stat.rfind(')');
    if (name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] == 'Z')
      return true;
    // Tested after the state, so a process that ended during the last sleep still counts as gone.
    if (TimeTicks::Now() > deadline)
      return false;
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(2));
  }
}

}  // namespace base
