/*
 * Serves one demuxer stream to a remote peer by turning the buffers it reads into frames and
 * pushing them through a data pipe. A read-until runs from OnReceivedRpc through ReadUntil,
 * RequestBuffer, OnNewBuffer and TryWriteData, then loops until the requested total, an end of
 * stream, an abort or a config change ends it with SendReadAck. The read callback handle, the
 * flush flag and the pending frame decide whether a step goes ahead. State is touched on the media
 * thread, and calls to the broker are posted to the main thread.
 */
#include "media/remoting/demuxer_stream_adapter.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/decoder_buffer.h"
#include "media/remoting/proto/rpc.pb.h"
#include "media/remoting/proto_enum_utils.h"
#include "media/remoting/proto_utils.h"
#include "media/remoting/rpc_broker.h"

// Every line names the operation and the stream.
#define DEMUXER_VLOG(level) VLOG(level) << __func__ << "[" << name_ << "]: "

namespace media {
namespace remoting {

namespace {

// 524288 bytes. A frame may be longer than this, because TryWriteData keeps an offset and writes
// the rest once the pipe has room.
const uint32_t kDataPipeCapacity = 512 * 1024;

}  // namespace

// The stream pointer is dereferenced here for its type, so it must not be null, and it is not
// owned, so it must outlive the adapter. The watcher is built from the member media_task_runner_
// because the parameter of that name has already been moved from.
DemuxerStreamAdapter::DemuxerStreamAdapter(
    scoped_refptr<base::SingleThreadTaskRunner> main_task_runner,
    scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
    const std::string& name,
    DemuxerStream* demuxer_stream,
    const base::WeakPtr<RpcBroker>& rpc_broker,
    int rpc_handle,
    tetherm::RemotingDataStreamSenderPtrInfo stream_sender_info,
    tether::ScopedDataPipeProducerHandle producer_handle,
    const ErrorCallback& error_callback)
    : main_task_runner_(std::move(main_task_runner)),
      media_task_runner_(std::move(media_task_runner)),
      name_(name),
      rpc_broker_(rpc_broker),
      rpc_handle_(rpc_handle),
      demuxer_stream_(demuxer_stream),
      stream_type_(demuxer_stream->type()),
      error_callback_(error_callback),
      remote_callback_handle_(kInvalidRpcHandle),
      remote_read_callback_handle_(kInvalidRpcHandle),
      pipe_watcher_(FROM_HERE, media_task_runner_),
      producer_handle_(std::move(producer_handle)),
      read_weak_factory_(this),
      weak_factory_(this) {
  DCHECK(main_task_runner_);
  DCHECK(media_task_runner_);
  // BindToCurrentLoop below captures the thread it is called on, so constructing the adapter
  // elsewhere would deliver RPCs to the wrong thread.
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK(!error_callback_.is_null());
  DCHECK(stream_type_ == DemuxerStream::AUDIO || stream_type_ == DemuxerStream::VIDEO);

  // The broker delivers on the main thread; the adapter works here.
  const RpcBroker::ReceiveMessageCallback receive_callback = BindToCurrentLoop(
      RpcBroker::ReceiveMessageCallback(base::Bind(&DemuxerStreamAdapter::OnReceivedRpc,
                                                   weak_factory_.GetWeakPtr())));
  // The broker's weak pointer is only copied here and is dereferenced when the task runs on the
  // main thread. If the broker is gone by then, the task does nothing.
  main_task_runner_->PostTask(FROM_HERE,
                              base::Bind(&RpcBroker::RegisterMessageReceiverCallback,
                                         rpc_broker_, rpc_handle_, receive_callback));

  // Binding on the media thread makes the sender's calls and its connection error arrive there,
  // which OnFatalError requires.
  stream_sender_.Bind(std::move(stream_sender_info));
  stream_sender_.set_connection_error_handler(base::Bind(
      &DemuxerStreamAdapter::OnFatalError, weak_factory_.GetWeakPtr(), TETHER_PIPE_ERROR));
}

// Must run on the media thread, where the weak pointers are used. An RPC still on its way when the
// adapter dies is dropped by its weak pointer, so unregistering later on the main thread leaves no
// dangling call.
DemuxerStreamAdapter::~DemuxerStreamAdapter() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  main_task_runner_->PostTask(
      FROM_HERE,
      base::Bind(&RpcBroker::UnregisterMessageReceiverCallback, rpc_broker_, rpc_handle_));
}

// static
bool DemuxerStreamAdapter::CreateDataPipe(tether::ScopedDataPipeProducerHandle* producer,
                                          tether::ScopedDataPipeConsumerHandle* consumer) {
  // An element size of 1 lets a write stop at any byte, which the partial writes in TryWriteData
  // depend on.
  const TetherCreateDataPipeOptions options = {sizeof(TetherCreateDataPipeOptions), 0, 1,
                                               kDataPipeCapacity};
  if (tether::CreateDataPipe(&options, producer, consumer) == TETHER_RESULT_OK)
    return true;
  producer->reset();
  consumer->reset();
  return false;
}

// Both edges of a flush drop the pending frame, even if the pipe has taken part of it. Such a
// frame was never added to last_count_, so the returned count covers completed frames only.
base::Optional<uint32_t> DemuxerStreamAdapter::SignalFlush(bool flushing) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DEMUXER_VLOG(2) << "flushing=" << flushing;
  if (flushing == pending_flush_)
    return base::nullopt;

