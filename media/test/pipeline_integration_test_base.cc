/*
 * Drives a PipelineImpl on the test's message loop and turns its callbacks into blocking calls. A
 * start builds the demuxer and renderer, hands them to the pipeline and runs the loop; the
 * callbacks store a status and post a quit, which lets the blocked call return. Seek and Resume
 * wait for enough buffered data instead. The callbacks and the waits share pipeline_status_ and
 * ended_, so Seek and Resume clear ended_ before playback goes on. The flags of a start choose
 * sinks and hashing, and still hold for the renderer that Resume builds.
 */
#include "media/test/pipeline_integration_test_base.h"

#include <utility>

#include "base/bind.h"
#include "base/memory/ptr_util.h"
#include "base/run_loop.h"
#include "media/base/audio_parameters.h"
#include "media/base/media_tracks.h"
#include "media/base/output_device_info.h"
#include "media/base/test_data_util.h"
#include "media/filters/ffmpeg_audio_decoder.h"
#include "media/filters/ffmpeg_demuxer.h"
#include "media/filters/ffmpeg_video_decoder.h"
#include "media/filters/file_data_source.h"
#include "media/filters/vpx_video_decoder.h"
#include "media/renderers/audio_renderer_impl.h"
#include "media/renderers/renderer_impl.h"
#include "media/renderers/video_renderer_impl.h"
#include "media/test/mock_media_source.h"

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::AtLeast;
using ::testing::AtMost;
using ::testing::Invoke;
using ::testing::InvokeWithoutArgs;
using ::testing::SaveArg;

