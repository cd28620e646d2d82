/*
 * Keeps a port's user messages sorted by sequence number and hands them out one at a time without
 * skipping a number. AcceptMessage inserts in order and moves last_in_sequence_num_ forward as
 * gaps close, while GetNextMessage takes from the front and advances next_sequence_num_. Entries
 * past last_in_sequence_num_ are parked behind a gap. The queue also remembers the source of the
 * last message taken, so that GetGap can name the nodes on both sides of a gap even after the
 * earlier messages have left.
 */
#include "tether/edk/system/ports/message_queue.h"

#include <algorithm>
#include <iterator>

#include "base/logging.h"
#include "tether/edk/system/ports/event.h"

namespace tether {
namespace edk {
namespace ports {

namespace {

// Reads the event data as a user event's, so it must not be called for other types.
uint64_t SequenceNumOf(const ScopedMessage& message) {
  return GetEventData<UserEventData>(*message)->sequence_num;
}

}  // namespace

// Starts as if the preceding number had already arrived: with a first number of 1 the last in
// sequence is 0, and message 1 then passes the test for the direct successor.
MessageQueue::MessageQueue(uint64_t next_sequence_num)
    : next_sequence_num_(next_sequence_num), last_in_sequence_num_(next_sequence_num - 1) {}

MessageQueue::~MessageQueue() {
  size_t num_leaked_ports = 0;
  for (const Entry& entry : queue_)
    num_leaked_ports += entry.message->num_ports();
  DVLOG_IF(1, num_leaked_ports > 0) << "Leaking " << num_leaked_ports
                                    << " ports in unreceived messages";
}

// A missing message and one refused by the filter look the same to the caller: |message| is null
// and the queue is unchanged.
void MessageQueue::GetNextMessage(ScopedMessage* message, MessageFilter* filter) {
  if (!HasNextMessage()) {
    message->reset();
    return;
  }
  const Entry& front = queue_.front();
  if (filter && !(front.has_summary ? filter->MatchSummary(front.summary, *front.message)
                                    : filter->Match(*front.message))) {
    message->reset();
    return;
  }
  // Saved now because |front| refers to an entry that is gone after the pop.
  const bool has_backlog_share = front.has_backlog_share;
  // A byte compared, and nothing written while the source stays the same.
  if (__builtin_expect(front.source_index != last_taken_source_index_, 0))
    NoteTakenSource(front);
  *message = std::move(queue_.front().message);
  queue_.pop_front();
  next_sequence_num_++;
  // No longer parked behind a gap.
  if (has_backlog_share)
    (*message)->ReleaseBacklogShare();
}

void MessageQueue::AcceptMessage(ScopedMessage message, bool* has_next_message) {
  DCHECK(GetEventHeader(*message)->type == EventType::kUser);
  // Everything the entry caches is read before the message is moved into it, as |message| is null
  // from then on.
  const uint64_t sequence_num = SequenceNumOf(message);
  const PayloadSummary summary = message->payload_summary();
  const bool has_summary = message->has_payload_summary();
  const bool has_backlog_share = message->has_backlog_share();
  const uint8_t source_index = IndexOfSource(message->source_node());
  // The usual case is an append, which needs no search. last_queued_num_ can be stale once the
  // queue has been drained, hence the test for empty first.
  if (queue_.empty() || sequence_num >= last_queued_num_) {
    queue_.push_back(
        {sequence_num, std::move(message), summary, has_summary, has_backlog_share, source_index});
    last_queued_num_ = sequence_num;
    // Mostly the next in sequence, with nothing behind it to look at: what
    // the entry holds is still at hand.
    if (sequence_num == last_in_sequence_num_ + 1) {
      last_in_sequence_num_ = sequence_num;
      if (has_backlog_share)
        ReleaseBacklogShare(&queue_.back());
    }
  } else {
    // Behind a gap: after every message numbered the same or lower.
    auto at = std::upper_bound(queue_.begin(), queue_.end(), sequence_num,
                               [](uint64_t n, const Entry& e) { return n < e.sequence_num; });
    at = queue_.insert(at, {sequence_num, std::move(message), summary, has_summary,
                            has_backlog_share, source_index});
    // With 2 last in sequence and 4, 5 and 7 parked, the arrival of 3 puts 3, 4 and 5 in sequence;
    // 7 stops the loop, as 6 is still missing. A duplicate of a number already in sequence is
    // passed over.
    if (sequence_num == last_in_sequence_num_ + 1) {
      // What this message puts in sequence waits behind no gap any more.
      for (; at != queue_.end(); ++at) {
        if (at->sequence_num > last_in_sequence_num_ + 1)
          break;
        if (at->sequence_num > last_in_sequence_num_)
          PutInSequence(&*at);
      }
    }
  }
  *has_next_message = signalable_ && queue_.front().sequence_num == next_sequence_num_;
}

// Must run before the message leaves its entry, because a source without an index of its own is
// read from the message.
void MessageQueue::NoteTakenSource(const Entry& entry) {
  if (entry.source_index != kSourceInMessage) {
    last_taken_source_index_ = entry.source_index;
    return;
  }
  // Never an entry's index, so that the next entry asks again.
  last_taken_source_index_ = kTakenFromMessage;
  last_taken_source_ = entry.message->source_node();
}

void MessageQueue::ReleaseBacklogShare(Entry* entry) {
  entry->message->ReleaseBacklogShare();
  // The entry's copy of the flag has to follow the message, since GetNextMessage and
  // HoldsParkedFrom look at the copy.
  entry->has_backlog_share = false;
}

void MessageQueue::TakeMessagesAfter(uint64_t last_sequence_num,
                                     std::vector<ScopedMessage>* messages) {
  // In order: everything from the first message numbered past the last.
  auto taken = std::upper_bound(queue_.begin(), queue_.end(), last_sequence_num,
                                [](uint64_t n, const Entry& e) { return n < e.sequence_num; });
  for (auto it = taken; it != queue_.end(); ++it)
    messages->push_back(std::move(it->message));
  queue_.erase(taken, queue_.end());
  // The end of the sequence can only move back, and not below what was already taken. With next at
  // 5 and 9 last in sequence, cutting after 7 gives 7, while cutting after 2 gives 4.
  last_in_sequence_num_ =
      std::max(next_sequence_num_ - 1, std::min(last_in_sequence_num_, last_sequence_num));
  last_queued_num_ = queue_.empty() ? 0 : queue_.back().sequence_num;
}

bool MessageQueue::HoldsParkedFrom(const NodeName& source) const {
  // The flag is tested first, so the message is only read for entries that hold a share.
  return std::any_of(queue_.begin(), queue_.end(), [&source](const Entry& entry) {
    return entry.has_backlog_share && entry.message->source_node() == source;
  });
}

bool MessageQueue::GetLastInSequenceSource(NodeName* source) const {
  // The entry just before this position is the last in sequence, if it is still queued.
  auto after_last =
      std::upper_bound(queue_.begin(), queue_.end(), last_in_sequence_num_,
                       [](uint64_t n, const Entry& e) { return n < e.sequence_num; });
  if (after_last != queue_.begin()) {
    *source = SourceOf(*std::prev(after_last));
    return true;
  }
  // Nothing in sequence is queued, so the last message taken is the one sought, unless none was
  // ever taken.
  if (last_taken_source_index_ == kNoneTaken)
    return false;
  *source = last_taken_source_index_ < kMaxSources ? sources_[last_taken_source_index_]
                                                   : last_taken_source_;
  return true;
}

bool MessageQueue::GetGap(NodeName* after, bool* has_before, NodeName* before) const {
  // Past this check there must be a parked entry, which the dereference of first_parked depends
  // on.
  if (!HasGap())
    return false;
  // Everything up to the last in sequence is in front of the gap.
  auto first_parked =
      std::upper_bound(queue_.begin(), queue_.end(), last_in_sequence_num_,
                       [](uint64_t n, const Entry& e) { return n < e.sequence_num; });
  *after = SourceOf(*first_parked);
  *has_before = GetLastInSequenceSource(before);
  return true;
}

}  // namespace ports
}  // namespace edk
}  // namespace tether