  // A read issued before this point is never delivered.
  ResetPendingFrame();
  read_weak_factory_.InvalidateWeakPtrs();

  pending_flush_ = flushing;
  if (flushing) {
    // Bytes already in the pipe are not taken back here; the sender is told to cancel them. It is
    // told at the start of a flush and not again at its end.
    stream_sender_->CancelInFlightData();
  } else {
    // The read-until in progress when the flush began is never answered.
    remote_read_callback_handle_ = kInvalidRpcHandle;
  }
  return last_count_;
}

uint64_t DemuxerStreamAdapter::GetBytesWrittenAndReset() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  // Counts whole frames as they go into the pipe, headers included, so the figure is somewhat
  // above the media payload.
  const uint64_t current = bytes_written_to_pipe_;
  bytes_written_to_pipe_ = 0;
  return current;
}

// Runs on the media thread through the callback bound in the constructor. An unknown procedure is
// logged and is not an error.
void DemuxerStreamAdapter::OnReceivedRpc(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK(message);
  DCHECK_EQ(rpc_handle_, message->handle());
  switch (message->proc()) {
    case pb::RpcMessage::RPC_DS_INITIALIZE:
      Initialize(message->rpc_oneof_case() == pb::RpcMessage::kIntegerValue
                     ? message->integer_value()
                     : 0);
      break;
    case pb::RpcMessage::RPC_DS_READUNTIL:
      ReadUntil(std::move(message));
      break;
    case pb::RpcMessage::RPC_DS_ENABLEBITSTREAMCONVERTER:
      EnableBitstreamConverter();
      break;
    default:
      DEMUXER_VLOG(1) << "Unknown RPC: " << message->proc();
  }
}

