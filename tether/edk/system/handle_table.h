#ifndef TETHER_EDK_SYSTEM_HANDLE_TABLE_H_
#define TETHER_EDK_SYSTEM_HANDLE_TABLE_H_

#include <stdint.h>

#include <atomic>

#include <unordered_map>
#include <vector>

#include "base/memory/ref_counted.h"
#include "tether/edk/system/dispatcher.h"
#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

// Maps handle values to dispatchers. Values are issued from 1 upward and
// never reused; once the 32-bit range is spent nothing more can be added.
// Every operation runs under the core's handles lock.
class HandleTable {
 public:
  HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  ~HandleTable();

  // TETHER_HANDLE_INVALID when no value is left.
  TetherHandle AddDispatcher(const scoped_refptr<Dispatcher>& dispatcher);
  // All or none: false (adding nothing) when the values would run out.
  bool AddDispatchersFromTransit(const std::vector<Dispatcher::DispatcherInTransit>& dispatchers,
                                 TetherHandle* handles);

  // Null when absent; a busy handle is still found.
  scoped_refptr<Dispatcher> GetDispatcher(TetherHandle handle) const;
  // INVALID_ARGUMENT when absent, BUSY (removing nothing) when in transit.
  TetherResult GetAndRemoveDispatcher(TetherHandle handle, scoped_refptr<Dispatcher>* dispatcher);

  // Marks each handle busy in order and stops at the first failure; what was
  // begun stays in |dispatchers| for the caller to cancel.
  TetherResult BeginTransit(const TetherHandle* handles,
                            uint32_t num_handles,
                            std::vector<Dispatcher::DispatcherInTransit>* dispatchers);
  void CompleteTransitAndClose(const std::vector<Dispatcher::DispatcherInTransit>& dispatchers);
  void CancelTransit(const std::vector<Dispatcher::DispatcherInTransit>& dispatchers);

  // Counts what left every table of the process, and the tables that went.
  // Values are never reused, so a lookup made while this stays the same
  // still holds; any thread, without the lock.
  static uint64_t removal_count() { return removal_count_.load(std::memory_order_acquire); }

 private:
  static void CountRemoval() { removal_count_.fetch_add(1, std::memory_order_acq_rel); }

  static std::atomic<uint64_t> removal_count_;

  struct Entry {
    scoped_refptr<Dispatcher> dispatcher;
    bool busy = false;
  };

  std::unordered_map<TetherHandle, Entry> handles_;
  uint32_t next_available_handle_ = 1;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_HANDLE_TABLE_H_
