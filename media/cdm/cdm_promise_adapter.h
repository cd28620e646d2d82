#ifndef MEDIA_CDM_CDM_PROMISE_ADAPTER_H_
#define MEDIA_CDM_CDM_PROMISE_ADAPTER_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "base/logging.h"
#include "base/macros.h"
#include "base/threading/thread_checker.h"
#include "media/base/cdm_promise.h"

namespace media {

// The pending promises of a CDM whose answers arrive later carrying only a
// number: each promise is saved under a fresh id and settled by that id.
// Used on one thread.
class CdmPromiseAdapter {
 public:
  // No promise is ever saved under this id.
  static constexpr uint32_t kInvalidPromiseId = 0;

  CdmPromiseAdapter();
  // Rejects what is still pending, as Clear() does.
  ~CdmPromiseAdapter();

  // Takes |promise| and returns its id; ids count from 1.
  uint32_t SavePromise(std::unique_ptr<CdmPromise> promise);

  // Takes the promise of |promise_id| out and resolves it with |result|.
  // An unknown id, or a promise that resolves with other types, is logged
  // and ignored: the ids come back from the CDM, which may be wrong.
  template <typename... T>
  void ResolvePromise(uint32_t promise_id, const T&... result) {
    std::unique_ptr<CdmPromise> promise = TakePromise(promise_id);
    if (!promise) {
      LOG(ERROR) << "Promise not found for " << promise_id;
      return;
    }
    const CdmPromise::ResolveParameterType type = internal::CdmPromiseTraits<T...>::kType;
    if (promise->GetResolveParameterType() != type) {
      LOG(ERROR) << "Promise type mismatch: " << type << " vs "
                 << promise->GetResolveParameterType();
      // The promise still has to settle before it goes.
      promise->reject(CdmPromise::INVALID_STATE_ERROR, 0, "Promise type mismatch.");
      return;
    }
    static_cast<CdmPromiseTemplate<T...>*>(promise.get())->resolve(result...);
  }

  // Takes the promise of |promise_id| out and rejects it; an unknown id is
  // logged and ignored.
  void RejectPromise(uint32_t promise_id,
                     CdmPromise::Exception exception,
                     uint32_t system_code,
                     const std::string& error_message);

  // Rejects every pending promise with UNKNOWN_ERROR, 0 and
  // "Operation aborted.", and forgets them.
  void Clear();

 private:
  std::unique_ptr<CdmPromise> TakePromise(uint32_t promise_id);

  uint32_t next_promise_id_;
  std::unordered_map<uint32_t, std::unique_ptr<CdmPromise>> promises_;
  base::ThreadChecker thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(CdmPromiseAdapter);
};

}  // namespace media

#endif  // MEDIA_CDM_CDM_PROMISE_ADAPTER_H_