void DemuxerStreamAdapter::Initialize(int remote_callback_handle) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DEMUXER_VLOG(2) << "Received RPC_DS_INITIALIZE with remote_callback_handle="
                  << remote_callback_handle;
  // A repeat with the same handle is dropped without a second answer. A different handle means
  // that the two sides disagree about the session, which is fatal, and the first handle stays in
  // force.
  if (remote_callback_handle_ != kInvalidRpcHandle) {
    DEMUXER_VLOG(1) << "Duplicated initialization. Have: " << remote_callback_handle_
                    << ", Given: " << remote_callback_handle;
    if (remote_callback_handle_ != remote_callback_handle)
      OnFatalError(PEERS_OUT_OF_SYNC);
    return;
  }
  remote_callback_handle_ = remote_callback_handle;

  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  rpc->set_handle(remote_callback_handle_);
  rpc->set_proc(pb::RpcMessage::RPC_DS_INITIALIZE_CALLBACK);
  pb::DemuxerStreamInitializeCallback* init_cb =
      rpc->mutable_demuxer_stream_initialize_callback();
  init_cb->set_type(stream_type_);
  std::string config_text;
  // Only the config of the stream's own type is filled in, so the other one stays invalid.
  // SendReadAck relies on this to choose which config to send.
  if (stream_type_ == DemuxerStream::VIDEO) {
    video_config_ = demuxer_stream_->video_decoder_config();
    ConvertVideoDecoderConfigToProto(video_config_, init_cb->mutable_video_decoder_config());
    config_text = video_config_.AsHumanReadableString();
  } else {
    audio_config_ = demuxer_stream_->audio_decoder_config();
    ConvertAudioDecoderConfigToProto(audio_config_, init_cb->mutable_audio_decoder_config());
    config_text = audio_config_.AsHumanReadableString();
  }
  DEMUXER_VLOG(2) << "Sending RPC_DS_INITIALIZE_CALLBACK to " << rpc->handle()
                  << " with decoder_config={" << config_text << "}";
  SendMessageToRemote(std::move(rpc));

  // From here on the watcher calls TryWriteData when the pipe is writable, which resumes a frame
  // that did not fit.
  if (!pipe_watcher_.IsWatching()) {
    DEMUXER_VLOG(2) << "Start Tether data pipe watcher";
    pipe_watcher_.Start(
        producer_handle_.get(), TETHER_HANDLE_SIGNAL_WRITABLE,
        base::Bind(&DemuxerStreamAdapter::TryWriteData, weak_factory_.GetWeakPtr()));
  }
}

// The count in the request is a running total since construction, not a number of further frames:
// with last_count_ at 1, a count of 3 asks for two more. A missing payload is fatal even during a
// flush, because it is checked first. The requests turned away after that get no acknowledgement.
void DemuxerStreamAdapter::ReadUntil(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  if (message->rpc_oneof_case() != pb::RpcMessage::kDemuxerStreamReadUntil) {
    DEMUXER_VLOG(1) << "Missing required DemuxerStreamReadUntil struct in RPC";
    OnFatalError(RPC_INVALID);
    return;
  }
  const pb::DemuxerStreamReadUntil& read_until = message->demuxer_stream_read_until();
  DEMUXER_VLOG(2) << "Received RPC_DS_READUNTIL with callback_handle="
                  << read_until.callback_handle() << ", count=" << read_until.count();
  if (pending_flush_) {
    DEMUXER_VLOG(2) << "Skip actions since it's in the flushing state";
    return;
  }
  if (remote_read_callback_handle_ != kInvalidRpcHandle) {
    DEMUXER_VLOG(2) << "Ignore read request while it's in the reading state.";
    return;
  }
  // Accepting such a count would break the end test in TryWriteData, which compares for equality
  // after adding one and would never match a total already passed.
  if (read_until.count() <= last_count_) {
    DEMUXER_VLOG(1) << "Request count shouldn't be smaller than or equal to current frame count";
    return;
  }
  // Both fields are set before RequestBuffer, which does nothing without a valid handle. The
  // demuxer may also answer inside Read and need them at once.
  read_until_count_ = read_until.count();
  remote_read_callback_handle_ = read_until.callback_handle();
  RequestBuffer();
}

void DemuxerStreamAdapter::EnableBitstreamConverter() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DEMUXER_VLOG(2) << "Received RPC_DS_ENABLEBITSTREAMCONVERTER";
  demuxer_stream_->EnableBitstreamConverter();
}

// During a flush the old handle is still set, so the flag has to be tested too.
bool DemuxerStreamAdapter::IsProcessingReadRequest() const {
  return remote_read_callback_handle_ != kInvalidRpcHandle && !pending_flush_;
}

void DemuxerStreamAdapter::RequestBuffer() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  // Checked again because this may run as a posted task, and a flush can have begun since it was
  // posted.
  if (!IsProcessingReadRequest()) {
    DEMUXER_VLOG(2) << "Skip actions since it's not in the reading state";
    return;
  }
  // Bound to read_weak_factory_ so that SignalFlush can cancel this callback alone, leaving the
  // watcher and RPC callbacks, which use weak_factory_, working.
  demuxer_stream_->Read(
      base::Bind(&DemuxerStreamAdapter::OnNewBuffer, read_weak_factory_.GetWeakPtr()));
}

