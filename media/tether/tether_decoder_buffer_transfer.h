#ifndef MEDIA_TETHER_TETHER_DECODER_BUFFER_TRANSFER_H_
#define MEDIA_TETHER_TETHER_DECODER_BUFFER_TRANSFER_H_

// A decoder buffer crosses in two parts: its metadata as a struct inside a
// message, and its payload over a data pipe that carries bare payloads in
// the order in which the structs are sent. Both sides queue per pipe, first
// in first out, so several requests (or audio and video sharing one pipe)
// may be in flight at once.

#include <stdint.h>

#include <deque>
#include <memory>
#include <vector>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer_stream.h"
#include "media/tether/interfaces/media_types.tetherm.h"
#include "tether/public/cpp/system/data_pipe.h"
#include "tether/public/cpp/system/watcher.h"

namespace media {

class TetherDecoderBufferReader {
 public:
  using ReadCB = base::Callback<void(scoped_refptr<DecoderBuffer>)>;

  // The largest payload a peer may announce.
  static constexpr uint32_t kMaxDataSize = 32 * 1024 * 1024;
  // What may wait for its bytes at once: more is refused like a bad struct.
  // Memory follows the bytes that arrive, not the sizes announced.
  static constexpr size_t kMaxPendingReads = 16;
  static constexpr uint64_t kMaxPendingBytes = 64 * 1024 * 1024;
  // A payload up to this size is allocated when its struct arrives; a
  // larger one is staged as its bytes come.
  static constexpr uint32_t kMaxUpFrontSize = 64 * 1024;

  // Makes a pipe sized for |type| and hands its producer end back.
  static std::unique_ptr<TetherDecoderBufferReader> Create(
      DemuxerStream::Type type,
      tether::ScopedDataPipeProducerHandle* producer_handle);

  explicit TetherDecoderBufferReader(tether::ScopedDataPipeConsumerHandle consumer_handle);
  TetherDecoderBufferReader(const TetherDecoderBufferReader&) = delete;
  TetherDecoderBufferReader& operator=(const TetherDecoderBufferReader&) = delete;
  // Pending callbacks are dropped unrun.
  ~TetherDecoderBufferReader();

  // Runs |read_cb| with the complete buffer, or with null once the pipe is
  // closed or the struct is refused (also when it would exceed the bounds
  // above); a refused struct closes the pipe, whose byte stream would be out
  // of step after it. Callbacks run in call order, possibly before this
  // returns. Returns false when the struct was refused.
  bool ReadDecoderBuffer(tetherm::DecoderBufferPtr tether_buffer, const ReadCB& read_cb);

  // Closes the pipe and answers every pending read with null, in call
  // order; later reads fail at once. The callbacks may destroy this reader.
  void Close();

 private:
  struct PendingRead {
    PendingRead(tetherm::DecoderBufferPtr tether_buffer, const ReadCB& read_cb);
    PendingRead(PendingRead&&);
    ~PendingRead();

    // Converted once the payload is complete, or read into straight away
    // when the pipe already holds all of it.
    tetherm::DecoderBufferPtr tether_buffer;
    scoped_refptr<DecoderBuffer> buffer;
    // The bytes of a payload that arrives in parts, as they come.
    std::vector<uint8_t> staged;
    ReadCB read_cb;
  };

  // The pipe is watched only while a read waits for bytes.
  void WatchPipe();
  void OnPipeReadable(TetherResult result);
  // Reads what the pipe holds and completes the reads it finishes.
  void ReadDecoderBufferData();
  void OnPipeError(TetherResult result);
  // Reads into the first pending read; false when the pipe must be waited
  // for or failed (then |pending_reads_| may be gone with this reader).
  bool FillFront(TetherResult* result);

  tether::ScopedDataPipeConsumerHandle consumer_handle_;
  tether::Watcher pipe_watcher_;
  std::deque<PendingRead> pending_reads_;
  // Payload bytes of the first pending read already filled.
  uint32_t bytes_read_ = 0;
  // Payload bytes announced by the pending reads.
  uint64_t pending_bytes_ = 0;

  // Made once: a fresh weak pointer per read costs a new flag each time.
  base::WeakPtr<TetherDecoderBufferReader> weak_this_;
  base::WeakPtrFactory<TetherDecoderBufferReader> weak_factory_;
};

class TetherDecoderBufferWriter {
 public:
  // Makes a pipe sized for |type| and hands its consumer end back.
  static std::unique_ptr<TetherDecoderBufferWriter> Create(
      DemuxerStream::Type type,
      tether::ScopedDataPipeConsumerHandle* consumer_handle);

  explicit TetherDecoderBufferWriter(tether::ScopedDataPipeProducerHandle producer_handle);
  TetherDecoderBufferWriter(const TetherDecoderBufferWriter&) = delete;
  TetherDecoderBufferWriter& operator=(const TetherDecoderBufferWriter&) = delete;
  // Payloads not yet written are dropped.
  ~TetherDecoderBufferWriter();

  // Returns the struct to send, and queues the payload behind any earlier
  // one; null when the pipe is closed or fails at once.
  tetherm::DecoderBufferPtr WriteDecoderBuffer(const scoped_refptr<DecoderBuffer>& media_buffer);

 private:
  // The pipe is watched only while a payload waits for room.
  TetherResult WatchPipe();
  void OnPipeWritable(TetherResult result);
  TetherResult WriteDecoderBufferData();
  void OnPipeError(TetherResult result);

  tether::ScopedDataPipeProducerHandle producer_handle_;
  tether::Watcher pipe_watcher_;
  std::deque<scoped_refptr<DecoderBuffer>> pending_buffers_;
  // Payload bytes of the first pending buffer already written.
  uint32_t bytes_written_ = 0;

  base::WeakPtrFactory<TetherDecoderBufferWriter> weak_factory_;
};

}  // namespace media

#endif  // MEDIA_TETHER_TETHER_DECODER_BUFFER_TRANSFER_H_