namespace media {

const char kNullVideoHash[] = "d41d8cd98f00b204e9800998ecf8427e";
const char kNullAudioHash[] = "0.00,0.00,0.00,0.00,0.00,0.00,";

// Advances before returning, so the first read gives 60 s and the second 120 s, and no read
// returns a null time.
base::TimeTicks DummyTickClock::NowTicks() {
  now_ += base::TimeDelta::FromSeconds(60);
  return now_;
}

// The pipeline takes the loop's task runner and the log, so message_loop_ and media_log_ must stay
// declared ahead of pipeline_.
PipelineIntegrationTestBase::PipelineIntegrationTestBase()
    : hashing_enabled_(false),
      clockless_playback_(false),
      media_log_(new MediaLog()),
      pipeline_(new PipelineImpl(message_loop_.task_runner(), media_log_.get())),
      ended_(false),
      pipeline_status_(PIPELINE_OK),
      reported_status_(PIPELINE_OK),
      last_video_frame_format_(PIXEL_FORMAT_UNKNOWN),
      last_video_frame_color_space_(COLOR_SPACE_UNSPECIFIED),
      current_duration_(kInfiniteDuration) {
  ResetVideoHash();
}

PipelineIntegrationTestBase::~PipelineIntegrationTestBase() {
  if (pipeline_->IsRunning())
    Stop();

  // Destroyed while the sinks, demuxer and loop still exist; the drain below then runs tasks left
  // in the queue, which may hold unretained pointers to this object.
  pipeline_.reset();
  base::RunLoop().RunUntilIdle();
}

void PipelineIntegrationTestBase::ResetVideoHash() {
  DVLOG(1) << __func__;
  base::MD5Init(&md5_context_);
}

// Shared by Seek and Resume, which bind the time they asked for so it can be compared with the
// pipeline's clock. On success it leaves the loop running, because the buffering report ends the
// wait.
void PipelineIntegrationTestBase::OnSeeked(base::TimeDelta seek_time, PipelineStatus status) {
  EXPECT_EQ(seek_time, pipeline_->GetMediaTime());
  pipeline_status_ = status;
  // A failed seek brings no buffering report: end the wait here instead.
  if (status != PIPELINE_OK)
    message_loop_.task_runner()->PostTask(FROM_HERE, base::MessageLoop::QuitWhenIdleClosure());
}

void PipelineIntegrationTestBase::OnStatusCallback(PipelineStatus status) {
  pipeline_status_ = status;
  // An error right after the start may run before the loop goes idle; the
  // start still returns what the start reported.
  reported_status_ = status;
  // Quitting when idle lets work that is already queued run before the blocked call returns.
  message_loop_.task_runner()->PostTask(FROM_HERE, base::MessageLoop::QuitWhenIdleClosure());
}

// A test whose file reports init data must set encrypted_media_init_data_cb_ before the start, or
// the CHECK ends the process.
void PipelineIntegrationTestBase::DemuxerEncryptedMediaInitDataCB(
    EmeInitDataType type,
    const std::vector<uint8_t>& init_data) {
  DCHECK(!init_data.empty());
  CHECK(!encrypted_media_init_data_cb_.is_null());
  encrypted_media_init_data_cb_.Run(type, init_data);
}

void PipelineIntegrationTestBase::DemuxerMediaTracksUpdatedCB(
    std::unique_ptr<MediaTracks> tracks) {
  CHECK(tracks);
  CHECK_GT(tracks->tracks().size(), 0u);
  ExpectUniqueTrackIds(*tracks);
}

void PipelineIntegrationTestBase::OnEnded() {
  // One end is allowed per playback: Seek and Resume clear the flag, and a second end without
  // either trips this in debug builds.
  DCHECK(!ended_);
  ended_ = true;
  pipeline_status_ = PIPELINE_OK;
  message_loop_.task_runner()->PostTask(FROM_HERE, base::MessageLoop::QuitWhenIdleClosure());
}

bool PipelineIntegrationTestBase::WaitUntilOnEnded() {
  // The end may have come during an earlier run of the loop. Its quit is spent by then, so running
  // the loop again would wait for something that has already happened.
  if (ended_)
    return (pipeline_status_ == PIPELINE_OK);
  base::RunLoop().Run();
  // An error quits the loop too, so the wait can finish without an end; that fails the test here
  // and returns false.
  EXPECT_TRUE(ended_);
  return ended_ && (pipeline_status_ == PIPELINE_OK);
}

// For tests that expect a failure: an error already stored returns at once, just as an earlier end
// does.
PipelineStatus PipelineIntegrationTestBase::WaitUntilEndedOrError() {
  if (ended_ || pipeline_status_ != PIPELINE_OK)
    return pipeline_status_;
  base::RunLoop().Run();
  return pipeline_status_;
}

// Leaves reported_status_ alone, so an error during start-up shows in pipeline_status_ while the
// start returns its own result.
void PipelineIntegrationTestBase::OnError(PipelineStatus status) {
  DCHECK_NE(status, PIPELINE_OK);
  pipeline_status_ = status;
  message_loop_.task_runner()->PostTask(FROM_HERE, base::MessageLoop::QuitWhenIdleClosure());
}

PipelineStatus PipelineIntegrationTestBase::StartInternal(
    std::unique_ptr<DataSource> data_source,
    CdmContext* cdm_context,
    uint8_t test_type,
    ScopedVector<VideoDecoder> prepend_video_decoders,
    ScopedVector<AudioDecoder> prepend_audio_decoders) {
  // Set before CreateRenderer, which reads both. With kHashed | kClockless, test_type is 3: 3 & 1
  // and 3 & 2 are both nonzero, so both turn on; kNormal is 0 and leaves both off.
  hashing_enabled_ = test_type & kHashed;
  clockless_playback_ = test_type & kClockless;

  // The expectations come before the pipeline starts, since gmock needs them in place before the
  // calls they match. The saved metadata is what tests read after the start, for example the
  // rotation.
  EXPECT_CALL(*this, OnMetadata(_)).Times(AtMost(1)).WillRepeatedly(SaveArg<0>(&metadata_));
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH)).Times(AnyNumber());
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_NOTHING)).Times(AnyNumber());

  // Some files report their duration more than once, or only late.
  if (test_type & kUnreliableDuration) {
    EXPECT_CALL(*this, OnDurationChange()).Times(AtLeast(1));
  } else {
    EXPECT_CALL(*this, OnDurationChange())
        .Times(AtMost(2))
        .WillRepeatedly(Invoke(this, &PipelineIntegrationTestBase::CheckDuration));
  }
  EXPECT_CALL(*this, OnVideoNaturalSizeChange(_)).Times(AtMost(1));
  EXPECT_CALL(*this, OnVideoOpacityChange(_)).Times(AnyNumber());
  // Must come before Start, which is given the raw pointer from demuxer_.
  CreateDemuxer(std::move(data_source));

  if (cdm_context) {
    EXPECT_CALL(*this, DecryptorAttached(true));
    pipeline_->SetCdm(cdm_context, base::Bind(&PipelineIntegrationTestBase::DecryptorAttached,
                                              base::Unretained(this)));
  }

  // Should never be called as the required decryption keys for the encrypted
  // media files are provided in advance.
  EXPECT_CALL(*this, OnWaitingForDecryptionKey()).Times(0);

  pipeline_->Start(demuxer_.get(),
                   CreateRenderer(std::move(prepend_video_decoders),
                                  std::move(prepend_audio_decoders)),
                   this,
                   base::Bind(&PipelineIntegrationTestBase::OnStatusCallback,
                              base::Unretained(this)));
  // Returns once OnStatusCallback or OnError has posted a quit.
  base::RunLoop().Run();
  return reported_status_;
}

