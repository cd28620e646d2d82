/*
 * Issues 32-bit handle values for dispatchers and tracks which of them are in transit. Sending
 * takes two stages: BeginTransit marks entries busy and lists them, then that list goes either to
 * CompleteTransitAndClose, which erases the entries, or to CancelTransit, which clears the marks.
 * GetAndRemoveDispatcher refuses a busy entry, which is why the second stage can insist on finding
 * each one still there. Erasing an entry also advances a count shared by the whole process.
 */
#include "tether/edk/system/handle_table.h"

#include <limits>

#include "base/logging.h"

namespace tether {
namespace edk {

std::atomic<uint64_t> HandleTable::removal_count_{0};

HandleTable::HandleTable() = default;

HandleTable::~HandleTable() {
  // One step stands for the whole table, however many entries it still holds. Members are
  // destroyed after this body, so the count moves before the entries go.
  CountRemoval();
}

TetherHandle HandleTable::AddDispatcher(const scoped_refptr<Dispatcher>& dispatcher) {
  // 0 follows the last value: the range is spent.
  if (next_available_handle_ == TETHER_HANDLE_INVALID)
    return TETHER_HANDLE_INVALID;

  const TetherHandle handle = next_available_handle_++;
  auto result = handles_.emplace(handle, Entry{dispatcher, false});
  // emplace never overwrites, so a failure here would mean that a value had been issued twice.
  CHECK(result.second);
  return handle;
}

bool HandleTable::AddDispatchersFromTransit(
    const std::vector<Dispatcher::DispatcherInTransit>& dispatchers,
    TetherHandle* handles) {
  if (next_available_handle_ == TETHER_HANDLE_INVALID)
    return false;
  CHECK(dispatchers.size() <= std::numeric_limits<uint32_t>::max());
  // Summed in 64 bits so that passing the 32-bit range shows. With 0xFFFFFFFE next, two
  // dispatchers give last - 1 = 0xFFFFFFFF and fit, leaving the counter at 0; three are refused
  // before any is added.
  const uint64_t last = static_cast<uint64_t>(next_available_handle_) + dispatchers.size();
  if (last - 1 > std::numeric_limits<uint32_t>::max())
    return false;

  for (size_t i = 0; i < dispatchers.size(); ++i) {
    const TetherHandle handle = next_available_handle_++;
    auto result = handles_.emplace(handle, Entry{dispatchers[i].dispatcher, false});
    CHECK(result.second);
    handles[i] = handle;
  }
  return true;
}

scoped_refptr<Dispatcher> HandleTable::GetDispatcher(TetherHandle handle) const {
  auto it = handles_.find(handle);
  if (it == handles_.end())
    return nullptr;
  return it->second.dispatcher;
}

TetherResult HandleTable::GetAndRemoveDispatcher(TetherHandle handle,
                                                 scoped_refptr<Dispatcher>* dispatcher) {
  auto it = handles_.find(handle);
  if (it == handles_.end())
    return TETHER_RESULT_INVALID_ARGUMENT;
  if (it->second.busy)
    return TETHER_RESULT_BUSY;
  *dispatcher = std::move(it->second.dispatcher);
  handles_.erase(it);
  CountRemoval();
  return TETHER_RESULT_OK;
}

TetherResult HandleTable::BeginTransit(const TetherHandle* handles,
                                       uint32_t num_handles,
                                       std::vector<Dispatcher::DispatcherInTransit>* dispatchers) {
  dispatchers->clear();
  dispatchers->reserve(num_handles);
  for (uint32_t i = 0; i < num_handles; ++i) {
    auto it = handles_.find(handles[i]);
    if (it == handles_.end())
      return TETHER_RESULT_INVALID_ARGUMENT;
    // Also catches a handle listed twice: its first occurrence has already set the mark.
    if (it->second.busy)
      return TETHER_RESULT_BUSY;

    Dispatcher::DispatcherInTransit transit;
    transit.dispatcher = it->second.dispatcher;
    transit.local_handle = handles[i];
    // On refusal the entry is neither marked nor listed, so cancelling the list reaches only
    // dispatchers whose own BeginTransit succeeded.
    if (!transit.dispatcher->BeginTransit())
      return TETHER_RESULT_BUSY;
    it->second.busy = true;
    dispatchers->push_back(transit);
  }
  return TETHER_RESULT_OK;
}

void HandleTable::CompleteTransitAndClose(
    const std::vector<Dispatcher::DispatcherInTransit>& dispatchers) {
  for (const auto& transit : dispatchers) {
    auto it = handles_.find(transit.local_handle);
    CHECK(it != handles_.end() && it->second.busy);
    // The reference in |transit| keeps the dispatcher alive past the erase for the call below.
    handles_.erase(it);
    CountRemoval();
    transit.dispatcher->CompleteTransitAndClose();
  }
}

void HandleTable::CancelTransit(const std::vector<Dispatcher::DispatcherInTransit>& dispatchers) {
  for (const auto& transit : dispatchers) {
    auto it = handles_.find(transit.local_handle);
    CHECK(it != handles_.end() && it->second.busy);
    it->second.busy = false;
    transit.dispatcher->CancelTransit();
  }
}

}  // namespace edk
}  // namespace tether
