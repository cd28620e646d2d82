/*
 * Turns the settling of a CDM promise into a callback run: resolve() and reject() each mark the
 * promise settled, then run their callback with the arguments they were given. The destructor
 * relies on that mark to tell whether a rejection is still owed.
 */
#ifndef MEDIA_CDM_CDM_CALLBACK_PROMISE_H_
#define MEDIA_CDM_CDM_CALLBACK_PROMISE_H_

#include <stdint.h>

#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "media/base/cdm_promise.h"

namespace media {

typedef base::Callback<void(CdmPromise::Exception exception,
                            uint32_t system_code,
                            const std::string& error_message)>
    PromiseRejectedCB;

// A promise that settles by running one of two callbacks. Destroyed
// unsettled, it rejects itself, so the reject callback still runs.
template <typename... T>
class CdmCallbackPromise : public CdmPromiseTemplate<T...> {
 public:
  CdmCallbackPromise(const base::Callback<void(const T&...)>& resolve_cb,
                     const PromiseRejectedCB& reject_cb)
      : resolve_cb_(resolve_cb), reject_cb_(reject_cb) {
    DCHECK(!resolve_cb_.is_null());
    DCHECK(!reject_cb_.is_null());
  }

  ~CdmCallbackPromise() override {
    // Done here and not in a base destructor, because this class's reject() and reject_cb_ still
    // exist at this point.
    if (!this->IsPromiseSettled())
      this->RejectPromiseOnDestruction();
  }

  void resolve(const T&... result) override {
    // Marked first, so that the promise already counts as settled while the callback runs.
    this->MarkPromiseSettled();
    resolve_cb_.Run(result...);
  }

  void reject(CdmPromise::Exception exception,
              uint32_t system_code,
              const std::string& error_message) override {
    this->MarkPromiseSettled();
    reject_cb_.Run(exception, system_code, error_message);
  }

 private:
  const base::Callback<void(const T&...)> resolve_cb_;
  const PromiseRejectedCB reject_cb_;

  DISALLOW_COPY_AND_ASSIGN(CdmCallbackPromise);
};

}  // namespace media

#endif  // MEDIA_CDM_CDM_CALLBACK_PROMISE_H_