PipelineStatus PipelineIntegrationTestBase::StartWithFile(
    const std::string& filename,
    CdmContext* cdm_context,
    uint8_t test_type,
    ScopedVector<VideoDecoder> prepend_video_decoders,
    ScopedVector<AudioDecoder> prepend_audio_decoders) {
  std::unique_ptr<FileDataSource> file_data_source(new FileDataSource());
  base::FilePath file_path(GetTestDataFilePath(filename));
  // A file that cannot be opened ends the whole test process here, rather than failing one test.
  CHECK(file_data_source->Initialize(file_path)) << "Is " << file_path.value() << " missing?";
  return StartInternal(std::move(file_data_source), cdm_context, test_type,
                       std::move(prepend_video_decoders), std::move(prepend_audio_decoders));
}

// Starts with kNormal, so hashing is off and neither GetVideoHash nor GetAudioHash may be called
// afterwards.
PipelineStatus PipelineIntegrationTestBase::Start(const std::string& filename) {
  return StartWithFile(filename, nullptr, kNormal, ScopedVector<VideoDecoder>(),
                       ScopedVector<AudioDecoder>());
}

PipelineStatus PipelineIntegrationTestBase::Start(const std::string& filename,
                                                  CdmContext* cdm_context) {
  return StartWithFile(filename, cdm_context, kNormal, ScopedVector<VideoDecoder>(),
                       ScopedVector<AudioDecoder>());
}

PipelineStatus PipelineIntegrationTestBase::Start(
    const std::string& filename,
    uint8_t test_type,
    ScopedVector<VideoDecoder> prepend_video_decoders,
    ScopedVector<AudioDecoder> prepend_audio_decoders) {
  return StartWithFile(filename, nullptr, test_type, std::move(prepend_video_decoders),
                       std::move(prepend_audio_decoders));
}

// Only sets the rate and returns; a wait has to follow to run the loop.
void PipelineIntegrationTestBase::Play() {
  pipeline_->SetPlaybackRate(1);
}

void PipelineIntegrationTestBase::Pause() {
  pipeline_->SetPlaybackRate(0);
}

bool PipelineIntegrationTestBase::Seek(base::TimeDelta seek_time) {
  // A stopped pipeline drops the request and its callback.
  if (!pipeline_->IsRunning())
    return false;
  // Without this the next WaitUntilOnEnded would return at once on the end of the previous
  // playback.
  ended_ = false;

  base::RunLoop run_loop;
  // gmock tries the newest expectation first, so this one takes the next HAVE_ENOUGH and quits the
  // local loop, while HAVE_NOTHING still falls to the older expectation.
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH))
      .WillOnce(InvokeWithoutArgs(&run_loop, &base::RunLoop::QuitWhenIdle));
  pipeline_->Seek(seek_time, base::Bind(&PipelineIntegrationTestBase::OnSeeked,
                                        base::Unretained(this), seek_time));
  run_loop.Run();
  // The expectation above is used up after one report, and another HAVE_ENOUGH would count as a
  // failure. This newer one accepts whatever buffering reports playback brings next.
  EXPECT_CALL(*this, OnBufferingStateChange(_)).Times(AnyNumber());
  return (pipeline_status_ == PIPELINE_OK);
}

bool PipelineIntegrationTestBase::Suspend() {
  if (!pipeline_->IsRunning())
    return false;
  // Reports through the same callback as a start, so reported_status_ is overwritten as well.
  pipeline_->Suspend(base::Bind(&PipelineIntegrationTestBase::OnStatusCallback,
                                base::Unretained(this)));
  base::RunLoop().Run();
  return (pipeline_status_ == PIPELINE_OK);
}

