#ifndef TETHER_EDK_SYSTEM_REQUEST_CONTEXT_H_
#define TETHER_EDK_SYSTEM_REQUEST_CONTEXT_H_

#include <vector>

#include "base/memory/ref_counted.h"
#include "tether/edk/system/handle_signals_state.h"
#include "tether/edk/system/watcher.h"

namespace tether {
namespace edk {

// Collects the watch notifications caused by one entry-point call or one
// unit of IO-side work and runs them when it ends, outside every dispatcher
// lock. Only the outermost context of a thread collects; nested ones pass.
class RequestContext {
 public:
  enum class Source {
    LOCAL_API_CALL = 0,
    SYSTEM = 1,
  };

  explicit RequestContext(Source source = Source::LOCAL_API_CALL);
  RequestContext(const RequestContext&) = delete;
  RequestContext& operator=(const RequestContext&) = delete;
  ~RequestContext();

  // The thread's current context; one must exist.
  static RequestContext* current();

  Source source() const { return source_; }

  void AddWatchNotifyFinalizer(scoped_refptr<Watcher> watcher,
                               TetherResult result,
                               const HandleSignalsState& state);
  void AddWatchCancelFinalizer(scoped_refptr<Watcher> watcher);

 private:
  struct WatchNotifyFinalizer {
    scoped_refptr<Watcher> watcher;
    TetherResult result;
    HandleSignalsState state;
  };

  bool IsCurrent() const;

  const Source source_;
  std::vector<WatchNotifyFinalizer> watch_notify_finalizers_;
  std::vector<scoped_refptr<Watcher>> watch_cancel_finalizers_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_REQUEST_CONTEXT_H_
