// Channel bytes arrive from another process: the framing of the read stream
// and the rebuilding of messages carried inside node-channel messages.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "base/logging.h"
#include "tether/edk/system/channel.h"

namespace {

// Every refused input logs; the logs would swamp the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

class NullDelegate : public tether::edk::Channel::Delegate {
 public:
  void OnChannelMessage(const void* payload,
                        size_t payload_size,
                        tether::edk::ScopedPlatformHandleVectorPtr) override {
    // Touch every byte handed out.
    for (size_t i = 0; i < payload_size; ++i)
      checksum_ += static_cast<const uint8_t*>(payload)[i];
  }
  void OnChannelError() override {}

 private:
  volatile uint8_t checksum_ = 0;
};

// The base framing, fed by hand; handles never arrive.
class FramingChannel : public tether::edk::Channel {
 public:
  explicit FramingChannel(Delegate* delegate) : Channel(delegate) {}

  bool Feed(const uint8_t* data, size_t size) {
    size_t capacity = std::max<size_t>(size, 1);
    char* buffer = GetReadBuffer(&capacity);
    memcpy(buffer, data, size);
    size_t hint;
    return OnReadComplete(size, &hint);
  }

  void Start() override {}
  void ShutDownImpl() override {}
  void Write(MessagePtr) override {}
  void LeakHandle() override {}
  bool GetReadPlatformHandles(size_t,
                              const void*,
                              size_t,
                              tether::edk::ScopedPlatformHandleVectorPtr*) override {
    return false;
  }

 private:
  ~FramingChannel() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tether::edk::Channel::MessagePtr message =
      tether::edk::Channel::Message::Deserialize(data, size);
  if (message) {
    // A rebuilt message is as good as a built one.
    tether::edk::Channel::MessagePtr again =
        tether::edk::Channel::Message::Deserialize(message->data(), message->data_num_bytes());
    if (!again)
      __builtin_trap();
  }

  // The same bytes as a stream, in two reads split by the first byte.
  NullDelegate delegate;
  scoped_refptr<FramingChannel> channel(new FramingChannel(&delegate));
  size_t split = size ? data[0] % (size + 1) : 0;
  if (channel->Feed(data, split))
    channel->Feed(data + split, size - split);
  return 0;
}