bool PipelineIntegrationTestBase::Resume(base::TimeDelta seek_time) {
  if (!pipeline_->IsRunning())
    return false;
  ended_ = false;

  base::RunLoop run_loop;
  EXPECT_CALL(*this, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH))
      .WillOnce(InvokeWithoutArgs(&run_loop, &base::RunLoop::QuitWhenIdle));
  // The new renderer gets new sinks, so the audio hash starts over while the video MD5 runs on.
  // Decoders prepended at the start are not carried over.
  pipeline_->Resume(CreateRenderer(ScopedVector<VideoDecoder>(), ScopedVector<AudioDecoder>()),
                    seek_time, base::Bind(&PipelineIntegrationTestBase::OnSeeked,
                                          base::Unretained(this), seek_time));
  run_loop.Run();
  return (pipeline_status_ == PIPELINE_OK);
}

void PipelineIntegrationTestBase::Stop() {
  DCHECK(pipeline_->IsRunning());
  pipeline_->Stop();
  base::RunLoop().RunUntilIdle();
}

void PipelineIntegrationTestBase::QuitAfterCurrentTimeTask(const base::TimeDelta& quit_time) {
  // Reaching quit_time exactly is enough. An error also stops the polling, so the caller returns
  // false instead of waiting for a clock that may no longer move.
  if (pipeline_->GetMediaTime() >= quit_time || pipeline_status_ != PIPELINE_OK) {
    message_loop_.QuitWhenIdle();
    return;
  }

  message_loop_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::Bind(&PipelineIntegrationTestBase::QuitAfterCurrentTimeTask, base::Unretained(this),
                 quit_time),
      base::TimeDelta::FromMilliseconds(10));
}

// Polls the media time every 10 ms. The checks guard against a wait that cannot finish: a paused
// clock does not advance, and playback does not pass the duration.
bool PipelineIntegrationTestBase::WaitUntilCurrentTimeIsAfter(const base::TimeDelta& wait_time) {
  DCHECK(pipeline_->IsRunning());
  DCHECK_GT(pipeline_->GetPlaybackRate(), 0);
  DCHECK(wait_time <= pipeline_->GetMediaDuration());

  message_loop_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::Bind(&PipelineIntegrationTestBase::QuitAfterCurrentTimeTask, base::Unretained(this),
                 wait_time),
      base::TimeDelta::FromMilliseconds(10));
  base::RunLoop().Run();
  return (pipeline_status_ == PIPELINE_OK);
}

void PipelineIntegrationTestBase::CreateDemuxer(std::unique_ptr<DataSource> data_source) {
  // The demuxer gets only a raw pointer, so this member has to keep the source alive while the
  // demuxer reads from it.
  data_source_ = std::move(data_source);
  demuxer_.reset(new FFmpegDemuxer(
      message_loop_.task_runner(), data_source_.get(),
      base::Bind(&PipelineIntegrationTestBase::DemuxerEncryptedMediaInitDataCB,
                 base::Unretained(this)),
      base::Bind(&PipelineIntegrationTestBase::DemuxerMediaTracksUpdatedCB,
                 base::Unretained(this)),
      new MediaLog()));
}

