#include "tether/public/cpp/bindings/sync_call_restrictions.h"

#include "base/lazy_instance.h"
#include "base/logging.h"
#include "base/threading/thread_local.h"
#include "tether/public/c/system/functions.h"

namespace tether {

namespace {

class SyncCallSettings {
 public:
  static SyncCallSettings* current() {
    SyncCallSettings* result = g_sync_call_settings.Pointer()->Get();
    if (!result) {
      // Lives until process exit, as the thread-local slot does.
      result = new SyncCallSettings();
      g_sync_call_settings.Pointer()->Set(result);
    }
    return result;
  }

  bool allowed() const { return allowed_; }

 private:
  SyncCallSettings() {
    TetherResult result = TetherGetProperty(TETHER_PROPERTY_TYPE_SYNC_CALL_ALLOWED, &allowed_);
    CHECK(TETHER_RESULT_OK == result);
  }

  static base::LazyInstance<base::ThreadLocalPointer<SyncCallSettings>>::Leaky
      g_sync_call_settings;

  bool allowed_ = true;
};

base::LazyInstance<base::ThreadLocalPointer<SyncCallSettings>>::Leaky
    SyncCallSettings::g_sync_call_settings = LAZY_INSTANCE_INITIALIZER;

}  // namespace

// static
void SyncCallRestrictions::AssertSyncCallAllowed() {
  if (!SyncCallSettings::current()->allowed()) {
    LOG(FATAL) << "Tether sync calls are not allowed in this process because "
                  "they can lead to jank and deadlock. If you must make an "
                  "exception, please see "
                  "SyncCallRestrictions::ScopedAllowSyncCall and consult "
                  "the tether maintainers.";
  }
}

}  // namespace tether
