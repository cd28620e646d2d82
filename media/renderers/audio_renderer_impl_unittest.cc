/*
 * Drives an audio renderer by hand through a fake sink, a mock decoder, a mock stream and a manual
 * clock, and checks its buffering states, errors, silence and timekeeping. The fixture is also the
 * renderer's client, so callbacks land in the test itself. A typical test initializes, prerolls
 * until the queue is full, starts ticking, then pulls frames through the sink. Decodes do not
 * finish by themselves: the fixture holds the decoder's callback until the test delivers a buffer
 * or the end of the stream. Client callbacks travel through the message loop, so a test has to run
 * the loop before checking them.
 */
#include "media/renderers/audio_renderer_impl.h"

#include <cinttypes>
#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/stringprintf.h"
#include "base/test/simple_test_tick_clock.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/fake_audio_renderer_sink.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_util.h"
#include "media/base/mock_filters.h"
#include "media/base/renderer_client.h"
#include "media/base/test_helpers.h"
#include "media/filters/audio_renderer_algorithm.h"

using ::testing::_;

namespace media {

namespace {

// Frame counts at the output and at the input rate, kept apart.
struct OutputFrames {
  // Explicit, so that neither a plain int nor a count at the other rate converts silently.
  explicit OutputFrames(int value) : value(value) {}
  int value;
};

// With conversion to the hardware rate, 256 input frames at 5000 Hz become about 512 output frames
// at 10000 Hz, so mixing up the two counts would be off by a factor of two.
struct InputFrames {
  explicit InputFrames(int value) : value(value) {}
  int value;
};

}  // namespace

const int kChannels = ChannelLayoutToChannelCount(CHANNEL_LAYOUT_STEREO);
// Half the output rate, so the default setup has to resample and a mistake between the rates shows
// up in the frame counts.
const int kInputSampleRate = 5000;
const int kOutputSampleRate = 10000;
// 1000000 / 10000 = 100 microseconds per output frame.
const double kOutputMicrosPerFrame =
    static_cast<double>(base::Time::kMicrosecondsPerSecond) / kOutputSampleRate;
// Four bytes per float sample, hence 32 bits.
const int kBitsPerSample = 8 * SampleFormatToBytesPerChannel(kSampleFormatPlanarF32);

// Stores the third argument of the decoder's Initialize(), the init callback, without running it,
// which leaves the initialization pending.
ACTION_P(EnterPendingDecoderInitStateAction, test) {
  test->SetInitDecoderCallback(arg2);
}

// Being the RendererClient itself, the fixture has to outlive the renderer's use of it. The
// renderer owns the decoder and the clock; the raw pointers kept here serve to set expectations
// and move time, and dangle once renderer_ is reset.
class AudioRendererImplTest : public ::testing::Test, public RendererClient {
 public:
  // The initializers depend on declaration order: hardware_params_ is declared ahead of sink_,
  // which is built from it.
  AudioRendererImplTest()
      : hardware_params_(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                         kOutputSampleRate, kBitsPerSample, 512),
        sink_(new FakeAudioRendererSink(hardware_params_)),
        tick_clock_(new base::SimpleTestTickClock()),
        demuxer_stream_(DemuxerStream::AUDIO),
        decoder_(new MockAudioDecoder()),
        ended_(false) {
    AudioDecoderConfig audio_config(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO,
                                    kInputSampleRate, EmptyExtraData(), Unencrypted());
    demuxer_stream_.set_audio_decoder_config(audio_config);

    // The mocks get their standing answers before a renderer exists that could call them.
    ConfigureDecoder();
    ConfigureDemuxerStream(true);

    ScopedVector<AudioDecoder> decoders;
    // The vector takes ownership and passes it on to the renderer; decoder_ stays behind as a
    // plain pointer.
    decoders.push_back(decoder_);
    renderer_.reset(new AudioRendererImpl(message_loop_.task_runner(), sink_.get(),
                                          std::move(decoders), new MediaLog()));
    // Replaces the renderer's clock through friend access. The renderer deletes it, so a rebuilt
    // renderer needs a new one.
    renderer_->tick_clock_.reset(tick_clock_);
    // The test clock starts at zero, which equals a null TimeTicks. Moving it on keeps a real time
    // distinct from the null value expected before the first render.
    tick_clock_->Advance(base::TimeDelta::FromSeconds(1));
  }

  ~AudioRendererImplTest() override { SCOPED_TRACE("~AudioRendererImplTest()"); }

  // RendererClient implementation.
  MOCK_METHOD1(OnError, void(PipelineStatus));
  void OnEnded() override {
    // Ending is reported at most once per test; a second report aborts.
    CHECK(!ended_);
    ended_ = true;
  }
  void OnStatisticsUpdate(const PipelineStatistics& stats) override {
    // The reports are changes, not totals, so they are summed. DeliverEndOfStream() compares the
    // sum with the memory the algorithm holds.
    last_statistics_.audio_memory_usage += stats.audio_memory_usage;
  }
  // A call to a mocked method without expectations merely logs a warning. Once a test has set one
  // for the method, a call that matches none, or one too many, fails.
  MOCK_METHOD1(OnBufferingStateChange, void(BufferingState));
  MOCK_METHOD0(OnWaitingForDecryptionKey, void(void));
  MOCK_METHOD1(OnVideoNaturalSizeChange, void(const gfx::Size&));
  MOCK_METHOD1(OnVideoOpacityChange, void(bool));
  MOCK_METHOD1(OnDurationChange, void(base::TimeDelta));

  // Public because the action defined above the class calls it from outside.
  void SetInitDecoderCallback(const AudioDecoder::InitCB& cb) { init_decoder_cb_ = cb; }

 protected:
  // Expectations belong to one mock object, so this has to run again for each new decoder.
  void ConfigureDecoder() {
    EXPECT_CALL(*decoder_, Decode(_, _))
        .WillRepeatedly(testing::Invoke(this, &AudioRendererImplTest::DecodeDecoder));
    EXPECT_CALL(*decoder_, Reset(_))
        .WillRepeatedly(testing::Invoke(this, &AudioRendererImplTest::ResetDecoder));
  }

