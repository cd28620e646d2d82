#include "tether/edk/system/ports/message_queue.h"

#include <algorithm>

#include "base/logging.h"
#include "tether/edk/system/ports/event.h"

namespace tether {
namespace edk {
namespace ports {

namespace {

uint64_t SequenceNumOf(const ScopedMessage& message) {
  return GetEventData<UserEventData>(*message)->sequence_num;
}

// std heap functions keep the largest at the front; this puts the smallest
// sequence number there.
bool MessageAfter(const ScopedMessage& a, const ScopedMessage& b) {
  return SequenceNumOf(a) > SequenceNumOf(b);
}

}  // namespace

MessageQueue::MessageQueue(uint64_t next_sequence_num) : next_sequence_num_(next_sequence_num) {
  // Room enough for a short burst without reallocating.
  heap_.reserve(4);
}

MessageQueue::~MessageQueue() {
  size_t num_leaked_ports = 0;
  for (const ScopedMessage& message : heap_)
    num_leaked_ports += message->num_ports();
  DVLOG_IF(1, num_leaked_ports > 0) << "Leaking " << num_leaked_ports
                                    << " ports in unreceived messages";
}

bool MessageQueue::HasNextMessage() const {
  return !heap_.empty() && SequenceNumOf(heap_.front()) == next_sequence_num_;
}

void MessageQueue::GetNextMessage(ScopedMessage* message, MessageFilter* filter) {
  if (!HasNextMessage() || (filter && !filter->Match(*heap_.front()))) {
    message->reset();
    return;
  }
  std::pop_heap(heap_.begin(), heap_.end(), MessageAfter);
  *message = std::move(heap_.back());
  heap_.pop_back();
  next_sequence_num_++;
  // No longer parked behind a gap.
  (*message)->ReleaseBacklogShare();
}

void MessageQueue::AcceptMessage(ScopedMessage message, bool* has_next_message) {
  DCHECK(GetEventHeader(*message)->type == EventType::kUser);
  heap_.emplace_back(std::move(message));
  std::push_heap(heap_.begin(), heap_.end(), MessageAfter);
  *has_next_message = signalable_ && SequenceNumOf(heap_.front()) == next_sequence_num_;
}

uint64_t MessageQueue::GetLastInSequenceNum() const {
  std::vector<uint64_t> numbers;
  numbers.reserve(heap_.size());
  for (const ScopedMessage& message : heap_)
    numbers.push_back(SequenceNumOf(message));
  std::sort(numbers.begin(), numbers.end());
  uint64_t last = next_sequence_num_ - 1;
  for (uint64_t n : numbers) {
    if (n == last + 1)
      last = n;
    else if (n > last + 1)
      break;
  }
  return last;
}

void MessageQueue::TakeMessagesAfter(uint64_t last_sequence_num,
                                     std::vector<ScopedMessage>* messages) {
  auto kept = std::partition(heap_.begin(), heap_.end(), [&](const ScopedMessage& message) {
    return SequenceNumOf(message) <= last_sequence_num;
  });
  for (auto it = kept; it != heap_.end(); ++it)
    messages->push_back(std::move(*it));
  heap_.erase(kept, heap_.end());
  std::make_heap(heap_.begin(), heap_.end(), MessageAfter);
}

void MessageQueue::TakeParkedMessagesFrom(const NodeName& source,
                                          std::vector<ScopedMessage>* messages) {
  if (heap_.empty())
    return;
  const uint64_t last_in_sequence = GetLastInSequenceNum();
  auto kept = std::partition(heap_.begin(), heap_.end(), [&](const ScopedMessage& message) {
    return SequenceNumOf(message) <= last_in_sequence || message->source_node() != source;
  });
  if (kept == heap_.end())
    return;
  for (auto it = kept; it != heap_.end(); ++it)
    messages->push_back(std::move(*it));
  heap_.erase(kept, heap_.end());
  std::make_heap(heap_.begin(), heap_.end(), MessageAfter);
}

}  // namespace ports
}  // namespace edk
}  // namespace tether
