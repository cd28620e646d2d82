// boost::asio's io_context doing the post-and-run work of the message-loop
// benchmarks: the same task count, the same completion signal. The reactor
// variants register an idle descriptor first, so that, like our I/O message
// loop, asio runs its epoll reactor between handlers and sleeps in epoll_wait.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <sys/eventfd.h>

#include <memory>
#include <thread>

#include "base/synchronization/waitable_event.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

using bench::kTasksPerIteration;

void Increment(int* count) {
  ++*count;
}

// Never readable: registering it starts the reactor, and with no read
// pending it keeps no work alive.
struct IdleDescriptor {
  explicit IdleDescriptor(boost::asio::io_context& io)
      : descriptor(io, eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  boost::asio::posix::stream_descriptor descriptor;
};

template <bool kWithReactor>
void BM_Peer_AsioPostAndRunOnOneThread(benchmark::State& state) {
  boost::asio::io_context io;
  std::unique_ptr<IdleDescriptor> idle;
  if (kWithReactor)
    idle = std::make_unique<IdleDescriptor>(io);
  int count = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTasksPerIteration; ++i)
      boost::asio::post(io, [&count] { Increment(&count); });
    io.run();
    io.restart();
  }
  state.SetItemsProcessed(state.iterations() * kTasksPerIteration);
}
BENCHMARK_TEMPLATE(BM_Peer_AsioPostAndRunOnOneThread, false)
    ->Name("BM_Peer_AsioPostAndRunOnOneThread");
BENCHMARK_TEMPLATE(BM_Peer_AsioPostAndRunOnOneThread, true)
    ->Name("BM_Peer_AsioPostAndRunOnOneThreadWithReactor");

template <bool kWithReactor>
void BM_Peer_AsioPostAcrossThreads(benchmark::State& state) {
  boost::asio::io_context io;
  std::unique_ptr<IdleDescriptor> idle;
  if (kWithReactor)
    idle = std::make_unique<IdleDescriptor>(io);
  auto work = boost::asio::make_work_guard(io);
  std::thread thread([&io] { io.run(); });
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  int count = 0;
  int target = 0;
  for (auto _ : state) {
    target += kTasksPerIteration;
    for (int i = 0; i < kTasksPerIteration; ++i) {
      boost::asio::post(io, [&count, &done, target] {
        if (++count == target)
          done.Signal();
      });
    }
    done.Wait();
  }
  work.reset();
  thread.join();
  state.SetItemsProcessed(state.iterations() * kTasksPerIteration);
}
BENCHMARK_TEMPLATE(BM_Peer_AsioPostAcrossThreads, false)
    ->Name("BM_Peer_AsioPostAcrossThreads")
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Peer_AsioPostAcrossThreads, true)
    ->Name("BM_Peer_AsioPostAcrossThreadsWithReactor")
    ->UseRealTime();

}  // namespace
