// The local path of every message: numbering, queueing and reading one
// message on a port pair of this process's node.

#include <string.h>

#include <memory>

#include "benchmark/benchmark.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports_message.h"

namespace tether {
namespace edk {
namespace {

void BM_LocalMessageRoundTrip(benchmark::State& state) {
  const size_t payload_size = static_cast<size_t>(state.range(0));
  NodeController controller(nullptr);
  ports::PortRef a, b;
  controller.node()->CreatePortPair(&a, &b);
  for (auto _ : state) {
    std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(payload_size, 0, 0);
    memset(message->mutable_payload_bytes(), 1, payload_size);
    controller.SendMessage(a, std::move(message));
    ports::ScopedMessage received;
    controller.node()->GetMessage(b, &received, nullptr);
    benchmark::DoNotOptimize(received);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload_size));
  controller.ClosePort(a);
  controller.ClosePort(b);
}
BENCHMARK(BM_LocalMessageRoundTrip)->Arg(64)->Arg(4096)->Arg(65536);

}  // namespace
}  // namespace edk
}  // namespace tether
