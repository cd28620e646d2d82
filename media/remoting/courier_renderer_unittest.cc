/*
 * Drives a CourierRenderer against a scripted receiver, with everything on one thread and a
 * hand-moved clock. Bytes the renderer sends through the controller's broker go either to a bot
 * that answers like a receiver, which carries the renderer through its initialization handshake,
 * or to a recorder whose messages the tests inspect. Receiver reports travel the other way, passed
 * straight to the renderer, and show up as calls on a mock client. Failures are read from the
 * renderer's state, from the stop-trigger histogram and from the renderer switches the controller
 * asks for. A test that checks how a session ends has to start remoting before it initializes the
 * renderer.
 */
#include "media/remoting/courier_renderer.h"

#include <stdint.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/metrics/statistics_recorder.h"
#include "base/run_loop.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/media_observer.h"
#include "media/base/media_resource.h"
#include "media/base/pipeline_metadata.h"
#include "media/base/pipeline_status.h"
#include "media/base/renderer_client.h"
#include "media/base/test_helpers.h"
#include "media/base/video_frame.h"
#include "media/base/video_renderer_sink.h"
#include "media/remoting/demuxer_stream_adapter.h"
#include "media/remoting/fake_media_resource.h"
#include "media/remoting/fake_remoter.h"
#include "media/remoting/proto/rpc.pb.h"
#include "media/remoting/proto_utils.h"
#include "media/remoting/renderer_controller.h"
#include "media/remoting/rpc_broker.h"
#include "ui/gfx/geometry/size.h"

using testing::_;
using testing::Invoke;

namespace media {
namespace remoting {

namespace {

// Starting value of the mock client's stats_, which IsDefaultStats tells apart from a delivered
// update.
PipelineStatistics DefaultStats() {
  PipelineStatistics stats;
  return stats;
}

// A mock client that also remembers the last value of most notifications. The ON_CALL actions do
// the storing, so an EXPECT_CALL that gives only a count still updates what the getters return.
class RendererClientImpl : public RendererClient {
 public:
  RendererClientImpl() {
    ON_CALL(*this, OnStatisticsUpdate(_))
        .WillByDefault(Invoke([this](const PipelineStatistics& stats) { stats_ = stats; }));
    ON_CALL(*this, OnPipelineStatus(_))
        .WillByDefault(Invoke([this](PipelineStatus status) { status_ = status; }));
    ON_CALL(*this, OnBufferingStateChange(_))
        .WillByDefault(Invoke([this](BufferingState state) { state_ = state; }));
    ON_CALL(*this, OnVideoNaturalSizeChange(_))
        .WillByDefault(Invoke([this](const gfx::Size& size) { size_ = size; }));
    ON_CALL(*this, OnVideoOpacityChange(_))
        .WillByDefault(Invoke([this](bool opaque) { opaque_ = opaque; }));
    ON_CALL(*this, OnDurationChange(_))
        .WillByDefault(Invoke([this](base::TimeDelta duration) { duration_ = duration; }));
  }

  // RendererClient implementation.
  void OnError(PipelineStatus /* status */) override {}
  void OnEnded() override {}
  MOCK_METHOD1(OnStatisticsUpdate, void(const PipelineStatistics& stats));
  MOCK_METHOD1(OnBufferingStateChange, void(BufferingState state));
  void OnWaitingForDecryptionKey() override {}
  MOCK_METHOD1(OnVideoNaturalSizeChange, void(const gfx::Size& size));
  MOCK_METHOD1(OnVideoOpacityChange, void(bool opaque));
  MOCK_METHOD1(OnDurationChange, void(base::TimeDelta duration));

  // This and OnFlushCallback are not RendererClient methods; tests bind them as the callbacks of
  // Initialize and Flush to count the answers.
  MOCK_METHOD1(OnPipelineStatus, void(PipelineStatus status));
  MOCK_METHOD0(OnFlushCallback, void());

  PipelineStatus status() const { return status_; }
  const gfx::Size& size() const { return size_; }
  bool opaque() const { return opaque_; }
  base::TimeDelta duration() const { return duration_; }
  const PipelineStatistics& stats() const { return stats_; }

 private:
  // Starts as PIPELINE_OK, so reading PIPELINE_OK back does not prove that the callback ran; the
  // Times(1) in InitializeRenderer does that.
  PipelineStatus status_ = PIPELINE_OK;
  BufferingState state_ = BUFFERING_HAVE_NOTHING;
  gfx::Size size_;
  bool opaque_ = false;
  base::TimeDelta duration_;
  PipelineStatistics stats_ = DefaultStats();
};

// The player's side of the controller: which renderer it was told to use.
class RecordingObserverClient : public MediaObserverClient {
 public:
  void SwitchRenderer(bool disable_pipeline_suspend) override {
    switches_.push_back(disable_pipeline_suspend);
  }
  void ActivateViewportIntersectionMonitoring(bool /* activate */) override {}

  // True for each switch to the remote renderer, false for each back.
  const std::vector<bool>& switches() const { return switches_; }

 private:
  std::vector<bool> switches_;
};

// Keeps every sample of one histogram while it lives.
class SampleRecorder {
 public:
  // The callback holds a raw pointer to samples_, so it has to be removed before this object goes
  // away.
  explicit SampleRecorder(const std::string& name) : name_(name) {
    base::StatisticsRecorder::SetCallbackForTesting(
        name_, base::Bind([](std::vector<int>* samples,
                             base::HistogramBase::Sample sample) { samples->push_back(sample); },
                          &samples_));
  }
  ~SampleRecorder() {
    // An empty callback under the same name unhooks whatever callback is set for that histogram,
    // even one that a newer recorder installed. Two recorders of one name must therefore not
    // overlap.
    base::StatisticsRecorder::SetCallbackForTesting(
        name_, base::StatisticsRecorder::OnSampleCallback());
  }

  const std::vector<int>& samples() const { return samples_; }

 private:
  const std::string name_;
  std::vector<int> samples_;

  DISALLOW_COPY_AND_ASSIGN(SampleRecorder);
};

// A resource with nothing to serve.
class EmptyMediaResource : public MediaResource {
 public:
  std::vector<DemuxerStream*> GetAllStreams() override { return {}; }
  void SetStreamStatusChangeCB(const StreamStatusChangeCB& /* cb */) override {}
};

// One audio and one video stream.
class AudioAndVideoMediaResource : public MediaResource {
 public:
  AudioAndVideoMediaResource() : audio_(true), video_(false) {}
  // Hands out pointers to its own members, so the resource must outlive the renderer's use of the
  // streams.
  std::vector<DemuxerStream*> GetAllStreams() override { return {&audio_, &video_}; }
  void SetStreamStatusChangeCB(const StreamStatusChangeCB& /* cb */) override {}

