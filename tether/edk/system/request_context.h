#ifndef TETHER_EDK_SYSTEM_REQUEST_CONTEXT_H_
#define TETHER_EDK_SYSTEM_REQUEST_CONTEXT_H_

#include <stddef.h>

#include <new>
#include <type_traits>
#include <utility>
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

  // A list whose first four elements live in the context itself: one is
  // made for every entry-point call, and it rarely collects more.
  template <typename T>
  class InlineList {
   public:
    InlineList() = default;
    InlineList(const InlineList&) = delete;
    InlineList& operator=(const InlineList&) = delete;
    ~InlineList() {
      for (size_t i = 0; i < inline_size_; ++i)
        at(i)->~T();
    }

    bool empty() const { return inline_size_ == 0; }

    void push_back(T value) {
      if (inline_size_ < kInlineCapacity) {
        new (&storage_[inline_size_]) T(std::move(value));
        ++inline_size_;
      } else {
        overflow_.push_back(std::move(value));
      }
    }

    // In order of addition.
    template <typename Function>
    void ForEach(Function function) const {
      for (size_t i = 0; i < inline_size_; ++i)
        function(*at(i));
      for (const T& value : overflow_)
        function(value);
    }

   private:
    static constexpr size_t kInlineCapacity = 4;

    T* at(size_t i) { return std::launder(reinterpret_cast<T*>(&storage_[i])); }
    const T* at(size_t i) const {
      return std::launder(reinterpret_cast<const T*>(&storage_[i]));
    }

    typename std::aligned_storage<sizeof(T), alignof(T)>::type storage_[kInlineCapacity];
    size_t inline_size_ = 0;
    std::vector<T> overflow_;
  };

  bool IsCurrent() const;

  const Source source_;
  InlineList<WatchNotifyFinalizer> watch_notify_finalizers_;
  InlineList<scoped_refptr<Watcher>> watch_cancel_finalizers_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_REQUEST_CONTEXT_H_
