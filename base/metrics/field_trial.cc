/*
 * Settles a trial's group once, reports it once, and can mirror both facts into a persistent
 * memory segment. Asking a registered trial for its group first writes a record, then the report
 * sets the record's activated flag and tells the activity tracker and the observers. The
 * registry's lock guards the map, the reported flag and the writing of records. Parameters live in
 * a separate singleton with its own lock and are copied when the record is written, so later
 * additions do not reach it.
 */
#include "base/metrics/field_trial.h"

#include <string.h>

#include <atomic>

#include "base/debug/activity_tracker.h"
#include "base/logging.h"
#include "base/metrics/persistent_memory_allocator.h"
#include "base/pickle.h"
#include "base/strings/stringprintf.h"

namespace base {

namespace {

// The head of a persisted trial record; the pickle (trial name, group name,
// then key and value of each parameter) follows it.
struct FieldTrialEntry {
  // Starts at 0 when the group is settled but not yet reported; 1 once it is reported.
  std::atomic<uint32_t> activated;
  // Bytes of pickle after the head, not counting the head's own 8.
  uint32_t pickle_size;
};
static_assert(sizeof(FieldTrialEntry) == 8, "persisted trial records start with 8 bytes");

void MarkActivated(PersistentMemoryAllocator* segment, PersistentMemoryAllocator::Reference ref) {
  if (!segment)
    return;
  FieldTrialEntry* entry =
      segment->GetAsObject<FieldTrialEntry>(ref, FieldTrial::kPersistentTypeId);
  if (entry)
    entry->activated.store(1, std::memory_order_relaxed);
}

}  // namespace

FieldTrial::FieldTrial(const std::string& trial_name, const std::string& default_group_name)
    : trial_name_(trial_name), default_group_name_(default_group_name) {}

FieldTrial::~FieldTrial() {}

// An unregistered trial settles its group without reporting it; the first call after Register
// still makes the report.
int FieldTrial::group() {
  FinalizeGroupChoiceImpl(false);
  if (trial_registered_)
    FieldTrialList::NotifyFieldTrialGroupSelection(this);
  return group_;
}

// Asking for the name settles and reports the group just as group() does.
const std::string& FieldTrial::group_name() {
  group();
  return group_name_;
}

void FieldTrial::FinalizeGroupChoiceImpl(bool is_locked) {
  // -1 means not chosen yet. SetGroupChoice replaces it before OnGroupFinalized runs, so the
  // nested call from AddToAllocatorWhileLocked returns here instead of recursing.
  if (group_ != -1)
    return;
  CHECK(!forced_);
  SetGroupChoice(default_group_name_, 0);
  if (trial_registered_)
    FieldTrialList::OnGroupFinalized(is_locked, this);
}

void FieldTrial::SetGroupChoice(const std::string& group_name, int number) {
  group_ = number;
  // Without a name the number serves as one, so group 0 is called "0". Appending is enough because
  // group_name_ is still empty when the group is first chosen.
  if (group_name.empty())
    StringAppendF(&group_name_, "%d", group_);
  else
    group_name_ = group_name;
  VLOG(1) << "Field trial: " << trial_name_ << " Group choice:" << group_name_;
}

FieldTrialList* FieldTrialList::global_ = nullptr;

FieldTrialList::FieldTrialList(PersistentMemoryAllocator* segment)
    : observer_list_(new ObserverListThreadSafe<Observer>()), segment_(segment) {
  // Only one list may exist at a time; the destructor clears global_, so another can follow.
  CHECK(!global_);
  global_ = this;
}

FieldTrialList::~FieldTrialList() {
  AutoLock auto_lock(lock_);
  // Trials that others still reference outlive the list; clearing the flag keeps their group()
  // from reporting to it.
  for (auto& entry : registered_)
    entry.second->trial_registered_ = false;
  registered_.clear();
  global_ = nullptr;
}

// static
void FieldTrialList::Register(FieldTrial* trial) {
  CHECK(global_);
  AutoLock auto_lock(global_->lock_);
  CHECK(!global_->registered_.count(trial->trial_name()));
  global_->registered_[trial->trial_name()] = trial;
  trial->trial_registered_ = true;
}

// static
FieldTrial* FieldTrialList::Find(const std::string& trial_name) {
  if (!global_)
    return nullptr;
  AutoLock auto_lock(global_->lock_);
  auto it = global_->registered_.find(trial_name);
  // The raw pointer holds no reference: it stays valid only while the list or another owner keeps
  // the trial.
  return it == global_->registered_.end() ? nullptr : it->second.get();
}

// static
void FieldTrialList::AddObserver(Observer* observer) {
  if (global_)
    global_->observer_list_->AddObserver(observer);
}

// static
void FieldTrialList::RemoveObserver(Observer* observer) {
  if (global_)
    global_->observer_list_->RemoveObserver(observer);
}

// static
void FieldTrialList::NotifyFieldTrialGroupSelection(FieldTrial* field_trial) {
  if (!global_)
    return;
  {
    AutoLock auto_lock(global_->lock_);
    // Tested and set under the lock, so when several threads ask at once, one of them reports.
    if (field_trial->group_reported_)
      return;
    field_trial->group_reported_ = true;
    // A disabled trial counts as reported from here on, yet reaches neither the segment nor the
    // observers.
    if (!field_trial->enable_field_trial_)
      return;
    PersistentMemoryAllocator* segment = global_->segment_;
    // A read-only segment is left alone, but the tracker and observers are still told. A zero ref_
    // means no record exists, for instance because the group was settled before registration; a
    // record written now starts out activated, since group_reported_ is already true.
    if (!segment || !segment->IsReadonly()) {
      if (field_trial->ref_)
        MarkActivated(segment, field_trial->ref_);
      else
        AddToAllocatorWhileLocked(segment, field_trial);
    }
  }
  // The lock is released by now, so an observer may call back into the registry.
  debug::GlobalActivityTracker* tracker = debug::GlobalActivityTracker::Get();
  if (tracker)
    tracker->RecordFieldTrial(field_trial->trial_name(), field_trial->group_name_);
  global_->observer_list_->Notify(tracked_objects::Location("NotifyFieldTrialGroupSelection",
                                                            "base/metrics/field_trial", 0, nullptr),
                                  &Observer::OnTrialGroupChosen, field_trial->trial_name(),
                                  field_trial->group_name_);
}

// static
void FieldTrialList::OnGroupFinalized(bool is_locked, FieldTrial* field_trial) {
  if (!global_)
    return;
  // is_locked says that the caller already holds lock_, which must not be taken twice.
  if (is_locked) {
    AddToAllocatorWhileLocked(global_->segment_, field_trial);
  } else {
    AutoLock auto_lock(global_->lock_);
    AddToAllocatorWhileLocked(global_->segment_, field_trial);
  }
}

// static
void FieldTrialList::AddToAllocatorWhileLocked(PersistentMemoryAllocator* segment,
                                               FieldTrial* field_trial) {
  if (!segment || segment->IsReadonly() || !field_trial->enable_field_trial_)
    return;
  // Gives a group to a trial that has none. If it is registered, this comes back through
  // OnGroupFinalized into this method; the inner call writes the record, and the ref_ check below
  // keeps the outer one from writing a second.
  field_trial->FinalizeGroupChoiceImpl(true);
  if (field_trial->ref_)
    return;

  Pickle pickle;
  pickle.WriteString(field_trial->trial_name());
  pickle.WriteString(field_trial->group_name_);
  FieldTrialParamAssociator::FieldTrialParams params;
  // When the pair has no parameters, params stays empty and the pickle ends after the two names.
  FieldTrialParamAssociator::GetInstance()->GetFieldTrialParamsWithoutFallback(
      field_trial->trial_name(), field_trial->group_name_, &params);
  for (const auto& param : params) {
    pickle.WriteString(param.first);
    pickle.WriteString(param.second);
  }

  // A 40-byte pickle takes 48 bytes, with its data starting at offset 8.
  size_t total_size = sizeof(FieldTrialEntry) + pickle.size();
  PersistentMemoryAllocator::Reference ref =
      segment->Allocate(total_size, FieldTrial::kPersistentTypeId);
  FieldTrialEntry* entry =
      segment->GetAsObject<FieldTrialEntry>(ref, FieldTrial::kPersistentTypeId);
  if (!entry)
    return;  // Full or corrupt: the trial just stays out of the segment.
  entry->activated.store(field_trial->group_reported_ ? 1 : 0, std::memory_order_relaxed);
  entry->pickle_size = static_cast<uint32_t>(pickle.size());
  memcpy(reinterpret_cast<char*>(entry) + sizeof(FieldTrialEntry), pickle.data(), pickle.size());
  // Comes after the contents are filled in, so that a reader iterating over the segment does not
  // meet a partial record.
  segment->MakeIterable(ref);
  // Set only on success: if allocation failed when the group was settled, the report tries once
  // more.
  field_trial->ref_ = ref;
}

// static
FieldTrialParamAssociator* FieldTrialParamAssociator::GetInstance() {
  // The leaky traits keep the instance from being destroyed at exit, so late callers can still use
  // it.
  return Singleton<FieldTrialParamAssociator,
                   LeakySingletonTraits<FieldTrialParamAssociator>>::get();
}

FieldTrialParamAssociator::FieldTrialParamAssociator() {}
FieldTrialParamAssociator::~FieldTrialParamAssociator() {}

bool FieldTrialParamAssociator::AssociateFieldTrialParams(const std::string& trial_name,
                                                          const std::string& group_name,
                                                          const FieldTrialParams& params) {
  AutoLock auto_lock(lock_);
  // emplace keeps parameters that are already there, and second is then false.
  return field_trial_params_.emplace(FieldTrialKey(trial_name, group_name), params).second;
}

bool FieldTrialParamAssociator::GetFieldTrialParamsWithoutFallback(const std::string& trial_name,
                                                                   const std::string& group_name,
                                                                   FieldTrialParams* params) {
  AutoLock auto_lock(lock_);
  auto it = field_trial_params_.find(FieldTrialKey(trial_name, group_name));
  if (it == field_trial_params_.end())
    return false;
  *params = it->second;
  return true;
}

void FieldTrialParamAssociator::ClearAllParamsForTesting() {
  AutoLock auto_lock(lock_);
  field_trial_params_.clear();
}

}  // namespace base