 private:
  testing::NiceMock<FakeDemuxerStream> audio_;
  testing::NiceMock<FakeDemuxerStream> video_;
};

// Keeps what it is asked to paint.
class RecordingVideoRendererSink : public VideoRendererSink {
 public:
  void Start(RenderCallback* /* callback */) override {}
  void Stop() override {}
  void PaintSingleFrame(const scoped_refptr<VideoFrame>& frame,
                        bool /* repaint_duplicate_frame */) override {
    // Holds a reference, so the frame can still be examined after the renderer that painted it is
    // gone.
    frames_.push_back(frame);
  }

  const std::vector<scoped_refptr<VideoFrame>>& frames() const { return frames_; }

 private:
  std::vector<scoped_refptr<VideoFrame>> frames_;
};

}  // namespace

// The fixture is a friend of CourierRenderer, but TEST_F bodies are subclasses and friendship is
// not inherited. Whatever a test needs from the renderer's private side therefore goes through a
// helper here.
class CourierRendererTest : public testing::Test {
 protected:
  // Also called again inside a test, for a fresh start.
  void SetUp() override {
    // Clears the previous round when a test calls SetUp itself. It matters most for
    // stop_triggers_: reset(new SampleRecorder) builds the new recorder before it destroys the old
    // one, whose destructor would then unhook the new callback.
    TearDown();
    // The bot decides from these handles and the two flags below which streams it still waits for,
    // so values left from an earlier round would make it answer at the wrong moment.
    sender_client_handle_ = kInvalidRpcHandle;
    sender_renderer_callback_handle_ = kInvalidRpcHandle;
    sender_audio_demuxer_handle_ = kInvalidRpcHandle;
    sender_video_demuxer_handle_ = kInvalidRpcHandle;
    received_audio_ds_init_cb_ = false;
    received_video_ds_init_cb_ = false;
    // The receiver accepts initialization unless a test clears this before InitializeRenderer.
    renderer_initialized_ = true;
    flush_until_.Clear();
    received_rpc_.clear();
    stop_triggers_.reset(new SampleRecorder("Media.Remoting.SessionStopTrigger"));
    controller_.reset(new RendererController(FakeRemoterFactory::CreateSharedSession(false)));
    // No natural size known: the interstitial is 1280x720.
    PipelineMetadata metadata;
    metadata.has_audio = true;
    metadata.has_video = true;
    metadata.video_decoder_config = TestVideoConfig::Normal();
    controller_->OnMetadataChanged(metadata);
    // Unretained holds because TearDown destroys the controller while the fixture is still alive.
    controller_->GetRpcBroker()->SetMessageCallbackForTesting(
        base::Bind(&CourierRendererTest::OnSendMessageToSink, base::Unretained(this)));
    CreateRenderer(nullptr);
  }

  void CreateRenderer(VideoRendererSink* sink) {
    // The media task runner is this thread's own, so main-thread and media-thread tasks share one
    // queue and Run() drains both.
    renderer_.reset(new CourierRenderer(base::ThreadTaskRunnerHandle::Get(),
                                        controller_->GetWeakPtr(), sink));
    // The renderer owns the clock from the next line on; clock_ is a borrowed pointer that is
    // valid just as long as renderer_ is. A new renderer brings a new clock, which starts over.
    clock_ = new base::SimpleTestTickClock();
    renderer_->clock_.reset(clock_);
    // The test clock starts at the null TimeTicks; after this step no reading of it is null.
    clock_->Advance(base::TimeDelta::FromSeconds(1));
    Run();
  }

  // The order matters. The renderer goes first, and Run() lets the tasks it left behind meet a
  // live controller. The observer goes after the controller, which was given a raw pointer to it,
  // and the recorder goes last so that it hears a session ending on the way down. Calling this
  // twice does no harm, as resetting an empty pointer has no effect.
  void TearDown() override {
    renderer_.reset();
    Run();
    controller_.reset();
    Run();
    observer_client_.reset();
    stop_triggers_.reset();
  }

  // Makes the controller remote, as it is when the player switches to this
  // renderer; a fatal error then ends a session it records.
  void StartRemoting() {
    // A fresh observer starts with an empty list, which lets this method and ExpectRemotingEndedBy
    // compare the whole history of switches instead of the last entry.
    observer_client_.reset(new RecordingObserverClient());
    controller_->SetClient(observer_client_.get());
    controller_->session()->OnSinkAvailable(tetherm::RemotingSinkCapabilities::RENDERING_ONLY);
    controller_->OnRemotePlaybackDisabled(false);
    controller_->OnEnteredFullscreen();
    controller_->OnPlaying();
    Run();
    // The calls above supply a sink, permission, fullscreen and playback; the renderer tests make
    // sense only if the controller really started remoting from them.
    ASSERT_TRUE(controller_->remote_rendering_started());
    ASSERT_EQ(std::vector<bool>{true}, observer_client_->switches());
  }

  // The triggers of the sessions that ended so far.
  std::vector<StopTrigger> StopTriggers() const {
    std::vector<StopTrigger> triggers;
    // The histogram records the enumerator's integer value, so the cast restores the trigger.
    for (int sample : stop_triggers_->samples())
      triggers.push_back(static_cast<StopTrigger>(sample));
    return triggers;
  }

  // The controller ended its session for |trigger| and took playback back.
  void ExpectRemotingEndedBy(StopTrigger trigger) const {
    // Comparing whole lists also catches a second stop or a second switch.
    // ReceiverErrorEndsRemoting relies on that when it calls this again after another error.
    EXPECT_EQ(std::vector<StopTrigger>{trigger}, StopTriggers());
    EXPECT_FALSE(controller_->remote_rendering_started());
    EXPECT_EQ((std::vector<bool>{true, false}), observer_client_->switches());
  }

  // Runs queued tasks, including those they post in turn, until the loop is idle. It does not wait
  // for delayed tasks that are not yet due.
  void Run() { base::RunLoop().RunUntilIdle(); }

  // Takes the renderer through the whole handshake: acquire, initialize, one initialization per
  // stream, then the final callback. The bot does not record, so on return received_rpc_ holds
  // nothing from the handshake and a test can count its own messages from zero.
  void InitializeRenderer(MediaResource* media_resource = nullptr) {
    render_client_.reset(new testing::NiceMock<RendererClientImpl>());
    media_resource_.reset(new FakeMediaResource());
    // Set before Initialize, because the callback may run during the handshake. A failing
    // initialization must answer exactly once too.
    EXPECT_CALL(*render_client_, OnPipelineStatus(_)).Times(1);
    ASSERT_TRUE(renderer_);
    // Without the bot the acquire request would merely be recorded, and the renderer would wait
    // for an answer that does not come.
    SetResponder(true);
    renderer_->Initialize(media_resource ? media_resource : media_resource_.get(),
                          render_client_.get(),
                          base::Bind(&RendererClientImpl::OnPipelineStatus,
                                     base::Unretained(render_client_.get())));
    Run();
    // Back to recording, as the bot reports a test failure for messages such as a volume change.
    SetResponder(false);
  }

