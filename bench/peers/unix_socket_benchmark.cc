// The floor under the two-process message-pipe rows: the same messages
// between this process and a forked child over a raw AF_UNIX stream socket
// pair, each message a fixed-size write and read with no framing of its
// own.

#include <sys/socket.h>
#include <unistd.h>

#include <stdlib.h>

#include <vector>

#include "bench/message_exchanges.h"
#include "benchmark/benchmark.h"

namespace {

class SocketTransport {
 public:
  SocketTransport() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0)
      abort();
  }
  ~SocketTransport() {
    if (fds_[1] >= 0)
      close(fds_[1]);
  }

  // The other process keeps this end.
  void CloseEnd(int end) {
    close(fds_[end]);
    fds_[end] = -1;
  }

  void Send(int end, const char* data, size_t size) {
    while (size > 0) {
      const ssize_t written = write(fds_[end], data, size);
      if (written <= 0)
        abort();
      data += written;
      size -= static_cast<size_t>(written);
    }
  }

  // Messages have the size of the buffer: the stream needs no framing.
  bool Receive(int end, std::vector<char>* buffer) {
    char* data = buffer->data();
    size_t size = buffer->size();
    while (size > 0) {
      const ssize_t got = read(fds_[end], data, size);
      if (got <= 0)
        return false;
      data += got;
      size -= static_cast<size_t>(got);
    }
    return true;
  }

  void Stop() { close(fds_[0]); }

 private:
  int fds_[2];
};

void BM_Peer_UnixSocketRoundTrip(benchmark::State& state) {
  SocketTransport transport;
  const size_t size = static_cast<size_t>(state.range(0));
  const pid_t child = bench::ForkEnd1([&transport, size] {
    transport.CloseEnd(0);
    bench::EchoUntilStopped(&transport, size);
  });
  transport.CloseEnd(1);
  bench::TimeRoundTrips(state, &transport);
  transport.Stop();
  bench::WaitForEnd1(child);
}
BENCHMARK(BM_Peer_UnixSocketRoundTrip)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

void BM_Peer_UnixSocketOneWay(benchmark::State& state) {
  SocketTransport transport;
  const size_t size = static_cast<size_t>(state.range(0));
  const pid_t child = bench::ForkEnd1([&transport, size] {
    transport.CloseEnd(0);
    bench::AcknowledgeBursts(&transport, size);
  });
  transport.CloseEnd(1);
  bench::TimeOneWayBursts(state, &transport);
  transport.Stop();
  bench::WaitForEnd1(child);
}
BENCHMARK(BM_Peer_UnixSocketOneWay)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

}  // namespace
