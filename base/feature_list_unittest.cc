/*
 * Checks how the process-wide feature list is installed, queried and guarded against misuse. The
 * list is global state, so the fixture takes away whatever list the process holds before a test
 * and puts it back afterwards. Tests build a list from comma-separated enable and disable strings,
 * then read the outcome through IsEnabled. Fatal misuse runs in death tests, where a child process
 * dies and the parent's list stays as it was.
 */
#include "base/feature_list.h"

#include <memory>
#include <utility>

#include "base/message_loop/message_loop.h"
#include "base/metrics/field_trial.h"
#include "gtest/gtest.h"

namespace base {

namespace {

const Feature kFeatureA{"A", FEATURE_DISABLED_BY_DEFAULT};
const Feature kFeatureB{"B", FEATURE_DISABLED_BY_DEFAULT};
const Feature kFeatureOnByDefault{"OnByDefault", FEATURE_ENABLED_BY_DEFAULT};
const Feature kFeatureOffByDefault{"OffByDefault", FEATURE_DISABLED_BY_DEFAULT};

// Each test gets a process without a list and puts the suite's back.
class FeatureListTest : public testing::Test {
 protected:
  void SetUp() override { saved_ = FeatureList::ClearInstanceForTesting(); }
  void TearDown() override {
    FeatureList::ClearInstanceForTesting();
    // saved_ is null when the process had no list before the test; then none is put back.
    if (saved_)
      FeatureList::RestoreInstanceForTesting(std::move(saved_));
  }

  // SetInstance dies if a list is already there, so a test that calls this twice must clear the
  // first one, as the loop in OverrideLists does.
  void Install(const std::string& enable, const std::string& disable) {
    std::unique_ptr<FeatureList> list(new FeatureList);
    list->InitializeFromCommandLine(enable, disable);
    FeatureList::SetInstance(std::move(list));
  }

 private:
  std::unique_ptr<FeatureList> saved_;
};

}  // namespace

TEST_F(FeatureListTest, OverrideLists) {
  // "B" in both strings ends up disabled. Spaces around names and empty items are dropped, so " A
  // , ,B " names just A and B. "*A" leaves A at its default, which is off, and "A<NoSuchTrial"
  // enables A even though no such trial is registered.
  const struct {
    const char* enable;
    const char* disable;
    bool a;
    bool b;
  } kCases[] = {
      {"", "", false, false},   {"A,B", "B", true, false},          {" A , ,B ", "", true, true},
      {"*A", "", false, false}, {"A<NoSuchTrial", "", true, false}, {"", "A,B", false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.enable) + " / " + c.disable);
    FeatureList::ClearInstanceForTesting();
    Install(c.enable, c.disable);
    EXPECT_EQ(c.a, FeatureList::IsEnabled(kFeatureA));
    EXPECT_EQ(c.b, FeatureList::IsEnabled(kFeatureB));
    EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOnByDefault));
    EXPECT_FALSE(FeatureList::IsEnabled(kFeatureOffByDefault));
  }
}

TEST_F(FeatureListTest, DisableDefaultOnFeature) {
  Install("", "OnByDefault");
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureOnByDefault));
}

TEST_F(FeatureListTest, InitializeInstanceKeepsCommandLineList) {
  EXPECT_TRUE(FeatureList::InitializeInstance("A", ""));
  // False means the first list was kept: "B" is not applied, and A stays on.
  EXPECT_FALSE(FeatureList::InitializeInstance("B", ""));
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureA));
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureB));
}

TEST_F(FeatureListTest, InitializeInstanceReplacesPlainList) {
  FeatureList::SetInstance(std::unique_ptr<FeatureList>(new FeatureList));
  // False here too, yet "A" takes effect, so the result alone does not tell whether the arguments
  // were used.
  EXPECT_FALSE(FeatureList::InitializeInstance("A", ""));
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureA));
}

TEST_F(FeatureListTest, QueryBeforeInstallPinsDefault) {
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOnByDefault));
  EXPECT_DEATH(FeatureList::InitializeInstance("", ""), "!g_initialized_from_accessor");
  // Clearing also forgets the early query, so the same call now succeeds.
  FeatureList::ClearInstanceForTesting();
  EXPECT_TRUE(FeatureList::InitializeInstance("", ""));
}

TEST_F(FeatureListTest, MisuseIsFatal) {
  Install("", "");
  const Feature kImpostor{"A", FEATURE_DISABLED_BY_DEFAULT};
  const Feature kBadName{"Bad,Name", FEATURE_DISABLED_BY_DEFAULT};
  // This first query ties the name "A" to kFeatureA's address; kImpostor has the same name but
  // another address.
  FeatureList::IsEnabled(kFeatureA);
  EXPECT_DEATH(FeatureList::IsEnabled(kImpostor), "CheckFeatureIdentity\\(feature\\)");
  EXPECT_DEATH(FeatureList::IsEnabled(kBadName), "IsValidFeatureOrFieldTrialName");
  EXPECT_DEATH(FeatureList::GetInstance()->RegisterOverride(
                   "B", FeatureList::OVERRIDE_ENABLE_FEATURE, nullptr),
               "!initialized_");
  EXPECT_DEATH(FeatureList::SetInstance(std::unique_ptr<FeatureList>(new FeatureList)),
               "!g_instance");
}

TEST_F(FeatureListTest, OverrideTiedToTrialReportsItsGroup) {
  MessageLoop loop;
  FieldTrialList trials(nullptr);
  scoped_refptr<FieldTrial> trial(new FieldTrial("Trial", "Group"));
  FieldTrialList::Register(trial.get());
  // The "*" ties B to the trial without changing its state, so B keeps its disabled default.
  Install("A<Trial,*B<Trial", "");
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureA));
  EXPECT_EQ("Group", trial->group_name());
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureB));
}

}  // namespace base