  // The scripted receiver while on, else the recorder.
  void SetResponder(bool on) {
    controller_->GetRpcBroker()->SetMessageCallbackForTesting(
        on ? base::Bind(&CourierRendererTest::RpcMessageResponseBot, base::Unretained(this))
           : base::Bind(&CourierRendererTest::OnSendMessageToSink, base::Unretained(this)));
    Run();
  }

  // Sends an answer through the broker, unlike IssueRpc, so these messages also exercise the
  // routing by handle to the renderer or to a stream adapter.
  void Reply(int handle, pb::RpcMessage::RpcProc proc, std::unique_ptr<pb::RpcMessage> rpc) {
    rpc->set_handle(handle);
    rpc->set_proc(proc);
    controller_->GetRpcBroker()->ProcessMessageFromRemote(std::move(rpc));
  }

  // A minimal receiver. Each request names the handle that its answer must go to, and the bot
  // replies there. A procedure outside the handshake and flush fails the test.
  void RpcMessageResponseBot(std::unique_ptr<std::vector<uint8_t>> message) {
    pb::RpcMessage rpc;
    ASSERT_TRUE(rpc.ParseFromArray(message->data(), message->size()));
    std::unique_ptr<pb::RpcMessage> reply(new pb::RpcMessage());
    switch (rpc.proc()) {
      case pb::RpcMessage::RPC_ACQUIRE_RENDERER:
        EXPECT_EQ(kAcquireRendererHandle, rpc.handle());
        // Two handles are in play: the reply carries the receiver's own, 10, to which later
        // renderer calls must be addressed, and goes to the one the request brought in its integer
        // value.
        reply->set_integer_value(receiver_renderer_handle_);
        Reply(rpc.integer_value(), pb::RpcMessage::RPC_ACQUIRE_RENDERER_DONE, std::move(reply));
        break;
      case pb::RpcMessage::RPC_R_INITIALIZE: {
        EXPECT_EQ(receiver_renderer_handle_, rpc.handle());
        const pb::RendererInitialize& init = rpc.renderer_initialize();
        // All four handles are stored before either stream is initialized, since the branch for
        // RPC_DS_INITIALIZE_CALLBACK reads them.
        sender_client_handle_ = init.client_handle();
        sender_renderer_callback_handle_ = init.callback_handle();
        sender_audio_demuxer_handle_ = init.audio_demuxer_handle();
        sender_video_demuxer_handle_ = init.video_demuxer_handle();
        // An invalid handle means the renderer serves no such stream, so there is no adapter to
        // initialize.
        if (sender_audio_demuxer_handle_ != kInvalidRpcHandle) {
          std::unique_ptr<pb::RpcMessage> ds_init(new pb::RpcMessage());
          ds_init->set_integer_value(receiver_audio_demuxer_callback_handle_);
          Reply(sender_audio_demuxer_handle_, pb::RpcMessage::RPC_DS_INITIALIZE,
                std::move(ds_init));
        }
        if (sender_video_demuxer_handle_ != kInvalidRpcHandle) {
          std::unique_ptr<pb::RpcMessage> ds_init(new pb::RpcMessage());
          ds_init->set_integer_value(receiver_video_demuxer_callback_handle_);
          Reply(sender_video_demuxer_handle_, pb::RpcMessage::RPC_DS_INITIALIZE,
                std::move(ds_init));
        }
        break;
      }
      case pb::RpcMessage::RPC_DS_INITIALIZE_CALLBACK:
        if (rpc.handle() == receiver_audio_demuxer_callback_handle_)
          received_audio_ds_init_cb_ = true;
        if (rpc.handle() == receiver_video_demuxer_callback_handle_)
          received_video_ds_init_cb_ = true;
        // True once each served stream has answered. With audio alone, the video side compares
        // false with false, so the audio answer suffices. With both, the first answer leaves one
        // side at false against true, and the second completes the pair.
        if (received_audio_ds_init_cb_ == (sender_audio_demuxer_handle_ != kInvalidRpcHandle) &&
            received_video_ds_init_cb_ == (sender_video_demuxer_handle_ != kInvalidRpcHandle)) {
          // Where InitializeFailed takes effect: false here is the receiver refusing to initialize
          // its renderer.
          reply->set_boolean_value(renderer_initialized_);
          Reply(sender_renderer_callback_handle_, pb::RpcMessage::RPC_R_INITIALIZE_CALLBACK,
                std::move(reply));
        }
        break;
      case pb::RpcMessage::RPC_R_FLUSHUNTIL:
        // Kept for the Flush test, which checks the counts and the callback handle after the
        // answer has gone out.
        flush_until_ = rpc.renderer_flush_until();
        Reply(flush_until_.callback_handle(), pb::RpcMessage::RPC_R_FLUSHUNTIL_CALLBACK,
              std::move(reply));
        break;
      default:
        ADD_FAILURE() << "unexpected RPC " << rpc.proc();
    }
    Run();
  }

  void OnSendMessageToSink(std::unique_ptr<std::vector<uint8_t>> message) {
    std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
    // Parsing the serialized bytes means the tests see what would really travel, not the
    // renderer's own message object.
    ASSERT_TRUE(rpc->ParseFromArray(message->data(), message->size()));
    received_rpc_.push_back(std::move(rpc));
  }

  // Straight to the renderer, as the broker would deliver it.
  void IssueRpc(pb::RpcMessage::RpcProc proc, std::unique_ptr<pb::RpcMessage> rpc = nullptr) {
    // With no message given, the procedure goes out without a payload, which some notifications
    // accept and others treat as invalid.
    if (!rpc)
      rpc.reset(new pb::RpcMessage());
    // The handle does not decide who receives the message here, because Deliver bypasses the
    // broker.
    rpc->set_handle(5);
    rpc->set_proc(proc);
    Deliver(std::move(rpc));
  }

  void Deliver(std::unique_ptr<pb::RpcMessage> rpc) {
    renderer_->OnReceivedRpc(std::move(rpc));
    // Lets tasks posted by the handler finish, such as a fatal error reported to the controller,
    // so the caller can check the results at once.
    Run();
  }

  // Calls the measurement directly rather than waiting for data_flow_poll_timer_; moving clock_
  // alone does not make that timer fire.
  void MeasureDataRates() { renderer_->MeasureAndRecordDataRates(); }
  // As if the adapters had written that much into their pipes.
  void AddBytesWritten(uint64_t audio, uint64_t video) {
    // An adapter exists only for a stream the renderer serves; bytes meant for a missing one are
    // dropped.
    if (renderer_->audio_demuxer_stream_adapter_)
      renderer_->audio_demuxer_stream_adapter_->bytes_written_to_pipe_ += audio;
    if (renderer_->video_demuxer_stream_adapter_)
      renderer_->video_demuxer_stream_adapter_->bytes_written_to_pipe_ += video;
  }
  bool IsDataRateTimerRunning() const { return renderer_->data_flow_poll_timer_.IsRunning(); }

