// What a burst between two threads of one process costs at least with the
// locks and the wake-up a message pipe must use, and nothing else: each
// message is numbered under its sending port's lock and queued under the
// receiving port's lock, and whoever waits on the receiving end is woken
// under that end's signal lock with a status read under the port's lock
// again; a reader that finds the queue empty registers a waiter under the
// signal lock (reading the status under the port's lock), sleeps on it and
// removes it the same way. The locks, the waiter and the awakable list are
// the pipe's own; the message is one block of the pipe's memory. No handle
// table, request context, message headers or filters.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <atomic>
#include <deque>
#include <vector>

#include "base/logging.h"
#include "base/memory/thread_block_cache.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/spinning_auto_lock.h"
#include "bench/message_exchanges.h"
#include "benchmark/benchmark.h"
#include "tether/edk/system/awakable_list.h"
#include "tether/edk/system/handle_signals_state.h"
#include "tether/edk/system/waiter.h"

namespace {

class PortLockedQueueTransport {
 public:
  void Send(int end, const char* data, size_t size) {
    Block* block = static_cast<Block*>(base::AllocateCachedBlock(sizeof(Block) + size));
    block->size = size;
    memcpy(block + 1, data, size);
    End& from = ends_[end];
    {
      base::AutoLock lock(from.port_lock);
      block->sequence_num = from.next_sequence_num_to_send++;
    }
    End& to = ends_[1 - end];
    {
      base::SpinningAutoLock lock(to.port_lock);
      to.queue.push_back(block);
    }
    if (to.has_listeners.load(std::memory_order_seq_cst)) {
      base::SpinningAutoLock lock(to.signal_lock);
      to.awakables.AwakeForStateChange(StateLocked(&to));
      UpdateHasListenersLocked(&to);
    }
  }

  bool Receive(int end, std::vector<char>* buffer) {
    End& at = ends_[end];
    for (;;) {
      Block* block = nullptr;
      bool closed = false;
      {
        base::SpinningAutoLock lock(at.port_lock);
        if (!at.queue.empty()) {
          block = at.queue.front();
          at.queue.pop_front();
        }
        closed = at.peer_closed;
      }
      if (block) {
        CHECK_LE(block->size, buffer->size());
        memcpy(buffer->data(), block + 1, block->size);
        base::FreeCachedBlock(block);
        return true;
      }
      if (closed)
        return false;
      Wait(&at);
    }
  }

  // End 1's reads fail once its queue is empty, as a closed peer's do.
  void Stop() {
    End& to = ends_[1];
    {
      base::AutoLock lock(to.port_lock);
      to.peer_closed = true;
    }
    base::AutoLock lock(to.signal_lock);
    to.awakables.AwakeForStateChange(StateLocked(&to));
    UpdateHasListenersLocked(&to);
  }

 private:
  struct alignas(base::kCachedBlockAlignment) Block {
    uint64_t sequence_num;
    size_t size;
  };

  // The port's fields and the dispatcher's are apart, as they are in the
  // pipe: two objects.
  struct End {
    alignas(64) base::Lock port_lock;
    uint64_t next_sequence_num_to_send = 0;
    std::deque<Block*> queue;
    bool peer_closed = false;
    alignas(64) base::Lock signal_lock;
    tether::edk::AwakableList awakables;
    std::atomic<bool> has_listeners{false};
  };

  // Under |end|'s signal lock: the status, read under its port's lock.
  static tether::edk::HandleSignalsState StateLocked(End* end) {
    base::SpinningAutoLock lock(end->port_lock);
    tether::edk::HandleSignalsState state;
    if (!end->queue.empty())
      state.satisfied_signals |= TETHER_HANDLE_SIGNAL_READABLE;
    if (!end->peer_closed || !end->queue.empty())
      state.satisfiable_signals |= TETHER_HANDLE_SIGNAL_READABLE;
    return state;
  }

  static void UpdateHasListenersLocked(End* end) {
    end->has_listeners.store(!end->awakables.empty(), std::memory_order_seq_cst);
  }

  static void Wait(End* end) {
    tether::edk::Waiter waiter;
    waiter.Init();
    bool added = false;
    {
      base::SpinningAutoLock lock(end->signal_lock);
      end->has_listeners.store(true, std::memory_order_seq_cst);
      const tether::edk::HandleSignalsState state = StateLocked(end);
      if (!state.satisfies(TETHER_HANDLE_SIGNAL_READABLE) &&
          state.can_satisfy(TETHER_HANDLE_SIGNAL_READABLE)) {
        end->awakables.Add(&waiter, TETHER_HANDLE_SIGNAL_READABLE, 0);
        added = true;
      } else {
        UpdateHasListenersLocked(end);
      }
    }
    if (!added)
      return;
    uintptr_t context = 0;
    waiter.Wait(TETHER_DEADLINE_INDEFINITE, &context);
    base::SpinningAutoLock lock(end->signal_lock);
    StateLocked(end);
    end->awakables.Remove(&waiter);
    UpdateHasListenersLocked(end);
  }

  End ends_[2];
};

void BM_MessagePipeOneWayFloor(benchmark::State& state) {
  PortLockedQueueTransport transport;
  bench::OneWayBursts(state, &transport);
}
BENCHMARK(BM_MessagePipeOneWayFloor)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

}  // namespace
