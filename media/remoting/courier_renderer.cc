/*
 * Plays media on a remote receiver by turning renderer calls into RPC messages and the receiver's
 * messages into RendererClient calls. Start-up is a chain of states: Initialize asks the
 * controller for data pipes, OnDataPipeCreated builds the stream adapters and asks for a remote
 * renderer, AcquireRendererDone initializes it, and InitializeCallback enters STATE_PLAYING. State
 * changes happen on the media thread, while the controller and the broker are reached through
 * tasks on the main thread. Time and frame reports from the receiver are watched for poor
 * playback. Failures meet in OnFatalError, which tells the controller and leaves the object in
 * STATE_ERROR for good.
 */
#include "media/remoting/courier_renderer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/time/default_tick_clock.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/cdm_context.h"
#include "media/base/media_resource.h"
#include "media/base/renderer_client.h"
#include "media/base/video_frame.h"
#include "media/base/video_renderer_sink.h"
#include "media/remoting/demuxer_stream_adapter.h"
#include "media/remoting/proto/rpc.pb.h"
#include "media/remoting/proto_enum_utils.h"
#include "media/remoting/proto_utils.h"
#include "media/remoting/rpc_broker.h"
#include "skia/include/core/SkBitmap.h"
#include "ui/gfx/geometry/size.h"

