#ifndef BASE_FEATURE_LIST_H_
#define BASE_FEATURE_LIST_H_

#include <map>
#include <memory>
#include <string>

#include "base/macros.h"
#include "base/strings/string_piece.h"
#include "base/synchronization/lock.h"

namespace base {

class FieldTrial;

enum FeatureState {
  FEATURE_DISABLED_BY_DEFAULT = 0,
  FEATURE_ENABLED_BY_DEFAULT = 1,
};

// A named switchable behaviour. Define exactly one object per feature,
// usually as a global constant: the list checks identity by address.
struct Feature {
  const char* const name;
  const FeatureState default_state;
};

// The process-wide set of feature overrides, built from an enable list and
// a disable list ("A,B<Trial,*C") and then installed once.
class FeatureList {
 public:
  enum OverrideState {
    OVERRIDE_USE_DEFAULT = 0,
    OVERRIDE_DISABLE_FEATURE = 1,
    OVERRIDE_ENABLE_FEATURE = 2,
  };

  FeatureList();
  ~FeatureList();

  // Registers the disable list first, so that a feature named in both
  // lists stays disabled.
  void InitializeFromCommandLine(const std::string& enable_features,
                                 const std::string& disable_features);

  // Overrides |feature_name| unless it already has an override; a field
  // trial ties the feature's queries to the trial's group.
  void RegisterOverride(StringPiece feature_name,
                        OverrideState overridden_state,
                        FieldTrial* field_trial);

  static bool IsEnabled(const Feature& feature);

  // Installs a list built from the two switch lists. Returns true when no
  // list existed before; a list made from the command line is kept.
  static bool InitializeInstance(const std::string& enable_features,
                                 const std::string& disable_features);

  static FeatureList* GetInstance();
  static void SetInstance(std::unique_ptr<FeatureList> instance);
  static std::unique_ptr<FeatureList> ClearInstanceForTesting();
  static void RestoreInstanceForTesting(std::unique_ptr<FeatureList> instance);

 private:
  struct OverrideEntry {
    OverrideEntry(OverrideState overridden_state, FieldTrial* field_trial);

    const OverrideState overridden_state;
    FieldTrial* const field_trial;
    const bool overridden_by_field_trial;
  };

  bool IsFeatureEnabled(const Feature& feature);
  void RegisterOverridesFromCommandLine(const std::string& feature_list,
                                        OverrideState overridden_state);
  bool CheckFeatureIdentity(const Feature& feature);

  std::map<std::string, OverrideEntry> overrides_;

  Lock feature_identity_tracker_lock_;
  std::map<std::string, const Feature*> feature_identity_tracker_;

  bool initialized_ = false;
  bool initialized_from_command_line_ = false;

  DISALLOW_COPY_AND_ASSIGN(FeatureList);
};

}  // namespace base

#endif  // BASE_FEATURE_LIST_H_
