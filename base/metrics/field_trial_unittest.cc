/*
 * Exercises field trials end to end: the reported group, lookup through the global registry,
 * observer notification, the persisted record and the parameter associator. Tests that register a
 * trial first create a MessageLoop and a FieldTrialList, and calling group() is what makes the
 * choice visible to observers and to the record in shared memory. The parameter test uses a
 * process-wide singleton instead, so it clears that state itself.
 */
#include "base/metrics/field_trial.h"

#include <string>
#include <vector>

#include <string.h>

#include <memory>

#include "base/message_loop/message_loop.h"
#include "base/metrics/persistent_memory_allocator.h"
#include "base/pickle.h"
#include "base/run_loop.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// Keeps each notification as "trial:group" in arrival order, so a repeated report would show up as
// an extra element.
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
  // No FieldTrialList is alive in this test, so the static lookup has to cope without a registry
  // and yield null.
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
  // Draining the loop delivers queued notifications before the expectation reads the observer.
  RunLoop().RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"T:G"}, observer.chosen);
  FieldTrialList::RemoveObserver(&observer);
}

TEST(FieldTrialTest, PersistedRecord) {
  MessageLoop loop;
  // Backing the segment with uint64_t gives it 8-byte alignment, and the trailing () zeroes it. It
  // is declared first so that it is destroyed after the allocator and the list.
  std::unique_ptr<uint64_t[]> memory(new uint64_t[4096 / 8]());
  PersistentMemoryAllocator segment(memory.get(), 4096, 0, "", false);
  FieldTrialList trials(&segment);
  scoped_refptr<FieldTrial> trial(new FieldTrial("T", "G"));
  FieldTrialList::Register(trial.get());

  // Finalising persists the trial, not yet activated; reporting activates
  // the same record in place.
  trial->group();
  PersistentMemoryAllocator::Iterator iter(&segment);
  PersistentMemoryAllocator::Reference ref = iter.GetNextOfType(FieldTrial::kPersistentTypeId);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref, trial->persistent_reference());
  // A zero reference ends the iteration, so the trial owns exactly one record.
  EXPECT_EQ(0u, iter.GetNextOfType(FieldTrial::kPersistentTypeId));

  const char* record = segment.GetAsArray<char>(ref, FieldTrial::kPersistentTypeId, 28);
  ASSERT_TRUE(record);
  uint32_t activated, pickle_size;
  memcpy(&activated, record, 4);
  memcpy(&pickle_size, record + 4, 4);
  EXPECT_EQ(1u, activated);
  // The pickle has a 4-byte header plus two strings of 8 bytes each (a 4-byte length and one
  // character padded to 4), giving 20. The two leading uint32_t fields bring the record to 28.
  EXPECT_EQ(20u, pickle_size);
  Pickle pickle(record + 8, pickle_size);
  PickleIterator pickle_iter(pickle);
  std::string trial_name, group_name;
  ASSERT_TRUE(pickle_iter.ReadString(&trial_name) && pickle_iter.ReadString(&group_name));
  EXPECT_EQ("T", trial_name);
  EXPECT_EQ("G", group_name);
}

TEST(FieldTrialTest, ParamsWithoutFallback) {
  FieldTrialParamAssociator* associator = FieldTrialParamAssociator::GetInstance();
  associator->ClearAllParamsForTesting();
  ASSERT_TRUE(associator->AssociateFieldTrialParams("T", "G", {{"k", "v"}}));

  // The stale entry shows that a failed lookup leaves the map alone and that a successful one
  // replaces its content instead of merging.
  FieldTrialParamAssociator::FieldTrialParams params{{"old", "x"}};
  EXPECT_FALSE(associator->GetFieldTrialParamsWithoutFallback("T", "Other", &params));
  EXPECT_FALSE(associator->GetFieldTrialParamsWithoutFallback("Other", "G", &params));
  EXPECT_EQ("x", params["old"]);
  EXPECT_TRUE(associator->GetFieldTrialParamsWithoutFallback("T", "G", &params));
  EXPECT_EQ((FieldTrialParamAssociator::FieldTrialParams{{"k", "v"}}), params);
  associator->ClearAllParamsForTesting();
}

}  // namespace base
