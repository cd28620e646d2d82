#ifndef BASE_METRICS_FIELD_TRIAL_H_
#define BASE_METRICS_FIELD_TRIAL_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <string>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/singleton.h"
#include "base/observer_list_threadsafe.h"
#include "base/strings/string_piece.h"
#include "base/synchronization/lock.h"

namespace base {

class FieldTrialList;
class PersistentMemoryAllocator;

// A named experiment whose participants fall into named groups. Only the
// default-group fallback is used here; trials are never created by this
// library itself, but callers and tests may build and register them.
class FieldTrial : public RefCounted<FieldTrial> {
 public:
  // Block type of a persisted trial record in a field-trial segment.
  static const uint32_t kPersistentTypeId = 0xABA17E15;

  FieldTrial(const std::string& trial_name, const std::string& default_group_name);

  // Finalises the group choice (falling back to the default group) and
  // reports it once to the registry.
  int group();
  const std::string& group_name();

  const std::string& trial_name() const { return trial_name_; }
  bool enable_field_trial() const { return enable_field_trial_; }
  void Disable() { enable_field_trial_ = false; }
  uint32_t persistent_reference() const { return ref_; }

 private:
  friend class RefCounted<FieldTrial>;
  friend class FieldTrialList;

  ~FieldTrial();

  void FinalizeGroupChoiceImpl(bool is_locked);
  void SetGroupChoice(const std::string& group_name, int number);

  const std::string trial_name_;
  const std::string default_group_name_;
  int group_ = -1;
  std::string group_name_;
  bool enable_field_trial_ = true;
  bool forced_ = false;
  bool group_reported_ = false;
  bool trial_registered_ = false;
  uint32_t ref_ = 0;

  DISALLOW_COPY_AND_ASSIGN(FieldTrial);
};

// The process-wide registry of trials. None exists unless a caller creates
// one; while absent, lookups answer null and reports do nothing.
class FieldTrialList {
 public:
  class Observer {
   public:
    virtual void OnTrialGroupChosen(const std::string& trial_name,
                                    const std::string& group_name) = 0;

   protected:
    virtual ~Observer() {}
  };

  // Installs this list as the registry; |segment| (may be null, not owned)
  // receives a record per reported trial.
  explicit FieldTrialList(PersistentMemoryAllocator* segment);
  ~FieldTrialList();

  // Takes a reference and registers |trial| under its name; the name must
  // not be registered yet.
  static void Register(FieldTrial* trial);
  static FieldTrial* Find(const std::string& trial_name);

  static void AddObserver(Observer* observer);
  static void RemoveObserver(Observer* observer);

  static void NotifyFieldTrialGroupSelection(FieldTrial* field_trial);
  static void OnGroupFinalized(bool is_locked, FieldTrial* field_trial);

 private:
  static void AddToAllocatorWhileLocked(PersistentMemoryAllocator* segment,
                                        FieldTrial* field_trial);

  static FieldTrialList* global_;

  Lock lock_;
  std::map<std::string, scoped_refptr<FieldTrial>> registered_;
  scoped_refptr<ObserverListThreadSafe<Observer>> observer_list_;
  PersistentMemoryAllocator* segment_;

  DISALLOW_COPY_AND_ASSIGN(FieldTrialList);
};

// Parameters of (trial, group) pairs.
class FieldTrialParamAssociator {
 public:
  typedef std::map<std::string, std::string> FieldTrialParams;

  static FieldTrialParamAssociator* GetInstance();

  // Stores |params| for the pair, unless the pair already has some.
  bool AssociateFieldTrialParams(const std::string& trial_name,
                                 const std::string& group_name,
                                 const FieldTrialParams& params);
  // Copies the parameters of exactly that pair into |params|; false (and
  // |params| untouched) when there are none.
  bool GetFieldTrialParamsWithoutFallback(const std::string& trial_name,
                                          const std::string& group_name,
                                          FieldTrialParams* params);
  void ClearAllParamsForTesting();

 private:
  friend struct DefaultSingletonTraits<FieldTrialParamAssociator>;

  FieldTrialParamAssociator();
  ~FieldTrialParamAssociator();

  typedef std::pair<std::string, std::string> FieldTrialKey;

  Lock lock_;
  std::map<FieldTrialKey, FieldTrialParams> field_trial_params_;

  DISALLOW_COPY_AND_ASSIGN(FieldTrialParamAssociator);
};

}  // namespace base

#endif  // BASE_METRICS_FIELD_TRIAL_H_
