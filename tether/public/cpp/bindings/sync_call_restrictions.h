#ifndef TETHER_PUBLIC_CPP_BINDINGS_SYNC_CALL_RESTRICTIONS_H_
#define TETHER_PUBLIC_CPP_BINDINGS_SYNC_CALL_RESTRICTIONS_H_

namespace tether {

// Whether this process lets a thread block on a sync call; asked of the IPC
// core once per thread.
class SyncCallRestrictions {
 public:
  SyncCallRestrictions() = delete;

  // Fatal when sync calls are not allowed here.
  static void AssertSyncCallAllowed();
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_SYNC_CALL_RESTRICTIONS_H_