  int RendererHandle() const { return renderer_->rpc_handle_; }
  InterstitialType PaintedInterstitial() const { return renderer_->interstitial_type_; }
  int RemoteRendererHandle() const { return renderer_->remote_renderer_handle_; }

  void IssueTimeUpdateRpc(base::TimeDelta media_time, base::TimeDelta max_media_time) {
    std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
    auto* time = rpc->mutable_renderer_client_on_time_update();
    time->set_time_usec(media_time.InMicroseconds());
    time->set_max_time_usec(max_media_time.InMicroseconds());
    IssueRpc(pb::RpcMessage::RPC_RC_ONTIMEUPDATE, std::move(rpc));
  }

  // The defaults lie just over the drop limit that FrameDropThreshold pins down: 91 of 3000 is
  // 3.03 percent, while 90 would be exactly 3 percent and pass. They are also the values
  // IsDefaultStats looks for.
  void IssueStatisticsUpdateRpc(uint32_t decoded = 3000, uint32_t dropped = 91) {
    // Needs the client made by InitializeRenderer. The count holds even for the update that ends
    // remoting: the client still gets its statistics.
    EXPECT_CALL(*render_client_, OnStatisticsUpdate(_)).Times(1);
    std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
    pb::PipelineStatistics* stats = rpc->mutable_pipeline_statistics();
    stats->set_audio_bytes_decoded(1234);
    stats->set_video_bytes_decoded(2345);
    stats->set_video_frames_decoded(decoded);
    stats->set_video_frames_dropped(dropped);
    stats->set_audio_memory_usage(5678);
    stats->set_video_memory_usage(6789);
    IssueRpc(pb::RpcMessage::RPC_RC_ONSTATISTICSUPDATE, std::move(rpc));
  }

  // Reads the fields without time_lock_, as the tests do their main and media work on this one
  // thread.
  void ValidateCurrentTime(base::TimeDelta current, base::TimeDelta current_max) {
    ASSERT_EQ(current, renderer_->current_media_time_);
    ASSERT_EQ(current_max, renderer_->current_max_time_);
  }

  bool IsRendererInitialized() const {
    // True in the playing state only, so it also tells whether a flush has finished and whether an
    // error has struck.
    return renderer_->state_ == CourierRenderer::STATE_PLAYING;
  }
  bool DidEncounterFatalError() const { return renderer_->state_ == CourierRenderer::STATE_ERROR; }
  int ReceivedRpcMessageCount() const { return static_cast<int>(received_rpc_.size()); }

  // Returns the first match or null. The message belongs to received_rpc_, so the pointer dies
  // when that list is cleared.
  const pb::RpcMessage* PeekRpcMessage(pb::RpcMessage::RpcProc proc) const {
    for (const auto& rpc : received_rpc_) {
      if (rpc->proc() == proc)
        return rpc.get();
    }
    return nullptr;
  }

  // Whether |stats| differs from what IssueStatisticsUpdateRpc delivers.
  static bool IsDefaultStats(const PipelineStatistics& stats) {
    // The update carries no keyframe distance; the last term requires the client to see
    // TimeDelta::Max() in that case.
    return !(stats.audio_bytes_decoded == 1234 && stats.video_bytes_decoded == 2345 &&
             stats.video_frames_decoded == 3000 && stats.video_frames_dropped == 91 &&
             stats.audio_memory_usage == 5678 && stats.video_memory_usage == 6789 &&
             stats.video_average_keyframe_distance == base::TimeDelta::Max());
  }

  // Moves the renderer's idea of time and then runs what is ready; the message loop's own delays
  // do not follow this clock.
  void AdvanceClock(base::TimeDelta delta) {
    clock_->Advance(delta);
    Run();
  }

  // Declared first and so destroyed last: the objects below post tasks to this loop, and the
  // renderer takes its task runner from it.
  base::MessageLoop message_loop_;
  std::unique_ptr<SampleRecorder> stop_triggers_;
  std::unique_ptr<RecordingObserverClient> observer_client_;
  std::unique_ptr<RendererController> controller_;
  std::unique_ptr<testing::NiceMock<RendererClientImpl>> render_client_;
  std::unique_ptr<FakeMediaResource> media_resource_;
  AudioAndVideoMediaResource audio_and_video_resource_;
  std::unique_ptr<CourierRenderer> renderer_;
  base::SimpleTestTickClock* clock_ = nullptr;

