/*
 * Exercises parsing, lookup, appending, wrapping and copying of CommandLine, mostly by comparing
 * argv() and GetArgs() with the expected element lists. The process-wide instance is shared with
 * the rest of the test executable, so the test that replaces it saves and restores it. Cases that
 * end the process or set up logging run as death tests in a child.
 */
#include "base/command_line.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/logging.h"
#include "gtest/gtest.h"

namespace base {
namespace {

typedef CommandLine::StringVector Args;

TEST(CommandLineTest, ParsesSwitchesAndArguments) {
  CommandLine cl(Args{"program", "-foo", "--bar=1", "x", "--", "--baz"});
  EXPECT_EQ("program", cl.GetProgram().value());
  EXPECT_TRUE(cl.HasSwitch("foo"));
  EXPECT_EQ("", cl.GetSwitchValueASCII("foo"));
  EXPECT_EQ("1", cl.GetSwitchValueASCII("bar"));
  EXPECT_FALSE(cl.HasSwitch("baz"));
  EXPECT_EQ(2u, cl.GetSwitches().size());
  EXPECT_EQ((Args{"program", "-foo", "--bar=1", "x", "--", "--baz"}), cl.argv());
  EXPECT_EQ((Args{"x", "--", "--baz"}), cl.GetArgs());
}

TEST(CommandLineTest, SwitchSplitting) {
  // Elements and the switch each should yield. In "---x" the prefix "--" is removed first, which
  // leaves the name "-x"; "  --t=1  " shows that surrounding spaces are trimmed before the prefix
  // is looked for.
  const struct {
    const char* element;
    const char* name;  // null: a plain argument
    const char* value;
  } cases[] = {
      {"--a=b=c", "a", "b=c"}, {"--a=", "a", ""},       {"-a", "a", ""},        {"-", nullptr, ""},
      {"--", nullptr, ""},     {"  --t=1  ", "t", "1"}, {"plain", nullptr, ""}, {"---x", "-x", ""},
  };
  for (const auto& c : cases) {
    CommandLine cl(Args{"p", c.element});
    if (c.name) {
      // Must be fatal: with no entry for the name, the at() below would throw.
      ASSERT_EQ(1u, cl.GetSwitches().size()) << c.element;
      EXPECT_EQ(c.value, cl.GetSwitches().at(c.name)) << c.element;
      EXPECT_TRUE(cl.GetArgs().empty()) << c.element;
    } else {
      EXPECT_TRUE(cl.GetSwitches().empty()) << c.element;
      EXPECT_EQ(1u, cl.GetArgs().size()) << c.element;
    }
  }
}

TEST(CommandLineTest, AppendKeepsSwitchesBeforeArguments) {
  CommandLine cl(Args{"p", "arg1", "arg2"});
  cl.AppendSwitchASCII("a", "v");
  cl.AppendSwitch("--b");
  // Both switches land ahead of arg1 in the order they were appended, and the "--" already on
  // "--b" is not doubled.
  EXPECT_EQ((Args{"p", "--a=v", "--b", "arg1", "arg2"}), cl.argv());
  EXPECT_EQ("p --a=v --b arg1 arg2", cl.GetCommandLineString());
  EXPECT_EQ("--a=v --b arg1 arg2", cl.GetArgumentsString());
}

TEST(CommandLineTest, RepeatedSwitchLastValueWins) {
  CommandLine cl(CommandLine::NO_PROGRAM);
  cl.AppendSwitchASCII("k", "1");
  cl.AppendSwitchASCII("k", "2");
  EXPECT_EQ("2", cl.GetSwitchValueASCII("k"));
  EXPECT_EQ((Args{"", "--k=1", "--k=2"}), cl.argv());
  EXPECT_EQ(1u, cl.GetSwitches().size());
}

TEST(CommandLineTest, PrependWrapper) {
  CommandLine cl(Args{"prog", "--s"});
  cl.PrependWrapper("gdb  --args");
  // The two spaces in the wrapper give the empty second element.
  EXPECT_EQ((Args{"gdb", "", "--args", "prog", "--s"}), cl.argv());
  // Shows that the boundary moved with the wrapper: the new switch goes after "--s", not among the
  // wrapper's pieces.
  cl.AppendSwitch("t");
  EXPECT_EQ((Args{"gdb", "", "--args", "prog", "--s", "--t"}), cl.argv());
  cl.PrependWrapper("");
  EXPECT_EQ(6u, cl.argv().size());

  CommandLine two(Args{"prog"});
  two.PrependWrapper("valgrind --quiet");
  EXPECT_EQ("valgrind --quiet prog", two.GetCommandLineString());
}

TEST(CommandLineTest, CommandLineTextOfProgramAlone) {
  CommandLine cl(FilePath("  /bin/prog "));
  EXPECT_EQ("/bin/prog", cl.GetCommandLineString());
  EXPECT_EQ("", cl.GetArgumentsString());
}

TEST(CommandLineTest, NonAsciiValueReadsEmpty) {
  // The last two bytes are the UTF-8 form of an accented e. The ASCII getter refuses the value,
  // while the native and path getters return it unchanged.
  CommandLine cl(Args{"p", "--name=caf\xc3\xa9"});
  EXPECT_EQ("", cl.GetSwitchValueASCII("name"));
  EXPECT_EQ("caf\xc3\xa9", cl.GetSwitchValueNative("name"));
  EXPECT_EQ(FilePath("caf\xc3\xa9"), cl.GetSwitchValuePath("name"));
}

TEST(CommandLineTest, CopyRebuildsLookupIndex) {
  CommandLine copy(CommandLine::NO_PROGRAM);
  {
    // Destroyed before the lookup below, so an index that still pointed into the original would be
    // caught.
    CommandLine original(Args{"p", "--x=1"});
    copy = original;
  }
  EXPECT_EQ("1", copy.GetSwitchValueASCII("x"));
  CommandLine copy2(copy);
  copy2.AppendSwitchASCII("y", "2");
  EXPECT_FALSE(copy.HasSwitch("y"));
  EXPECT_EQ("1", copy2.GetSwitchValueASCII("x"));
}

TEST(CommandLineDeathTest, UpperCaseQuery) {
  CommandLine cl(Args{"p", "--Mixed"});
  EXPECT_TRUE(cl.GetSwitches().count("Mixed"));
  // The expected text comes from the expression in the failed DCHECK_EQ, so this needs a build
  // with DCHECKs enabled.
  EXPECT_DEATH(cl.HasSwitch("Mixed"), "ToLowerASCII");
}

TEST(CommandLineTest, ProcessInstance) {
  // The test executable's start-up may have made one already.
  const bool existed = CommandLine::InitializedForCurrentProcess();
  CommandLine saved(CommandLine::NO_PROGRAM);
  if (existed) {
    saved = *CommandLine::ForCurrentProcess();
    CommandLine::Reset();
  }
  const char* argv[] = {"prog", "--one"};
  EXPECT_TRUE(CommandLine::Init(2, argv));
  // The second Init is refused, and "one" from the first is still found.
  EXPECT_FALSE(CommandLine::Init(1, argv));
  EXPECT_TRUE(CommandLine::ForCurrentProcess()->HasSwitch("one"));
  CommandLine::Reset();
  EXPECT_FALSE(CommandLine::InitializedForCurrentProcess());
  if (existed) {
    // Creates an empty instance to assign into, since Reset above deleted the earlier one.
    CommandLine::Init(0, nullptr);
    *CommandLine::ForCurrentProcess() = saved;
  }
}

// Logging takes its verbose levels from the process command line. Run in a
// child: the levels may be installed only twice per process.
TEST(CommandLineDeathTest, VerboseSwitchesReachLogging) {
  auto run = [] {
    if (CommandLine::InitializedForCurrentProcess())
      CommandLine::Reset();
    // Each query below tests one rule: a pattern with a slash matches against the path, one
    // without matches the module name, and a file that matches neither falls back to --v=1.
    const char* argv[] = {"prog", "--v=1", "--vmodule=*/fancy_module*=3,plain=2"};
    CommandLine::Init(3, argv);
    logging::LoggingSettings settings;
    logging::InitLogging(settings);
    const bool ok = logging::GetVlogLevel("src/fancy_module_x.cc") == 3 &&
                    logging::GetVlogLevel("a/plain.cc") == 2 &&
                    logging::GetVlogLevel("other.cc") == 1;
    // Carries the result to the parent as the exit status and ends the child without running exit
    // handlers.
    _exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace base