  void ConfigureDemuxerStream(bool supports_config_changes) {
    // A zero-byte buffer that is not an end of stream. Its content does not matter, since the mock
    // decoder ignores it and the test supplies the audio.
    EXPECT_CALL(demuxer_stream_, Read(_))
        .WillRepeatedly(RunCallback<0>(DemuxerStream::kOk,
                                       scoped_refptr<DecoderBuffer>(new DecoderBuffer(0))));
    // Decides how a midstream change of format ends: converted to the output format, or reported
    // as an error.
    EXPECT_CALL(demuxer_stream_, SupportsConfigChanges())
        .WillRepeatedly(testing::Return(supports_config_changes));
  }

  // Rebuilds the renderer for other hardware.
  void ConfigureRenderer(const AudioParameters& params, bool supports_config_changes) {
    // Set first, because the sink is built from it and tests read it back as the current hardware.
    hardware_params_ = params;
    sink_ = new FakeAudioRendererSink(hardware_params_);
    // The old decoder still belongs to the old renderer and goes with it at the reset below.
    decoder_ = new MockAudioDecoder();
    ConfigureDecoder();
    ScopedVector<AudioDecoder> decoders;
    decoders.push_back(decoder_);
    renderer_.reset(new AudioRendererImpl(message_loop_.task_runner(), sink_.get(),
                                          std::move(decoders), new MediaLog()));
    // The old renderer took its clock with it.
    tick_clock_ = new base::SimpleTestTickClock();
    renderer_->tick_clock_.reset(tick_clock_);
    tick_clock_->Advance(base::TimeDelta::FromSeconds(1));
    // The stream mock is reused rather than rebuilt, so the constructor's answers are cleared
    // before the new SupportsConfigChanges() value is set.
    testing::Mock::VerifyAndClearExpectations(&demuxer_stream_);
    ConfigureDemuxerStream(supports_config_changes);
  }

  void ConfigureBasicRenderer(const AudioParameters& params) { ConfigureRenderer(params, false); }
  void ConfigureConfigChangeRenderer(const AudioParameters& params) {
    ConfigureRenderer(params, true);
  }

  void ExpectUnsupportedAudioDecoder() {
    // The decoder reports failure from inside its Initialize() call. It is the sole decoder in the
    // list, so no other can take over.
    EXPECT_CALL(*decoder_, Initialize(_, _, _, _))
        .WillOnce(testing::DoAll(testing::SaveArg<3>(&output_cb_), RunCallback<2>(false)));
  }

  void InitializeRenderer(const PipelineStatusCB& pipeline_status_cb) {
    // These callbacks have no place in plain audio playback; a single one fails the test.
    EXPECT_CALL(*this, OnWaitingForDecryptionKey()).Times(0);
    EXPECT_CALL(*this, OnVideoNaturalSizeChange(_)).Times(0);
    EXPECT_CALL(*this, OnVideoOpacityChange(_)).Times(0);
    renderer_->Initialize(&demuxer_stream_, nullptr, this, pipeline_status_cb);
  }

  // Has to come before Preroll() and SatisfyPendingRead(): the output callback and the timestamp
  // helper they use are set up here.
  void Initialize() {
    EXPECT_CALL(*decoder_, Initialize(_, _, _, _))
        .WillOnce(testing::DoAll(testing::SaveArg<3>(&output_cb_), RunCallback<2>(true)));
    InitializeWithStatus(PIPELINE_OK);
    // Counts at the input rate, since delivered buffers are measured in input frames.
    next_timestamp_.reset(new AudioTimestampHelper(kInputSampleRate));
    next_timestamp_->SetBaseTimestamp(base::TimeDelta());
  }

  void InitializeWithStatus(PipelineStatus expected) {
    SCOPED_TRACE(base::StringPrintf("InitializeWithStatus(%d)", expected));
    WaitableMessageLoopEvent event;
    InitializeRenderer(event.GetPipelineStatusCB());
    event.RunAndWaitForStatus(expected);
    // Initialization by itself must not start a decode; reading begins with StartPlaying().
    EXPECT_TRUE(decode_cb_.is_null());
  }

  void InitializeAndDestroy() {
    EXPECT_CALL(*decoder_, Initialize(_, _, _, _)).WillOnce(RunCallback<2>(true));
    WaitableMessageLoopEvent event;
    InitializeRenderer(event.GetPipelineStatusCB());
    // Destroyed before the loop runs: initialisation is still pending.
    renderer_.reset();
    // The init callback is still answered, with an abort, though its renderer is gone. A dropped
    // callback would leave this wait without its status.
    event.RunAndWaitForStatus(PIPELINE_ERROR_ABORT);
  }

  void InitializeAndDestroyDuringDecoderInit() {
    EXPECT_CALL(*decoder_, Initialize(_, _, _, _))
        .WillOnce(EnterPendingDecoderInitStateAction(this));
    WaitableMessageLoopEvent event;
    InitializeRenderer(event.GetPipelineStatusCB());
    // Runs the loop far enough for the decoder's Initialize() to be reached, which the assertion
    // below confirms.
    base::RunLoop().RunUntilIdle();
    ASSERT_FALSE(init_decoder_cb_.is_null());
    renderer_.reset();
    event.RunAndWaitForStatus(PIPELINE_ERROR_ABORT);
  }

  void Preroll() { Preroll(base::TimeDelta(), base::TimeDelta(), PIPELINE_OK); }

  // Playback starts at start_timestamp while the first buffer carries first_timestamp; if that is
  // later, the gap is played as silence. Returns with the queue full and the sink not yet playing.
  void Preroll(base::TimeDelta start_timestamp, base::TimeDelta first_timestamp,
               PipelineStatus expected) {
    SCOPED_TRACE(base::StringPrintf("Preroll(%" PRId64 ", %d)",
                                    first_timestamp.InMilliseconds(), expected));
    // Has to precede the first delivery, which takes its timestamp from this helper.
    next_timestamp_->SetBaseTimestamp(first_timestamp);
    renderer_->SetMediaTime(start_timestamp);
    renderer_->StartPlaying();
    WaitForPendingRead();
    // Set before filling, because the report arrives while the buffers are being delivered.
    EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
    FillToCapacity();
  }

  // The sink needs both calls: it plays while ticking at a non-zero rate.
  void BeginTicking() {
    renderer_->StartTicking();
    renderer_->SetPlaybackRate(1.0);
  }

