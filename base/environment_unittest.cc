/*
 * Tests variable access against the real process environment, with names chosen to avoid clashes,
 * and AlterEnvironment against a table of small arrays. The table cases never touch the process's
 * variables.
 */
#include "base/environment.h"

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// Copies the entries up to the terminating null, so the array must have one. Order is kept and
// therefore compared as well.
std::vector<std::string> ToVector(const char* const* env) {
  std::vector<std::string> out;
  for (size_t i = 0; env[i]; ++i)
    out.push_back(env[i]);
  return out;
}

TEST(EnvironmentTest, SetGetUnset) {
  std::unique_ptr<Environment> env(Environment::Create());
  // A literal ends in a zero byte, which the C library calls behind these methods rely on.
  const char kName[] = "ORBELLE_ENV_TEST_VAR";
  ASSERT_TRUE(env->SetVar(kName, "value"));
  std::string value;
  EXPECT_TRUE(env->GetVar(kName, &value));
  EXPECT_EQ("value", value);
  EXPECT_TRUE(env->HasVar(kName));
  EXPECT_TRUE(env->UnSetVar(kName));
  EXPECT_FALSE(env->HasVar(kName));
  // A null result is allowed on a failing lookup too.
  EXPECT_FALSE(env->GetVar(kName, nullptr));
}

TEST(EnvironmentTest, OtherCaseLookup) {
  std::unique_ptr<Environment> env(Environment::Create());
  ASSERT_TRUE(env->SetVar("ORBELLE_CASE", "upper"));
  ASSERT_TRUE(env->SetVar("orbelle_lower", "lower"));
  ASSERT_TRUE(env->SetVar("_ORBELLE_US", "x"));
  std::string value;
  // Only the upper-case variable exists, so this succeeds through the fallback; the lookup of
  // ORBELLE_LOWER below goes the opposite way.
  EXPECT_TRUE(env->GetVar("orbelle_case", &value));
  EXPECT_EQ("upper", value);
  EXPECT_TRUE(env->GetVar("ORBELLE_LOWER", &value));
  EXPECT_EQ("lower", value);
  // The first character decides; '_' tries only the exact name.
  EXPECT_FALSE(env->HasVar("_orbelle_us"));
  EXPECT_FALSE(env->HasVar("Orbelle_case"));  // lowers the whole name
  // The variables belong to the whole process and would otherwise stay visible to later tests.
  env->UnSetVar("ORBELLE_CASE");
  env->UnSetVar("orbelle_lower");
  env->UnSetVar("_ORBELLE_US");
}

TEST(EnvironmentTest, AlterEnvironment) {
  const char* const empty[] = {nullptr};
  // "NOEQ" covers an entry without '=': it is kept as it is unless a change names it.
  const char* const base_env[] = {"A=1", "NOEQ", "B=2", "C=3", nullptr};
  const struct {
    const char* const* env;
    EnvironmentMap changes;
    std::vector<std::string> expected;
  } cases[] = {
      {empty, {}, {}},
      {empty, {{"X", ""}}, {}},
      {empty, {{"X", "9"}}, {"X=9"}},
      {base_env, {}, {"A=1", "NOEQ", "B=2", "C=3"}},
      {base_env, {{"B", ""}}, {"A=1", "NOEQ", "C=3"}},
      // A changed variable moves behind the kept ones, in key order.
      {base_env, {{"C", "x"}, {"A", "y"}}, {"NOEQ", "B=2", "A=y", "C=x"}},
      {base_env, {{"NOEQ", ""}}, {"A=1", "B=2", "C=3"}},
  };
  // The changes sit in a sorted map, so {"C", "A"} in a case still yields A before C. Removing the
  // absent X from an empty array leaves just the terminator.
  for (const auto& c : cases) {
    std::unique_ptr<char*[]> result = AlterEnvironment(c.env, c.changes);
    EXPECT_EQ(c.expected, ToVector(result.get()));
  }
}

}  // namespace
}  // namespace base
