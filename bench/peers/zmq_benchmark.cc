// ZeroMQ doing the message-pipe pairs' exchanges: two PAIR sockets over an
// ipc:// endpoint in a fresh private folder, one socket per thread.

#include <zmq.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/message_exchanges.h"
#include "benchmark/benchmark.h"

namespace {

class ZmqTransport {
 public:
  ZmqTransport() : context_(zmq_ctx_new()) {
    char folder[] = "/tmp/zmq_benchmark_XXXXXX";
    if (!context_ || !mkdtemp(folder))
      abort();
    folder_ = folder;
    const std::string endpoint = "ipc://" + folder_ + "/pair";
    sockets_[0] = zmq_socket(context_, ZMQ_PAIR);
    sockets_[1] = zmq_socket(context_, ZMQ_PAIR);
    if (!sockets_[0] || !sockets_[1] || zmq_bind(sockets_[0], endpoint.c_str()) != 0 ||
        zmq_connect(sockets_[1], endpoint.c_str()) != 0)
      abort();
  }
  ~ZmqTransport() {
    zmq_close(sockets_[0]);
    zmq_close(sockets_[1]);
    zmq_ctx_term(context_);
    unlink((folder_ + "/pair").c_str());
    rmdir(folder_.c_str());
  }

  void Send(int end, const char* data, size_t size) {
    if (zmq_send(sockets_[end], data, size, 0) != static_cast<int>(size))
      abort();
  }

  // An empty message is the stop signal.
  bool Receive(int end, std::vector<char>* buffer) {
    const int size = zmq_recv(sockets_[end], buffer->data(), buffer->size(), 0);
    if (size < 0)
      abort();
    return size > 0;
  }

  void Stop() { Send(0, nullptr, 0); }

 private:
  void* context_;
  std::string folder_;
  void* sockets_[2] = {nullptr, nullptr};
};

void BM_Peer_ZmqRoundTrip(benchmark::State& state) {
  ZmqTransport transport;
  bench::RoundTrips(state, &transport);
}
BENCHMARK(BM_Peer_ZmqRoundTrip)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

void BM_Peer_ZmqOneWay(benchmark::State& state) {
  ZmqTransport transport;
  bench::OneWayBursts(state, &transport);
}
BENCHMARK(BM_Peer_ZmqOneWay)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

}  // namespace
