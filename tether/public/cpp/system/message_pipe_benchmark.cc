// A message pipe between two threads of one process; bench/peers/ times the
// same exchanges over a raw socket pair and over ZeroMQ.

#include <stdint.h>

#include <vector>

#include "bench/message_exchanges.h"
#include "bench/tether_init.h"
#include "benchmark/benchmark.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace tether {
namespace {

// Made after bench::InitTetherOnce().
class PipeTransport {
 public:
  void Send(int end, const char* data, size_t size) {
    const TetherResult result = WriteMessageRaw(handle(end), data, static_cast<uint32_t>(size),
                                                nullptr, 0, TETHER_WRITE_MESSAGE_FLAG_NONE);
    CHECK_EQ(TETHER_RESULT_OK, result);
  }

  // Waits only when the queue is empty, as a reader on a watcher would.
  bool Receive(int end, std::vector<char>* buffer) {
    for (;;) {
      uint32_t size = static_cast<uint32_t>(buffer->size());
      const TetherResult result = ReadMessageRaw(handle(end), buffer->data(), &size, nullptr,
                                                 nullptr, TETHER_READ_MESSAGE_FLAG_NONE);
      if (result == TETHER_RESULT_OK)
        return true;
      if (result != TETHER_RESULT_SHOULD_WAIT ||
          handle(end).Wait(TETHER_HANDLE_SIGNAL_READABLE) != TETHER_RESULT_OK)
        return false;
    }
  }

  void Stop() { pipe_.handle0.reset(); }

 private:
  MessagePipeHandle handle(int end) const {
    return end == 0 ? pipe_.handle0.get() : pipe_.handle1.get();
  }

  MessagePipe pipe_;
};

void BM_MessagePipeRoundTrip(benchmark::State& state) {
  bench::InitTetherOnce();
  PipeTransport transport;
  bench::RoundTrips(state, &transport);
}
BENCHMARK(BM_MessagePipeRoundTrip)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

void BM_MessagePipeOneWay(benchmark::State& state) {
  bench::InitTetherOnce();
  PipeTransport transport;
  bench::OneWayBursts(state, &transport);
}
BENCHMARK(BM_MessagePipeOneWay)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

}  // namespace
}  // namespace tether