  // The three receiver handles differ, so a message sent to the wrong one does not pass for
  // another.
  const int receiver_renderer_handle_ = 10;
  const int receiver_audio_demuxer_callback_handle_ = 11;
  const int receiver_video_demuxer_callback_handle_ = 12;
  int sender_client_handle_ = kInvalidRpcHandle;
  int sender_renderer_callback_handle_ = kInvalidRpcHandle;
  int sender_audio_demuxer_handle_ = kInvalidRpcHandle;
  int sender_video_demuxer_handle_ = kInvalidRpcHandle;
  bool received_audio_ds_init_cb_ = false;
  bool received_video_ds_init_cb_ = false;
  bool renderer_initialized_ = true;
  pb::RendererFlushUntil flush_until_;
  std::vector<std::unique_ptr<pb::RpcMessage>> received_rpc_;
};

TEST_F(CourierRendererTest, Initialize) {
  InitializeRenderer();
  ASSERT_TRUE(IsRendererInitialized());
  ASSERT_EQ(PIPELINE_OK, render_client_->status());
  // The renderer names itself as client and callback; the resource has
  // audio only.
  EXPECT_EQ(RendererHandle(), sender_client_handle_);
  EXPECT_EQ(RendererHandle(), sender_renderer_callback_handle_);
  EXPECT_NE(kInvalidRpcHandle, sender_audio_demuxer_handle_);
  EXPECT_EQ(kInvalidRpcHandle, sender_video_demuxer_handle_);
  EXPECT_TRUE(received_audio_ds_init_cb_);
  EXPECT_EQ(receiver_renderer_handle_, RemoteRendererHandle());
}

TEST_F(CourierRendererTest, InitializeTwiceRefusesTheSecond) {
  InitializeRenderer();
  PipelineStatus second = PIPELINE_OK;
  // Uses its own callback, because the client's OnPipelineStatus is expected exactly once and the
  // first initialization has used that up.
  renderer_->Initialize(media_resource_.get(), render_client_.get(),
                        base::Bind([](PipelineStatus* out, PipelineStatus s) { *out = s; },
                                   &second));
  Run();
  EXPECT_EQ(PIPELINE_ERROR_INVALID_STATE, second);
  EXPECT_TRUE(IsRendererInitialized());
}

TEST_F(CourierRendererTest, InitializeFailed) {
  StartRemoting();
  // Must precede InitializeRenderer, which plays the whole handshake before it returns.
  renderer_initialized_ = false;
  InitializeRenderer();
  ASSERT_FALSE(IsRendererInitialized());
  ASSERT_TRUE(DidEncounterFatalError());
  // The controller, not the pipeline, learns of the failure.
  ASSERT_EQ(PIPELINE_OK, render_client_->status());
  ExpectRemotingEndedBy(RECEIVER_INITIALIZE_FAILED);

  received_rpc_.clear();
  // In the error state a flush still has to answer its caller, although no message goes out;
  // otherwise the pipeline would wait forever.
  EXPECT_CALL(*render_client_, OnFlushCallback()).Times(1);
  renderer_->Flush(base::Bind(&RendererClientImpl::OnFlushCallback,
                              base::Unretained(render_client_.get())));
  Run();
  ASSERT_EQ(0, ReceivedRpcMessageCount());
  renderer_->StartPlayingFrom(base::TimeDelta::FromMicroseconds(100));
  Run();
  ASSERT_EQ(0, ReceivedRpcMessageCount());
  renderer_->SetVolume(3.0);
  Run();
  ASSERT_EQ(0, ReceivedRpcMessageCount());
  renderer_->SetPlaybackRate(2.5);
  Run();
  ASSERT_EQ(0, ReceivedRpcMessageCount());
}

// Without a stream there is no pipe to open, so initialization ends in a data pipe error. The init
// callback still reports PIPELINE_OK, since it is the controller's switch back that returns
// playback to the local side.
TEST_F(CourierRendererTest, NoStreamToServe) {
  StartRemoting();
  EmptyMediaResource empty;
  InitializeRenderer(&empty);
  EXPECT_TRUE(DidEncounterFatalError());
  EXPECT_EQ(PIPELINE_OK, render_client_->status());
  ExpectRemotingEndedBy(DATA_PIPE_CREATE_ERROR);
  EXPECT_FALSE(PeekRpcMessage(pb::RpcMessage::RPC_ACQUIRE_RENDERER));
}

TEST_F(CourierRendererTest, Flush) {
  InitializeRenderer();
  ASSERT_TRUE(IsRendererInitialized());
  ASSERT_EQ(PIPELINE_OK, render_client_->status());

  // The renderer leaves the flushing state when the receiver answers, so the bot has to be on
  // again.
  SetResponder(true);
  EXPECT_CALL(*render_client_, OnFlushCallback()).Times(1);
  renderer_->Flush(base::Bind(&RendererClientImpl::OnFlushCallback,
                              base::Unretained(render_client_.get())));
  Run();
  EXPECT_TRUE(IsRendererInitialized());
  // Only the served stream's count travels.
  EXPECT_TRUE(flush_until_.has_audio_count());
  // Zero because the bot never asks for frames: it initializes the streams but sends no read
  // request.
  EXPECT_EQ(0u, flush_until_.audio_count());
  EXPECT_FALSE(flush_until_.has_video_count());
  EXPECT_EQ(RendererHandle(), flush_until_.callback_handle());
}

TEST_F(CourierRendererTest, StartPlayingFrom) {
  InitializeRenderer();
  ASSERT_TRUE(IsRendererInitialized());
  ASSERT_EQ(PIPELINE_OK, render_client_->status());

  renderer_->StartPlayingFrom(base::TimeDelta::FromMicroseconds(100));
  Run();
  ASSERT_EQ(1, ReceivedRpcMessageCount());
  const pb::RpcMessage* rpc = PeekRpcMessage(pb::RpcMessage::RPC_R_STARTPLAYINGFROM);
  ASSERT_TRUE(rpc);
  ASSERT_EQ(100, rpc->integer64_value());
  EXPECT_EQ(receiver_renderer_handle_, rpc->handle());
  // The start position is reported at once, before the receiver has sent a single time update.
  EXPECT_EQ(base::TimeDelta::FromMicroseconds(100), renderer_->GetMediaTime());
}

TEST_F(CourierRendererTest, VolumeAndRateTravelAsDoubles) {
  // Captureless lambdas convert to plain function pointers, which lets one table hold calls to
  // different methods.
  const struct {
    void (*call)(CourierRenderer*);
    pb::RpcMessage::RpcProc proc;
    double value;
  } kCases[] = {
      {[](CourierRenderer* r) { r->SetVolume(3.0); }, pb::RpcMessage::RPC_R_SETVOLUME, 3.0},
      {[](CourierRenderer* r) { r->SetPlaybackRate(2.5); }, pb::RpcMessage::RPC_R_SETPLAYBACKRATE,
       2.5},
  };
  InitializeRenderer();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.proc);
    received_rpc_.clear();
    c.call(renderer_.get());
    Run();
    ASSERT_EQ(1, ReceivedRpcMessageCount());
    const pb::RpcMessage* rpc = PeekRpcMessage(c.proc);
    ASSERT_TRUE(rpc);
    EXPECT_EQ(receiver_renderer_handle_, rpc->handle());
    // Exact comparison works because 3.0 and 2.5 have exact binary forms; a volume such as 0.1
    // would change on its way from float to double.
    ASSERT_TRUE(rpc->double_value() == c.value);
  }
}

// Before initialization there is no remote renderer to address. Calls that carry a callback must
// still answer it, the others are dropped, and the extreme arguments show that their values leave
// no trace: the media time stays zero after a start at TimeDelta::Max().
TEST_F(CourierRendererTest, CallsBeforeInitializeSendNothing) {
  EXPECT_EQ(0, ReceivedRpcMessageCount());
  bool flushed = false;
  renderer_->Flush(base::Bind([](bool* out) { *out = true; }, &flushed));
  renderer_->StartPlayingFrom(base::TimeDelta::Max());
  renderer_->SetPlaybackRate(std::numeric_limits<double>::quiet_NaN());
  renderer_->SetVolume(-std::numeric_limits<float>::infinity());
  // Starts as true, so that reading false proves the callback ran.
  bool attached = true;
  renderer_->SetCdm(nullptr, base::Bind([](bool* out, bool ok) { *out = ok; }, &attached));
  Run();
  EXPECT_TRUE(flushed);
  EXPECT_FALSE(attached);
  EXPECT_EQ(0, ReceivedRpcMessageCount());
  EXPECT_EQ(base::TimeDelta(), renderer_->GetMediaTime());
}

TEST_F(CourierRendererTest, InitializeWithoutResourceOrClientIsRefused) {
  PipelineStatus status = PIPELINE_OK;
  renderer_->Initialize(nullptr, nullptr,
                        base::Bind([](PipelineStatus* out, PipelineStatus s) { *out = s; },
                                   &status));
  Run();
  EXPECT_EQ(PIPELINE_ERROR_INVALID_STATE, status);
  // Nothing was started: a proper initialization still succeeds.
  InitializeRenderer();
  EXPECT_TRUE(IsRendererInitialized());
}

