#ifndef MEDIA_BASE_CALLBACK_HOLDER_H_
#define MEDIA_BASE_CALLBACK_HOLDER_H_

// CallbackHolder stands between a component under test and the callback it
// must answer. It runs the callback as soon as the component answers, or,
// once told to hold, keeps the answer (arguments included) until the test
// releases it: a way to simulate slow initialisation or reset.
//
// Single-threaded; callbacks run synchronously. Every callback handed to a
// holder must have run, and a holder told to hold must have released, before
// it is destroyed.

#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/logging.h"
#include "base/macros.h"

namespace media {

template <typename CB>
class CallbackHolder {
 public:
  CallbackHolder() : hold_(false) {}

  ~CallbackHolder() {
    CHECK(!hold_);
    CHECK(original_cb_.is_null());
    CHECK(held_cb_.is_null());
  }

  void SetCallback(const CB& cb) {
    CHECK(original_cb_.is_null());
    CHECK(held_cb_.is_null());
    original_cb_ = cb;
  }

  // Whether nothing is waiting to be run.
  bool IsNull() const { return original_cb_.is_null() && held_cb_.is_null(); }

  // The next RunOrHold keeps its call until RunHeldCallback.
  void EnableHold() { hold_ = true; }

  // Runs the set callback with |args| now, or holds the call. The slot is
  // emptied first, so the callback may set a new one on this holder.
  template <typename... Args>
  void RunOrHold(Args&&... args) {
    CHECK(held_cb_.is_null());
    CB cb = std::move(original_cb_);
    original_cb_.Reset();
    if (hold_) {
      if constexpr (sizeof...(Args) == 0)
        held_cb_ = std::move(cb);
      else
        held_cb_ = base::Bind(cb, args...);
    } else {
      cb.Run(std::forward<Args>(args)...);
    }
  }

  // Releases and runs the held call; holding is one-shot.
  void RunHeldCallback() {
    CHECK(hold_);
    CHECK(!held_cb_.is_null());
    hold_ = false;
    base::Closure cb = std::move(held_cb_);
    held_cb_.Reset();
    cb.Run();
  }

 private:
  bool hold_;
  CB original_cb_;
  base::Closure held_cb_;

  DISALLOW_COPY_AND_ASSIGN(CallbackHolder);
};

}  // namespace media

#endif  // MEDIA_BASE_CALLBACK_HOLDER_H_
