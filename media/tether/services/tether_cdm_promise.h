#ifndef MEDIA_TETHER_SERVICES_TETHER_CDM_PROMISE_H_
#define MEDIA_TETHER_SERVICES_TETHER_CDM_PROMISE_H_

#include <stdint.h>

#include <string>

#include "base/callback.h"
#include "base/logging.h"
#include "media/base/cdm_promise.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"

namespace media {

// A failed CdmPromiseResult carrying the three values.
tetherm::CdmPromiseResultPtr GetRejectResult(CdmPromise::Exception exception,
                                             uint32_t system_code,
                                             const std::string& error_message);

// The promise the CDM service hands a CDM for one call: its resolve or
// reject becomes the single run of the call's reply. One the CDM drops
// unsettled rejects itself, so the caller still hears an answer.
template <typename... T>
class TetherCdmPromise : public CdmPromiseTemplate<T...> {
 public:
  using CallbackType = base::Callback<void(tetherm::CdmPromiseResultPtr, const T&...)>;

  explicit TetherCdmPromise(const CallbackType& callback) : callback_(callback) {
    DCHECK(!callback_.is_null());
  }

  ~TetherCdmPromise() override {
    if (this->IsPromiseSettled())
      return;
    DCHECK(!callback_.is_null());
    this->RejectPromiseOnDestruction();
  }

  // CdmPromiseTemplate<T...>:
  void resolve(const T&... result) override {
    this->MarkPromiseSettled();
    tetherm::CdmPromiseResultPtr cdm_promise_result = tetherm::CdmPromiseResult::New();
    cdm_promise_result->success = true;
    Answer(std::move(cdm_promise_result), result...);
  }

  void reject(CdmPromise::Exception exception,
              uint32_t system_code,
              const std::string& error_message) override {
    this->MarkPromiseSettled();
    Answer(GetRejectResult(exception, system_code, error_message), T()...);
  }

 private:
  void Answer(tetherm::CdmPromiseResultPtr cdm_promise_result, const T&... result) {
    // Cleared before the run: the reply may destroy this promise's holder.
    CallbackType callback = std::move(callback_);
    callback_.Reset();
    callback.Run(std::move(cdm_promise_result), result...);
  }

  CallbackType callback_;
};

}  // namespace media

#endif  // MEDIA_TETHER_SERVICES_TETHER_CDM_PROMISE_H_
