// ZeroMQ doing the message-pipe pairs' exchanges: two PAIR sockets, one per
// thread, over an inproc:// endpoint (a queue inside the process, beside our
// pipe whose two ends are in one process), or one in this process and one
// in a forked child over an ipc:// endpoint in a fresh private folder
// (through the kernel, beside our pipe with its far end in a child).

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
  // Both ends over inproc://, in one context.
  ZmqTransport() : context_(zmq_ctx_new()) {
    if (!context_)
      abort();
    sockets_[0] = zmq_socket(context_, ZMQ_PAIR);
    sockets_[1] = zmq_socket(context_, ZMQ_PAIR);
    if (!sockets_[0] || !sockets_[1] || zmq_bind(sockets_[0], "inproc://pair") != 0 ||
        zmq_connect(sockets_[1], "inproc://pair") != 0)
      abort();
  }

  // One end of |endpoint| in this process, with a context of its own: end
  // 0 binds, end 1 connects.
  ZmqTransport(const std::string& endpoint, int end) : context_(zmq_ctx_new()) {
    if (!context_)
      abort();
    sockets_[end] = zmq_socket(context_, ZMQ_PAIR);
    if (!sockets_[end] || (end == 0 ? zmq_bind(sockets_[end], endpoint.c_str())
                                    : zmq_connect(sockets_[end], endpoint.c_str())) != 0)
      abort();
  }
  ~ZmqTransport() {
    for (void* socket : sockets_) {
      if (socket)
        zmq_close(socket);
    }
    zmq_ctx_term(context_);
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
  void* sockets_[2] = {nullptr, nullptr};
};

// A fresh private folder for an ipc:// endpoint, removed with the object.
class IpcEndpoint {
 public:
  IpcEndpoint() {
    char folder[] = "/tmp/zmq_benchmark_XXXXXX";
    if (!mkdtemp(folder))
      abort();
    folder_ = folder;
  }
  ~IpcEndpoint() {
    unlink((folder_ + "/pair").c_str());
    rmdir(folder_.c_str());
  }
  std::string name() const { return "ipc://" + folder_ + "/pair"; }

 private:
  std::string folder_;
};

// End 1 in a forked child with its own context; end 0 here, timed.
template <typename End1Part, typename End0Part>
void AcrossProcesses(benchmark::State& state, End1Part end1_part, End0Part end0_part) {
  IpcEndpoint endpoint;
  const size_t size = static_cast<size_t>(state.range(0));
  const pid_t child = bench::ForkEnd1([&endpoint, size, end1_part] {
    ZmqTransport transport(endpoint.name(), 1);
    end1_part(&transport, size);
  });
  {
    ZmqTransport transport(endpoint.name(), 0);
    end0_part(state, &transport);
    transport.Stop();
  }
  bench::WaitForEnd1(child);
}

void BM_Peer_ZmqRoundTrip(benchmark::State& state) {
  AcrossProcesses(state, bench::EchoUntilStopped<ZmqTransport>,
                  bench::TimeRoundTrips<ZmqTransport>);
}

void BM_Peer_ZmqOneWay(benchmark::State& state) {
  AcrossProcesses(state, bench::AcknowledgeBursts<ZmqTransport>,
                  bench::TimeOneWayBursts<ZmqTransport>);
}

void BM_Peer_ZmqInprocRoundTrip(benchmark::State& state) {
  ZmqTransport transport;
  bench::RoundTrips(state, &transport);
}

void BM_Peer_ZmqInprocOneWay(benchmark::State& state) {
  ZmqTransport transport;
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
