/*
 * Tests the logging macros and classes by reading back what they write to stderr or to a temporary
 * log file. Most tests capture stderr, emit a message and compare the text, and the fixture puts
 * the shared global settings back afterwards. A message is written when its temporary object dies
 * at the end of the statement, so the captured text can be read on the next line. Statements that
 * end the process run as death tests, whose output is matched against a regular expression.
 */
#include "base/logging.h"

#include <errno.h>
#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gtest/gtest.h"
#include "platform/mach/mach_error.h"

namespace logging {
namespace {

// Returns the whole file as one string; a file that cannot be opened gives an empty one.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Restores the process-wide logging state each test changes.
class LoggingTest : public testing::Test {
 protected:
  // Turns off the items that vary between runs, so that tests can compare whole lines.
  void SetUp() override { SetLogItems(false, false, false, false); }
  void TearDown() override {
    // Default settings send messages to stderr again, so later tests do not write to this test's
    // file.
    LoggingSettings settings;
    InitLogging(settings);
    SetLogItems(false, false, true, false);
    SetLogAssertHandler(nullptr);
    // Stays empty in tests that never asked for a log path, and then there is nothing to remove.
    if (!log_path_.empty())
      unlink(log_path_.c_str());
  }

  std::string TempLogPath() {
    // The process id keeps test processes running side by side from sharing a file.
    log_path_ = testing::TempDir() + "logging_unittest_" + std::to_string(getpid()) + ".log";
    // Removes a leftover file with the same name, so each test starts without old contents.
    unlink(log_path_.c_str());
    return log_path_;
  }