namespace media {
namespace remoting {

namespace {

// After a seek, a rate change or a flush the receiver needs a moment to
// settle; until then neither check looks at its reports.
constexpr base::TimeDelta kStabilizationPeriod = base::TimeDelta::FromSeconds(2);
// Both playback checks work on the reports inside this window and judge nothing until the reports
// span it.
constexpr base::TimeDelta kTrackingWindow = base::TimeDelta::FromSeconds(5);
// A gap of this size between the media time and the expected time, in either direction, counts as
// one irregular measurement.
constexpr base::TimeDelta kMediaPlaybackDelayThreshold = base::TimeDelta::FromMilliseconds(750);
constexpr int kPlaybackDelayCountThreshold = 3;
constexpr int kMaxNumVideoFramesDroppedPercentage = 3;
// This is both the timer period and the divisor in ToKilobitsPerSecond, which does not measure the
// elapsed time itself. Starting the timer with another period would make the rates wrong.
constexpr base::TimeDelta kDataFlowPollPeriod = base::TimeDelta::FromSeconds(10);

// The frame left in the sink when the renderer goes.
constexpr int kBlackFrameWidth = 1280;
constexpr int kBlackFrameHeight = 720;

// Bytes per second divided by 128 is bytes * 8 / 1024, so a kilobit here is 1024 bits. 1,280,000
// bytes in one 10-second period are 128,000 bytes per second and give 1000. The cap comes before
// the cast because converting a double beyond the int range is undefined.
int ToKilobitsPerSecond(uint64_t bytes) {
  const double kilobits_per_second = bytes / kDataFlowPollPeriod.InSecondsF() / 128;
  DCHECK_GE(kilobits_per_second, 0);
  return static_cast<int>(std::min<double>(kilobits_per_second, std::numeric_limits<int>::max()));
}

}  // namespace

// The thread this runs on becomes main_task_runner_. |controller| must be alive, as it is asked
// for the broker at once. The callbacks registered below carry weak pointers that are only passed
// along on the main thread; they are tested when the posted task runs on the media thread.
CourierRenderer::CourierRenderer(scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
                                 const base::WeakPtr<CourierRendererController>& controller,
                                 VideoRendererSink* video_renderer_sink)
    : state_(STATE_UNINITIALIZED),
      main_task_runner_(base::ThreadTaskRunnerHandle::Get()),
      media_task_runner_(std::move(media_task_runner)),
      media_resource_(nullptr),
      client_(nullptr),
      controller_(controller),
      rpc_broker_(controller_->GetRpcBroker()),
      rpc_handle_(rpc_broker_->GetUniqueHandle()),
      remote_renderer_handle_(kInvalidRpcHandle),
      video_renderer_sink_(video_renderer_sink),
      playback_rate_(0),
      stats_updated_(false),
      sum_video_frames_decoded_(0),
      sum_video_frames_dropped_(0),
      times_playback_delayed_(0),
      clock_(new base::DefaultTickClock()),
      interstitial_type_(BETWEEN_SESSIONS),
      weak_factory_(this) {
  VLOG(2) << __func__;
  // The controller may show the first picture within this call.
  controller_->SetShowInterstitialCallback(
      base::Bind(&CourierRenderer::RenderInterstitialAndShow, media_task_runner_,
                 weak_factory_.GetWeakPtr()));
  // One handle receives both the replies to this object's requests and the client events;
  // OnReceivedRpc tells them apart by proc.
  rpc_broker_->RegisterMessageReceiverCallback(
      rpc_handle_, base::Bind(&CourierRenderer::OnMessageReceivedOnMainThread, media_task_runner_,
                              weak_factory_.GetWeakPtr()));
}

// Runs on the media thread, whereas the controller and the broker are used on the main thread, so
// both unregistrations are posted. They are bound to weak pointers and do nothing if the target is
// gone by then. A message that still arrives before the second task runs is dropped, because its
// own task holds a weak pointer to this object.
CourierRenderer::~CourierRenderer() {
  VLOG(2) << __func__;
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  main_task_runner_->PostTask(
      FROM_HERE, base::Bind(&CourierRendererController::SetShowInterstitialCallback, controller_,
                            CourierRendererController::ShowInterstitialCallback()));
  main_task_runner_->PostTask(FROM_HERE,
                              base::Bind(&RpcBroker::UnregisterMessageReceiverCallback,
                                         rpc_broker_, rpc_handle_));

  // Leave the sink black rather than showing a remoting picture.
  if (interstitial_type_ != BETWEEN_SESSIONS) {
    PaintInterstitial(
        VideoFrame::CreateBlackFrame(gfx::Size(kBlackFrameWidth, kBlackFrameHeight)),
        BETWEEN_SESSIONS);
  }
}

// Returns at once; |init_cb| runs later, from InitializeCallback or OnFatalError, or from a posted
// task when the state or the arguments are wrong. |media_resource| and |client| are kept as raw
// pointers and must stay alive while this object uses them. A second call is refused, since the
// state has left STATE_UNINITIALIZED.
void CourierRenderer::Initialize(MediaResource* media_resource,
                                 RendererClient* client,
                                 const PipelineStatusCB& init_cb) {
  VLOG(2) << __func__;
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  if (state_ != STATE_UNINITIALIZED || !media_resource || !client) {
    media_task_runner_->PostTask(FROM_HERE,
                                 base::Bind(init_cb, PIPELINE_ERROR_INVALID_STATE));
    return;
  }

  media_resource_ = media_resource;
  client_ = client;
  init_workflow_done_callback_ = init_cb;
  state_ = STATE_CREATE_PIPE;

  // A stream whose pipe cannot be made is not served.
  std::unique_ptr<tether::DataPipe> audio_data_pipe;
  // Each pointer stays null when its stream is missing or its pipe fails. Having no usable stream
  // at all is not an error yet; OnDataPipeCreated decides that.
  std::unique_ptr<tether::DataPipe> video_data_pipe;
  tether::ScopedDataPipeProducerHandle producer;
  tether::ScopedDataPipeConsumerHandle consumer;
  if (media_resource_->GetFirstStream(DemuxerStream::AUDIO) &&
      DemuxerStreamAdapter::CreateDataPipe(&producer, &consumer)) {
    audio_data_pipe.reset(new tether::DataPipe(std::move(producer), std::move(consumer)));
  }
  if (media_resource_->GetFirstStream(DemuxerStream::VIDEO) &&
      DemuxerStreamAdapter::CreateDataPipe(&producer, &consumer)) {
    video_data_pipe.reset(new tether::DataPipe(std::move(producer), std::move(consumer)));
  }

  // The reply arrives on the main thread, so it is bound to a static function that takes the weak
  // pointer as a plain argument and does not touch the object there.
  main_task_runner_->PostTask(
      FROM_HERE,
      base::Bind(&CourierRendererController::StartDataPipe, controller_,
                 base::Passed(&audio_data_pipe), base::Passed(&video_data_pipe),
                 CourierRendererController::DataPipeStartCallback(
                     base::Bind(&CourierRenderer::OnDataPipeCreatedOnMainThread,
                                media_task_runner_, weak_factory_.GetWeakPtr(), rpc_broker_))));
}

// Reports that no CDM was attached before returning, so the caller must be ready for
// |cdm_attached_cb| to run inside this call.
void CourierRenderer::SetCdm(CdmContext* cdm_context, const CdmAttachedCB& cdm_attached_cb) {
  VLOG(2) << __func__ << " cdm_id:" << (cdm_context ? cdm_context->GetCdmId() : 0);
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  // Remoted playback takes no CDM here.
  if (!cdm_attached_cb.is_null())
    cdm_attached_cb.Run(false);
}

// Signals the flush to both stream adapters and passes the counts they return to the receiver. The
// callback then waits in flush_cb_ until FlushUntilCallback runs it, or OnFatalError if something
// breaks first. While flush_cb_ is set, the playback checks ignore the receiver's reports.
void CourierRenderer::Flush(const base::Closure& flush_cb) {
  VLOG(2) << __func__;
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  // Only the error state expects this; in any other the call is out of order
  // and is answered at once rather than failing.
  if (state_ != STATE_PLAYING || !flush_cb_.is_null()) {
    LOG_IF(WARNING, state_ != STATE_ERROR) << "Flush in state " << state_;
    // Posted rather than run here, so that |flush_cb| does not re-enter the caller.
    media_task_runner_->PostTask(FROM_HERE, flush_cb);
    return;
  }

  state_ = STATE_FLUSHING;
  base::Optional<uint32_t> flush_audio_count;
  if (audio_demuxer_stream_adapter_)
    flush_audio_count = audio_demuxer_stream_adapter_->SignalFlush(true);
  base::Optional<uint32_t> flush_video_count;
  if (video_demuxer_stream_adapter_)
    flush_video_count = video_demuxer_stream_adapter_->SignalFlush(true);
  if ((audio_demuxer_stream_adapter_ && !flush_audio_count) ||
      (video_demuxer_stream_adapter_ && !flush_video_count)) {
    VLOG(1) << "Ignoring flush request while under flushing operation";
    return;
  }

  flush_cb_ = flush_cb;

  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  rpc->set_handle(remote_renderer_handle_);
  rpc->set_proc(pb::RpcMessage::RPC_R_FLUSHUNTIL);
  pb::RendererFlushUntil* message = rpc->mutable_renderer_flush_until();
  if (flush_audio_count)
    message->set_audio_count(*flush_audio_count);
  if (flush_video_count)
    message->set_video_count(*flush_video_count);
  // The reply comes back to this handle as RPC_R_FLUSHUNTIL_CALLBACK.
  message->set_callback_handle(rpc_handle_);
  VLOG(2) << __func__ << ": Sending RPC_R_FLUSHUNTIL to " << rpc->handle()
          << " with audio_count=" << message->audio_count()
          << ", video_count=" << message->video_count()
          << ", callback_handle=" << message->callback_handle();
  SendRpcToRemote(std::move(rpc));
}

// Takes the seek target as the current media time at once, so that GetMediaTime does not keep
// returning the old position until the receiver's first update. A call outside STATE_PLAYING is
// dropped, not remembered for later.
void CourierRenderer::StartPlayingFrom(base::TimeDelta time) {
  VLOG(2) << __func__ << ": " << time.InMicroseconds();
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  if (state_ != STATE_PLAYING) {
    LOG_IF(WARNING, state_ != STATE_ERROR) << "StartPlayingFrom in state " << state_;
    return;
  }

  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  rpc->set_handle(remote_renderer_handle_);
  rpc->set_proc(pb::RpcMessage::RPC_R_STARTPLAYINGFROM);
  rpc->set_integer64_value(time.InMicroseconds());
  VLOG(2) << __func__ << ": Sending RPC_R_STARTPLAYINGFROM to " << rpc->handle()
          << " with time_usec=" << rpc->integer64_value();
  SendRpcToRemote(std::move(rpc));

  {
    // GetMediaTime has no thread check and reads under this lock, so the write needs it too. It is
    // released before the measurements are reset.
    base::AutoLock auto_lock(time_lock_);
    current_media_time_ = time;
  }
  ResetMeasurements();
}

// Also accepted while flushing, unlike StartPlayingFrom. The rate is kept because
// OnMediaTimeUpdated multiplies wall time by it. The reset then discards samples taken at the old
// rate, which would look like irregular playback when measured against the new one.
void CourierRenderer::SetPlaybackRate(double playback_rate) {
  VLOG(2) << __func__ << ": " << playback_rate;
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  if (state_ != STATE_FLUSHING && state_ != STATE_PLAYING) {
    LOG_IF(WARNING, state_ != STATE_ERROR) << "SetPlaybackRate in state " << state_;
    return;
  }

  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  rpc->set_handle(remote_renderer_handle_);
  rpc->set_proc(pb::RpcMessage::RPC_R_SETPLAYBACKRATE);
  rpc->set_double_value(playback_rate);
  VLOG(2) << __func__ << ": Sending RPC_R_SETPLAYBACKRATE to " << rpc->handle()
          << " with rate=" << rpc->double_value();
  SendRpcToRemote(std::move(rpc));
  playback_rate_ = playback_rate;
  ResetMeasurements();
}

// Accepted in the same states as SetPlaybackRate, but without a reset, since the volume changes
// neither the media time nor the frame counts that are measured.
void CourierRenderer::SetVolume(float volume) {
  VLOG(2) << __func__ << ": " << volume;
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  if (state_ != STATE_FLUSHING && state_ != STATE_PLAYING) {
    LOG_IF(WARNING, state_ != STATE_ERROR) << "SetVolume in state " << state_;
    return;
  }

  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  rpc->set_handle(remote_renderer_handle_);
  rpc->set_proc(pb::RpcMessage::RPC_R_SETVOLUME);
  rpc->set_double_value(volume);
  VLOG(2) << __func__ << ": Sending RPC_R_SETVOLUME to " << rpc->handle()
          << " with volume=" << rpc->double_value();
  SendRpcToRemote(std::move(rpc));
}

base::TimeDelta CourierRenderer::GetMediaTime() {
  // No extrapolation: the value moves at each seek and each time update.
  base::AutoLock auto_lock(time_lock_);
  return current_media_time_;
}

// static
void CourierRenderer::OnMessageReceivedOnMainThread(
    scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
    base::WeakPtr<CourierRenderer> self,
    std::unique_ptr<pb::RpcMessage> message) {
  // The weak pointer is only carried across here. The task tests it on the media thread and drops
  // the message if the renderer is gone.
  media_task_runner->PostTask(
      FROM_HERE, base::Bind(&CourierRenderer::OnReceivedRpc, self, base::Passed(&message)));
}

// static
void CourierRenderer::OnDataPipeCreatedOnMainThread(
    scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
    base::WeakPtr<CourierRenderer> self,
    base::WeakPtr<RpcBroker> rpc_broker,
    tetherm::RemotingDataStreamSenderPtrInfo audio,
    tetherm::RemotingDataStreamSenderPtrInfo video,
    tether::ScopedDataPipeProducerHandle audio_handle,
    tether::ScopedDataPipeProducerHandle video_handle) {
  // Audio first, so that the video handle is the next one.
  const int audio_rpc_handle = rpc_broker ? rpc_broker->GetUniqueHandle() : kInvalidRpcHandle;
  // Without a broker both handles are invalid, so OnDataPipeCreated builds no adapter and start-up
  // ends with DATA_PIPE_CREATE_ERROR.
  const int video_rpc_handle = rpc_broker ? rpc_broker->GetUniqueHandle() : kInvalidRpcHandle;
  media_task_runner->PostTask(
      FROM_HERE,
      base::Bind(&CourierRenderer::OnDataPipeCreated, self, base::Passed(&audio),
                 base::Passed(&video), base::Passed(&audio_handle), base::Passed(&video_handle),
                 audio_rpc_handle, video_rpc_handle));
}

// A stream gets an adapter only when its demuxer stream, sender, RPC handle and pipe handle are
// all valid. One that lacks any of these is left out and start-up goes on with the other stream;
// only when both are left out does it fail.
void CourierRenderer::OnDataPipeCreated(tetherm::RemotingDataStreamSenderPtrInfo audio,
                                        tetherm::RemotingDataStreamSenderPtrInfo video,
                                        tether::ScopedDataPipeProducerHandle audio_handle,
                                        tether::ScopedDataPipeProducerHandle video_handle,
                                        int audio_rpc_handle,
                                        int video_rpc_handle) {
  VLOG(2) << __func__;
  DCHECK(media_task_runner_->BelongsToCurrentThread());

  // The handles close as they go out of scope.
  if (state_ == STATE_ERROR)
    return;
  DCHECK_EQ(state_, STATE_CREATE_PIPE);
  DCHECK(!init_workflow_done_callback_.is_null());

  DemuxerStream* audio_demuxer_stream = media_resource_->GetFirstStream(DemuxerStream::AUDIO);
  DemuxerStream* video_demuxer_stream = media_resource_->GetFirstStream(DemuxerStream::VIDEO);
  // The adapters receive a plain pointer to this object, which works because this object owns
  // them. Do not hand this callback to anything that can outlive the renderer.
  const DemuxerStreamAdapter::ErrorCallback error_callback =
      base::Bind(&CourierRenderer::OnFatalError, base::Unretained(this));

  if (audio_demuxer_stream && audio.is_valid() && audio_rpc_handle != kInvalidRpcHandle &&
      audio_handle.is_valid()) {
    VLOG(2) << "Initialize audio";
    audio_demuxer_stream_adapter_.reset(new DemuxerStreamAdapter(
        main_task_runner_, media_task_runner_, "audio", audio_demuxer_stream, rpc_broker_,
        audio_rpc_handle, std::move(audio), std::move(audio_handle), error_callback));
  }
  if (video_demuxer_stream && video.is_valid() && video_rpc_handle != kInvalidRpcHandle &&
      video_handle.is_valid()) {
    VLOG(2) << "Initialize video";
    video_demuxer_stream_adapter_.reset(new DemuxerStreamAdapter(
        main_task_runner_, media_task_runner_, "video", video_demuxer_stream, rpc_broker_,
        video_rpc_handle, std::move(video), std::move(video_handle), error_callback));
  }

  if (!audio_demuxer_stream_adapter_ && !video_demuxer_stream_adapter_) {
    OnFatalError(DATA_PIPE_CREATE_ERROR);
    return;
  }

  // The state has to change before the reply can arrive: AcquireRendererDone treats any state but
  // STATE_ACQUIRING as PEERS_OUT_OF_SYNC.
  state_ = STATE_ACQUIRING;
  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  // No remote renderer handle is known yet, so the request goes to a fixed handle and carries
  // rpc_handle_ as the address for the reply.
  rpc->set_handle(kAcquireRendererHandle);
  rpc->set_proc(pb::RpcMessage::RPC_ACQUIRE_RENDERER);
  rpc->set_integer_value(rpc_handle_);
  VLOG(2) << __func__ << ": Sending RPC_ACQUIRE_RENDERER to " << rpc->handle()
          << " with rpc_handle=" << rpc->integer_value();
  SendRpcToRemote(std::move(rpc));
}

// The acquire, initialize and flush replies are checked against the state that waits for them, and
// one that comes at the wrong time is fatal. An unknown proc is only logged.
void CourierRenderer::OnReceivedRpc(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK(message);
  // The broker routed by handle already.
  switch (message->proc()) {
    case pb::RpcMessage::RPC_ACQUIRE_RENDERER_DONE:
      AcquireRendererDone(std::move(message));
      break;
    case pb::RpcMessage::RPC_R_INITIALIZE_CALLBACK:
      InitializeCallback(std::move(message));
      break;
    case pb::RpcMessage::RPC_R_FLUSHUNTIL_CALLBACK:
      FlushUntilCallback();
      break;
    case pb::RpcMessage::RPC_R_SETCDM_CALLBACK:
      SetCdmCallback(std::move(message));
      break;
    case pb::RpcMessage::RPC_RC_ONTIMEUPDATE:
      OnTimeUpdate(std::move(message));
      break;
    case pb::RpcMessage::RPC_RC_ONBUFFERINGSTATECHANGE:
      OnBufferingStateChange(std::move(message));
      break;
    case pb::RpcMessage::RPC_RC_ONENDED:
      VLOG(2) << __func__ << ": Received RPC_RC_ONENDED.";
      // The constructor registers for messages before Initialize stores the client, so client_ can
      // still be null when an event arrives.
      if (client_)
        client_->OnEnded();
      break;
    case pb::RpcMessage::RPC_RC_ONERROR:
      VLOG(2) << __func__ << ": Received RPC_RC_ONERROR.";
      OnFatalError(RECEIVER_PIPELINE_ERROR);
      break;
    case pb::RpcMessage::RPC_RC_ONVIDEONATURALSIZECHANGE:
      OnVideoNaturalSizeChange(std::move(message));
      break;
    case pb::RpcMessage::RPC_RC_ONVIDEOOPACITYCHANGE:
      OnVideoOpacityChange(std::move(message));
      break;
    case pb::RpcMessage::RPC_RC_ONSTATISTICSUPDATE:
      OnStatisticsUpdate(std::move(message));
      break;
    case pb::RpcMessage::RPC_RC_ONWAITINGFORDECRYPTIONKEY:
      VLOG(2) << __func__ << ": Received RPC_RC_ONWAITINGFORDECRYPTIONKEY.";
      if (client_)
        client_->OnWaitingForDecryptionKey();
      break;
    case pb::RpcMessage::RPC_RC_ONDURATIONCHANGE:
      OnDurationChange(std::move(message));
      break;
    default:
      VLOG(1) << "Unknown RPC: " << message->proc();
  }
}

// Messages go through a single-thread runner, so they reach the broker in the order of the calls.
// If the broker is gone when the task runs, the message is dropped without notice to the caller.
void CourierRenderer::SendRpcToRemote(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK(main_task_runner_);
  main_task_runner_->PostTask(FROM_HERE, base::Bind(&RpcBroker::SendMessageToRemote,
                                                    rpc_broker_, base::Passed(&message)));
}

void CourierRenderer::AcquireRendererDone(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  VLOG(2) << __func__ << ": Received RPC_ACQUIRE_RENDERER_DONE with remote_renderer_handle="
          << message->integer_value();

  // The handle is taken only when expected: an unexpected message must not
  // redirect the calls that follow.
  if (state_ != STATE_ACQUIRING || init_workflow_done_callback_.is_null()) {
    LOG(WARNING) << "Unexpected acquire renderer done RPC.";
    OnFatalError(PEERS_OUT_OF_SYNC);
    return;
  }
  // Later RPC_R_ messages are all addressed to this handle; the state checks in their senders keep
  // them from going out before it is set.
  remote_renderer_handle_ = message->integer_value();

  state_ = STATE_INITIALIZING;
  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  rpc->set_handle(remote_renderer_handle_);
  rpc->set_proc(pb::RpcMessage::RPC_R_INITIALIZE);
  pb::RendererInitialize* init = rpc->mutable_renderer_initialize();
  init->set_client_handle(rpc_handle_);
  // kInvalidRpcHandle stands for a stream that has no adapter.
  init->set_audio_demuxer_handle(audio_demuxer_stream_adapter_
                                     ? audio_demuxer_stream_adapter_->rpc_handle()
                                     : kInvalidRpcHandle);
  init->set_video_demuxer_handle(video_demuxer_stream_adapter_
                                     ? video_demuxer_stream_adapter_->rpc_handle()
                                     : kInvalidRpcHandle);
  // The same handle as client_handle, because the reply and the client events share one message
  // callback.
  init->set_callback_handle(rpc_handle_);
  VLOG(2) << __func__ << ": Sending RPC_R_INITIALIZE to " << rpc->handle()
          << " with client_handle=" << init->client_handle()
          << ", audio_demuxer_handle=" << init->audio_demuxer_handle()
          << ", video_demuxer_handle=" << init->video_demuxer_handle()
          << ", callback_handle=" << init->callback_handle();
  SendRpcToRemote(std::move(rpc));
}

// A receiver that reports failure ends start-up with RECEIVER_INITIALIZE_FAILED. Even then the
// init callback is given PIPELINE_OK, by OnFatalError.
void CourierRenderer::InitializeCallback(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  const bool success = message->boolean_value();
  VLOG(2) << __func__ << ": Received RPC_R_INITIALIZE_CALLBACK with success=" << success;

  if (state_ != STATE_INITIALIZING || init_workflow_done_callback_.is_null()) {
    LOG(WARNING) << "Unexpected initialize callback RPC.";
    OnFatalError(PEERS_OUT_OF_SYNC);
    return;
  }
  if (!success) {
    OnFatalError(RECEIVER_INITIALIZE_FAILED);
    return;
  }

  metrics_recorder_.OnRendererInitialized();
  // Set before the callback runs, because the callback may call StartPlayingFrom or SetVolume
  // straight away, and both drop calls made in STATE_INITIALIZING.
  state_ = STATE_PLAYING;
  // ResetAndReturn clears the member before the callback runs, so a call back into this object
  // finds it null and cannot run it twice.
  base::ResetAndReturn(&init_workflow_done_callback_).Run(PIPELINE_OK);
}

void CourierRenderer::FlushUntilCallback() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  VLOG(2) << __func__ << ": Received RPC_R_FLUSHUNTIL_CALLBACK";

