/*
 * Keeps promises in a table under rising ids and settles each by its id. Settling first takes the
 * promise out of the table, so a callback that re-enters the adapter finds the table consistent,
 * and an id used again finds nothing.
 */
#include "media/cdm/cdm_promise_adapter.h"

#include <utility>

namespace media {

CdmPromiseAdapter::CdmPromiseAdapter() : next_promise_id_(kInvalidPromiseId + 1) {}

CdmPromiseAdapter::~CdmPromiseAdapter() {
  Clear();
}

uint32_t CdmPromiseAdapter::SavePromise(std::unique_ptr<CdmPromise> promise) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(promise);
  uint32_t promise_id = next_promise_id_++;
  // After 2^32 promises the ids wrap; skip the invalid id and any still held.
  while (promise_id == kInvalidPromiseId || promises_.count(promise_id))
    promise_id = next_promise_id_++;
  // The id is free by now; storing over a held one would destroy a pending promise.
  promises_[promise_id] = std::move(promise);
  return promise_id;
}

void CdmPromiseAdapter::RejectPromise(uint32_t promise_id,
                                      CdmPromise::Exception exception,
                                      uint32_t system_code,
                                      const std::string& error_message) {
  std::unique_ptr<CdmPromise> promise = TakePromise(promise_id);
  if (!promise) {
    LOG(ERROR) << "No promise found for promise_id " << promise_id;
    return;
  }
  promise->reject(exception, system_code, error_message);
}

void CdmPromiseAdapter::Clear() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // A rejection may call back into the adapter: settle a detached table.
  std::unordered_map<uint32_t, std::unique_ptr<CdmPromise>> promises;
  // |promises_| is empty from here on, so a promise saved by a callback during the loop stays
  // pending under its own id.
  promises.swap(promises_);
  for (auto& entry : promises)
    entry.second->reject(CdmPromise::UNKNOWN_ERROR, 0, "Operation aborted.");
}

std::unique_ptr<CdmPromise> CdmPromiseAdapter::TakePromise(uint32_t promise_id) {
  DCHECK(thread_checker_.CalledOnValidThread());
  auto it = promises_.find(promise_id);
  if (it == promises_.end())
    return nullptr;
  // Moved out first, since erase() destroys the entry and invalidates |it|.
  std::unique_ptr<CdmPromise> promise = std::move(it->second);
  promises_.erase(it);
  return promise;
}

}  // namespace media
