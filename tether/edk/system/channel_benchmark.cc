// Cutting a byte stream into messages: what one read notification costs per
// message.

#include <string.h>

#include <vector>

#include "benchmark/benchmark.h"
#include "tether/edk/system/channel.h"

namespace tether {
namespace edk {
namespace {

// Measures message framing alone: a channel with no socket copies a prepared stream into its read
// buffer and runs the read-completion path, which dispatches to a delegate that only counts. The
// stream is built once, outside the timed loop.
class CountingDelegate : public Channel::Delegate {
 public:
  void OnChannelMessage(const void*, size_t, ScopedPlatformHandleVectorPtr) override { ++count; }
  void OnChannelError() override {}
  size_t count = 0;
};

class FramingChannel : public Channel {
 public:
  explicit FramingChannel(Delegate* delegate) : Channel(delegate) {}
  void Feed(const std::vector<char>& bytes) {
    // Asks for room for the whole stream; a capacity of 0 would ask for just 4096 bytes, too few
    // for the copy.
    size_t capacity = bytes.size();
    memcpy(GetReadBuffer(&capacity), bytes.data(), bytes.size());
    size_t hint;
    OnReadComplete(bytes.size(), &hint);
  }
  void Start() override {}
  void ShutDownImpl() override {}
  void Write(MessagePtr) override {}
  void LeakHandle() override {}
  bool GetReadPlatformHandles(size_t, const void*, size_t,
                              ScopedPlatformHandleVectorPtr*) override {
    return false;
  }

 private:
  ~FramingChannel() override {}
};

void BM_FrameMessagesOfOneRead(benchmark::State& state) {
  const size_t payload_size = static_cast<size_t>(state.range(0));
  // 64 KiB of back-to-back messages, as one read brings them.
  std::vector<char> stream;
  Channel::MessagePtr message = Channel::Message::Create(payload_size, 0);
  memset(message->mutable_payload(), 1, payload_size);
  const char* data = static_cast<const char*>(message->data());
  size_t count = 0;
  // Only whole messages go in, so no partial one is carried over into the next iteration.
  while (stream.size() + message->data_num_bytes() <= 64 * 1024) {
    stream.insert(stream.end(), data, data + message->data_num_bytes());
    ++count;
  }

  // Declared before the channel, which holds a bare pointer to it, so it is destroyed later.
  CountingDelegate delegate;
  scoped_refptr<FramingChannel> channel(new FramingChannel(&delegate));
  for (auto _ : state)
    channel->Feed(stream);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
// With the 16-byte header these make messages of 64 and 1024 bytes: 1024 and 64 per read.
BENCHMARK(BM_FrameMessagesOfOneRead)->Arg(48)->Arg(1008);

}  // namespace
}  // namespace edk
}  // namespace tether
