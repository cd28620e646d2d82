/*
 * Carries decoder-buffer payloads over a data pipe and pairs them with their structs by order
 * alone. The writer converts a buffer to its struct, queues the payload and pushes bytes until the
 * pipe is full. The reader queues each struct with its callback and fills the front entry until
 * the pipe runs dry. Each side then sets a watch whose callback resumes the same loop, with a byte
 * offset recording progress in the front entry. A pipe error empties the queue and drops the
 * handle, so later calls fail at once.
 */
#include "media/tether/tether_decoder_buffer_transfer.h"

#include <string.h>

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/tether/media_type_converters.h"

namespace media {

namespace {

bool IsPipeReadWriteError(TetherResult result) {
  return result != TETHER_RESULT_OK && result != TETHER_RESULT_SHOULD_WAIT;
}

// The capacity bounds only what is in transit: a 700 KiB payload crosses the 512 KiB audio pipe in
// parts. Elements of one byte let a transfer stop anywhere. A type other than audio or video ends
// the process at the CHECK.
TetherCreateDataPipeOptions PipeOptions(DemuxerStream::Type type) {
  TetherCreateDataPipeOptions options;
  options.struct_size = sizeof(TetherCreateDataPipeOptions);
  options.flags = 0;
  options.element_num_bytes = 1;
  switch (type) {
    case DemuxerStream::AUDIO:
      options.capacity_num_bytes = 512 * 1024;
      break;
    case DemuxerStream::VIDEO:
      options.capacity_num_bytes = 2 * 1024 * 1024;
      break;
    default:
      CHECK(false) << "Unsupported type: " << type;
      options.capacity_num_bytes = 512 * 1024;
  }
  return options;
}

}  // namespace

// static
std::unique_ptr<TetherDecoderBufferReader> TetherDecoderBufferReader::Create(
    DemuxerStream::Type type,
    tether::ScopedDataPipeProducerHandle* producer_handle) {
  DVLOG(1) << __func__;
  const TetherCreateDataPipeOptions options = PipeOptions(type);
  tether::ScopedDataPipeConsumerHandle consumer_handle;
  tether::CreateDataPipe(&options, producer_handle, &consumer_handle);
  return std::make_unique<TetherDecoderBufferReader>(std::move(consumer_handle));
}

TetherDecoderBufferReader::PendingRead::PendingRead(tetherm::DecoderBufferPtr tether_buffer,
                                                    const ReadCB& read_cb)
    : tether_buffer(std::move(tether_buffer)), read_cb(read_cb) {}
// The declared destructor suppresses the implicit move constructor, which ReadDecoderBufferData()
// needs to take the front read out of the queue.
TetherDecoderBufferReader::PendingRead::PendingRead(PendingRead&&) = default;
TetherDecoderBufferReader::PendingRead::~PendingRead() = default;

TetherDecoderBufferReader::TetherDecoderBufferReader(
    tether::ScopedDataPipeConsumerHandle consumer_handle)
    : consumer_handle_(std::move(consumer_handle)),
      pipe_watcher_(FROM_HERE, base::ThreadTaskRunnerHandle::Get()),
      weak_factory_(this) {
  DVLOG(1) << "TetherDecoderBufferReader";
  weak_this_ = weak_factory_.GetWeakPtr();
}

TetherDecoderBufferReader::~TetherDecoderBufferReader() {
  DVLOG(1) << "~TetherDecoderBufferReader";
}

bool TetherDecoderBufferReader::ReadDecoderBuffer(tetherm::DecoderBufferPtr tether_buffer,
                                                  const ReadCB& read_cb) {
  DVLOG(3) << __func__;
  if (!consumer_handle_.is_valid()) {
    DVLOG(1) << __func__ << ": Failed to read DecoderBuffer because the pipe is already closed";
    read_cb.Run(nullptr);
    return true;
  }

  // The struct is checked without its payload, which is allocated only as
  // its bytes arrive.
  scoped_refptr<DecoderBuffer> media_buffer;
  uint32_t payload_size = 0;
  if (!tether_buffer.is_null() && tether_buffer->data_size <= kMaxDataSize) {
    const uint32_t data_size = tether_buffer->data_size;
    // End of stream takes no pipe bytes whatever its data_size says; counting them would swallow
    // the start of the next payload.
    payload_size = tether_buffer->is_end_of_stream ? 0 : data_size;
    if (payload_size <= kMaxUpFrontSize) {
      // Small enough to allocate before its bytes arrive: converted once,
      // and read straight into.
      media_buffer = tether::ConvertTo<scoped_refptr<DecoderBuffer>>(tether_buffer);
    } else {
      // With a size of 0 the conversion checks the other fields without allocating the announced
      // payload. The real size is put back because FillFront() and the final conversion depend on
      // it.
      tether_buffer->data_size = 0;
      media_buffer = tether::ConvertTo<scoped_refptr<DecoderBuffer>>(tether_buffer);
      tether_buffer->data_size = data_size;
    }
  }
  // The sum is 64-bit, so it can't wrap. Two pending reads of 32 MiB reach exactly 64 MiB and are
  // allowed; one more byte is refused.
  if (!media_buffer || pending_reads_.size() >= kMaxPendingReads ||
      pending_bytes_ + payload_size > kMaxPendingBytes) {
    // The payload of a refused buffer would be read as the next one's. The
    // reads before it are answered first.
    DVLOG(1) << __func__ << ": refused DecoderBuffer";
    // The callbacks that OnPipeError() runs may destroy this reader and whatever holds |read_cb|,
    // hence the copy and the weak pointer on the stack.
    const ReadCB refused_cb = read_cb;
    base::WeakPtr<TetherDecoderBufferReader> self = weak_this_;
    OnPipeError(TETHER_RESULT_INVALID_ARGUMENT);
    if (self)
      refused_cb.Run(nullptr);
    return false;
  }

  // An empty payload needs nothing from the pipe, but behind pending reads it still queues, so
  // that callbacks keep call order.
  if (payload_size == 0 && pending_reads_.empty()) {
    read_cb.Run(media_buffer);
    return true;
  }
  pending_reads_.emplace_back(std::move(tether_buffer), read_cb);
  // A larger payload leaves |buffer| null, which is how the later steps know to stage it.
  if (payload_size <= kMaxUpFrontSize)
    pending_reads_.back().buffer = std::move(media_buffer);
  pending_bytes_ += payload_size;
  // Behind an earlier read nothing needs starting: the loop or watch that serves the front entry
  // gets here too.
  if (pending_reads_.size() == 1)
    ReadDecoderBufferData();
  return true;
}

void TetherDecoderBufferReader::Close() {
  DVLOG(1) << __func__;
  OnPipeError(TETHER_RESULT_CANCELLED);
}

void TetherDecoderBufferReader::WatchPipe() {
  if (pipe_watcher_.IsWatching())
    return;
  // The weak pointer makes a notification after destruction a no-op. If starting fails, the
  // callbacks run by OnPipeError() may destroy this reader, so the caller returns without touching
  // a member.
  TetherResult result = pipe_watcher_.Start(
      consumer_handle_.get(), TETHER_HANDLE_SIGNAL_READABLE,
      base::Bind(&TetherDecoderBufferReader::OnPipeReadable, weak_this_));
  if (result != TETHER_RESULT_OK)
    OnPipeError(result);
}

void TetherDecoderBufferReader::OnPipeReadable(TetherResult result) {
  DVLOG(4) << __func__ << "(" << result << ")";
  if (result != TETHER_RESULT_OK) {
    OnPipeError(result);
    return;
  }
  if (pending_reads_.empty())
    pipe_watcher_.Cancel();
  else
    ReadDecoderBufferData();
}

// Completes reads from the front until the queue is empty, the pipe runs dry or it fails. A
// callback may queue another read; if that one is alone in the queue, a nested run of this loop
// serves it before the outer run goes on.
void TetherDecoderBufferReader::ReadDecoderBufferData() {
  DVLOG(4) << __func__;
  base::WeakPtr<TetherDecoderBufferReader> self = weak_this_;
  while (self && !pending_reads_.empty()) {
    PendingRead& front = pending_reads_.front();
    const uint32_t payload_size =
        front.tether_buffer->is_end_of_stream ? 0 : front.tether_buffer->data_size;
    if (bytes_read_ < payload_size) {
      TetherResult result = TETHER_RESULT_OK;
      if (!FillFront(&result)) {
        if (result == TETHER_RESULT_SHOULD_WAIT)
          WatchPipe();
        else
          OnPipeError(result);
        return;
      }
      if (bytes_read_ < payload_size)
        continue;
    }
    // Settled before the callback runs, so that a read queued from inside it starts at offset 0
    // with correct totals.
    bytes_read_ = 0;
    pending_bytes_ -= payload_size;
    PendingRead done = std::move(pending_reads_.front());
    pending_reads_.pop_front();
    if (!done.buffer) {
      // The full-size buffer is allocated only now, with every byte in hand. If the conversion
      // gives null, the callback gets null, yet the pipe stays in step because the bytes are
      // consumed.
      done.buffer = tether::ConvertTo<scoped_refptr<DecoderBuffer>>(done.tether_buffer);
      if (done.buffer && payload_size > 0)
        memcpy(done.buffer->writable_data(), done.staged.data(), payload_size);
    }
    // The callback may destroy this reader.
    done.read_cb.Run(std::move(done.buffer));
  }
  // Watching an idle pipe would post a task for every change of its state.
  if (self)
    pipe_watcher_.Cancel();
}

bool TetherDecoderBufferReader::FillFront(TetherResult* result) {
  // Staged parts grow by at least this much, and at most double.
  constexpr uint32_t kMinStep = kMaxUpFrontSize;

  PendingRead& front = pending_reads_.front();
  const uint32_t payload_size = front.tether_buffer->data_size;
  const uint32_t remaining = payload_size - bytes_read_;

  // A payload that is all there already is read straight into its buffer.
  if (bytes_read_ == 0 && !front.buffer) {
    // The query takes no bytes, it only counts those waiting. A payload above the pipe's capacity
    // can't pass this test and is staged.
    uint32_t available = 0;
    if (tether::ReadDataRaw(consumer_handle_.get(), nullptr, &available,
                            TETHER_READ_DATA_FLAG_QUERY) == TETHER_RESULT_OK &&
        available >= payload_size) {
      front.buffer = tether::ConvertTo<scoped_refptr<DecoderBuffer>>(front.tether_buffer);
      if (!front.buffer) {
        *result = TETHER_RESULT_INVALID_ARGUMENT;
        return false;
      }
    }
  }

  uint8_t* destination = nullptr;
  // Goes in as the request and comes back as the count delivered, which may be smaller.
  uint32_t num_bytes = remaining;
  if (front.buffer) {
    destination = front.buffer->writable_data() + bytes_read_;
  } else {
    // If each step is filled, a 700 KiB payload grows by 64, 64, 128, 256 and finally 188 KiB, so
    // the staging size stays within twice the bytes received, or 64 KiB above them at the start.
    num_bytes = std::min(remaining, std::max(kMinStep, bytes_read_));
    front.staged.resize(bytes_read_ + num_bytes);
    destination = front.staged.data() + bytes_read_;
  }
  *result = tether::ReadDataRaw(consumer_handle_.get(), destination, &num_bytes,
                                TETHER_READ_DATA_FLAG_NONE);
  if (*result != TETHER_RESULT_OK) {
    if (!front.buffer)
      front.staged.resize(bytes_read_);
    return false;
  }
  bytes_read_ += num_bytes;
  if (!front.buffer)
    front.staged.resize(bytes_read_);
  return true;
}

void TetherDecoderBufferReader::OnPipeError(TetherResult result) {
  DVLOG(1) << __func__ << "(" << result << ")";
  DCHECK(IsPipeReadWriteError(result));
  if (!pending_reads_.empty()) {
    DVLOG(1) << __func__ << ": reading from data pipe failed. result=" << result
             << ", buffer size=" << pending_reads_.front().tether_buffer->data_size
             << ", num_bytes(read)=" << bytes_read_;
  }
  bytes_read_ = 0;
  pending_bytes_ = 0;
  pipe_watcher_.Cancel();
  consumer_handle_.reset();
  // The queue moves to the stack because a callback may destroy this reader, or call
  // ReadDecoderBuffer() again, which finds the handle gone and answers null itself.
  std::deque<PendingRead> failed;
  failed.swap(pending_reads_);
  base::WeakPtr<TetherDecoderBufferReader> self = weak_this_;
  for (PendingRead& read : failed) {
    read.read_cb.Run(nullptr);
    if (!self)
      return;
  }
}

// static
std::unique_ptr<TetherDecoderBufferWriter> TetherDecoderBufferWriter::Create(
    DemuxerStream::Type type,
    tether::ScopedDataPipeConsumerHandle* consumer_handle) {
  DVLOG(1) << __func__;
  const TetherCreateDataPipeOptions options = PipeOptions(type);
  tether::ScopedDataPipeProducerHandle producer_handle;
  tether::CreateDataPipe(&options, &producer_handle, consumer_handle);
  return std::make_unique<TetherDecoderBufferWriter>(std::move(producer_handle));
}

TetherDecoderBufferWriter::TetherDecoderBufferWriter(
    tether::ScopedDataPipeProducerHandle producer_handle)
    : producer_handle_(std::move(producer_handle)),
      pipe_watcher_(FROM_HERE, base::ThreadTaskRunnerHandle::Get()),
      weak_factory_(this) {
  DVLOG(1) << "TetherDecoderBufferWriter";
}

TetherDecoderBufferWriter::~TetherDecoderBufferWriter() {
  DVLOG(1) << "~TetherDecoderBufferWriter";
}

// The struct is returned even while its payload waits for room. A failure after that shows only as
// null from a later call.
tetherm::DecoderBufferPtr TetherDecoderBufferWriter::WriteDecoderBuffer(
    const scoped_refptr<DecoderBuffer>& media_buffer) {
  DVLOG(3) << __func__;
  if (!producer_handle_.is_valid()) {
    DVLOG(1) << __func__ << ": Failed to write DecoderBuffer because the pipe is already closed";
    return nullptr;
  }
  tetherm::DecoderBufferPtr tether_buffer =
      tether::ConvertTo<tetherm::DecoderBufferPtr>(media_buffer);
  // Empty buffers put nothing in the pipe, and the reader expects nothing for them. Queued, they
  // would trip the DCHECK in WriteDecoderBufferData().
  if (!media_buffer->end_of_stream() && media_buffer->data_size() > 0) {
    pending_buffers_.push_back(media_buffer);
    // Behind an earlier payload the watch is already set and its loop reaches this one.
    // SHOULD_WAIT counts as success, since the payload stays queued.
    if (pending_buffers_.size() == 1 && IsPipeReadWriteError(WriteDecoderBufferData()))
      return nullptr;
  }
  return tether_buffer;
}

void TetherDecoderBufferWriter::OnPipeWritable(TetherResult result) {
  DVLOG(4) << __func__ << "(" << result << ")";
  if (result != TETHER_RESULT_OK) {
    OnPipeError(result);
    return;
  }
  if (pending_buffers_.empty())
    pipe_watcher_.Cancel();
  else
    WriteDecoderBufferData();
}

// Returns OK once the queue is empty, SHOULD_WAIT once a watch is set, or an error after
// OnPipeError() has already cleared the queue and closed the pipe.
TetherResult TetherDecoderBufferWriter::WriteDecoderBufferData() {
  DVLOG(4) << __func__;
  while (!pending_buffers_.empty()) {
    const scoped_refptr<DecoderBuffer>& front = pending_buffers_.front();
    const uint32_t buffer_size = static_cast<uint32_t>(front->data_size());
    uint32_t num_bytes = buffer_size - bytes_written_;
    DCHECK_GT(num_bytes, 0u);
    TetherResult result = tether::WriteDataRaw(producer_handle_.get(),
                                               front->data() + bytes_written_, &num_bytes,
                                               TETHER_WRITE_DATA_FLAG_NONE);
    if (result == TETHER_RESULT_SHOULD_WAIT) {
      // The pipe is full; the rest goes when the reader makes room.
      result = WatchPipe();
      return result == TETHER_RESULT_OK ? TETHER_RESULT_SHOULD_WAIT : result;
    }
    if (result != TETHER_RESULT_OK) {
      OnPipeError(result);
      return result;
    }
    // A write may be partial: if an empty 512 KiB pipe takes 512 of 700 KiB, the next attempt asks
    // for the other 188 KiB from that offset.
    bytes_written_ += num_bytes;
    if (bytes_written_ < buffer_size)
      continue;
    bytes_written_ = 0;
    pending_buffers_.pop_front();
  }
  // Watching an idle pipe would post a task for every change of its state.
  pipe_watcher_.Cancel();
  return TETHER_RESULT_OK;
}

TetherResult TetherDecoderBufferWriter::WatchPipe() {
  if (pipe_watcher_.IsWatching())
    return TETHER_RESULT_OK;
  TetherResult result = pipe_watcher_.Start(
      producer_handle_.get(), TETHER_HANDLE_SIGNAL_WRITABLE,
      base::Bind(&TetherDecoderBufferWriter::OnPipeWritable, weak_factory_.GetWeakPtr()));
  if (result != TETHER_RESULT_OK)
    OnPipeError(result);
  return result;
}

void TetherDecoderBufferWriter::OnPipeError(TetherResult result) {
  DVLOG(1) << __func__ << "(" << result << ")";
  DCHECK(IsPipeReadWriteError(result));
  if (!pending_buffers_.empty()) {
    DVLOG(1) << __func__ << ": writing to data pipe failed. result=" << result
             << ", buffer size=" << pending_buffers_.front()->data_size()
             << ", num_bytes(written)=" << bytes_written_;
  }
  pending_buffers_.clear();
  bytes_written_ = 0;
  pipe_watcher_.Cancel();
  producer_handle_.reset();
}

}  // namespace media