  // Needs a decode already held, or SatisfyPendingRead() aborts.
  void FlushDuringPendingRead() {
    SCOPED_TRACE("FlushDuringPendingRead()");
    WaitableMessageLoopEvent flush_event;
    renderer_->Flush(flush_event.GetClosure());
    // The flush cannot finish while a read is outstanding, so the read is answered before waiting.
    // The frames delivered here are discarded.
    SatisfyPendingRead(InputFrames(256));
    flush_event.RunAndWait();
    // A finished flush leaves the renderer idle: it must not ask for more until it is started
    // again.
    EXPECT_FALSE(IsReadPending());
  }

  // Returns at once if a decode is already held; otherwise runs the loop until DecodeDecoder()
  // stores one and fires the closure.
  void WaitForPendingRead() {
    SCOPED_TRACE("WaitForPendingRead()");
    if (!decode_cb_.is_null())
      return;

    // There is a single closure, so waits cannot be nested.
    ASSERT_TRUE(wait_for_pending_decode_cb_.is_null());
    WaitableMessageLoopEvent event;
    wait_for_pending_decode_cb_ = event.GetClosure();
    event.RunAndWait();

    ASSERT_FALSE(decode_cb_.is_null());
    ASSERT_TRUE(wait_for_pending_decode_cb_.is_null());
  }

  // Delivers |frames| frames of 1.0 at the input rate.
  void SatisfyPendingRead(InputFrames frames) {
    CHECK_GT(frames.value, 0);
    CHECK(!decode_cb_.is_null());

    // The 1.0 is the first sample and the 0.0 the step between samples, so the whole buffer is
    // constant and differs from silence.
    scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<float>(
        kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, kChannels, kInputSampleRate, 1.0f, 0.0f,
        frames.value, next_timestamp_->GetTimestamp());
    // Makes buffers contiguous: after 256 frames at 5000 Hz the next one starts 51.2 ms later.
    next_timestamp_->AddFrames(frames.value);

    DeliverBuffer(DecodeStatus::OK, buffer);
  }

  void DeliverBuffer(DecodeStatus status, const scoped_refptr<AudioBuffer>& buffer) {
    CHECK(!decode_cb_.is_null());

    // Output comes before the decode's completion, the order in which a decoder reports. A null or
    // end-of-stream buffer has no output and just completes the decode.
    if (buffer.get() && !buffer->end_of_stream())
      output_cb_.Run(buffer);
    // The member is cleared before the callback runs. The callback may lead straight to the next
    // decode, and DecodeDecoder() aborts if it finds one still held.
    base::ResetAndReturn(&decode_cb_).Run(status);

    // A reset that arrived during the decode was put aside by ResetDecoder() and is completed now.
    if (!reset_cb_.is_null())
      base::ResetAndReturn(&reset_cb_).Run();

    // Lets the buffer reach the renderer and the next decode be requested, so callers can check
    // the result or deliver again at once.
    base::RunLoop().RunUntilIdle();
  }

  // Takes two decodes: the one already held finishes without output, then the one for the
  // end-of-stream buffer does.
  void DeliverEndOfStream() {
    CHECK(!decode_cb_.is_null());

    // The decode completes; the stream then reads the end of stream.
    EXPECT_CALL(demuxer_stream_, Read(_))
        .WillOnce(RunCallback<0>(DemuxerStream::kOk, DecoderBuffer::CreateEOSBuffer()));
    // ResetAndReturn() runs while the task is being bound, not when it is executed. decode_cb_ is
    // therefore already null below, and the wait is for the next decode instead of returning for
    // this one.
    message_loop_.task_runner()->PostTask(
        FROM_HERE, base::Bind(base::ResetAndReturn(&decode_cb_), DecodeStatus::OK));
    WaitForPendingRead();

    message_loop_.task_runner()->PostTask(
        FROM_HERE, base::Bind(base::ResetAndReturn(&decode_cb_), DecodeStatus::OK));
    base::RunLoop().RunUntilIdle();
    // All memory changes reported so far must add up to what the queue holds now.
    EXPECT_EQ(last_statistics_.audio_memory_usage, renderer_->algorithm_->GetMemoryUsage());
  }

  // True when the renderer wrote all |requested_frames|.
  bool ConsumeBufferedData(OutputFrames requested_frames,
                           base::TimeDelta delay = base::TimeDelta()) {
    std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, requested_frames.value);
    int frames_read = 0;
    // Render() is expected to succeed even when too little audio is queued; a shortage shows in
    // frames_read alone.
    EXPECT_TRUE(sink_->Render(bus.get(), delay, &frames_read));
    return frames_read == requested_frames.value;
  }

  void FillToCapacity() {
    // Capacity is read again on each pass because an underflow enlarges it. Each pass also needs a
    // held decode, which the renderer requests while there is room. A full queue takes no
    // deliveries.
    while (frames_buffered().value < buffer_capacity().value)
      SatisfyPendingRead(InputFrames(256));
  }

  // Looks into the renderer's algorithm without its lock, which works here because the sink is
  // driven from the test's own thread.
  OutputFrames frames_buffered() { return OutputFrames(renderer_->algorithm_->frames_buffered()); }
  OutputFrames buffer_capacity() { return OutputFrames(renderer_->algorithm_->QueueCapacity()); }

  std::vector<bool> channel_mask() const {
    CHECK(renderer_->algorithm_);
    return renderer_->algorithm_->channel_mask_for_testing();
  }

  // Pending as the decoder sees it: a decode was requested and has not been answered.
  bool IsReadPending() const { return !decode_cb_.is_null(); }
  bool ended() const { return ended_; }

  // One timestamp in gives one wall clock time out, hence the index 0.
  base::TimeTicks ConvertMediaTime(base::TimeDelta timestamp, bool* is_time_moving) {
    std::vector<base::TimeTicks> wall_clock_times;
    *is_time_moving = renderer_->GetWallClockTimes(std::vector<base::TimeDelta>(1, timestamp),
                                                   &wall_clock_times);
    return wall_clock_times[0];
  }

  // An empty list asks for the wall clock time of the current media time, and the answer still has
  // one element.
  base::TimeTicks CurrentMediaWallClockTime(bool* is_time_moving) {
    std::vector<base::TimeTicks> wall_clock_times;
    *is_time_moving =
        renderer_->GetWallClockTimes(std::vector<base::TimeDelta>(), &wall_clock_times);
    return wall_clock_times[0];
  }

