// The record layout the tether peer fuzzers feed a pipe with: a flags byte
// whose low two bits give the number of handles to attach and whose top bit
// sends the next record in the same batch (the other bits are the target's
// own), a little-endian u16 length, then that many bytes of message, header
// first.

#ifndef FUZZ_TETHER_MESSAGE_RECORDS_H_
#define FUZZ_TETHER_MESSAGE_RECORDS_H_

#include <stddef.h>
#include <stdint.h>

#include <utility>
#include <vector>

#include "base/run_loop.h"
#include "tether/public/cpp/system/data_pipe.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace fuzz {

// Sends the next record before the far end reads this one, so that both are
// read in one batch: what follows a refused message is then already read.
constexpr uint8_t kSameBatch = 0x80;

// Writes the records of |data| into |pipe|. |make_handle|(flags, i) gives a
// record's i-th handle. After each message the loop runs, so that the far
// end reacts before the next arrives, and then |after_each|(); a message
// flagged kSameBatch is followed at once by the next.
template <typename MakeHandle, typename AfterEach>
void WriteMessageRecords(const uint8_t* data,
                         size_t size,
                         tether::MessagePipeHandle pipe,
                         MakeHandle&& make_handle,
                         AfterEach&& after_each) {
  size_t offset = 0;
  while (offset + 3 <= size) {
    const uint8_t flags = data[offset];
    const size_t length = data[offset + 1] | (static_cast<size_t>(data[offset + 2]) << 8);
    offset += 3;
    if (length > size - offset)
      break;
    std::vector<TetherHandle> handles;
    for (size_t i = 0; i < (flags & 3u); ++i)
      handles.push_back(make_handle(flags, i));
    tether::WriteMessageRaw(pipe, data + offset, static_cast<uint32_t>(length),
                            handles.empty() ? nullptr : handles.data(),
                            static_cast<uint32_t>(handles.size()), TETHER_WRITE_MESSAGE_FLAG_NONE);
    offset += length;
    if (flags & kSameBatch)
      continue;
    base::RunLoop().RunUntilIdle();
    after_each();
  }
}

// A data pipe consumer with some payload to read; the rest never comes. The
// producer goes to |producers|, so the pipe stays open.
inline TetherHandle MakeFilledDataPipeConsumer(
    std::vector<tether::ScopedDataPipeProducerHandle>* producers) {
  TetherCreateDataPipeOptions options = {sizeof(TetherCreateDataPipeOptions), 0, 1, 4096};
  tether::ScopedDataPipeProducerHandle producer;
  tether::ScopedDataPipeConsumerHandle consumer;
  tether::CreateDataPipe(&options, &producer, &consumer);
  std::vector<uint8_t> bytes(256, 0x5a);
  uint32_t n = static_cast<uint32_t>(bytes.size());
  tether::WriteDataRaw(producer.get(), bytes.data(), &n, TETHER_WRITE_DATA_FLAG_NONE);
  producers->push_back(std::move(producer));
  return consumer.release().value();
}

}  // namespace fuzz

#endif  // FUZZ_TETHER_MESSAGE_RECORDS_H_