  if (state_ != STATE_FLUSHING || flush_cb_.is_null()) {
    LOG(WARNING) << "Unexpected flushuntil callback RPC.";
    OnFatalError(PEERS_OUT_OF_SYNC);
    return;
  }

  // The state and both adapters leave the flush before flush_cb_ runs, since that callback may
  // resume playback at once and StartPlayingFrom needs STATE_PLAYING.
  state_ = STATE_PLAYING;
  if (audio_demuxer_stream_adapter_)
    audio_demuxer_stream_adapter_->SignalFlush(false);
  if (video_demuxer_stream_adapter_)
    video_demuxer_stream_adapter_->SignalFlush(false);
  base::ResetAndReturn(&flush_cb_).Run();
  // Samples from before the flush are discarded and a new settling period begins.
  ResetMeasurements();
}

void CourierRenderer::SetCdmCallback(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  const pb::RendererSetCdm& set_cdm = message->renderer_set_cdm();
  VLOG(2) << __func__ << ": Received RPC_R_SETCDM_CALLBACK with cdm_id=" << set_cdm.cdm_id()
          << ", callback_handle=" << set_cdm.callback_handle();
  LOG(ERROR) << "Not implemented reached in " << __PRETTY_FUNCTION__;
}

// A missing body is fatal, whereas impossible values are only ignored: a negative time, or one
// past the maximum, leaves the old position in place, skips the pacing check and does not count as
// evidence of playout.
void CourierRenderer::OnTimeUpdate(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  if (!message->has_renderer_client_on_time_update()) {
    VLOG(1) << __func__ << " missing required RPC message";
    OnFatalError(RPC_INVALID);
    return;
  }
  const int64_t time_usec = message->renderer_client_on_time_update().time_usec();
  const int64_t max_time_usec = message->renderer_client_on_time_update().max_time_usec();
  VLOG(2) << __func__ << ": Received RPC_RC_ONTIMEUPDATE with time_usec=" << time_usec
          << ", max_time_usec=" << max_time_usec;
  if (time_usec > max_time_usec || time_usec < 0 || max_time_usec < 0)
    return;

  {
    base::AutoLock auto_lock(time_lock_);
    current_media_time_ = base::TimeDelta::FromMicroseconds(time_usec);
    current_max_time_ = base::TimeDelta::FromMicroseconds(max_time_usec);
  }
  metrics_recorder_.OnEvidenceOfPlayoutAtReceiver();
  // Called with the lock released. It reads current_media_time_ without locking, which works
  // because that value is written only on this thread.
  OnMediaTimeUpdated();
}

void CourierRenderer::OnBufferingStateChange(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  if (!message->has_renderer_client_on_buffering_state_change()) {
    VLOG(1) << __func__ << " missing required RPC message";
    OnFatalError(RPC_INVALID);
    return;
  }
  const auto state = message->renderer_client_on_buffering_state_change().state();
  VLOG(2) << __func__ << ": Received RPC_RC_ONBUFFERINGSTATECHANGE with state=" << state;
  const base::Optional<BufferingState> buffering_state = ToMediaBufferingState(state);
  // A received state with no BufferingState counterpart converts to an empty optional and is not
  // passed on.
  if (buffering_state && client_)
    client_->OnBufferingStateChange(*buffering_state);
}

void CourierRenderer::OnVideoNaturalSizeChange(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  if (!message->has_video_natural_size()) {
    VLOG(1) << __func__ << " missing required RPC message";
    OnFatalError(RPC_INVALID);
    return;
  }
  const pb::Size& size = message->video_natural_size();
  VLOG(2) << __func__ << ": Received RPC_RC_ONVIDEONATURALSIZECHANGE with size="
          << size.width() << "x" << size.height();
  // A size with a zero or negative side is ignored, so the client keeps the last size it was
  // given.
  if (size.width() < 1 || size.height() < 1)
    return;
  if (client_)
    client_->OnVideoNaturalSizeChange(gfx::Size(size.width(), size.height()));
}

void CourierRenderer::OnVideoOpacityChange(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  const bool opaque = message->boolean_value();
  VLOG(2) << __func__ << ": Received RPC_RC_ONVIDEOOPACITYCHANGE with opaque=" << opaque;
  if (client_)
    client_->OnVideoOpacityChange(opaque);
}

void CourierRenderer::OnStatisticsUpdate(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  if (!message->has_pipeline_statistics()) {
    VLOG(1) << __func__ << " missing required RPC message";
    OnFatalError(RPC_INVALID);
    return;
  }
  PipelineStatistics stats;
  ConvertProtoToPipelineStatistics(message->pipeline_statistics(), &stats);
  VLOG(2) << __func__
          << ": Received RPC_RC_ONSTATISTICSUPDATE with audio_bytes_decoded="
          << stats.audio_bytes_decoded << ", video_bytes_decoded=" << stats.video_bytes_decoded
          << ", video_frames_decoded=" << stats.video_frames_decoded
          << ", video_frames_dropped=" << stats.video_frames_dropped
          << ", audio_memory_usage=" << stats.audio_memory_usage
          << ", video_memory_usage=" << stats.video_memory_usage;

  // A report with all three counts at zero is no evidence of playout. Decoded audio bytes alone
  // are enough, which covers streams without video.
  if (stats.audio_bytes_decoded != 0 || stats.video_frames_decoded != 0 ||
      stats.video_frames_dropped != 0) {
    metrics_recorder_.OnEvidenceOfPlayoutAtReceiver();
  }
  // The counts are added up over the tracking window, so they have to be amounts since the
  // previous report, not running totals. This call may end in OnFatalError; the client is still
  // given the statistics afterwards.
  UpdateVideoStatsQueue(stats.video_frames_decoded, stats.video_frames_dropped);
  if (client_)
    client_->OnStatisticsUpdate(stats);
}

void CourierRenderer::OnDurationChange(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  const int64_t usec = message->integer64_value();
  VLOG(2) << __func__ << ": Received RPC_RC_ONDURATIONCHANGE with usec=" << usec;
  // A negative duration is ignored, while zero is passed on.
  if (usec < 0)
    return;
  if (client_)
    client_->OnDurationChange(base::TimeDelta::FromMicroseconds(usec));
}

// May be called repeatedly. The state is set before a waiting callback runs, so calls made from
// that callback already see STATE_ERROR. The callback is released here because the reply it waits
// for may not come. At most one can be waiting: Flush needs STATE_PLAYING, which is reached only
// as the init callback is taken.
void CourierRenderer::OnFatalError(StopTrigger stop_trigger) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  DCHECK_NE(UNKNOWN_STOP_TRIGGER, stop_trigger);
  VLOG(2) << __func__ << " with StopTrigger " << stop_trigger;

