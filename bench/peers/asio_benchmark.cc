// boost::asio's io_context doing the post-and-run work of the message-loop
// benchmarks: the same task count, the same completion signal.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <thread>

#include "base/synchronization/waitable_event.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

using bench::kTasksPerIteration;

void Increment(int* count) {
  ++*count;
}

void BM_Peer_AsioPostAndRunOnOneThread(benchmark::State& state) {
  boost::asio::io_context io;
  int count = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTasksPerIteration; ++i)
      boost::asio::post(io, [&count] { Increment(&count); });
    io.run();
    io.restart();
  }
  state.SetItemsProcessed(state.iterations() * kTasksPerIteration);
}
BENCHMARK(BM_Peer_AsioPostAndRunOnOneThread);

void BM_Peer_AsioPostAcrossThreads(benchmark::State& state) {
  boost::asio::io_context io;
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
BENCHMARK(BM_Peer_AsioPostAcrossThreads)->UseRealTime();

}  // namespace
