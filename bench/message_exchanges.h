// The two exchanges of the message-pipe pairs, over any transport between
// two threads: the round trip of one message and its echo, and the one-way
// rate of a burst the reader then acknowledges.
//
// A transport joins end 0 (the benchmark's thread) to end 1 (a thread of
// its own, or another process running end 1's part alone) and offers
//   void Send(int end, const char* data, size_t size);
//   bool Receive(int end, std::vector<char>* buffer);  // one message; false once stopped
//   void Stop();  // from end 0, after the last exchange: end 1's Receive fails
//
// ORBELLE_BENCH_CORES=A,B pins end 0's thread to core A and end 1's thread
// to core B for the exchange, so that two trees compared on one machine are
// not told apart by where the scheduler happens to put the two threads.

#ifndef BENCH_MESSAGE_EXCHANGES_H_
#define BENCH_MESSAGE_EXCHANGES_H_

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <sched.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace bench {

// Holds the calling thread, as end |end|'s, on its core from
// ORBELLE_BENCH_CORES while it lives; without the variable it does nothing.
class ScopedEndCore {
 public:
  explicit ScopedEndCore(int end) {
#if defined(__linux__)
    const char* cores = getenv("ORBELLE_BENCH_CORES");
    if (!cores)
      return;
    char* rest = nullptr;
    long core = strtol(cores, &rest, 10);
    if (end == 1 && *rest == ',')
      core = strtol(rest + 1, &rest, 10);
    if (core < 0 || core >= CPU_SETSIZE || sched_getaffinity(0, sizeof(saved_), &saved_) != 0)
      return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(static_cast<int>(core), &one);
    pinned_ = sched_setaffinity(0, sizeof(one), &one) == 0;
#else
    (void)end;
#endif
  }
  // Threads started later (a message loop's, say) inherit the mask they
  // would have had.
  ~ScopedEndCore() {
#if defined(__linux__)
    if (pinned_)
      sched_setaffinity(0, sizeof(saved_), &saved_);
#endif
  }

  ScopedEndCore(const ScopedEndCore&) = delete;
  ScopedEndCore& operator=(const ScopedEndCore&) = delete;

 private:
#if defined(__linux__)
  cpu_set_t saved_;
  bool pinned_ = false;
#endif
};

// End 1's part of the round trips: echoes every message until stopped.
template <typename Transport>
void EchoUntilStopped(Transport* transport, size_t size) {
  std::vector<char> buffer(size);
  while (transport->Receive(1, &buffer))
    transport->Send(1, buffer.data(), size);
}

// End 1's part of the bursts: acknowledges every kMessagesPerBurst-th
// message until stopped.
template <typename Transport>
void AcknowledgeBursts(Transport* transport, size_t size) {
  std::vector<char> buffer(size);
  const char ack = 'a';
  int count = 0;
  while (transport->Receive(1, &buffer)) {
    if (++count == kMessagesPerBurst) {
      transport->Send(1, &ack, 1);
      count = 0;
    }
  }
}

// End 0's part of the round trips; end 1 echoes, on a thread or elsewhere.
template <typename Transport>
void TimeRoundTrips(benchmark::State& state, Transport* transport) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::vector<char> message(size, 'm');
  std::vector<char> reply(size);
  for (auto _ : state) {
    transport->Send(0, message.data(), size);
    if (!transport->Receive(0, &reply))
      abort();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * 2 * static_cast<int64_t>(size));
}

// End 0's part of the bursts; end 1 acknowledges them.
template <typename Transport>
void TimeOneWayBursts(benchmark::State& state, Transport* transport) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::vector<char> message(size, 'm');
  std::vector<char> ack(1);
  for (auto _ : state) {
    for (int i = 0; i < kMessagesPerBurst; ++i)
      transport->Send(0, message.data(), size);
    if (!transport->Receive(0, &ack))
      abort();
  }
  state.SetItemsProcessed(state.iterations() * kMessagesPerBurst);
  state.SetBytesProcessed(state.iterations() * kMessagesPerBurst * static_cast<int64_t>(size));
}

template <typename Transport>
void RoundTrips(benchmark::State& state, Transport* transport) {
  const size_t size = static_cast<size_t>(state.range(0));
  ScopedEndCore core(0);
  std::thread echo([transport, size] {
    ScopedEndCore core(1);
    EchoUntilStopped(transport, size);
  });
  TimeRoundTrips(state, transport);
  transport->Stop();
  echo.join();
}

template <typename Transport>
void OneWayBursts(benchmark::State& state, Transport* transport) {
  const size_t size = static_cast<size_t>(state.range(0));
  ScopedEndCore core(0);
  std::thread reader([transport, size] {
    ScopedEndCore core(1);
    AcknowledgeBursts(transport, size);
  });
  TimeOneWayBursts(state, transport);
  transport->Stop();
  reader.join();
}

// End 1 in a forked child, as our pipe's far end is in a child process:
// the two-process rows then do the same work on both sides. |end1| runs in
// the child, which exits when it returns.
template <typename End1>
pid_t ForkEnd1(End1 end1) {
  const pid_t pid = fork();
  if (pid < 0)
    abort();
  if (pid == 0) {
    end1();
    _exit(0);
  }
  return pid;
}

inline void WaitForEnd1(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    abort();
}

}  // namespace bench

#endif  // BENCH_MESSAGE_EXCHANGES_H_