  AudioParameters hardware_params_;
  // Declared before renderer_, so it is destroyed after it and its task runner stays usable during
  // the renderer's teardown.
  base::MessageLoop message_loop_;
  std::unique_ptr<AudioRendererImpl> renderer_;
  scoped_refptr<FakeAudioRendererSink> sink_;
  base::SimpleTestTickClock* tick_clock_;
  PipelineStatistics last_statistics_;

  MockDemuxerStream demuxer_stream_;
  MockAudioDecoder* decoder_;

 private:
  // Holds the decode for the test to answer.
  void DecodeDecoder(const scoped_refptr<DecoderBuffer>& buffer,
                     const AudioDecoder::DecodeCB& decode_cb) {
    // Moves to the loop's thread first, because the callback members below are used without a
    // lock.
    if (!message_loop_.task_runner()->BelongsToCurrentThread()) {
      message_loop_.task_runner()->PostTask(
          FROM_HERE, base::Bind(&AudioRendererImplTest::DecodeDecoder, base::Unretained(this),
                                buffer, decode_cb));
      return;
    }

    // A second decode would overwrite the held callback and the first could not be answered.
    CHECK(decode_cb_.is_null()) << "Overlapping decodes are not permitted";
    decode_cb_ = decode_cb;

    // Comes after the callback is stored, since the woken test asserts that it is there.
    if (!wait_for_pending_decode_cb_.is_null())
      base::ResetAndReturn(&wait_for_pending_decode_cb_).Run();
  }

  // A reset during a decode completes after that decode.
  void ResetDecoder(const base::Closure& reset_cb) {
    // The read has to be answered first; DeliverBuffer() then runs the stored callback.
    if (!decode_cb_.is_null()) {
      reset_cb_ = reset_cb;
      return;
    }
    // Posted rather than run here, so the caller is not re-entered from within its own Reset()
    // call.
    message_loop_.task_runner()->PostTask(FROM_HERE, reset_cb);
  }

  AudioDecoder::OutputCB output_cb_;
  // Non-null exactly while a decode waits for its answer.
  AudioDecoder::DecodeCB decode_cb_;
  base::Closure reset_cb_;
  // Gives the timestamp of the next input buffer to be delivered.
  std::unique_ptr<AudioTimestampHelper> next_timestamp_;
  base::Closure wait_for_pending_decode_cb_;
  AudioDecoder::InitCB init_decoder_cb_;
  bool ended_;

  DISALLOW_COPY_AND_ASSIGN(AudioRendererImplTest);
};

TEST_F(AudioRendererImplTest, Initialize_Successful) {
  Initialize();
}

// A flush before playing has nothing to drop and is answered.
TEST_F(AudioRendererImplTest, FlushBeforePlayingIsAnswered) {
  Initialize();
  // The second round checks that a finished flush leaves a state in which another is accepted.
  for (int i = 0; i < 2; ++i) {
    WaitableMessageLoopEvent flush_event;
    renderer_->Flush(flush_event.GetClosure());
    flush_event.RunAndWait();
  }
}

TEST_F(AudioRendererImplTest, Initialize_DecoderInitFailure) {
  ExpectUnsupportedAudioDecoder();
  InitializeWithStatus(DECODER_ERROR_NOT_SUPPORTED);
}

// A stream layout the mixing rules cannot handle fails cleanly.
TEST_F(AudioRendererImplTest, Initialize_UnmixableLayoutFails) {
  const AudioParameters hw_params(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_7_1,
                                  kOutputSampleRate, kBitsPerSample, 1024);
  // Hardware conversion has to be on, as mixing to the 7.1 output is what fails here.
  ConfigureConfigChangeRenderer(hw_params);
  demuxer_stream_.set_audio_decoder_config(AudioDecoderConfig(
      kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_DISCRETE, kInputSampleRate,
      EmptyExtraData(), Unencrypted()));
  // The decoder itself succeeds, so the failure comes from the layout alone.
  EXPECT_CALL(*decoder_, Initialize(_, _, _, _)).WillOnce(RunCallback<2>(true));
  InitializeWithStatus(PIPELINE_ERROR_INITIALIZATION_FAILED);
  // The layout is rejected before the sink is touched.
  EXPECT_EQ(FakeAudioRendererSink::kUninitialized, sink_->state());
}

TEST_F(AudioRendererImplTest, Preroll) {
  Initialize();
  Preroll();
}

TEST_F(AudioRendererImplTest, StartTicking) {
  Initialize();
  Preroll();
  BeginTicking();

  // Draining the queue to exactly zero fills the request and is not an underflow; it does make the
  // renderer read again.
  EXPECT_TRUE(ConsumeBufferedData(frames_buffered()));
  WaitForPendingRead();
}

TEST_F(AudioRendererImplTest, EndOfStream) {
  Initialize();
  Preroll();
  BeginTicking();

  EXPECT_TRUE(ConsumeBufferedData(frames_buffered()));
  WaitForPendingRead();

  // Underflow before the end arrives.
  EXPECT_FALSE(ConsumeBufferedData(OutputFrames(1)));
  // Setting this after the render is early enough: the change is posted to the loop, which first
  // runs again inside DeliverEndOfStream().
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  // The end of the stream counts as having enough, as no more data can come.
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  DeliverEndOfStream();

  EXPECT_TRUE(ConsumeBufferedData(frames_buffered()));
  // Runs the tasks already posted, so that a premature end would be seen instead of still waiting
  // in the queue.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(ended());

  // Ended once a render finds nothing left.
  EXPECT_FALSE(ConsumeBufferedData(OutputFrames(1)));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(ended());
}

TEST_F(AudioRendererImplTest, MediaTimeKeepsAdvancingAfterEndOfStream) {
  Initialize();
  Preroll();
  BeginTicking();
  EXPECT_TRUE(ConsumeBufferedData(frames_buffered()));
  WaitForPendingRead();
  DeliverEndOfStream();

  // Callers clamp the time to the duration.
  const base::TimeDelta before = renderer_->CurrentMediaTime();
  EXPECT_FALSE(ConsumeBufferedData(OutputFrames(1000)));
  EXPECT_FALSE(ConsumeBufferedData(OutputFrames(1000)));
  // The tick clock has not moved, so the gain comes from the two short renders themselves.
  EXPECT_GT(renderer_->CurrentMediaTime(), before);
}