  std::string log_path_;
};

TEST_F(LoggingTest, PrefixWithoutOptionalItems) {
  testing::internal::CaptureStderr();
  LogMessage("a/b/c/file.cc", 42, LOG_INFO).stream() << "hello";
  EXPECT_EQ("[INFO:file.cc(42)] hello\n", testing::internal::GetCapturedStderr());
}

// The messages are built directly, without the LOG macros, so no level filter applies and
// severities outside 0 to 3 can be tried.
TEST_F(LoggingTest, PrefixBaseNameAndSeverityNames) {
  struct Case {
    const char* file;
    int severity;
    const char* expected;
  } cases[] = {
      {"plain.cc", LOG_INFO, "[INFO:plain.cc(7)] x\n"},
      {"dir\\win.cc", LOG_WARNING, "[WARNING:win.cc(7)] x\n"},
      {"../../base/logging.cc", LOG_ERROR, "[ERROR:logging.cc(7)] x\n"},
      {"v.cc", -3, "[VERBOSE3:v.cc(7)] x\n"},
      {"u.cc", 7, "[UNKNOWN:u.cc(7)] x\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    LogMessage(c.file, 7, c.severity).stream() << "x";
    EXPECT_EQ(c.expected, testing::internal::GetCapturedStderr()) << c.file;
  }
}

TEST_F(LoggingTest, PrefixWithEveryItem) {
  SetLogItems(true, true, true, true);
  testing::internal::CaptureStderr();
  LogMessage("f.cc", 3, LOG_INFO).stream() << "m";
  std::string line = testing::internal::GetCapturedStderr();
  // [pid:tid:MMDD/HHMMSS.uuuuuu:ticks:INFO:f.cc(3)] m
  std::string pid = std::to_string(getpid());
  ASSERT_EQ(0u, line.find("[" + pid + ":")) << line;
  // Skips the opening bracket, the process id and its colon, which puts pos at the first character
  // of the thread id.
  size_t pos = pid.size() + 2;
  size_t tid_end = line.find(':', pos);
  ASSERT_NE(std::string::npos, tid_end);
  // MMDD/HHMMSS.uuuuuu is 4 + 1 + 6 + 1 + 6 = 18 characters, which puts the slash at index 4 and
  // the dot at index 11.
  std::string stamp = line.substr(tid_end + 1, 18);
  EXPECT_EQ('/', stamp[4]) << stamp;
  EXPECT_EQ('.', stamp[11]) << stamp;
  // The stamp starts at tid_end + 1 and is 18 long, so its closing colon is at tid_end + 19.
  EXPECT_EQ(':', line[tid_end + 19]) << line;
  EXPECT_NE(std::string::npos, line.find(":INFO:f.cc(3)] m\n")) << line;
}

TEST_F(LoggingTest, ShouldCreateLogMessageFollowsDestination) {
  LoggingSettings settings;
  settings.logging_dest = LOG_NONE;
  InitLogging(settings);
  EXPECT_FALSE(ShouldCreateLogMessage(LOG_WARNING));
  // Errors pass even with LOG_NONE, since they are still written to stderr.
  EXPECT_TRUE(ShouldCreateLogMessage(LOG_ERROR));
  EXPECT_TRUE(ShouldCreateLogMessage(LOG_FATAL));
}

TEST_F(LoggingTest, FileDestinationAndStderrForErrors) {
  LoggingSettings settings;
  settings.logging_dest = LOG_TO_FILE;
  std::string path = TempLogPath();
  // The settings hold a bare pointer into path, so the string must outlive the InitLogging call.
  settings.log_file = path.c_str();
  settings.delete_old = DELETE_OLD_LOG_FILE;
  ASSERT_TRUE(InitLogging(settings));

  testing::internal::CaptureStderr();
  LOG(INFO) << "to file only";
  LOG(ERROR) << "to both";
  std::string err = testing::internal::GetCapturedStderr();

  std::string file = ReadFile(path);
  EXPECT_NE(std::string::npos, file.find("to file only"));
  EXPECT_NE(std::string::npos, file.find("to both"));
  // An INFO message goes to stderr only when that destination is chosen, while an ERROR goes there
  // in any case.
  EXPECT_EQ(std::string::npos, err.find("to file only"));
  EXPECT_NE(std::string::npos, err.find("to both"));
}

TEST_F(LoggingTest, OldFileDeletedOrAppended) {
  std::string path = TempLogPath();
  {
    std::ofstream old(path);
    old << "old line\n";
  }
  LoggingSettings settings;
  settings.logging_dest = LOG_TO_FILE;
  settings.log_file = path.c_str();
  settings.delete_old = APPEND_TO_OLD_LOG_FILE;
  ASSERT_TRUE(InitLogging(settings));
  LOG(INFO) << "appended";
  // The file can be read while logging still has it open, because each message is flushed.
  EXPECT_NE(std::string::npos, ReadFile(path).find("old line"));

  settings.delete_old = DELETE_OLD_LOG_FILE;
  // Initialising again closes the open file before deleting it, so the next message lands in a new
  // file.
  ASSERT_TRUE(InitLogging(settings));
  LOG(INFO) << "fresh";
  std::string file = ReadFile(path);
  EXPECT_EQ(std::string::npos, file.find("old line"));
  EXPECT_NE(std::string::npos, file.find("fresh"));
}

TEST_F(LoggingTest, UnopenableFileFailsInitialisation) {
  LoggingSettings settings;
  settings.logging_dest = LOG_TO_FILE;
  // Opening for append can create a file but not its missing directories, so the open fails.
  settings.log_file = "/nonexistent-dir/x/y.log";
  EXPECT_FALSE(InitLogging(settings));
}

TEST_F(LoggingTest, CheckOpStrings) {
  int consumed = -1;
  // A failed comparison returns a heap string that the caller owns, and a passing one returns
  // null.
  std::unique_ptr<std::string> s(CheckGEImpl(consumed, 0, "consumed >= 0"));
  ASSERT_TRUE(s);
  EXPECT_EQ("consumed >= 0 (-1 vs. 0)", *s);
  EXPECT_EQ(nullptr, CheckEQImpl(1, 1, "a == b"));

  std::unique_ptr<std::string> strings(
      MakeCheckOpString(std::string("x"), std::string("y"), "a == b"));
  EXPECT_EQ("a == b (x vs. y)", *strings);

  std::unique_ptr<std::string> null_ptr(MakeCheckOpString(nullptr, nullptr, "p == q"));
  EXPECT_EQ("p == q (nullptr vs. nullptr)", *null_ptr);
}

TEST_F(LoggingTest, ErrnoMessageAppendsErrorText) {
  testing::internal::CaptureStderr();
  // Set after the capture starts, because starting it makes system calls that could change errno.
  errno = ENOENT;
  PLOG(ERROR) << "open";
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("open: No such file or directory\n")) << err;
}

TEST_F(LoggingTest, OSStatusMessageAppendsDescriptionAndCode) {
  testing::internal::CaptureStderr();
  OSSTATUS_LOG(ERROR, -50) << "AudioUnitInitialize";
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos,
            err.find("AudioUnitInitialize: " + DescriptionFromOSStatus(-50) + " (-50)\n"))
      << err;
}

TEST_F(LoggingTest, MachMessageAppendsDescriptionAndCode) {
  // 255 and 256 sit on either side of the switch from decimal to hex, and -1 shows that negative
  // codes count as large unsigned values.
  const struct {
    int code;
    const char* number;
  } kCases[] = {{KERN_INVALID_NAME, " (15)"}, {255, " (255)"}, {256, " (0x00000100)"},
                {-1, " (0xffffffff)"}};
  for (const auto& c : kCases) {
    testing::internal::CaptureStderr();
    MACH_LOG(ERROR, c.code) << "mach_port_deallocate";
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find(std::string("mach_port_deallocate: ") +
                                          mach_error_string(c.code) + c.number + "\n"))
        << err;
  }
}

