#include "media/tether/tether_decoder_buffer_transfer.h"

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

TetherDecoderBufferReader::PendingRead::PendingRead(scoped_refptr<DecoderBuffer> buffer,
                                                    const ReadCB& read_cb)
    : buffer(std::move(buffer)), read_cb(read_cb) {}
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

void TetherDecoderBufferReader::ReadDecoderBuffer(tetherm::DecoderBufferPtr tether_buffer,
                                                  const ReadCB& read_cb) {
  DVLOG(3) << __func__;
  if (!consumer_handle_.is_valid()) {
    DVLOG(1) << __func__ << ": Failed to read DecoderBuffer because the pipe is already closed";
    read_cb.Run(nullptr);
    return;
  }

  scoped_refptr<DecoderBuffer> media_buffer;
  if (!tether_buffer.is_null() && tether_buffer->data_size <= kMaxDataSize)
    media_buffer = tether::ConvertTo<scoped_refptr<DecoderBuffer>>(tether_buffer);
  if (!media_buffer) {
    // The payload of a refused buffer would be read as the next one's.
    DVLOG(1) << __func__ << ": refused DecoderBuffer";
    read_cb.Run(nullptr);
    OnPipeError(TETHER_RESULT_INVALID_ARGUMENT);
    return;
  }

  const bool has_payload = !media_buffer->end_of_stream() && media_buffer->data_size() > 0;
  if (!has_payload && pending_reads_.empty()) {
    read_cb.Run(media_buffer);
    return;
  }
  pending_reads_.emplace_back(std::move(media_buffer), read_cb);
  if (pending_reads_.size() == 1)
    ReadDecoderBufferData();
}

void TetherDecoderBufferReader::WatchPipe() {
  if (pipe_watcher_.IsWatching())
    return;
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

void TetherDecoderBufferReader::ReadDecoderBufferData() {
  DVLOG(4) << __func__;
  base::WeakPtr<TetherDecoderBufferReader> self = weak_this_;
  while (self && !pending_reads_.empty()) {
    PendingRead& front = pending_reads_.front();
    const bool has_payload = !front.buffer->end_of_stream() && front.buffer->data_size() > 0;
    if (has_payload) {
      const uint32_t buffer_size = static_cast<uint32_t>(front.buffer->data_size());
      uint32_t num_bytes = buffer_size - bytes_read_;
      DCHECK_GT(num_bytes, 0u);
      TetherResult result =
          tether::ReadDataRaw(consumer_handle_.get(), front.buffer->writable_data() + bytes_read_,
                              &num_bytes, TETHER_READ_DATA_FLAG_NONE);
      if (result == TETHER_RESULT_SHOULD_WAIT) {
        WatchPipe();
        return;
      }
      if (result != TETHER_RESULT_OK) {
        OnPipeError(result);
        return;
      }
      bytes_read_ += num_bytes;
      if (bytes_read_ < buffer_size)
        continue;
    }
    bytes_read_ = 0;
    PendingRead done = std::move(pending_reads_.front());
    pending_reads_.pop_front();
    // The callback may destroy this reader.
    done.read_cb.Run(std::move(done.buffer));
  }
  // Watching an idle pipe would post a task for every change of its state.
  if (self)
    pipe_watcher_.Cancel();
}

void TetherDecoderBufferReader::OnPipeError(TetherResult result) {
  DVLOG(1) << __func__ << "(" << result << ")";
  DCHECK(IsPipeReadWriteError(result));
  if (!pending_reads_.empty()) {
    DVLOG(1) << __func__ << ": reading from data pipe failed. result=" << result
             << ", buffer size=" << pending_reads_.front().buffer->data_size()
             << ", num_bytes(read)=" << bytes_read_;
  }
  bytes_read_ = 0;
  pipe_watcher_.Cancel();
  consumer_handle_.reset();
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

tetherm::DecoderBufferPtr TetherDecoderBufferWriter::WriteDecoderBuffer(
    const scoped_refptr<DecoderBuffer>& media_buffer) {
  DVLOG(3) << __func__;
  if (!producer_handle_.is_valid()) {
    DVLOG(1) << __func__ << ": Failed to write DecoderBuffer because the pipe is already closed";
    return nullptr;
  }
  tetherm::DecoderBufferPtr tether_buffer =
      tether::ConvertTo<tetherm::DecoderBufferPtr>(media_buffer);
  if (!media_buffer->end_of_stream() && media_buffer->data_size() > 0) {
    pending_buffers_.push_back(media_buffer);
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
