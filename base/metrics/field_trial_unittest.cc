#include "base/metrics/field_trial.h"

#include <string>
#include <vector>

#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gtest/gtest.h"

namespace base {

namespace {

class RecordingObserver : public FieldTrialList::Observer {
 public:
  void OnTrialGroupChosen(const std::string& trial_name, const std::string& group_name) override {
    chosen.push_back(trial_name + ":" + group_name);
  }
  std::vector<std::string> chosen;
};

}  // namespace

TEST(FieldTrialTest, DefaultGroupFallback) {
  scoped_refptr<FieldTrial> named(new FieldTrial("T", "G"));
  EXPECT_EQ(0, named->group());
  EXPECT_EQ("G", named->group_name());

  scoped_refptr<FieldTrial> unnamed(new FieldTrial("U", ""));
  EXPECT_EQ(0, unnamed->group());
  EXPECT_EQ("0", unnamed->group_name());
}

TEST(FieldTrialTest, FindWithoutRegistry) {
  EXPECT_EQ(nullptr, FieldTrialList::Find("T"));
}

TEST(FieldTrialTest, GroupIsReportedOnceToObservers) {
  MessageLoop loop;
  FieldTrialList trials(nullptr);
  RecordingObserver observer;
  FieldTrialList::AddObserver(&observer);
  scoped_refptr<FieldTrial> trial(new FieldTrial("T", "G"));
  FieldTrialList::Register(trial.get());
  EXPECT_EQ(trial.get(), FieldTrialList::Find("T"));

  trial->group();
  trial->group();
  RunLoop().RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"T:G"}, observer.chosen);
  FieldTrialList::RemoveObserver(&observer);
}

TEST(FieldTrialTest, ParamsWithoutFallback) {
  FieldTrialParamAssociator* associator = FieldTrialParamAssociator::GetInstance();
  associator->ClearAllParamsForTesting();
  ASSERT_TRUE(associator->AssociateFieldTrialParams("T", "G", {{"k", "v"}}));

  FieldTrialParamAssociator::FieldTrialParams params{{"old", "x"}};
  EXPECT_FALSE(associator->GetFieldTrialParamsWithoutFallback("T", "Other", &params));
  EXPECT_FALSE(associator->GetFieldTrialParamsWithoutFallback("Other", "G", &params));
  EXPECT_EQ("x", params["old"]);
  EXPECT_TRUE(associator->GetFieldTrialParamsWithoutFallback("T", "G", &params));
  EXPECT_EQ((FieldTrialParamAssociator::FieldTrialParams{{"k", "v"}}), params);
  associator->ClearAllParamsForTesting();
}

}  // namespace base