// Replaces the sinks, and the video renderer holds its sink by raw pointer, so call this only when
// no earlier renderer is still in use.
std::unique_ptr<Renderer> PipelineIntegrationTestBase::CreateRenderer(
    ScopedVector<VideoDecoder> prepend_video_decoders,
    ScopedVector<AudioDecoder> prepend_audio_decoders) {
  ScopedVector<VideoDecoder> video_decoders = std::move(prepend_video_decoders);
  // Order is priority: prepended decoders are tried first, which is how a test puts a failing
  // decoder ahead of these and checks the fallback.
  video_decoders.push_back(new VpxVideoDecoder());
  video_decoders.push_back(new FFmpegVideoDecoder());

  // Simulate a 60Hz rendering sink.
  video_sink_.reset(new NullVideoSink(
      clockless_playback_, base::TimeDelta::FromMicroseconds(16666),
      base::Bind(&PipelineIntegrationTestBase::OnVideoFramePaint, base::Unretained(this)),
      message_loop_.task_runner()));

  // Disable frame dropping if hashing is enabled.
  std::unique_ptr<VideoRenderer> video_renderer(new VideoRendererImpl(
      message_loop_.task_runner(), message_loop_.task_runner().get(), video_sink_.get(),
      std::move(video_decoders), false, nullptr, new MediaLog()));

  ScopedVector<AudioDecoder> audio_decoders = std::move(prepend_audio_decoders);
  audio_decoders.push_back(new FFmpegAudioDecoder(message_loop_.task_runner(), new MediaLog()));

  // Only the sink for the current mode is created, and GetAudioHash picks by the same flag, so the
  // flag must not change during a playback. The fixed format hands over 512 frames at 44100 Hz,
  // about 11.6 ms, at a time.
  if (clockless_playback_) {
    // Hashing takes the parameters the renderer picks.
    const AudioParameters parameters =
        hashing_enabled_ ? AudioParameters()
                         : AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                           CHANNEL_LAYOUT_STEREO, 44100, 16, 512);
    clockless_audio_sink_ =
        new ClocklessAudioSink(OutputDeviceInfo("", OUTPUT_DEVICE_STATUS_OK, parameters));
  } else {
    audio_sink_ = new NullAudioSink(message_loop_.task_runner());
  }

  // The cast gives both branches of the conditional one type; the two sink classes are otherwise
  // unrelated pointers.
  std::unique_ptr<AudioRenderer> audio_renderer(new AudioRendererImpl(
      message_loop_.task_runner(),
      clockless_playback_ ? static_cast<AudioRendererSink*>(clockless_audio_sink_.get())
                          : audio_sink_.get(),
      std::move(audio_decoders), new MediaLog()));
  // Turned on before the renderer can play, so that the hash covers the audio from its beginning.
  if (hashing_enabled_) {
    if (clockless_playback_)
      clockless_audio_sink_->StartAudioHashForTesting();
    else
      audio_sink_->StartAudioHashForTesting();
  }

  std::unique_ptr<RendererImpl> renderer_impl(new RendererImpl(
      message_loop_.task_runner(), std::move(audio_renderer), std::move(video_renderer)));

  // Prevent non-deterministic buffering state callbacks from firing (e.g.,
  // slow machine, valgrind).
  renderer_impl->DisableUnderflowForTesting();

  if (clockless_playback_)
    renderer_impl->EnableClocklessVideoPlaybackForTesting();

  return renderer_impl;
}

void PipelineIntegrationTestBase::OnVideoFramePaint(const scoped_refptr<VideoFrame>& frame) {
  // Recorded for unhashed playback too, because the frame format tests start without kHashed. The
  // colour space keeps its previous value when a frame carries none.
  last_video_frame_format_ = frame->format();
  int result;
  if (frame->metadata()->GetInteger(VideoFrameMetadata::COLOR_SPACE, &result))
    last_video_frame_color_space_ = static_cast<ColorSpace>(result);
  // A repaint of the same frame is hashed once: paints A, A, B hash as A, B. The comparison is by
  // pointer, and the reference in last_frame_ keeps that address from being reused by a new frame.
  // ResetVideoHash does not clear last_frame_.
  if (!hashing_enabled_ || last_frame_ == frame)
    return;
  last_frame_ = frame;
  DVLOG(3) << __func__ << " pts=" << frame->timestamp().InSecondsF();
  VideoFrame::HashFrameForTesting(&md5_context_, frame);
}

// With no frame painted since the reset, as for an audio-only file, this equals kNullVideoHash.
// Call ResetVideoHash before hashing further frames.
std::string PipelineIntegrationTestBase::GetVideoHash() {
  DCHECK(hashing_enabled_);
  base::MD5Digest digest;
  base::MD5Final(&digest, &md5_context_);
  return base::MD5DigestToBase16(digest);
}

// Unlike the video hash, this can be read repeatedly in one test, for example after each seek.
std::string PipelineIntegrationTestBase::GetAudioHash() {
  DCHECK(hashing_enabled_);

  if (clockless_playback_)
    return clockless_audio_sink_->GetAudioHashForTesting();
  return audio_sink_->GetAudioHashForTesting();
}

void PipelineIntegrationTestBase::CheckDuration() {
  // Allow the pipeline to specify indefinite duration, then reduce it once
  // it becomes known.
  ASSERT_EQ(kInfiniteDuration, current_duration_);
  base::TimeDelta new_duration = pipeline_->GetMediaDuration();
  current_duration_ = new_duration;
}

}  // namespace media