TEST_F(AudioRendererImplTest, ImmediateEndOfStream) {
  Initialize();
  {
    SCOPED_TRACE("Preroll()");
    renderer_->StartPlaying();
    WaitForPendingRead();
    // Reported without a single audio frame, because the stream is known to be over.
    EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
    DeliverEndOfStream();
  }
  BeginTicking();

  // Reaching the end while prerolling is not yet the end of playback; that takes a render.
  EXPECT_FALSE(ended());
  EXPECT_FALSE(ConsumeBufferedData(OutputFrames(1)));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(ended());
}

TEST_F(AudioRendererImplTest, Underflow) {
  Initialize();
  Preroll();
  BeginTicking();

  EXPECT_TRUE(ConsumeBufferedData(frames_buffered()));
  WaitForPendingRead();

  // One change however many empty renders.
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  EXPECT_FALSE(ConsumeBufferedData(OutputFrames(1)));
  EXPECT_EQ(0, frames_buffered().value);
  EXPECT_FALSE(ConsumeBufferedData(OutputFrames(1)));

  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  // The underflow raised the capacity, so this fills a larger queue than Preroll() did.
  FillToCapacity();
  EXPECT_TRUE(ConsumeBufferedData(OutputFrames(1)));
}

TEST_F(AudioRendererImplTest, Underflow_CapacityResetsAfterFlush) {
  Initialize();
  Preroll();
  BeginTicking();

  EXPECT_TRUE(ConsumeBufferedData(frames_buffered()));
  WaitForPendingRead();

  const OutputFrames initial_capacity = buffer_capacity();
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  EXPECT_FALSE(ConsumeBufferedData(OutputFrames(1)));
  // An underflow enlarges the queue to make the next one less likely; the flush below takes that
  // back.
  EXPECT_GT(buffer_capacity().value, initial_capacity.value);

  renderer_->StopTicking();
  FlushDuringPendingRead();
  EXPECT_EQ(initial_capacity.value, buffer_capacity().value);
}

TEST_F(AudioRendererImplTest, Underflow_CapacityIncreasesBeforeHaveNothing) {
  Initialize();
  Preroll();
  BeginTicking();

  const OutputFrames initial_capacity = buffer_capacity();
  // Asks for one frame more than is queued, so one render both drains the queue and falls short.
  // The larger capacity is visible right away, before the loop has run.
  EXPECT_FALSE(ConsumeBufferedData(OutputFrames(frames_buffered().value + 1)));
  EXPECT_GT(buffer_capacity().value, initial_capacity.value);
}

TEST_F(AudioRendererImplTest, CapacityAppropriateForHardware) {
  Initialize();
  // The queue must hold more than one hardware buffer, or a single sink request could not be
  // filled.
  EXPECT_GT(buffer_capacity().value, hardware_params_.frames_per_buffer());

  // 15360 frames, about 1.5 seconds at 10000 Hz, which calls for a capacity that grows with the
  // hardware buffer.
  ConfigureBasicRenderer(AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                         CHANNEL_LAYOUT_STEREO, kOutputSampleRate,
                                         kBitsPerSample, 1024 * 15));
  Initialize();
  EXPECT_GT(buffer_capacity().value, hardware_params_.frames_per_buffer());
}

TEST_F(AudioRendererImplTest, ChannelMask) {
  const AudioParameters hw_params(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_7_1,
                                  kOutputSampleRate, kBitsPerSample, 1024);
  ConfigureConfigChangeRenderer(hw_params);
  Initialize();

  // A stereo stream fills only the first two of eight channels.
  std::vector<bool> mask = channel_mask();
  ASSERT_EQ(static_cast<size_t>(hw_params.channels()), mask.size());
  for (int ch = 0; ch < hw_params.channels(); ++ch)
    ASSERT_EQ(ch < 2, mask[ch]) << ch;

  renderer_->SetMediaTime(base::TimeDelta());
  renderer_->StartPlaying();
  WaitForPendingRead();

  // The buffer has all eight channels although the stream was configured as stereo. The mask must
  // follow what was decoded, so it is worked out again.
  DeliverBuffer(DecodeStatus::OK,
                MakeAudioBuffer<float>(kSampleFormatPlanarF32, hw_params.channel_layout(),
                                       hw_params.channels(), kInputSampleRate, 1.0f, 0.0f, 256,
                                       base::TimeDelta()));
  mask = channel_mask();
  ASSERT_EQ(static_cast<size_t>(hw_params.channels()), mask.size());
  for (int ch = 0; ch < hw_params.channels(); ++ch)
    ASSERT_TRUE(mask[ch]) << ch;
}

// The sink was set up for one format: a change nothing converts is an error.
TEST_F(AudioRendererImplTest, MidstreamConfigChangeWithoutSupportIsAnError) {
  ConfigureBasicRenderer(hardware_params_);
  Initialize();
  renderer_->SetMediaTime(base::TimeDelta());
  renderer_->StartPlaying();
  WaitForPendingRead();

  // Set before the delivery, since DeliverBuffer() runs the loop that brings the error.
  EXPECT_CALL(*this, OnError(PIPELINE_ERROR_DECODE));
  // 10000 Hz against the 5000 Hz of the stream's configuration. Matching the hardware rate does
  // not help.
  DeliverBuffer(DecodeStatus::OK,
                MakeAudioBuffer<float>(kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, kChannels,
                                       kInputSampleRate * 2, 1.0f, 0.0f, 256,
                                       base::TimeDelta()));
}

// A decoded layout the mixing rules cannot handle is an error, not a crash.
TEST_F(AudioRendererImplTest, MidstreamUnmixableLayoutIsAnError) {
  ConfigureConfigChangeRenderer(AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                                CHANNEL_LAYOUT_7_1, kOutputSampleRate,
                                                kBitsPerSample, 1024));
  Initialize();
  renderer_->SetMediaTime(base::TimeDelta());
  renderer_->StartPlaying();
  WaitForPendingRead();

  EXPECT_CALL(*this, OnError(PIPELINE_ERROR_DECODE));
  // Three channels without speaker positions, so there is no rule for placing them in 7.1.
  DeliverBuffer(DecodeStatus::OK,
                MakeAudioBuffer<float>(kSampleFormatPlanarF32, CHANNEL_LAYOUT_DISCRETE, 3,
                                       kInputSampleRate, 1.0f, 0.0f, 256, base::TimeDelta()));
}