void DemuxerStreamAdapter::OnNewBuffer(DemuxerStream::Status status,
                                       const scoped_refptr<DecoderBuffer>& buffer) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DEMUXER_VLOG(3) << "status=" << status;
  if (!IsProcessingReadRequest()) {
    DEMUXER_VLOG(2) << "Skip actions since it's not in the reading state";
    return;
  }
  switch (status) {
    case DemuxerStream::kAborted:
      DCHECK(!buffer);
      // Acknowledged as aborted, not with the status of the read before.
      media_status_ = status;
      SendReadAck();
      return;
    // Ends the read-until early with last_count_ unchanged, since no frame was sent. The peer has
    // to ask again to get the buffers that follow.
    case DemuxerStream::kConfigChanged:
      DCHECK(!buffer);
      media_status_ = status;
      // The acknowledgement carries the new config of the stream's type.
      if (stream_type_ == DemuxerStream::VIDEO)
        video_config_ = demuxer_stream_->video_decoder_config();
      else
        audio_config_ = demuxer_stream_->audio_decoder_config();
      SendReadAck();
      return;
    case DemuxerStream::kOk: {
      DCHECK(buffer);
      // One frame is in hand at a time: the next read is requested only after ResetPendingFrame
      // has run.
      DCHECK(pending_frame_.empty());
      media_status_ = status;
      if (!producer_handle_.is_valid())
        return;
      pending_frame_ = DecoderBufferToByteArray(*buffer);
      if (pending_frame_.empty()) {
        // Too large for the frame's header: writing it would stall the
        // read-until for good, and dropping it would lose media.
        DEMUXER_VLOG(1) << "Buffer cannot be framed";
        OnFatalError(TETHER_PIPE_ERROR);
        return;
      }
      // Remembered apart from the bytes, because TryWriteData must know after the last chunk that
      // no further read should follow.
      pending_frame_is_eos_ = buffer->end_of_stream();
      // The first attempt is made directly. If the pipe is full, the frame stays pending for the
      // watcher.
      TryWriteData(TETHER_RESULT_OK);
      return;
    }
  }
}

void DemuxerStreamAdapter::TryWriteData(TetherResult /* result */) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  // The outcome of the write decides, not the watcher's result.
  if (!IsProcessingReadRequest()) {
    DEMUXER_VLOG(3) << "Skip actions since it's not in the reading state";
    return;
  }
  // The pipe can become writable while a demuxer read is still outstanding, and then there is
  // nothing to write yet.
  if (pending_frame_.empty()) {
    DEMUXER_VLOG(3) << "No data available, waiting for demuxer";
    return;
  }
  if (!stream_sender_ || !producer_handle_.is_valid()) {
    DEMUXER_VLOG(1) << "Ignore since data pipe stream sender is invalid";
    return;
  }

  // Goes in as the bytes left and comes back as the bytes taken. For a frame of 600 bytes and a
  // pipe with room for 256, it goes in as 600 and returns 256, and the next call starts at offset
  // 256 with 344 left.
  uint32_t num_bytes = static_cast<uint32_t>(pending_frame_.size() - pending_frame_offset_);
  const TetherResult result =
      tether::WriteDataRaw(producer_handle_.get(), pending_frame_.data() + pending_frame_offset_,
                           &num_bytes, TETHER_WRITE_DATA_FLAG_NONE);
  // Nothing was taken, so offset and counters stay as they are and the watcher retries.
  if (result == TETHER_RESULT_SHOULD_WAIT)
    return;
  if (result != TETHER_RESULT_OK) {
    DEMUXER_VLOG(1) << "Pipe was closed unexpectedly (or a bug). result:" << result;
    OnFatalError(TETHER_PIPE_ERROR);
    return;
  }

  // Announced after the bytes are in the pipe, with the offset from before this write, hence ahead
  // of the addition below.
  stream_sender_->ConsumeDataChunk(pending_frame_offset_, num_bytes,
                                   static_cast<uint32_t>(pending_frame_.size()));
  pending_frame_offset_ += num_bytes;
  bytes_written_to_pipe_ += num_bytes;
  if (pending_frame_offset_ != pending_frame_.size())
    return;  // The watcher calls again when the pipe has room.

  stream_sender_->SendFrame();
  // Saved because ResetPendingFrame clears the flag. The count goes up before SendReadAck, which
  // reports it.
  const bool was_eos = pending_frame_is_eos_;
  ++last_count_;
  ResetPendingFrame();
  // Equality is enough: ReadUntil accepts only totals above last_count_, and the count grows by
  // one per frame.
  if (was_eos || last_count_ == read_until_count_) {
    SendReadAck();
  } else {
    // Posted rather than called, so that a demuxer answering inside Read does not nest one more
    // round of calls on the stack for each frame.
    media_task_runner_->PostTask(
        FROM_HERE, base::Bind(&DemuxerStreamAdapter::RequestBuffer, weak_factory_.GetWeakPtr()));
  }
}