  // Only the first error reaches the controller, which ends remoting.
  if (state_ != STATE_ERROR) {
    state_ = STATE_ERROR;
    main_task_runner_->PostTask(FROM_HERE,
                                base::Bind(&CourierRendererController::OnRendererFatalError,
                                           controller_, stop_trigger));
  }

  data_flow_poll_timer_.Stop();

  // Deliberately PIPELINE_OK, not an error: the pipeline must not fail
  // while the controller switches playback back to a local renderer.
  if (!init_workflow_done_callback_.is_null()) {
    base::ResetAndReturn(&init_workflow_done_callback_).Run(PIPELINE_OK);
    return;
  }
  if (!flush_cb_.is_null())
    base::ResetAndReturn(&flush_cb_).Run();
}

// static
void CourierRenderer::RenderInterstitialAndShow(
    scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
    base::WeakPtr<CourierRenderer> self,
    const SkBitmap& background,
    const gfx::Size& natural_size,
    InterstitialType type) {
  // The size and the background come from the media and the page.
  scoped_refptr<VideoFrame> frame = RenderInterstitialFrame(background, natural_size, type);
  // Rendering is done on the calling thread and only the painting is posted. Without a frame the
  // sink keeps its picture and interstitial_type_ keeps its value.
  if (!frame) {
    LOG(WARNING) << "No interstitial frame for " << natural_size.width() << "x"
                 << natural_size.height();
    return;
  }
  media_task_runner->PostTask(
      FROM_HERE, base::Bind(&CourierRenderer::PaintInterstitial, self, frame, type));
}