TEST_F(AudioRendererImplTest, Underflow_Flush) {
  Initialize();
  Preroll();
  BeginTicking();

  EXPECT_TRUE(ConsumeBufferedData(frames_buffered()));
  WaitForPendingRead();
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  EXPECT_FALSE(ConsumeBufferedData(OutputFrames(1)));
  WaitForPendingRead();
  renderer_->StopTicking();

  // Already at nothing: the flush reports no change.
  FlushDuringPendingRead();
}

TEST_F(AudioRendererImplTest, PendingRead_Flush) {
  Initialize();
  Preroll();
  BeginTicking();

  // The queue was full; taking 256 frames out makes room and triggers the read this test needs.
  EXPECT_TRUE(ConsumeBufferedData(OutputFrames(256)));
  WaitForPendingRead();
  renderer_->StopTicking();
  EXPECT_TRUE(IsReadPending());

  // The flush throws away the queued audio, which takes the state from enough to nothing.
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  FlushDuringPendingRead();

  // Prerolls again from the new position.
  Preroll(base::TimeDelta::FromSeconds(1), base::TimeDelta::FromSeconds(1), PIPELINE_OK);
}

TEST_F(AudioRendererImplTest, PendingRead_Destroy) {
  Initialize();
  Preroll();
  BeginTicking();

  EXPECT_TRUE(ConsumeBufferedData(OutputFrames(256)));
  WaitForPendingRead();
  renderer_->StopTicking();
  EXPECT_TRUE(IsReadPending());

  // The fixture still holds the decode callback here; destroying the renderer must not depend on
  // its being answered.
  renderer_.reset();
}

TEST_F(AudioRendererImplTest, PendingFlush_Destroy) {
  Initialize();
  Preroll();
  BeginTicking();

  EXPECT_TRUE(ConsumeBufferedData(OutputFrames(256)));
  WaitForPendingRead();
  renderer_->StopTicking();
  EXPECT_TRUE(IsReadPending());

  WaitableMessageLoopEvent flush_event;
  renderer_->Flush(flush_event.GetClosure());
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  // Lets the flush go on past its outstanding read. The test does not wait for the flush event
  // before destroying the renderer.
  SatisfyPendingRead(InputFrames(256));

  renderer_.reset();
}

TEST_F(AudioRendererImplTest, InitializeThenDestroy) {
  InitializeAndDestroy();
}

// Unlike the previous test, the loop has run here and the decoder is holding the init callback
// when the renderer goes.
TEST_F(AudioRendererImplTest, InitializeThenDestroyDuringDecoderInit) {
  InitializeAndDestroyDuringDecoderInit();
}

TEST_F(AudioRendererImplTest, CurrentMediaTimeBehavior) {
  Initialize();
  Preroll();
  BeginTicking();

  // Tracks the expected media time in output frames, 100 microseconds each.
  AudioTimestampHelper timestamp_helper(kOutputSampleRate);
  timestamp_helper.SetBaseTimestamp(base::TimeDelta());

  // A third, so that three renders can be served without a new delivery. For example, 1500
  // buffered frames give 500 per render, or 50 ms.
  const OutputFrames frames_to_consume(frames_buffered().value / 3);
  const base::TimeDelta kConsumptionDuration =
      timestamp_helper.GetFrameDuration(frames_to_consume.value);

  // Ticks before the first render do not count.
  EXPECT_EQ(timestamp_helper.GetTimestamp(), renderer_->CurrentMediaTime());
  tick_clock_->Advance(kConsumptionDuration);
  EXPECT_EQ(timestamp_helper.GetTimestamp(), renderer_->CurrentMediaTime());

  EXPECT_TRUE(ConsumeBufferedData(frames_to_consume));
  WaitForPendingRead();
  // The frames just written start to sound now, so the media time is still the time of the first
  // of them.
  EXPECT_EQ(timestamp_helper.GetTimestamp(), renderer_->CurrentMediaTime());

  // Estimated from the ticks since the last render.
  tick_clock_->Advance(kConsumptionDuration);
  EXPECT_EQ(timestamp_helper.GetTimestamp() + kConsumptionDuration,
            renderer_->CurrentMediaTime());

  EXPECT_TRUE(ConsumeBufferedData(frames_to_consume));
  timestamp_helper.AddFrames(frames_to_consume.value);
  EXPECT_EQ(timestamp_helper.GetTimestamp(), renderer_->CurrentMediaTime());

  // Capped at the end of the audio written.
  timestamp_helper.AddFrames(frames_to_consume.value);
  // Twice the duration passes but one render's worth was left to play, so the time stops there:
  // with 500 frames each, at 100 ms and not at 150 ms.
  tick_clock_->Advance(kConsumptionDuration * 2);
  EXPECT_EQ(timestamp_helper.GetTimestamp(), renderer_->CurrentMediaTime());

  EXPECT_TRUE(ConsumeBufferedData(frames_to_consume));
  renderer_->StopTicking();
  EXPECT_EQ(timestamp_helper.GetTimestamp(), renderer_->CurrentMediaTime());

  // Audio already handed to the sink still plays out after StopTicking(), so the time goes on to
  // its end and stops there.
  tick_clock_->Advance(kConsumptionDuration * 2);
  timestamp_helper.AddFrames(frames_to_consume.value);
  EXPECT_EQ(timestamp_helper.GetTimestamp(), renderer_->CurrentMediaTime());
}

TEST_F(AudioRendererImplTest, RenderingDelayedForEarlyStartTime) {
  Initialize();

  // Four and a half hardware buffers of silence come first.
  const base::TimeDelta kFirstTimestamp = base::TimeDelta::FromSecondsD(
      hardware_params_.frames_per_buffer() * 4.5 / hardware_params_.sample_rate());
  Preroll(base::TimeDelta(), kFirstTimestamp, PIPELINE_OK);
  BeginTicking();

  std::unique_ptr<AudioBus> bus = AudioBus::Create(hardware_params_);
  int frames_read = 0;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(sink_->Render(bus.get(), base::TimeDelta(), &frames_read));
    // Silence counts as written frames, so the sink sees a full buffer.
    EXPECT_EQ(bus->frames(), frames_read);
    for (int j = 0; j < bus->frames(); ++j)
      ASSERT_FLOAT_EQ(0.0f, bus->channel(0)[j]) << j;
    WaitForPendingRead();
    FillToCapacity();
  }

  EXPECT_TRUE(sink_->Render(bus.get(), base::TimeDelta(), &frames_read));
  EXPECT_EQ(bus->frames(), frames_read);
  // Four buffers covered 2048 of the 2304 silent frames. The remaining 256 are half of this one,
  // and audio must start right after them.
  const int zero_frames = bus->frames() / 2;
  for (int i = 0; i < zero_frames; ++i)
    ASSERT_FLOAT_EQ(0.0f, bus->channel(0)[i]) << i;
  // Asks for non-zero rather than 1.0, because resampling from 5000 to 10000 Hz need not keep the
  // exact value.
  for (int i = zero_frames; i < bus->frames(); ++i)
    ASSERT_NE(0.0f, bus->channel(0)[i]) << i;
}

