/*
 * Wraps the core's message pipe calls in a typed handle. The raw functions pass their arguments
 * straight on and return the core's result, whereas constructing a MessagePipe either yields two
 * valid ends or stops the process. Pipe handles are passed by value, so reading and writing leave
 * ownership of the end with the caller.
 */
#ifndef TETHER_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_
#define TETHER_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_

#include <stdint.h>

#include "base/logging.h"
#include "tether/public/c/system/functions.h"
#include "tether/public/cpp/system/handle.h"

namespace tether {

class MessagePipeHandle : public Handle {
 public:
  MessagePipeHandle() = default;
  explicit MessagePipeHandle(TetherHandle value) : Handle(value) {}
};

static_assert(sizeof(MessagePipeHandle) == sizeof(Handle), "typed handles add no state");

using ScopedMessagePipeHandle = ScopedHandleBase<MessagePipeHandle>;

// Both owners are reset to what the core returns, whatever the result.
inline TetherResult CreateMessagePipe(const TetherCreateMessagePipeOptions* options,
                                      ScopedMessagePipeHandle* message_pipe0,
                                      ScopedMessagePipeHandle* message_pipe1) {
  CHECK(message_pipe0);
  CHECK(message_pipe1);
  // Both start out invalid, which is what the owners receive if the core stores nothing.
  MessagePipeHandle handle0;
  MessagePipeHandle handle1;
  TetherResult result =
      TetherCreateMessagePipe(options, handle0.mutable_value(), handle1.mutable_value());
  // The two owners must be different objects: with the same one passed twice, the second reset
  // would close the end just stored by the first.
  message_pipe0->reset(handle0);
  message_pipe1->reset(handle1);
  return result;
}

inline TetherResult WriteMessageRaw(MessagePipeHandle message_pipe,
                                    const void* bytes,
                                    uint32_t num_bytes,
                                    const TetherHandle* handles,
                                    uint32_t num_handles,
                                    TetherWriteMessageFlags flags) {
  return TetherWriteMessage(message_pipe.value(), bytes, num_bytes, handles, num_handles, flags);
}

// Both counts go on as pointers, so their values may differ after the call, while the write
// function takes them by value.
inline TetherResult ReadMessageRaw(MessagePipeHandle message_pipe,
                                   void* bytes,
                                   uint32_t* num_bytes,
                                   TetherHandle* handles,
                                   uint32_t* num_handles,
                                   TetherReadMessageFlags flags) {
  return TetherReadMessage(message_pipe.value(), bytes, num_bytes, handles, num_handles, flags);
}

// The two ends of one new pipe.
class MessagePipe {
 public:
  // Passes no options. The handles are checked besides the result, so later code can use both ends
  // without testing them.
  MessagePipe() {
    TetherResult result = CreateMessagePipe(nullptr, &handle0, &handle1);
    CHECK(TETHER_RESULT_OK == result);
    CHECK(handle0.is_valid());
    CHECK(handle1.is_valid());
  }

  // Either end can be moved out, for example to another owner; what remains is closed with this
  // object.
  ScopedMessagePipeHandle handle0;
  ScopedMessagePipeHandle handle1;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_