// Remembers the type for the destructor, which paints a black frame unless the last type was
// BETWEEN_SESSIONS. It is recorded even when there is no sink.
void CourierRenderer::PaintInterstitial(scoped_refptr<VideoFrame> frame, InterstitialType type) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  interstitial_type_ = type;
  if (video_renderer_sink_)
    video_renderer_sink_->PaintSingleFrame(frame, false);
}

// Runs after a seek, a rate change and a finished flush, since samples from the two sides of such
// a change cannot be compared. The two sums must be cleared together with video_stats_queue_, as
// they hold the totals of its entries.
void CourierRenderer::ResetMeasurements() {
  media_time_queue_.clear();
  video_stats_queue_.clear();
  sum_video_frames_decoded_ = 0;
  sum_video_frames_dropped_ = 0;
  stats_updated_ = false;
  // For a reset at 0 s, both checks skip reports until 2 s and then need reports spanning 5 s, so
  // the first measurement comes at about 7 s.
  ignore_updates_until_time_ = clock_->NowTicks() + kStabilizationPeriod;

  if (state_ != STATE_ERROR &&
      (audio_demuxer_stream_adapter_ || video_demuxer_stream_adapter_)) {
    // Starting a running timer begins the full period again, so frequent resets keep putting off
    // the next rate sample. After an error the timer stays stopped.
    data_flow_poll_timer_.Start(FROM_HERE, kDataFlowPollPeriod, this,
                                &CourierRenderer::MeasureAndRecordDataRates);
  }
}

