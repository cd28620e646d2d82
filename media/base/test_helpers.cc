/*
 * Gives media tests their common tools: callbacks that must run, an event that pumps the message
 * loop until it is signalled, ready-made video configs, audio buffers with predictable samples,
 * and fake video buffers that can be recognised later. WaitableMessageLoopEvent is bound to one
 * thread; its callbacks are posted there, record a status and end the running loop.
 * CreateFakeVideoBufferForTest and VerifyFakeVideoBufferForTest share a payload layout and have to
 * change together.
 */
#include "media/base/test_helpers.h"

#include <stdint.h>

#include <string>

#include "base/bind.h"
#include "base/logging.h"
#include "base/pickle.h"
#include "base/run_loop.h"
#include "base/test/test_timeouts.h"
#include "base/timer/timer.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/audio_buffer.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_util.h"

using ::testing::StrictMock;

namespace media {

MockCallback::MockCallback() = default;
MockCallback::~MockCallback() = default;

// Bind holds a reference to the mock, so it lives as long as a copy of the closure does. When the
// last copy goes, the mock is destroyed and gmock checks that Run() was called exactly once, so
// dropping the closure without running it fails the test.
base::Closure NewExpectedClosure() {
  StrictMock<MockCallback>* callback = new StrictMock<MockCallback>();
  EXPECT_CALL(*callback, Run());
  return base::Bind(&MockCallback::Run, callback);
}

base::Callback<void(bool)> NewExpectedBoolCB(bool success) {
  StrictMock<MockCallback>* callback = new StrictMock<MockCallback>();
  // A call with the other value fails too, as the expectation names its argument.
  EXPECT_CALL(*callback, RunWithBool(success));
  return base::Bind(&MockCallback::RunWithBool, callback);
}

PipelineStatusCB NewExpectedStatusCB(PipelineStatus status) {
  StrictMock<MockCallback>* callback = new StrictMock<MockCallback>();
  EXPECT_CALL(*callback, RunWithStatus(status));
  return base::Bind(&MockCallback::RunWithStatus, callback);
}

WaitableMessageLoopEvent::WaitableMessageLoopEvent()
    : signaled_(false), status_(PIPELINE_OK), timeout_(TestTimeouts::action_timeout()) {}

WaitableMessageLoopEvent::~WaitableMessageLoopEvent() {
  CHECK(CalledOnValidThread());
}

// The returned closure may be run from another thread: BindToCurrentLoop posts the call to the
// loop of the thread that asked for it, which keeps the thread CHECK in OnCallback() true. The
// event is bound unretained and must outlive any call still pending.
base::Closure WaitableMessageLoopEvent::GetClosure() {
  CHECK(CalledOnValidThread());
  return BindToCurrentLoop(base::Bind(&WaitableMessageLoopEvent::OnCallback,
                                      base::Unretained(this), PIPELINE_OK));
}

PipelineStatusCB WaitableMessageLoopEvent::GetPipelineStatusCB() {
  CHECK(CalledOnValidThread());
  // Unlike in GetClosure(), the status is left unbound, so whoever runs the callback supplies it.
  return BindToCurrentLoop(
      base::Bind(&WaitableMessageLoopEvent::OnCallback, base::Unretained(this)));
}

void WaitableMessageLoopEvent::RunAndWait() {
  RunAndWaitForStatus(PIPELINE_OK);
}

void WaitableMessageLoopEvent::RunAndWaitForStatus(PipelineStatus expected) {
  CHECK(CalledOnValidThread());
  // The callback may have arrived while some other loop was running. |signaled_| is never cleared,
  // so every later wait returns here at once and compares the same recorded status.
  if (signaled_) {
    EXPECT_EQ(expected, status_);
    return;
  }

  // Must exist before the loop runs, as both OnCallback() and OnTimeout() quit through it.
  run_loop_.reset(new base::RunLoop());
  // A local timer, so leaving this function cancels it. OnTimeout() therefore only runs while
  // |run_loop_| is set and needs no null check.
  base::OneShotTimer timer;
  timer.Start(FROM_HERE, timeout_,
              base::Bind(&WaitableMessageLoopEvent::OnTimeout, base::Unretained(this)));

  run_loop_->Run();
  // Needed besides the status check: |status_| starts as PIPELINE_OK, so after a timeout a wait
  // for PIPELINE_OK would otherwise match.
  EXPECT_TRUE(signaled_);
  EXPECT_EQ(expected, status_);
  run_loop_.reset();
}

void WaitableMessageLoopEvent::OnCallback(PipelineStatus status) {
  CHECK(CalledOnValidThread());
  signaled_ = true;
  status_ = status;

  // |run_loop_| may be null if the callback came before RunAndWait().
  if (run_loop_)
    run_loop_->Quit();
}

void WaitableMessageLoopEvent::OnTimeout() {
  CHECK(CalledOnValidThread());
  ADD_FAILURE() << "Timed out waiting for message loop to quit";
  // Ends the wait, so that a missing callback gives a failed test and not one that hangs.
  run_loop_->Quit();
}

namespace {

const gfx::Size kNormalSize(320, 240);
const gfx::Size kLargeSize(640, 480);

// Coded, visible and natural size all agree, for example 320x240 each, so the configs involve no
// cropping or scaling. Encryption changes only the scheme.
VideoDecoderConfig GetTestConfig(VideoCodec codec, gfx::Size coded_size, bool is_encrypted) {
  gfx::Rect visible_rect(coded_size.width(), coded_size.height());
  gfx::Size natural_size = coded_size;

  return VideoDecoderConfig(codec, VIDEO_CODEC_PROFILE_UNKNOWN, PIXEL_FORMAT_YV12,
                            COLOR_SPACE_UNSPECIFIED, coded_size, visible_rect, natural_size,
                            EmptyExtraData(),
                            is_encrypted ? AesCtrEncryptionScheme() : Unencrypted());
}

}  // namespace

// static
VideoDecoderConfig TestVideoConfig::Invalid() {
  // Only the unknown codec sets this config apart from Normal().
  return GetTestConfig(kUnknownVideoCodec, kNormalSize, false);
}

// static
VideoDecoderConfig TestVideoConfig::Normal() {
  return GetTestConfig(kCodecVP8, kNormalSize, false);
}

// static
VideoDecoderConfig TestVideoConfig::NormalEncrypted() {
  return GetTestConfig(kCodecVP8, kNormalSize, true);
}

// static
VideoDecoderConfig TestVideoConfig::Large() {
  return GetTestConfig(kCodecVP8, kLargeSize, false);
}

// static
VideoDecoderConfig TestVideoConfig::LargeEncrypted() {
  return GetTestConfig(kCodecVP8, kLargeSize, true);
}

// static
gfx::Size TestVideoConfig::NormalCodedSize() {
  return kNormalSize;
}

// Fills the buffer with one ramp that runs on from channel to channel: channel |ch| starts at
// start + ch * frames * increment. With start 1, increment 1, 3 frames and stereo, the first
// channel holds 1, 2, 3 and the second 4, 5, 6. Interleaved, that lies in memory as 1, 4, 2, 5, 3,
// 6.
template <class T>
scoped_refptr<AudioBuffer> MakeAudioBuffer(SampleFormat format, ChannelLayout channel_layout,
                                           size_t channel_count, int sample_rate, T start,
                                           T increment, size_t frames,
                                           base::TimeDelta timestamp) {
  const size_t channels = ChannelLayoutToChannelCount(channel_layout);
  scoped_refptr<AudioBuffer> output =
      AudioBuffer::CreateBuffer(format, channel_layout, static_cast<int>(channel_count),
                                sample_rate, static_cast<int>(frames));
  output->set_timestamp(timestamp);

  const bool is_planar = IsPlanar(format);

  // Values are computed in T so that integer ramps wrap at T's width.
  for (size_t ch = 0; ch < channels; ++ch) {
    // Planar formats have an array per channel. Interleaved ones share the first array, where a
    // channel begins |ch| samples in and recurs every |channels| samples.
    T* buffer =
        reinterpret_cast<T*>(output->channel_data()[is_planar ? ch : 0]) + (is_planar ? 0 : ch);
    const size_t stride = is_planar ? 1 : channels;
    // For uint8_t with start 10, increment 2 and 200 frames, the second channel starts at 10 +
    // (400 mod 256) = 154.
    const T channel_start =
        static_cast<T>(start + static_cast<T>(static_cast<T>(ch * frames) * increment));
    for (size_t i = 0; i < frames; ++i) {
      buffer[i * stride] = static_cast<T>(channel_start + static_cast<T>(i * increment));
    }
  }
  return output;
}

#define DEFINE_MAKE_AUDIO_BUFFER_INSTANCE(type)                                             \
  template scoped_refptr<AudioBuffer> MakeAudioBuffer<type>(                                \
      SampleFormat format, ChannelLayout channel_layout, size_t channel_count,              \
      int sample_rate, type start, type increment, size_t frames, base::TimeDelta timestamp)
// The template body is visible only in this source file, so a sample type used elsewhere needs an
// instantiation here in order to link.
DEFINE_MAKE_AUDIO_BUFFER_INSTANCE(uint8_t);
DEFINE_MAKE_AUDIO_BUFFER_INSTANCE(int16_t);
DEFINE_MAKE_AUDIO_BUFFER_INSTANCE(int32_t);
DEFINE_MAKE_AUDIO_BUFFER_INSTANCE(float);
#undef DEFINE_MAKE_AUDIO_BUFFER_INSTANCE

const char kFakeVideoBufferHeader[] = "FakeVideoBufferForTest";

// The payload holds the marker string, width, height and timestamp in that order. The timestamp is
// stored in whole milliseconds, so 1500 microseconds is written as 1, while the buffer's own
// timestamp keeps full precision.
scoped_refptr<DecoderBuffer> CreateFakeVideoBufferForTest(const VideoDecoderConfig& config,
                                                          base::TimeDelta timestamp,
                                                          base::TimeDelta duration) {
  base::Pickle pickle;
  pickle.WriteString(kFakeVideoBufferHeader);
  pickle.WriteInt(config.coded_size().width());
  pickle.WriteInt(config.coded_size().height());
  pickle.WriteInt64(timestamp.InMilliseconds());

  scoped_refptr<DecoderBuffer> buffer =
      DecoderBuffer::CopyFrom(static_cast<const uint8_t*>(pickle.data()), pickle.size());
  buffer->set_timestamp(timestamp);
  buffer->set_duration(duration);
  buffer->set_is_key_frame(true);
  return buffer;
}

bool VerifyFakeVideoBufferForTest(const scoped_refptr<DecoderBuffer>& buffer,
                                  const VideoDecoderConfig& config) {
  // A pickle over outside bytes reads as empty when its header does not fit,
  // so a buffer of any content is safe to check.
  base::Pickle pickle(reinterpret_cast<const char*>(buffer->data()),
                      static_cast<int>(buffer->data_size()));
  base::PickleIterator iter(pickle);
  std::string header;
  int width = 0;
  int height = 0;
  // Reads in the order in which the fields were written and stops at the first failure. The
  // timestamp that follows is not read.
  bool success = iter.ReadString(&header) && iter.ReadInt(&width) && iter.ReadInt(&height);
  // Only the marker and coded size count: a buffer made for Normal() also passes for
  // NormalEncrypted(), but not for Large(), where 320x240 meets 640x480.
  return success && header == kFakeVideoBufferHeader && width == config.coded_size().width() &&
         height == config.coded_size().height();
}

}  // namespace media
