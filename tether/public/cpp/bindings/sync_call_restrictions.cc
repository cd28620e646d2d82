/*
 * Asks the system for the sync-call property on a thread's first assertion, answers later
 * assertions on that thread from thread-local flags, and ends the process when the answer is no.
 */
#include "tether/public/cpp/bindings/sync_call_restrictions.h"

#include "base/lazy_instance.h"
#include "base/logging.h"
#include "base/threading/thread_local.h"
#include "tether/public/c/system/functions.h"

namespace tether {

namespace {

// Per thread: whether the setting was read, and its value. Plain flags, so
// a thread that ends leaves nothing behind.
struct SyncCallSettings {
  // An unset flag reads as false, so |allowed| alone could not tell a thread that has not asked
  // yet from one that was refused.
  base::ThreadLocalBoolean read;
  base::ThreadLocalBoolean allowed;
};

base::LazyInstance<SyncCallSettings>::Leaky g_sync_call_settings = LAZY_INSTANCE_INITIALIZER;

bool SyncCallsAllowedOnThisThread() {
  SyncCallSettings& settings = g_sync_call_settings.Get();
  if (!settings.read.Get()) {
    bool allowed = true;
    TetherResult result = TetherGetProperty(TETHER_PROPERTY_TYPE_SYNC_CALL_ALLOWED, &allowed);
    // A failed query is fatal rather than taken as permission, which the initial true would
    // otherwise grant.
    CHECK(TETHER_RESULT_OK == result);
    settings.allowed.Set(allowed);
    settings.read.Set(true);
  }
  return settings.allowed.Get();
}

}  // namespace

// static
void SyncCallRestrictions::AssertSyncCallAllowed() {
  if (!SyncCallsAllowedOnThisThread()) {
    LOG(FATAL) << "Tether sync calls are not allowed in this process because "
                  "they can lead to jank and deadlock. If you must make an "
                  "exception, please see "
                  "SyncCallRestrictions::ScopedAllowSyncCall and consult "
                  "the tether maintainers.";
  }
}

}  // namespace tether