// Compares how far the media advanced over the window with how far it should have, which is the
// wall time multiplied by playback_rate_. At rate 1 over 5 s, an advance of 4.5 s is off by 0.5 s
// and counts as regular; an advance of 4 s is off by 1 s and counts as irregular.
void CourierRenderer::OnMediaTimeUpdated() {
  if (!flush_cb_.is_null())
    return;
  const base::TimeTicks now = clock_->NowTicks();
  if (now < ignore_updates_until_time_)
    return;

  media_time_queue_.push_back(std::make_pair(now, current_media_time_));
  const base::TimeDelta window =
      media_time_queue_.back().first - media_time_queue_.front().first;
  if (window < kTrackingWindow)
    return;

  const base::TimeDelta media_duration =
      media_time_queue_.back().second - media_time_queue_.front().second;
  const base::TimeDelta update_duration = window * playback_rate_;
  if ((media_duration - update_duration).magnitude() < kMediaPlaybackDelayThreshold) {
    // One regular measurement clears the count, so a single late report does not add up with
    // others over a long session.
    times_playback_delayed_ = 0;
  } else {
    VLOG(1) << "Irregular playback detected: Media playback delayed."
            << " media_duration = " << media_duration << " update_duration = " << update_duration;
    ++times_playback_delayed_;
    // The test is for equality, so the third irregular measurement raises the error and further
    // ones in the same run do not raise it again.
    if (times_playback_delayed_ == kPlaybackDelayCountThreshold)
      OnFatalError(PACING_TOO_SLOWLY);
  }

  // Removes only what is needed to bring the span below the window. With reports every 0.5 s from
  // 0 to 5 s, just the one at 0 goes, and the report at 5.5 s makes the next measurement. The
  // newest entry stays, as its span to itself is zero.
  while (media_time_queue_.back().first - media_time_queue_.front().first >= kTrackingWindow)
    media_time_queue_.pop_front();
}

