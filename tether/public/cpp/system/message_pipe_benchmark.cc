// A message pipe between two threads of one process, and between this
// process and a child; bench/peers/ times the same exchanges over a raw
// socket pair and over ZeroMQ.

#include <limits.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "base/process/launch.h"
#include "base/process/process.h"
#include "bench/inputs.h"
#include "bench/message_exchanges.h"
#include "bench/message_pipe_transport.h"
#include "bench/tether_init.h"
#include "benchmark/benchmark.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/test/test_peer_pipe.h"

namespace tether {
namespace {

void BM_MessagePipeRoundTrip(benchmark::State& state) {
  bench::InitTetherOnce();
  bench::MessagePipeTransport transport;
  bench::RoundTrips(state, &transport);
}
BENCHMARK(BM_MessagePipeRoundTrip)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

void BM_MessagePipeOneWay(benchmark::State& state) {
  bench::InitTetherOnce();
  bench::MessagePipeTransport transport;
  bench::OneWayBursts(state, &transport);
}
BENCHMARK(BM_MessagePipeOneWay)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

// One thread writes a burst and then reads it all: each message's own work
// on both sides with no waiting, waking or thread handing blocks to another,
// for counting instructions per message under a profiler.
void BM_MessagePipeOneThreadBurst(benchmark::State& state) {
  bench::InitTetherOnce();
  bench::MessagePipeTransport transport;
  const size_t size = static_cast<size_t>(state.range(0));
  const std::vector<char> message(size, 'm');
  std::vector<char> buffer(size);
  for (auto _ : state) {
    for (int i = 0; i < bench::kMessagesPerBurst; ++i)
      transport.Send(0, message.data(), size);
    for (int i = 0; i < bench::kMessagesPerBurst; ++i)
      CHECK(transport.Receive(1, &buffer));
  }
  state.SetItemsProcessed(state.iterations() * bench::kMessagesPerBurst);
}
BENCHMARK(BM_MessagePipeOneThreadBurst)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1]);

// End 1 in media_benchmarks_pipe_child, built beside this executable, doing
// |exchange| ("echo" or "bursts"); the exchange's messages cross the kernel
// between two nodes, as they do between a browser and its media service.
class ChildProcessEnd {
 public:
  ChildProcessEnd(const char* exchange, benchmark::State& state) {
    bench::InitTetherOnce();
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    CHECK_GT(length, 0);
    std::string program(self, static_cast<size_t>(length));
    program = program.substr(0, program.rfind('/') + 1) + "media_benchmarks_pipe_child";

    edk::PlatformChannelPair channel_pair;
    edk::ScopedPlatformHandle client = channel_pair.PassClientHandle();
    base::FileHandleMappingVector fd_mappings = {{client.get().handle, bench::kChildChannelFd}};
    base::LaunchOptions options;
    options.fd_mappings = &fd_mappings;
    child_ = base::LaunchProcess(
        {program, exchange, std::to_string(static_cast<int>(state.range(0)))}, options);
    CHECK(child_.IsValid()) << program;
    client.reset();
    transport_ = std::make_unique<bench::MessagePipeTransport>(
        MessagePipeHandle(
            edk::test::CreatePeerMessagePipe(channel_pair.PassServerHandle(), bench::kPipeToken)),
        MessagePipeHandle());
  }
  ~ChildProcessEnd() {
    transport_->Stop();
    int exit_code = -1;
    CHECK(child_.WaitForExitWithTimeout(base::TimeDelta::FromSeconds(30), &exit_code));
    CHECK_EQ(0, exit_code);
  }

  bench::MessagePipeTransport* transport() { return transport_.get(); }

 private:
  base::Process child_;
  std::unique_ptr<bench::MessagePipeTransport> transport_;
};

void BM_MessagePipeTwoProcessRoundTrip(benchmark::State& state) {
  ChildProcessEnd child("echo", state);
  bench::TimeRoundTrips(state, child.transport());
}
BENCHMARK(BM_MessagePipeTwoProcessRoundTrip)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

void BM_MessagePipeTwoProcessOneWay(benchmark::State& state) {
  ChildProcessEnd child("bursts", state);
  bench::TimeOneWayBursts(state, child.transport());
}
BENCHMARK(BM_MessagePipeTwoProcessOneWay)
    ->Arg(bench::kMessageSizes[0])
    ->Arg(bench::kMessageSizes[1])
    ->UseRealTime();

}  // namespace
}  // namespace tether