// Audio before the start time is never played: a buffer ending before it is
// dropped and one straddling it loses its head.
TEST_F(AudioRendererImplTest, AudioBeforeStartTimeIsDroppedOrTrimmed) {
  // Input and output share one rate here, so queued frames can be compared directly with delivered
  // ones.
  ConfigureBasicRenderer(AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                         CHANNEL_LAYOUT_STEREO, kInputSampleRate,
                                         kBitsPerSample, 512));
  Initialize();

  // 256 input frames last 51.2 ms: the second buffer starts 28.8 ms, that is
  // 144 frames, before 80 ms.
  const base::TimeDelta kStartTime = base::TimeDelta::FromMilliseconds(80);
  renderer_->SetMediaTime(kStartTime);
  renderer_->StartPlaying();

  WaitForPendingRead();
  SatisfyPendingRead(InputFrames(256));
  // This buffer covers 0 to 51.2 ms and ends before the start time, so nothing of it is queued.
  EXPECT_EQ(0, frames_buffered().value);

  WaitForPendingRead();
  SatisfyPendingRead(InputFrames(256));
  ASSERT_EQ(256 - 144, frames_buffered().value);

  // The first frame queued is at the start time: no silence precedes it.
  BeginTicking();
  // 112 frames, exactly what is left after trimming, so the render is filled completely.
  std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, 256 - 144);
  int frames_read = 0;
  EXPECT_TRUE(sink_->Render(bus.get(), base::TimeDelta(), &frames_read));
  EXPECT_EQ(bus->frames(), frames_read);
  for (int i = 0; i < bus->frames(); ++i)
    ASSERT_FLOAT_EQ(1.0f, bus->channel(0)[i]) << i;
  // The time starts at 80 ms, not at the 51.2 ms stamped on the trimmed buffer.
  EXPECT_EQ(kStartTime, renderer_->CurrentMediaTime());
}

TEST_F(AudioRendererImplTest, RenderingDelayedForSuspend) {
  Initialize();
  Preroll();
  BeginTicking();

  std::unique_ptr<AudioBus> bus = AudioBus::Create(hardware_params_);
  int frames_read = 0;
  EXPECT_TRUE(sink_->Render(bus.get(), base::TimeDelta(), &frames_read));
  EXPECT_NE(0, frames_read);
  for (int i = 0; i < bus->frames(); ++i)
    ASSERT_NE(0.0f, bus->channel(0)[i]);

  // The sink still plays, but a suspended renderer writes nothing.
  renderer_->OnSuspend();
  EXPECT_TRUE(sink_->Render(bus.get(), base::TimeDelta(), &frames_read));
  EXPECT_EQ(0, frames_read);

  // The bus may still hold samples from the first render, which would let the last loop pass
  // without new audio.
  bus->Zero();
  renderer_->OnResume();
  EXPECT_TRUE(sink_->Render(bus.get(), base::TimeDelta(), &frames_read));
  EXPECT_NE(0, frames_read);
  for (int i = 0; i < bus->frames(); ++i)
    ASSERT_NE(0.0f, bus->channel(0)[i]);
}

TEST_F(AudioRendererImplTest, RenderingDelayDoesNotOverflow) {
  Initialize();
  // The gap between start and first audio is the largest TimeDelta, far more frames than an int
  // can hold. The render must still write its one frame.
  Preroll(base::TimeDelta(), base::TimeDelta::Max(), PIPELINE_OK);
  BeginTicking();
  EXPECT_TRUE(ConsumeBufferedData(OutputFrames(1)));
}

TEST_F(AudioRendererImplTest, OnRenderErrorCausesDecodeError) {
  Initialize();
  Preroll();
  BeginTicking();

  EXPECT_CALL(*this, OnError(AUDIO_RENDERER_ERROR));
  sink_->OnRenderError();
  // The sink's error is passed on through the loop, so the client sees it here.
  base::RunLoop().RunUntilIdle();
}

TEST_F(AudioRendererImplTest, SetPlaybackRate) {
  Initialize();
  Preroll();

  // The sink plays exactly while ticking at a non-zero rate.
  const struct {
    const char* action;
    FakeAudioRendererSink::State expected;
  } kSteps[] = {
      {"none", FakeAudioRendererSink::kPaused},
      {"rate 0", FakeAudioRendererSink::kPaused},
      {"rate 1", FakeAudioRendererSink::kPaused},
      {"start", FakeAudioRendererSink::kPlaying},
      {"rate 0", FakeAudioRendererSink::kPaused},
      {"rate 1", FakeAudioRendererSink::kPlaying},
      {"stop", FakeAudioRendererSink::kPaused},
      {"rate 0, start", FakeAudioRendererSink::kPaused},
      {"rate 1", FakeAudioRendererSink::kPlaying},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.action);
    // A std::string makes the comparisons below compare text instead of pointers.
    const std::string action = step.action;
    if (action == "rate 0") {
      renderer_->SetPlaybackRate(0.0);
    } else if (action == "rate 1") {
      renderer_->SetPlaybackRate(1.0);
    } else if (action == "start") {
      renderer_->StartTicking();
    } else if (action == "stop") {
      renderer_->StopTicking();
    } else if (action == "rate 0, start") {
      renderer_->SetPlaybackRate(0.0);
      renderer_->StartTicking();
    }
    // Checked without running the loop: the sink is started and paused within the call itself.
    EXPECT_EQ(step.expected, sink_->state());
  }
}