// The first report with decoded frames after a reset only sets stats_updated_ and is not counted,
// since it can include frames from before the reset. Reports without decoded frames are skipped
// until then.
void CourierRenderer::UpdateVideoStatsQueue(uint32_t video_frames_decoded,
                                            uint32_t video_frames_dropped) {
  if (!flush_cb_.is_null())
    return;
  if (!stats_updated_) {
    if (video_frames_decoded)
      stats_updated_ = true;
    return;
  }
  const base::TimeTicks now = clock_->NowTicks();
  if (now < ignore_updates_until_time_)
    return;

  // From here the sums must match the queue: whatever is added with an entry is taken off again
  // when that entry is removed below.
  video_stats_queue_.push_back(VideoStats{now, video_frames_decoded, video_frames_dropped});
  sum_video_frames_decoded_ += video_frames_decoded;
  sum_video_frames_dropped_ += video_frames_dropped;
  if (video_stats_queue_.back().time - video_stats_queue_.front().time < kTrackingWindow)
    return;

  // Multiplying instead of dividing avoids rounding. With 300 frames decoded, 9 dropped gives 900
  // > 900 and is accepted, while 10 dropped gives 1000 > 900 and is fatal. When nothing was
  // decoded in the window, no verdict is given.
  if (sum_video_frames_decoded_ &&
      sum_video_frames_dropped_ * 100 >
          sum_video_frames_decoded_ * kMaxNumVideoFramesDroppedPercentage) {
    VLOG(1) << "Irregular playback detected: Too many video frames dropped."
            << " video_frames_decoded= " << sum_video_frames_decoded_
            << " video_frames_dropped= " << sum_video_frames_dropped_;
    OnFatalError(FRAME_DROP_RATE_HIGH);
  }

  while (video_stats_queue_.back().time - video_stats_queue_.front().time >= kTrackingWindow) {
    // The counts are read from the front entry, so they have to be subtracted before it is popped.
    sum_video_frames_decoded_ -= video_stats_queue_.front().decoded;
    sum_video_frames_dropped_ -= video_stats_queue_.front().dropped;
    video_stats_queue_.pop_front();
  }
}

// GetBytesWrittenAndReset is called even when its result is thrown away, because the call also
// empties the counter for the next period. After a reset at 0 s the timer fires at 10 s, which is
// before 2 + 10 = 12 s, so that count is discarded; the one at 20 s is the first to be recorded.
void CourierRenderer::MeasureAndRecordDataRates() {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  // The first period after a reset holds the settling time: discard it.
  if (clock_->NowTicks() < ignore_updates_until_time_ + kDataFlowPollPeriod) {
    if (audio_demuxer_stream_adapter_)
      audio_demuxer_stream_adapter_->GetBytesWrittenAndReset();
    if (video_demuxer_stream_adapter_)
      video_demuxer_stream_adapter_->GetBytesWrittenAndReset();
    return;
  }
  if (audio_demuxer_stream_adapter_) {
    metrics_recorder_.OnAudioRateEstimate(
        ToKilobitsPerSecond(audio_demuxer_stream_adapter_->GetBytesWrittenAndReset()));
  }
  if (video_demuxer_stream_adapter_) {
    metrics_recorder_.OnVideoRateEstimate(
        ToKilobitsPerSecond(video_demuxer_stream_adapter_->GetBytesWrittenAndReset()));
  }
}

}  // namespace remoting
}  // namespace media
