#ifndef MEDIA_BASE_TEST_HELPERS_H_
#define MEDIA_BASE_TEST_HELPERS_H_

#include <stddef.h>

#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/threading/non_thread_safe.h"
#include "base/time/time.h"
#include "gmock/gmock.h"
#include "media/base/channel_layout.h"
#include "media/base/pipeline_status.h"
#include "media/base/sample_format.h"
#include "media/base/video_decoder_config.h"
#include "ui/gfx/geometry/size.h"

namespace base {
class RunLoop;
}

namespace media {

class AudioBuffer;
class DecoderBuffer;

// Callbacks that must run exactly once, with the given value: a second run
// fails the test at once, and one never run fails it when the callback's
// last copy goes.
base::Closure NewExpectedClosure();
base::Callback<void(bool)> NewExpectedBoolCB(bool success);
PipelineStatusCB NewExpectedStatusCB(PipelineStatus status);

// What the expected callbacks above run; always made as a strict mock.
class MockCallback : public base::RefCountedThreadSafe<MockCallback> {
 public:
  MockCallback();

  MOCK_METHOD(void, Run, ());
  MOCK_METHOD(void, RunWithBool, (bool));
  MOCK_METHOD(void, RunWithStatus, (PipelineStatus));

 protected:
  friend class base::RefCountedThreadSafe<MockCallback>;
  virtual ~MockCallback();

 private:
  DISALLOW_COPY_AND_ASSIGN(MockCallback);
};

// Runs the current message loop until a callback of its own is run (on any
// thread), failing the test if that takes longer than the action timeout:
//
//   WaitableMessageLoopEvent event;
//   decoder->Reset(event.GetClosure());
//   event.RunAndWait();
//
// Signalled once, it stays signalled. Used on the thread that made it; it
// must outlive its callbacks.
class WaitableMessageLoopEvent : public base::NonThreadSafe {
 public:
  WaitableMessageLoopEvent();
  ~WaitableMessageLoopEvent();

  base::Closure GetClosure();
  PipelineStatusCB GetPipelineStatusCB();

  // Waits for a callback and expects it to have brought PIPELINE_OK (a
  // closure always does) or |expected|.
  void RunAndWait();
  void RunAndWaitForStatus(PipelineStatus expected);

 private:
  void OnCallback(PipelineStatus status);
  void OnTimeout();

  bool signaled_;
  PipelineStatus status_;
  std::unique_ptr<base::RunLoop> run_loop_;
  const base::TimeDelta timeout_;

  DISALLOW_COPY_AND_ASSIGN(WaitableMessageLoopEvent);
};

// Video decoder configs: VP8 (or an unknown codec), YV12, visible area the
// whole coded size.
class TestVideoConfig {
 public:
  static VideoDecoderConfig Invalid();
  static VideoDecoderConfig Normal();
  static VideoDecoderConfig NormalEncrypted();
  static VideoDecoderConfig Large();
  static VideoDecoderConfig LargeEncrypted();

  static gfx::Size NormalCodedSize();

 private:
  DISALLOW_IMPLICIT_CONSTRUCTORS(TestVideoConfig);
};

// A buffer of |frames| frames whose channel c, frame i holds
// start + increment * (c * frames + i): a ramp that runs on from one channel
// into the next. Planar formats fill one block per channel; every other
// format is filled interleaved. Instantiated for uint8_t, int16_t, int32_t
// and float.
template <class T>
scoped_refptr<AudioBuffer> MakeAudioBuffer(SampleFormat format, ChannelLayout channel_layout,
                                           size_t channel_count, int sample_rate, T start,
                                           T increment, size_t frames,
                                           base::TimeDelta timestamp);

// The "bitstream" fake video decoders produce and check: a pickle of this
// header, the coded width and height and the timestamp in milliseconds.
extern const char kFakeVideoBufferHeader[];

// A key frame for |config| with |timestamp| and |duration|.
scoped_refptr<DecoderBuffer> CreateFakeVideoBufferForTest(const VideoDecoderConfig& config,
                                                          base::TimeDelta timestamp,
                                                          base::TimeDelta duration);

// Whether |buffer| (not end of stream) is a fake video buffer made for a
// config of |config|'s coded size.
bool VerifyFakeVideoBufferForTest(const scoped_refptr<DecoderBuffer>& buffer,
                                  const VideoDecoderConfig& config);

}  // namespace media

#endif  // MEDIA_BASE_TEST_HELPERS_H_
