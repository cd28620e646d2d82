#ifndef TETHER_EDK_SYSTEM_PORTS_MESSAGE_QUEUE_H_
#define TETHER_EDK_SYSTEM_PORTS_MESSAGE_QUEUE_H_

#include <stdint.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "tether/edk/system/ports/message.h"

namespace tether {
namespace edk {
namespace ports {

// The user messages of one port, handed out strictly in sequence order
// whatever order they arrived in. Guarded by its port's lock.
class MessageQueue {
 public:
  explicit MessageQueue(uint64_t next_sequence_num);
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;
  ~MessageQueue();

  void set_signalable(bool value) { signalable_ = value; }
  uint64_t next_sequence_num() const { return next_sequence_num_; }
  size_t size() const { return queue_.size(); }

  // Whether the front message is the next one expected; the signalable
  // flag is not consulted.
  bool HasNextMessage() const {
    return !queue_.empty() && queue_.front().sequence_num == next_sequence_num_;
  }

  // Takes the next message unless it is missing or |filter| refuses it.
  void GetNextMessage(ScopedMessage* message, MessageFilter* filter);

  // |*has_next_message| tells whether the next expected message is now
  // available (never while the queue is not signalable).
  void AcceptMessage(ScopedMessage message, bool* has_next_message);

  // Moves out every message numbered after |last_sequence_num|: those that
  // can never be read once nothing more is coming (all of them for 0).
  void TakeMessagesAfter(uint64_t last_sequence_num, std::vector<ScopedMessage>* messages);

  bool HasGap() const { return last_queued_num_ > last_in_sequence_num_; }

  // Whether messages wait behind a gap; if so, where the first of them
  // came from and, when |*has_before| is set, where the last message in
  // sequence in front of the gap came from.
  bool GetGap(NodeName* after, bool* has_before, NodeName* before) const;

  // The highest number queued, or the last in sequence when none is.
  uint64_t GetLastQueuedNum() const { return std::max(last_in_sequence_num_, last_queued_num_); }

  // The number of the last message readable without a gap: one less than
  // the next expected number when nothing in sequence is queued.
  uint64_t GetLastInSequenceNum() const { return last_in_sequence_num_; }

  // Where the last message in sequence came from, when one came.
  bool GetLastInSequenceSource(NodeName* source) const;

  // Whether a message from |source| waits behind a gap, counted as parked.
  bool HoldsParkedFrom(const NodeName& source) const;
  // The first few nodes messages came from, and whether messages came from
  // more: whatever it holds came from among them.
  size_t num_sources() const { return num_sources_; }
  const NodeName& source(size_t i) const { return sources_[i]; }
  bool has_more_sources() const { return has_more_sources_; }
  // Whether all it holds or held came from |node|, or nothing came.
  bool CameOnlyFrom(const NodeName& node) const {
    if (has_more_sources_)
      return false;
    for (uint8_t i = 0; i < num_sources_; ++i) {
      if (sources_[i] != node)
        return false;
    }
    return true;
  }
  // Whether anything it holds or held may have come from |node|.
  bool MayHaveComeFrom(const NodeName& node) const {
    if (has_more_sources_)
      return true;
    for (uint8_t i = 0; i < num_sources_; ++i) {
      if (sources_[i] == node)
        return true;
    }
    return false;
  }

  // Whether a message numbered |sequence_num| would wait behind a gap.
  bool IsBehindGap(uint64_t sequence_num) const {
    return sequence_num > last_in_sequence_num_ + 1;
  }

 private:
  // A message with its number beside it, so that the queue is ordered and
  // its front checked without touching messages another thread wrote.
  struct Entry {
    uint64_t sequence_num;
    ScopedMessage message;
    // Copied from the message, for the same reason as the number.
    PayloadSummary summary;
    bool has_summary;
    // Parked behind a gap when it came, and counted as such.
    bool has_backlog_share;
    // Where it came from, as an index into |sources_| (kSourceInMessage:
    // ask the message), noted where the message was at hand so that the
    // reader need not touch it to know under the port's lock; a byte, so
    // that an entry stays half a line.
    uint8_t source_index;
  };

  static_assert(sizeof(Entry) <= 32, "an entry is half a line");

  static constexpr size_t kMaxSources = 4;
  static constexpr uint8_t kSourceInMessage = 0xff;
  static constexpr uint8_t kNoneTaken = 0xfe;
  // Taken from an entry that said to ask the message: |last_taken_source_|.
  static constexpr uint8_t kTakenFromMessage = 0xfd;

  uint8_t IndexOfSource(const NodeName& source) {
    for (uint8_t i = 0; i < num_sources_; ++i) {
      if (sources_[i] == source)
        return i;
    }
    if (num_sources_ == kMaxSources) {
      has_more_sources_ = true;
      return kSourceInMessage;
    }
    sources_[num_sources_] = source;
    return num_sources_++;
  }
  const NodeName& SourceOf(const Entry& entry) const {
    return entry.source_index == kSourceInMessage ? entry.message->source_node()
                                                  : sources_[entry.source_index];
  }

  // |entry|, numbered one past the last in sequence, is in sequence now.
  void PutInSequence(Entry* entry) {
    last_in_sequence_num_ = entry->sequence_num;
    if (entry->has_backlog_share)
      ReleaseBacklogShare(entry);
  }
  static void ReleaseBacklogShare(Entry* entry);
  void NoteTakenSource(const Entry& entry);

  // Beside the queue's front, which the reader moves with it. The fields
  // the reader and the writer change on every message share as few lines
  // as they can: the reader's with the queue's front, the writer's last
  // number on a line of its own, and between them what the writer only
  // reads and the reader changes when a message's source differs.
  uint64_t next_sequence_num_;
  // In sequence order; messages mostly arrive in order, at the back.
  std::deque<Entry> queue_;
  bool signalable_ = true;
  // Where the message last taken came from, as its entry named it, or
  // kTakenFromMessage; kNoneTaken before the first. The reader writes them
  // only when the source changes.
  uint8_t last_taken_source_index_ = kNoneTaken;
  // The source itself when the entry said to ask the message.
  NodeName last_taken_source_;
  // The first few nodes messages came from, which the writer adds to and
  // both only read after: a port hears from one node or two.
  uint8_t num_sources_ = 0;
  bool has_more_sources_ = false;
  NodeName sources_[kMaxSources];
  // Kept as messages come and go, so that telling whether one waits behind
  // a gap costs nothing however many unread ones are in front of it.
  alignas(64) uint64_t last_in_sequence_num_;
  // The number of the queue's back, or, with the queue empty, one no higher
  // than the last in sequence; beside it, so that the writer asks whether a
  // gap is left without reading the reader's end of the queue.
  uint64_t last_queued_num_ = 0;
};

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_MESSAGE_QUEUE_H_
