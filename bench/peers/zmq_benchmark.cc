// ZeroMQ doing the message-pipe pairs' exchanges: two PAIR sockets, one per
// thread, over an inproc:// endpoint (a queue inside the process, beside our
// pipe whose two ends are in one process) or an ipc:// endpoint in a fresh
// private folder (through the kernel).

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
  explicit ZmqTransport(bool in_process) : context_(zmq_ctx_new()) {
    if (!context_)
      abort();
    std::string endpoint = "inproc://pair";
    if (!in_process) {
      char folder[] = "/tmp/zmq_benchmark_XXXXXX";
      if (!mkdtemp(folder))
        abort();
      folder_ = folder;
      endpoint = "ipc://" + folder_ + "/pair";
    }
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
    if (!folder_.empty()) {
      unlink((folder_ + "/pair").c_str());
      rmdir(folder_.c_str());
    }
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
  ZmqTransport transport(/*in_process=*/false);
  bench::RoundTrips(state, &transport);
}

void BM_Peer_ZmqOneWay(benchmark::State& state) {
  ZmqTransport transport(/*in_process=*/false);
  bench::OneWayBursts(state, &transport);
}

void BM_Peer_ZmqInprocRoundTrip(benchmark::State& state) {
  ZmqTransport transport(/*in_process=*/true);
  bench::RoundTrips(state, &transport);
}

void BM_Peer_ZmqInprocOneWay(benchmark::State& state) {
  ZmqTransport transport(/*in_process=*/true);
  bench::OneWayBursts(state, &transport);
}

BENCHMARK(BM_Peer_ZmqRoundTrip)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();
BENCHMARK(BM_Peer_ZmqOneWay)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();
BENCHMARK(BM_Peer_ZmqInprocRoundTrip)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();
BENCHMARK(BM_Peer_ZmqInprocOneWay)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

}  // namespace
