// Our message pipe as a transport of bench/message_exchanges.h: its two
// ends in one process, or one end here and the other in a child process.

#ifndef BENCH_MESSAGE_PIPE_TRANSPORT_H_
#define BENCH_MESSAGE_PIPE_TRANSPORT_H_

#include <stdint.h>

#include <utility>
#include <vector>

#include "base/logging.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace bench {

// Where the child of the two-process benchmarks finds its end of the
// socket pair, and the name both nodes give their pipe.
constexpr int kChildChannelFd = 100;
constexpr char kPipeToken[] = "two-process-benchmark";

// Made after bench::InitTetherOnce(). Either end may be absent when it is in
// another process.
class MessagePipeTransport {
 public:
  MessagePipeTransport(tether::MessagePipeHandle end0, tether::MessagePipeHandle end1)
      : ends_{tether::ScopedMessagePipeHandle(end0), tether::ScopedMessagePipeHandle(end1)} {}
  MessagePipeTransport() {
    tether::MessagePipe pipe;
    ends_[0] = std::move(pipe.handle0);
    ends_[1] = std::move(pipe.handle1);
  }

  void Send(int end, const char* data, size_t size) {
    const TetherResult result =
        tether::WriteMessageRaw(ends_[end].get(), data, static_cast<uint32_t>(size), nullptr, 0,
                                TETHER_WRITE_MESSAGE_FLAG_NONE);
    CHECK_EQ(TETHER_RESULT_OK, result);
  }

  // Waits only when the queue is empty, as a reader on a watcher would.
  bool Receive(int end, std::vector<char>* buffer) {
    for (;;) {
      uint32_t size = static_cast<uint32_t>(buffer->size());
      const TetherResult result =
          tether::ReadMessageRaw(ends_[end].get(), buffer->data(), &size, nullptr, nullptr,
                                 TETHER_READ_MESSAGE_FLAG_NONE);
      if (result == TETHER_RESULT_OK)
        return true;
      if (result != TETHER_RESULT_SHOULD_WAIT ||
          ends_[end].get().Wait(TETHER_HANDLE_SIGNAL_READABLE) != TETHER_RESULT_OK)
        return false;
    }
  }

  void Stop() { ends_[0].reset(); }

 private:
  tether::ScopedMessagePipeHandle ends_[2];
};

}  // namespace bench

#endif  // BENCH_MESSAGE_PIPE_TRANSPORT_H_
