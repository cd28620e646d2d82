/*
 * Decides whether a feature is on by combining its built-in default with overrides from an enable
 * and a disable list. A list is filled first, through the registering methods, and then installed
 * as the global instance, which freezes its overrides. Queries go through IsEnabled to that
 * instance, or fall back to the default when there is none; such an early query is remembered and
 * bars a later InitializeInstance. Each query also verifies that a feature name belongs to a
 * single object.
 */
#include "base/feature_list.h"

#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/metrics/field_trial.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace base {

namespace {

// Owns the installed list through a raw pointer; it is deleted only when InitializeInstance
// replaces it, or handed back by ClearInstanceForTesting.
FeatureList* g_instance = nullptr;

// Set when a feature was queried before any list was installed: a list
// installed afterwards could contradict the answer already given.
bool g_initialized_from_accessor = false;

// These characters have a meaning in the lists: ',' separates entries, '<' introduces a trial and
// '*' asks for the default state. A name containing one could not be written there unambiguously.
bool IsValidFeatureOrFieldTrialName(const std::string& name) {
  return IsStringASCII(name) && name.find_first_of(",<*") == std::string::npos;
}

}  // namespace

FeatureList::OverrideEntry::OverrideEntry(OverrideState overridden_state, FieldTrial* field_trial)
    : overridden_state(overridden_state),
      field_trial(field_trial),
      overridden_by_field_trial(field_trial != nullptr) {}

FeatureList::FeatureList() {}

FeatureList::~FeatureList() {}

void FeatureList::InitializeFromCommandLine(const std::string& enable_features,
                                            const std::string& disable_features) {
  CHECK(!initialized_);
  RegisterOverridesFromCommandLine(disable_features, OVERRIDE_DISABLE_FEATURE);
  RegisterOverridesFromCommandLine(enable_features, OVERRIDE_ENABLE_FEATURE);
  // Tells InitializeInstance that this list must not be replaced.
  initialized_from_command_line_ = true;
}

void FeatureList::RegisterOverridesFromCommandLine(const std::string& feature_list,
                                                   OverrideState overridden_state) {
  for (const std::string& value : SplitString(feature_list, ",", kTrimWhitespace, kSplitNonEmpty)) {
    // Only a view into the string of this iteration, which is enough because RegisterOverride
    // stores its own copy. For "B<Trial" it is cut down to "B", and "Trial" is looked up as the
    // field trial.
    StringPiece feature_name(value);
    FieldTrial* trial = nullptr;
    std::string::size_type pos = value.find('<');
    if (pos != std::string::npos) {
      feature_name = StringPiece(value.data(), pos);
      trial = FieldTrialList::Find(value.substr(pos + 1));
    }
    RegisterOverride(feature_name, overridden_state, trial);
  }
}

void FeatureList::RegisterOverride(StringPiece feature_name,
                                   OverrideState overridden_state,
                                   FieldTrial* field_trial) {
  CHECK(!initialized_);
  if (field_trial) {
    CHECK(IsValidFeatureOrFieldTrialName(field_trial->trial_name())) << field_trial->trial_name();
  }
  // "*C" registers C with its default state, whichever list it came from. The trial is still
  // stored, so a query reports its group even though the state is not overridden.
  if (feature_name.starts_with("*")) {
    feature_name = feature_name.substr(1);
    overridden_state = OVERRIDE_USE_DEFAULT;
  }
  // The first registration of a name wins.
  overrides_.insert(
      std::make_pair(feature_name.as_string(), OverrideEntry(overridden_state, field_trial)));
}

// static
bool FeatureList::IsEnabled(const Feature& feature) {
  if (!g_instance) {
    g_initialized_from_accessor = true;
    return feature.default_state == FEATURE_ENABLED_BY_DEFAULT;
  }
  return g_instance->IsFeatureEnabled(feature);
}

// static
bool FeatureList::InitializeInstance(const std::string& enable_features,
                                     const std::string& disable_features) {
  // An answer has already been given from defaults alone if this fails, so the lists must be set
  // up before the first query.
  CHECK(!g_initialized_from_accessor);
  bool instance_existed_before = false;
  if (g_instance) {
    if (g_instance->initialized_from_command_line_)
      return false;
    // Reached only for a list installed by other means than the command line. Its overrides are
    // discarded, and pointers obtained from GetInstance become invalid.
    delete g_instance;
    g_instance = nullptr;
    instance_existed_before = true;
  }
  std::unique_ptr<FeatureList> feature_list(new FeatureList);
  feature_list->InitializeFromCommandLine(enable_features, disable_features);
  SetInstance(std::move(feature_list));
  return !instance_existed_before;
}

// static
FeatureList* FeatureList::GetInstance() {
  return g_instance;
}

// static
void FeatureList::SetInstance(std::unique_ptr<FeatureList> instance) {
  CHECK(!g_instance);
  CHECK(!instance->initialized_);
  // From here on RegisterOverride fails its check, and IsFeatureEnabled passes its own. The
  // argument must not be null.
  instance->initialized_ = true;
  g_instance = instance.release();
}

// static
std::unique_ptr<FeatureList> FeatureList::ClearInstanceForTesting() {
  FeatureList* old_instance = g_instance;
  g_instance = nullptr;
  // Without this reset, an earlier query with no list would make the next InitializeInstance fail.
  // The caller now owns the old list, or gets null if there was none.
  g_initialized_from_accessor = false;
  return std::unique_ptr<FeatureList>(old_instance);
}

// static
void FeatureList::RestoreInstanceForTesting(std::unique_ptr<FeatureList> instance) {
  // Unlike SetInstance this accepts null and leaves the list's initialized state as it was, so a
  // list taken out by ClearInstanceForTesting can go straight back.
  CHECK(!g_instance);
  g_instance = instance.release();
}

bool FeatureList::IsFeatureEnabled(const Feature& feature) {
  CHECK(initialized_);
  CHECK(IsValidFeatureOrFieldTrialName(feature.name)) << feature.name;
  CHECK(CheckFeatureIdentity(feature)) << feature.name;

  auto it = overrides_.find(feature.name);
  if (it != overrides_.end()) {
    const OverrideEntry& entry = it->second;
    // Querying the feature reports the trial's group.
    if (entry.field_trial)
      entry.field_trial->group();
    if (entry.overridden_state != OVERRIDE_USE_DEFAULT)
      return entry.overridden_state == OVERRIDE_ENABLE_FEATURE;
  }
  return feature.default_state == FEATURE_ENABLED_BY_DEFAULT;
}

// The first query of a name records the object's address; a second object with the same name then
// yields false and fails the caller's check. Repeated queries with the same object pass.
bool FeatureList::CheckFeatureIdentity(const Feature& feature) {
  // Queries write to this map, so concurrent ones need the lock. The overrides do without it
  // because they no longer change once the list is installed.
  AutoLock auto_lock(feature_identity_tracker_lock_);
  auto it = feature_identity_tracker_.find(feature.name);
  if (it == feature_identity_tracker_.end()) {
    feature_identity_tracker_[feature.name] = &feature;
    return true;
  }
  return it->second == &feature;
}

}  // namespace base