// The payloads are well formed where one is required, because a missing payload is a fatal error
// of its own and would hide what is tested here.
TEST_F(CourierRendererTest, NotificationsBeforeInitializeAreDropped) {
  // No client yet: whatever the receiver reports has nowhere to go.
  std::unique_ptr<pb::RpcMessage> size(new pb::RpcMessage());
  size->mutable_video_natural_size()->set_width(100);
  size->mutable_video_natural_size()->set_height(200);
  IssueRpc(pb::RpcMessage::RPC_RC_ONVIDEONATURALSIZECHANGE, std::move(size));
  std::unique_ptr<pb::RpcMessage> stats(new pb::RpcMessage());
  // Built by hand: IssueStatisticsUpdateRpc sets an expectation on render_client_, which does not
  // exist before InitializeRenderer.
  stats->mutable_pipeline_statistics()->set_video_frames_decoded(10);
  IssueRpc(pb::RpcMessage::RPC_RC_ONSTATISTICSUPDATE, std::move(stats));
  std::unique_ptr<pb::RpcMessage> buffering(new pb::RpcMessage());
  buffering->mutable_renderer_client_on_buffering_state_change()->set_state(
      pb::RendererClientOnBufferingStateChange::BUFFERING_HAVE_ENOUGH);
  IssueRpc(pb::RpcMessage::RPC_RC_ONBUFFERINGSTATECHANGE, std::move(buffering));
  std::unique_ptr<pb::RpcMessage> duration(new pb::RpcMessage());
  duration->set_integer64_value(1234);
  IssueRpc(pb::RpcMessage::RPC_RC_ONDURATIONCHANGE, std::move(duration));
  IssueRpc(pb::RpcMessage::RPC_RC_ONVIDEOOPACITYCHANGE);
  IssueRpc(pb::RpcMessage::RPC_RC_ONENDED);
  IssueRpc(pb::RpcMessage::RPC_RC_ONWAITINGFORDECRYPTIONKEY);
  EXPECT_FALSE(DidEncounterFatalError());
  EXPECT_EQ(0, ReceivedRpcMessageCount());
}

TEST_F(CourierRendererTest, OnTimeUpdate) {
  const base::TimeDelta media_time = base::TimeDelta::FromMicroseconds(100);
  const base::TimeDelta max_media_time = base::TimeDelta::FromMicroseconds(500);
  // Works without a client, as time updates are kept in the renderer and not forwarded. This valid
  // update sets the baseline that the rejected ones must leave untouched, maximum included.
  IssueTimeUpdateRpc(media_time, max_media_time);
  ValidateCurrentTime(media_time, max_media_time);

  // Out of range: a negative time, or one past the maximum.
  IssueTimeUpdateRpc(base::TimeDelta::FromMicroseconds(-100), max_media_time);
  ValidateCurrentTime(media_time, max_media_time);
  IssueTimeUpdateRpc(base::TimeDelta::FromMicroseconds(600), max_media_time);
  ValidateCurrentTime(media_time, max_media_time);
  EXPECT_EQ(media_time, renderer_->GetMediaTime());
}

TEST_F(CourierRendererTest, OnBufferingStateChange) {
  InitializeRenderer();
  // HAVE_NOTHING is also the value the mock's state_ starts with, so the expected call is the
  // evidence, not the stored state.
  EXPECT_CALL(*render_client_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING)).Times(1);
  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  rpc->mutable_renderer_client_on_buffering_state_change()->set_state(
      pb::RendererClientOnBufferingStateChange::BUFFERING_HAVE_NOTHING);
  IssueRpc(pb::RpcMessage::RPC_RC_ONBUFFERINGSTATECHANGE, std::move(rpc));
}

TEST_F(CourierRendererTest, OnVideoNaturalSizeChange) {
  // A size is forwarded only if it has an area: 0x200 is refused although neither side is
  // negative.
  const struct {
    int width;
    int height;
    bool forwarded;
  } kCases[] = {{-100, 0, false}, {0, 200, false}, {100, 200, true}};
  InitializeRenderer();
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_CALL(*render_client_, OnVideoNaturalSizeChange(_)).Times(c.forwarded ? 1 : 0);
    std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
    rpc->mutable_video_natural_size()->set_width(c.width);
    rpc->mutable_video_natural_size()->set_height(c.height);
    IssueRpc(pb::RpcMessage::RPC_RC_ONVIDEONATURALSIZECHANGE, std::move(rpc));
    // Checks this case's count now and removes the expectation before the next case. The ON_CALL
    // actions stay, so size() still receives the forwarded value.
    testing::Mock::VerifyAndClearExpectations(render_client_.get());
  }
  EXPECT_EQ(gfx::Size(100, 200), render_client_->size());
}

TEST_F(CourierRendererTest, OnVideoOpacityChange) {
  InitializeRenderer();
  ASSERT_FALSE(render_client_->opaque());
  EXPECT_CALL(*render_client_, OnVideoOpacityChange(true)).Times(1);
  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  rpc->set_boolean_value(true);
  IssueRpc(pb::RpcMessage::RPC_RC_ONVIDEOOPACITYCHANGE, std::move(rpc));
  ASSERT_TRUE(render_client_->opaque());

  // Without a value: transparent.
  EXPECT_CALL(*render_client_, OnVideoOpacityChange(false)).Times(1);
  IssueRpc(pb::RpcMessage::RPC_RC_ONVIDEOOPACITYCHANGE);
}

TEST_F(CourierRendererTest, OnStatisticsUpdate) {
  InitializeRenderer();
  ASSERT_TRUE(IsDefaultStats(render_client_->stats()));
  IssueStatisticsUpdateRpc();
  ASSERT_FALSE(IsDefaultStats(render_client_->stats()));
}

TEST_F(CourierRendererTest, OnDurationChange) {
  // A negative duration is dropped, not clamped; 1234 arrives as microseconds.
  const struct {
    int64_t usec;
    bool forwarded;
  } kCases[] = {{-345, false}, {1234, true}};
  InitializeRenderer();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.usec);
    EXPECT_CALL(*render_client_, OnDurationChange(_)).Times(c.forwarded ? 1 : 0);
    std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
    rpc->set_integer64_value(c.usec);
    IssueRpc(pb::RpcMessage::RPC_RC_ONDURATIONCHANGE, std::move(rpc));
    testing::Mock::VerifyAndClearExpectations(render_client_.get());
  }
  EXPECT_EQ(base::TimeDelta::FromMicroseconds(1234), render_client_->duration());
}

TEST_F(CourierRendererTest, NotificationWithoutItsPayloadIsInvalid) {
  const pb::RpcMessage::RpcProc kProcs[] = {
      pb::RpcMessage::RPC_RC_ONTIMEUPDATE, pb::RpcMessage::RPC_RC_ONBUFFERINGSTATECHANGE,
      pb::RpcMessage::RPC_RC_ONVIDEONATURALSIZECHANGE, pb::RpcMessage::RPC_RC_ONSTATISTICSUPDATE};
  for (pb::RpcMessage::RpcProc proc : kProcs) {
    SCOPED_TRACE(proc);
    // A fatal error is final for a renderer and its session, so each procedure needs a new pair.
    SetUp();
    StartRemoting();
    InitializeRenderer();
    // These expectations have to follow InitializeRenderer, which creates the client they are set
    // on.
    EXPECT_CALL(*render_client_, OnStatisticsUpdate(_)).Times(0);
    EXPECT_CALL(*render_client_, OnBufferingStateChange(_)).Times(0);
    EXPECT_CALL(*render_client_, OnVideoNaturalSizeChange(_)).Times(0);
    // A payload of another kind is as bad as none.
    std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
    rpc->set_integer_value(7);
    IssueRpc(proc, std::move(rpc));
    EXPECT_TRUE(DidEncounterFatalError());
    ExpectRemotingEndedBy(RPC_INVALID);
    TearDown();
  }
}

