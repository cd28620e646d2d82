/*
 * Gives the two ends of a data pipe separate types, so a producer can't be passed where a consumer
 * is expected, and wraps the core calls that create, write and read the pipe. CreateDataPipe
 * leaves failure to its caller through the result, while a DataPipe built from a capacity or
 * options treats it as fatal.
 */
#ifndef TETHER_PUBLIC_CPP_SYSTEM_DATA_PIPE_H_
#define TETHER_PUBLIC_CPP_SYSTEM_DATA_PIPE_H_

#include <stdint.h>

#include <utility>

#include "base/logging.h"
#include "tether/public/c/system/functions.h"
#include "tether/public/cpp/system/handle.h"

namespace tether {

class DataPipeProducerHandle : public Handle {
 public:
  DataPipeProducerHandle() = default;
  explicit DataPipeProducerHandle(TetherHandle value) : Handle(value) {}
};

class DataPipeConsumerHandle : public Handle {
 public:
  DataPipeConsumerHandle() = default;
  explicit DataPipeConsumerHandle(TetherHandle value) : Handle(value) {}
};

using ScopedDataPipeProducerHandle = ScopedHandleBase<DataPipeProducerHandle>;
using ScopedDataPipeConsumerHandle = ScopedHandleBase<DataPipeConsumerHandle>;

// Both owners are reset to what the core returns, whatever the result.
inline TetherResult CreateDataPipe(const TetherCreateDataPipeOptions* options,
                                   ScopedDataPipeProducerHandle* data_pipe_producer,
                                   ScopedDataPipeConsumerHandle* data_pipe_consumer) {
  // Checked before the core is called, so no new handle can be lost for want of an owner.
  CHECK(data_pipe_producer);
  CHECK(data_pipe_consumer);
  DataPipeProducerHandle producer;
  DataPipeConsumerHandle consumer;
  TetherResult result =
      TetherCreateDataPipe(options, producer.mutable_value(), consumer.mutable_value());
  // reset() closes whatever the owner held before. The locals start out invalid, so if the core
  // stores nothing on failure both owners end up empty.
  data_pipe_producer->reset(producer);
  data_pipe_consumer->reset(consumer);
  return result;
}

// The handle is a plain copy, so the caller's owner stays responsible for closing it. num_bytes
// goes on as a pointer, so its value may differ after the call.
inline TetherResult WriteDataRaw(DataPipeProducerHandle producer,
                                 const void* elements,
                                 uint32_t* num_bytes,
                                 TetherWriteDataFlags flags) {
  return TetherWriteData(producer.value(), elements, num_bytes, flags);
}

inline TetherResult ReadDataRaw(DataPipeConsumerHandle consumer,
                                void* elements,
                                uint32_t* num_bytes,
                                TetherReadDataFlags flags) {
  return TetherReadData(consumer.value(), elements, num_bytes, flags);
}

// The two ends of one new data pipe.
class DataPipe {
 public:
  explicit DataPipe(uint32_t capacity_num_bytes) {
    const TetherCreateDataPipeOptions options = {sizeof(TetherCreateDataPipeOptions), 0, 1,
                                                 capacity_num_bytes};
    Create(options);
  }
  explicit DataPipe(const TetherCreateDataPipeOptions& options) { Create(options); }
  // Takes the two ends of a pipe made elsewhere, which may be invalid.
  DataPipe(ScopedDataPipeProducerHandle producer, ScopedDataPipeConsumerHandle consumer)
      : producer_handle(std::move(producer)), consumer_handle(std::move(consumer)) {}

  // Public so that one end can be moved out; the other is still closed with this object.
  ScopedDataPipeProducerHandle producer_handle;
  ScopedDataPipeConsumerHandle consumer_handle;

 private:
  // Runs in the constructor body, when both owners already exist and are empty. Code that must
  // survive a failed creation calls CreateDataPipe directly.
  void Create(const TetherCreateDataPipeOptions& options) {
    TetherResult result = CreateDataPipe(&options, &producer_handle, &consumer_handle);
    CHECK(TETHER_RESULT_OK == result);
  }
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_SYSTEM_DATA_PIPE_H_