// Closes the read-until in progress, whether it reached its total or not. The count tells the peer
// how far the stream got, and the status tells it why the reading stopped.
void DemuxerStreamAdapter::SendReadAck() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DEMUXER_VLOG(3) << "last_count_=" << last_count_
                  << ", remote_read_callback_handle=" << remote_read_callback_handle_
                  << ", media_status=" << media_status_;
  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  rpc->set_handle(remote_read_callback_handle_);
  rpc->set_proc(pb::RpcMessage::RPC_DS_READUNTIL_CALLBACK);
  pb::DemuxerStreamReadUntilCallback* message = rpc->mutable_demuxer_stream_read_until_callback();
  message->set_count(last_count_);
  const base::Optional<pb::DemuxerStreamReadUntilCallback::Status> status =
      ToProtoDemuxerStreamStatus(media_status_);
  DCHECK(status);
  message->set_status(status.value());
  std::string config_text = "DID NOT CHANGE";
  if (media_status_ == DemuxerStream::kConfigChanged) {
    // At most one config is valid here, as OnNewBuffer stores only the one of the stream's type.
    if (audio_config_.IsValidConfig()) {
      ConvertAudioDecoderConfigToProto(audio_config_, message->mutable_audio_decoder_config());
      config_text = audio_config_.AsHumanReadableString();
    } else if (video_config_.IsValidConfig()) {
      ConvertVideoDecoderConfigToProto(video_config_, message->mutable_video_decoder_config());
      config_text = video_config_.AsHumanReadableString();
    }
  }
  DEMUXER_VLOG(2) << "Sending RPC_DS_READUNTIL_CALLBACK to " << rpc->handle()
                  << " with count=" << message->count() << ", status=" << message->status()
                  << ", decoder_config={" << config_text << "}";
  SendMessageToRemote(std::move(rpc));

  // Clearing the handle lets the next read-until in. The configs are cleared so that a later
  // acknowledgement cannot carry an old one.
  remote_read_callback_handle_ = kInvalidRpcHandle;
  audio_config_ = AudioDecoderConfig();
  video_config_ = VideoDecoderConfig();
}

void DemuxerStreamAdapter::OnFatalError(StopTrigger stop_trigger) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DEMUXER_VLOG(1) << __func__ << " with StopTrigger " << stop_trigger;
  if (error_callback_.is_null())
    return;
  if (pipe_watcher_.IsWatching()) {
    DEMUXER_VLOG(2) << "Cancel tether data pipe watcher";
    pipe_watcher_.Cancel();
  }
  // Copied and reset before running, so that an error raised from inside the callback returns
  // early, and the callback stays alive even if its owner deletes the adapter.
  ErrorCallback error_callback = error_callback_;
  error_callback_.Reset();
  error_callback.Run(stop_trigger);
}

void DemuxerStreamAdapter::ResetPendingFrame() {
  pending_frame_.clear();
  pending_frame_offset_ = 0;
  pending_frame_is_eos_ = false;
}

// Messages reach the broker in the order they were sent here, since they are posted from one
// thread to one task runner. They are dropped if the broker is gone.
void DemuxerStreamAdapter::SendMessageToRemote(std::unique_ptr<pb::RpcMessage> message) {
  main_task_runner_->PostTask(FROM_HERE, base::Bind(&RpcBroker::SendMessageToRemote,
                                                    rpc_broker_, base::Passed(&message)));
}

}  // namespace remoting
}  // namespace media