TEST_F(CourierRendererTest, ReceiverErrorEndsRemoting) {
  StartRemoting();
  InitializeRenderer();
  IssueRpc(pb::RpcMessage::RPC_RC_ONERROR);
  EXPECT_TRUE(DidEncounterFatalError());
  ExpectRemotingEndedBy(RECEIVER_PIPELINE_ERROR);
  // A second error ends nothing more.
  IssueRpc(pb::RpcMessage::RPC_RC_ONERROR);
  ExpectRemotingEndedBy(RECEIVER_PIPELINE_ERROR);
}

// Each of these answers is valid only while the renderer waits for it. After InitializeRenderer it
// is playing and waits for none, so each one means that the two sides disagree about the state.
TEST_F(CourierRendererTest, UnexpectedAnswersAreOutOfSync) {
  const pb::RpcMessage::RpcProc kProcs[] = {pb::RpcMessage::RPC_ACQUIRE_RENDERER_DONE,
                                            pb::RpcMessage::RPC_R_INITIALIZE_CALLBACK,
                                            pb::RpcMessage::RPC_R_FLUSHUNTIL_CALLBACK};
  for (pb::RpcMessage::RpcProc proc : kProcs) {
    SCOPED_TRACE(proc);
    SetUp();
    StartRemoting();
    InitializeRenderer();
    std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
    // Differs from the receiver's real handle, 10, so that a wrongly accepted acquisition would
    // show in RemoteRendererHandle().
    rpc->set_integer_value(99);
    IssueRpc(proc, std::move(rpc));
    EXPECT_TRUE(DidEncounterFatalError());
    ExpectRemotingEndedBy(PEERS_OUT_OF_SYNC);
    // A stray acquisition answer does not redirect the renderer.
    EXPECT_EQ(receiver_renderer_handle_, RemoteRendererHandle());
    TearDown();
  }
}

TEST_F(CourierRendererTest, UnknownProcedureIsIgnored) {
  StartRemoting();
  InitializeRenderer();
  // Procedure 9999 is outside the enumeration and reads as none.
  const uint8_t kBytes[] = {0x08, 0x05, 0x10, 0x8F, 0x4E};
  std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
  ASSERT_TRUE(rpc->ParseFromArray(kBytes, sizeof(kBytes)));
  // Delivered directly, because IssueRpc would overwrite the procedure under test.
  Deliver(std::move(rpc));
  // A known procedure, but one addressed to a stream adapter; the renderer ignores it as well.
  IssueRpc(pb::RpcMessage::RPC_DS_READUNTIL);
  EXPECT_TRUE(IsRendererInitialized());
  EXPECT_TRUE(StopTriggers().empty());
  EXPECT_TRUE(controller_->remote_rendering_started());
}

TEST_F(CourierRendererTest, OnPacingTooSlowly) {
  // Above the largest media time sent, 12.1 s, so no update is rejected for lying past the
  // maximum.
  const base::TimeDelta kMax = base::TimeDelta::FromSeconds(16);
  StartRemoting();
  InitializeRenderer();
  SetResponder(false);

  renderer_->SetPlaybackRate(0.8);
  Run();
  // Moves past the settling period that follows a rate change; updates within it would not be
  // counted.
  AdvanceClock(base::TimeDelta::FromSeconds(3));
  // 800 ms of media per second: the pace of rate 0.8.
  for (int ms = 100; ms <= 5700; ms += 800) {
    ASSERT_FALSE(DidEncounterFatalError()) << ms;
    IssueTimeUpdateRpc(base::TimeDelta::FromMilliseconds(ms), kMax);
    AdvanceClock(base::TimeDelta::FromSeconds(1));
  }
  ASSERT_FALSE(DidEncounterFatalError());

  // The same pace is too slow at rate 1.0; the third full window fails.
  renderer_->SetPlaybackRate(1.0);
  Run();
  // The new rate starts another settling period and discards the old measurements, so the windows
  // below contain updates at rate 1.0 only.
  AdvanceClock(base::TimeDelta::FromSeconds(3));
  // Eight updates, at 0 to 7 s. Those at 5, 6 and 7 s each close a 5 s window in which the media
  // advanced 4 s where rate 1.0 calls for 5. The first two are tolerated, so the loop's check
  // still holds before the last update, 12100, which ends remoting.
  for (int ms = 6500; ms <= 12100; ms += 800) {
    ASSERT_FALSE(DidEncounterFatalError()) << ms;
    IssueTimeUpdateRpc(base::TimeDelta::FromMilliseconds(ms), kMax);
    AdvanceClock(base::TimeDelta::FromSeconds(1));
  }
  ASSERT_TRUE(DidEncounterFatalError());
  ExpectRemotingEndedBy(PACING_TOO_SLOWLY);
}

TEST_F(CourierRendererTest, OnFrameDropRateHigh) {
  StartRemoting();
  InitializeRenderer();
  // The first update arms the check and the next six, at 1 to 6 s, span the 5 s window. They add
  // up to 546 dropped of 18000 decoded, or 3.03 percent, so the seventh update is the one that
  // fails.
  for (int i = 0; i < 7; ++i) {
    ASSERT_FALSE(DidEncounterFatalError()) << i;
    IssueStatisticsUpdateRpc();
    AdvanceClock(base::TimeDelta::FromSeconds(1));
  }
  ASSERT_TRUE(DidEncounterFatalError());
  ExpectRemotingEndedBy(FRAME_DROP_RATE_HIGH);
}

TEST_F(CourierRendererTest, FrameDropThreshold) {
  // The limit is 3 percent, and reaching it is still allowed. 60,000,000 of 2,000,000,000 is
  // exactly 3 percent, but 60,000,000 times 100 is 6,000,000,000, beyond the 4,294,967,295 that 32
  // bits hold; wrapped arithmetic would misjudge it.
  const struct {
    uint32_t decoded;
    uint32_t dropped;
    bool too_many;
  } kCases[] = {
      {100, 3, false},
      {100, 4, true},
      // Counts whose hundredfold sum leaves 32 bits.
      {2000000000, 60000000, false},
      {2000000000, 61000000, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.dropped << " of " << c.decoded);
    SetUp();
    InitializeRenderer();
    renderer_->StartPlayingFrom(base::TimeDelta());
    Run();
    // Exactly the length of the settling period after a start, so the next update already counts.
    AdvanceClock(base::TimeDelta::FromSeconds(2));
    // The first update only arms the check; the next two span 5 s.
    IssueStatisticsUpdateRpc(c.decoded, 0);
    IssueStatisticsUpdateRpc(c.decoded / 2, c.dropped / 2);
    AdvanceClock(base::TimeDelta::FromSeconds(5));
    // Sends the remainder rather than another half, so odd counts add up: 3 dropped frames go out
    // as 1 and then 2.
    IssueStatisticsUpdateRpc(c.decoded - c.decoded / 2, c.dropped - c.dropped / 2);
    EXPECT_EQ(c.too_many, DidEncounterFatalError());
    TearDown();
  }
}