TEST_F(AudioRendererImplTest, TimeSourceBehavior) {
  Initialize();
  Preroll();

  AudioTimestampHelper timestamp_helper(kOutputSampleRate);
  timestamp_helper.SetBaseTimestamp(base::TimeDelta());

  // Nothing rendered yet: no wall clock time.
  bool is_time_moving = false;
  EXPECT_EQ(base::TimeTicks(), ConvertMediaTime(base::TimeDelta(), &is_time_moving));
  EXPECT_FALSE(is_time_moving);
  EXPECT_EQ(base::TimeTicks(), CurrentMediaWallClockTime(&is_time_moving));
  EXPECT_FALSE(is_time_moving);

  renderer_->SetPlaybackRate(0.0);
  renderer_->StartTicking();
  renderer_->SetPlaybackRate(1.0);
  // The sink is playing by now, but time does not move until the first render. Repeating the same
  // rate must not change that.
  EXPECT_EQ(base::TimeTicks(), CurrentMediaWallClockTime(&is_time_moving));
  EXPECT_FALSE(is_time_moving);
  renderer_->SetPlaybackRate(1.0);
  EXPECT_EQ(base::TimeTicks(), CurrentMediaWallClockTime(&is_time_moving));
  EXPECT_FALSE(is_time_moving);
  renderer_->SetPlaybackRate(1.0);

  // The first render starts time; suspension stops it.
  OutputFrames frames_to_consume(frames_buffered().value / 2);
  EXPECT_TRUE(ConsumeBufferedData(frames_to_consume));
  WaitForPendingRead();
  // With no output delay the first frame sounds at once, so media time zero falls on the present
  // tick.
  EXPECT_EQ(tick_clock_->NowTicks(), ConvertMediaTime(base::TimeDelta(), &is_time_moving));
  EXPECT_TRUE(is_time_moving);
  renderer_->OnSuspend();
  // Suspending changes whether time moves, not the mapping between the two clocks.
  EXPECT_EQ(tick_clock_->NowTicks(), ConvertMediaTime(base::TimeDelta(), &is_time_moving));
  EXPECT_FALSE(is_time_moving);
  renderer_->OnResume();
  EXPECT_EQ(tick_clock_->NowTicks(), ConvertMediaTime(base::TimeDelta(), &is_time_moving));
  EXPECT_TRUE(is_time_moving);

  // The wall clock follows the frames played out.
  frames_to_consume = frames_buffered();
  tick_clock_->Advance(base::TimeDelta::FromMicroseconds(100));
  EXPECT_TRUE(ConsumeBufferedData(frames_to_consume));
  // Zero lies back by the length of the first render. The second render's count stands in for it:
  // half the queue was taken, no read was answered since, so the other half is the same size.
  const base::TimeTicks wall_clock_time_zero =
      tick_clock_->NowTicks() - timestamp_helper.GetFrameDuration(frames_to_consume.value);
  EXPECT_EQ(wall_clock_time_zero, ConvertMediaTime(base::TimeDelta(), &is_time_moving));
  EXPECT_TRUE(is_time_moving);

  const base::TimeDelta current_media_time = renderer_->CurrentMediaTime();
  const int kSteps = 4;
  // Splits the second render's playing time into four steps, which together end exactly where the
  // written audio does.
  const base::TimeDelta kAdvanceDelta =
      timestamp_helper.GetFrameDuration(frames_to_consume.value) / kSteps;
  for (int i = 0; i < kSteps; ++i) {
    tick_clock_->Advance(kAdvanceDelta);
    EXPECT_EQ(tick_clock_->NowTicks(), CurrentMediaWallClockTime(&is_time_moving));
    EXPECT_TRUE(is_time_moving);
  }
  // current_media_time was taken as the second render began to play, one render's length after
  // media time zero.
  EXPECT_EQ(wall_clock_time_zero + kAdvanceDelta * kSteps,
            ConvertMediaTime(current_media_time, &is_time_moving));
  EXPECT_TRUE(is_time_moving);

  // It stops at the end of the audio played out.
  const base::TimeDelta kOneSample = base::TimeDelta::FromMicroseconds(100);
  base::TimeTicks current_time = tick_clock_->NowTicks();
  tick_clock_->Advance(kOneSample);
  // All written audio has been played, so the extra 100 microseconds are not followed. Time still
  // counts as moving because neither a stop nor a suspend has occurred.
  EXPECT_EQ(current_time, CurrentMediaWallClockTime(&is_time_moving));
  EXPECT_TRUE(is_time_moving);

  renderer_->StopTicking();
  FillToCapacity();
  tick_clock_->Advance(base::TimeDelta::FromSeconds(1));
  renderer_->StartTicking();
  renderer_->SetPlaybackRate(1.0);
  // The second spent stopped adds nothing, and restarting alone does not set time moving; the next
  // render does.
  EXPECT_EQ(current_time, CurrentMediaWallClockTime(&is_time_moving));
  EXPECT_FALSE(is_time_moving);

  // An output delay moves the wall clock times later.
  const base::TimeDelta delay_time = base::TimeDelta::FromMicroseconds(
      static_cast<int64_t>(kOutputMicrosPerFrame * 500 + 0.5));
  frames_to_consume = OutputFrames(frames_buffered().value / 16);
  EXPECT_TRUE(ConsumeBufferedData(frames_to_consume, delay_time));
  // The frames just written become audible only after the delay, so their start maps to 50 ms from
  // now.
  current_time = tick_clock_->NowTicks() + delay_time;
  EXPECT_EQ(current_time, CurrentMediaWallClockTime(&is_time_moving));
  EXPECT_TRUE(is_time_moving);
  EXPECT_EQ(current_time, ConvertMediaTime(renderer_->CurrentMediaTime(), &is_time_moving));
  EXPECT_TRUE(is_time_moving);

  tick_clock_->Advance(kOneSample);
  renderer_->SetPlaybackRate(2.0);
  // Just 100 microseconds of the 50 ms delay have passed, so the current time stays at the start
  // of the audio written.
  EXPECT_EQ(current_time, CurrentMediaWallClockTime(&is_time_moving));
  EXPECT_TRUE(is_time_moving);
  EXPECT_EQ(current_time + kOneSample * 2,
            ConvertMediaTime(renderer_->CurrentMediaTime(), &is_time_moving));
  EXPECT_TRUE(is_time_moving);

  tick_clock_->Advance(base::TimeDelta::FromSeconds(1));
  // A full second takes the clock past the delay and the audio, so the time stops at the end of
  // the frames written. Their length is counted in output frames, which the new rate does not
  // shorten.
  EXPECT_EQ(current_time + timestamp_helper.GetFrameDuration(frames_to_consume.value),
            CurrentMediaWallClockTime(&is_time_moving));
  EXPECT_TRUE(is_time_moving);
}

}  // namespace media