TEST_F(LoggingTest, NotImplementedNamesTheFunction) {
  testing::internal::CaptureStderr();
  NOTIMPLEMENTED();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("Not implemented reached in "));
  // GoogleTest places the body of a test in a method called TestBody, which is the name the macro
  // reports.
  EXPECT_NE(std::string::npos, err.find("TestBody"));
}

TEST_F(LoggingTest, DisabledStatementsDoNotEvaluate) {
  LoggingSettings settings;
  settings.logging_dest = LOG_NONE;
  InitLogging(settings);
  int evaluated = 0;
  // The stream operands sit in the untaken branch of a conditional, so the increment never runs.
  LOG(INFO) << ++evaluated;
  CHECK(true) << ++evaluated;
  CHECK_EQ(1, 1) << ++evaluated;
  EXPECT_EQ(0, evaluated);
}

TEST_F(LoggingTest, VerboseOffByDefault) {
  testing::internal::CaptureStderr();
  // The level in force is 0, and 1 <= 0 is false, so nothing is built.
  VLOG(1) << "verbose one";
  LOG(INFO) << "plain info";
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string::npos, err.find("verbose one"));
  EXPECT_NE(std::string::npos, err.find("plain info"));
  EXPECT_EQ(0, GetVlogVerbosity());
}

TEST_F(LoggingTest, RawLogAddsMissingNewline) {
  testing::internal::CaptureStderr();
  RawLog(LOG_ERROR, "raw");
  RawLog(LOG_ERROR, "line\n");
  // A null message is ignored and does not even add a newline.
  RawLog(LOG_ERROR, nullptr);
  EXPECT_EQ("raw\nline\n", testing::internal::GetCapturedStderr());
}

using LoggingDeathTest = LoggingTest;

TEST_F(LoggingDeathTest, CheckTexts) {
  int consumed = -1;
  // A plain CHECK ends its text with ". " before the streamed part, while the comparison form
  // below adds nothing after the closing parenthesis.
  EXPECT_DEATH(CHECK(consumed == 0) << "extra", "Check failed: consumed == 0. extra");
  EXPECT_DEATH(CHECK_GE(consumed, 0) << "tail", "Check failed: consumed >= 0 \\(-1 vs. 0\\)tail");
  EXPECT_DEATH(DCHECK(consumed > 0), "Check failed: consumed > 0. ");
  // The variable's name matters, because the macro copies the operand's spelling into the expected
  // text.
  size_t N = 0;
  EXPECT_DEATH(DCHECK_GT(N, 0U), "Check failed: N > 0U \\(0 vs. 0\\)");
  EXPECT_DEATH(NOTREACHED(), "Check failed: false. ");
  EXPECT_DEATH(LOG_ASSERT(consumed == 0), "Assert failed: consumed == 0. ");
}

TEST_F(LoggingDeathTest, FatalPrintsStackTraceAndEnds) {
  EXPECT_DEATH(LOG(FATAL) << "fatal text", "FATAL:logging_unittest.cc.*fatal text\n\n?.*StackTrace");
}

// Returns on purpose, to show that a handler cannot let the program carry on.
void ReturningHandler(const std::string& message) {
  fprintf(stderr, "handler saw: %s", message.c_str());
}

TEST_F(LoggingDeathTest, AssertHandlerRunsAndProcessStillEnds) {
  // Exit code 1 comes from the logging code after the handler returns. Had execution passed the
  // check, the code would be 0.
  EXPECT_EXIT(
      {
        SetLogAssertHandler(&ReturningHandler);
        CHECK(false) << "boom";
        fprintf(stderr, "continued past the check\n");
        _exit(0);
      },
      testing::ExitedWithCode(1), "handler saw: .*Check failed: false. boom");
}

}  // namespace
}  // namespace logging