// The only dropped frames arrive one second after the start. If they counted, they would be 100 of
// at most 400 decoded frames, far above the 3 percent limit, so staying free of an error shows
// that the settling period was honoured.
TEST_F(CourierRendererTest, StatisticsWhileSettlingAreIgnored) {
  InitializeRenderer();
  renderer_->StartPlayingFrom(base::TimeDelta());
  Run();
  IssueStatisticsUpdateRpc(100, 0);
  AdvanceClock(base::TimeDelta::FromSeconds(1));
  // Within 2 s of the seek: all dropped, and not counted.
  IssueStatisticsUpdateRpc(100, 100);
  AdvanceClock(base::TimeDelta::FromSeconds(1));
  IssueStatisticsUpdateRpc(100, 0);
  AdvanceClock(base::TimeDelta::FromSeconds(5));
  IssueStatisticsUpdateRpc(100, 0);
  EXPECT_FALSE(DidEncounterFatalError());
}

// Total samples so far, or 0 while the histogram does not exist yet. The count is shared by the
// whole process and other tests may have added to it, so callers compare it with an earlier
// reading.
static int AudioBitrateSamples() {
  base::HistogramBase* histogram =
      base::StatisticsRecorder::FindHistogram("Media.Remoting.AudioBitrate");
  return histogram ? histogram->SnapshotSamples()->TotalCount() : 0;
}

TEST_F(CourierRendererTest, DataRateSkipsTheFirstPeriodAfterAReset) {
  InitializeRenderer();
  renderer_->StartPlayingFrom(base::TimeDelta());
  Run();
  EXPECT_TRUE(IsDataRateTimerRunning());
  const int before = AudioBitrateSamples();
  AdvanceClock(base::TimeDelta::FromSeconds(10));
  // The period that began with the start is discarded; this call only sets the baseline for the
  // next one.
  MeasureDataRates();
  EXPECT_EQ(before, AudioBitrateSamples());
  AdvanceClock(base::TimeDelta::FromSeconds(10));
  MeasureDataRates();
  EXPECT_EQ(before + 1, AudioBitrateSamples());

  // A fatal error stops it for good.
  IssueRpc(pb::RpcMessage::RPC_RC_ONERROR);
  EXPECT_FALSE(IsDataRateTimerRunning());
  // A rate change normally restarts the measurements; in the error state it must not bring the
  // timer back.
  renderer_->SetPlaybackRate(1.0);
  EXPECT_FALSE(IsDataRateTimerRunning());
}

TEST_F(CourierRendererTest, DataRateRecordsKilobitsPerSecond) {
  // A kilobit is 1024 bits and the period 10 s: 1,280,000 bytes make
  // 1,280,000 / 10 / 128 = 1000 kbit/s. Every served stream records, an
  // idle one too; a fraction of a kilobit counts as none.
  const struct {
    // The two lists hold all samples expected for a case, so an empty list means the stream
    // recorded nothing, while {0} means it recorded one rate of zero. 1279 bytes in 10 s stay just
    // below the 1280 that make 1 kbit/s.
    bool with_video;
    uint64_t audio_bytes;
    uint64_t video_bytes;
    std::vector<int> audio_kbps;
    std::vector<int> video_kbps;
  } kCases[] = {
      {false, 1280000, 0, {1000}, {}},
      {true, 1280000, 2560000, {1000}, {2000}},
      {true, 0, 1279, {0}, {0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.audio_bytes << " and " << c.video_bytes);
    SetUp();
    InitializeRenderer(c.with_video ? &audio_and_video_resource_ : nullptr);
    ASSERT_TRUE(IsRendererInitialized());
    // Created anew for each case, so the lists start empty whatever earlier cases recorded.
    SampleRecorder audio("Media.Remoting.AudioBitrate");
    SampleRecorder video("Media.Remoting.VideoBitrate");
    renderer_->StartPlayingFrom(base::TimeDelta());
    Run();

    // The first period after the reset is discarded, with what it wrote.
    AddBytesWritten(c.audio_bytes / 2, c.video_bytes / 2);
    AdvanceClock(base::TimeDelta::FromSeconds(10));
    MeasureDataRates();
    EXPECT_TRUE(audio.samples().empty());
    EXPECT_TRUE(video.samples().empty());

    AddBytesWritten(c.audio_bytes, c.video_bytes);
    AdvanceClock(base::TimeDelta::FromSeconds(10));
    MeasureDataRates();
    EXPECT_EQ(c.audio_kbps, audio.samples());
    EXPECT_EQ(c.video_kbps, video.samples());
    TearDown();
  }
}

TEST_F(CourierRendererTest, SetCdmAnswersFalseAndSendsNothing) {
  InitializeRenderer();
  bool attached = true;
  renderer_->SetCdm(nullptr, base::Bind([](bool* out, bool ok) { *out = ok; }, &attached));
  // Checked before Run(): the answer comes within the call itself, not from a posted task.
  EXPECT_FALSE(attached);
  Run();
  EXPECT_EQ(0, ReceivedRpcMessageCount());
}

TEST_F(CourierRendererTest, DestructionLeavesTheSinkBlack) {
  for (bool in_session : {false, true}) {
    SCOPED_TRACE(in_session);
    SetUp();
    // Destroys the renderer from SetUp first. CreateRenderer constructs the new one before its
    // reset() deletes the old, so otherwise two renderers would briefly share the controller.
    renderer_.reset();
    Run();
    if (in_session)
      StartRemoting();
    // Outlived by no renderer: renderer_ is reset below before this local sink goes out of scope.
    RecordingVideoRendererSink sink;
    CreateRenderer(&sink);
    // Shown at once; 1280x720, as no natural size is known.
    ASSERT_EQ(1u, sink.frames().size());
    EXPECT_EQ(gfx::Size(1280, 720), sink.frames()[0]->natural_size());
    EXPECT_EQ(in_session ? IN_SESSION : BETWEEN_SESSIONS, PaintedInterstitial());
    renderer_.reset();
    Run();
    // During a session the destructor paints one more frame over the interstitial; between
    // sessions it leaves the single frame already shown.
    ASSERT_EQ(in_session ? 2u : 1u, sink.frames().size());
    EXPECT_EQ(gfx::Size(1280, 720), sink.frames().back()->natural_size());
    TearDown();
  }
}

}  // namespace remoting
}  // namespace media
