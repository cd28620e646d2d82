/*
 * Checks that the helpers' fake buffers, decoder configs and callbacks hold the exact values they
 * promise, and that a misused callback is reported as a test failure. The misuse cases run with
 * failures diverted into an array, so an expected failure is counted and does not fail the test
 * around it. The tests of the waitable event use a fixture whose message loop belongs to the test
 * thread; they signal the event from another thread, before the wait, and once ahead of two waits.
 */
#include "media/base/test_helpers.h"

#include <stdint.h>

#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/decoder_buffer.h"

namespace media {

TEST(TestHelpersTest, MakeAudioBufferInterleavedRunsOnAcrossChannels) {
  // With start 1, increment 1 and 4 frames, channel 0 holds 1 to 4 and channel 1 goes on with 5 to
  // 8. Interleaving pairs them as 1, 5, then 2, 6 and so on.
  scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<int16_t>(
      kSampleFormatS16, CHANNEL_LAYOUT_STEREO, 2, 44100, 1, 1, 4, base::TimeDelta::FromSeconds(3));
  const int16_t* data = reinterpret_cast<const int16_t*>(buffer->channel_data()[0]);
  EXPECT_EQ((std::vector<int16_t>{1, 5, 2, 6, 3, 7, 4, 8}), std::vector<int16_t>(data, data + 8));
  EXPECT_EQ(base::TimeDelta::FromSeconds(3), buffer->timestamp());
}

TEST(TestHelpersTest, MakeAudioBufferPlanarFillsOneBlockPerChannel) {
  // The right channel starts at 0 + 0.5 * (1 * 3 + 0) = 1.5. Steps of 0.5 are exact in a float, so
  // the vectors can be compared with plain equality.
  scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<float>(
      kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, 44100, 0.0f, 0.5f, 3, base::TimeDelta());
  const float* left = reinterpret_cast<const float*>(buffer->channel_data()[0]);
  const float* right = reinterpret_cast<const float*>(buffer->channel_data()[1]);
  EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.0f}), std::vector<float>(left, left + 3));
  EXPECT_EQ((std::vector<float>{1.5f, 2.0f, 2.5f}), std::vector<float>(right, right + 3));
}

TEST(TestHelpersTest, TestVideoConfigs) {
  const struct {
    VideoDecoderConfig config;
    VideoCodec codec;
    gfx::Size coded_size;
    bool encrypted;
  } kCases[] = {
      {TestVideoConfig::Invalid(), kUnknownVideoCodec, gfx::Size(320, 240), false},
      {TestVideoConfig::Normal(), kCodecVP8, gfx::Size(320, 240), false},
      {TestVideoConfig::NormalEncrypted(), kCodecVP8, gfx::Size(320, 240), true},
      {TestVideoConfig::Large(), kCodecVP8, gfx::Size(640, 480), false},
      {TestVideoConfig::LargeEncrypted(), kCodecVP8, gfx::Size(640, 480), true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.config.AsHumanReadableString());
    EXPECT_EQ(c.codec, c.config.codec());
    EXPECT_EQ(PIXEL_FORMAT_YV12, c.config.format());
    EXPECT_EQ(c.coded_size, c.config.coded_size());
    EXPECT_EQ(gfx::Rect(c.coded_size), c.config.visible_rect());
    EXPECT_EQ(c.coded_size, c.config.natural_size());
    EXPECT_EQ(c.encrypted, c.config.is_encrypted());
    // The codec alone makes Invalid() invalid: its format and sizes equal those of Normal().
    EXPECT_EQ(c.codec != kUnknownVideoCodec, c.config.IsValidConfig());
  }
  EXPECT_EQ(gfx::Size(320, 240), TestVideoConfig::NormalCodedSize());
}

TEST(TestHelpersTest, FakeVideoBufferVerifiesAgainstConfigsOfItsSize) {
  const base::TimeDelta kTimestamp = base::TimeDelta::FromMilliseconds(40);
  const base::TimeDelta kDuration = base::TimeDelta::FromMilliseconds(33);
  scoped_refptr<DecoderBuffer> buffer =
      CreateFakeVideoBufferForTest(TestVideoConfig::Normal(), kTimestamp, kDuration);
  EXPECT_EQ(kTimestamp, buffer->timestamp());
  EXPECT_EQ(kDuration, buffer->duration());
  EXPECT_TRUE(buffer->is_key_frame());

  EXPECT_TRUE(VerifyFakeVideoBufferForTest(buffer, TestVideoConfig::Normal()));
  // Encryption plays no part in the check. The 320x240 buffer passes for both normal configs and
  // fails for the 640x480 one.
  EXPECT_TRUE(VerifyFakeVideoBufferForTest(buffer, TestVideoConfig::NormalEncrypted()));
  EXPECT_FALSE(VerifyFakeVideoBufferForTest(buffer, TestVideoConfig::Large()));

  // Data that never came from the fake encoder must give false too, not just a buffer of another
  // size.
  const uint8_t kNotAPickle[] = {0xff, 0xff, 0xff, 0x7f, 'F', 'a', 'k', 'e'};
  EXPECT_FALSE(VerifyFakeVideoBufferForTest(DecoderBuffer::CopyFrom(kNotAPickle, sizeof(kNotAPickle)),
                                            TestVideoConfig::Normal()));
}

TEST(TestHelpersTest, ExpectedCallbacksPassWhenRunOnceWithTheirValue) {
  // Each callback is a temporary that goes at the end of its statement, so a run that was not
  // counted would fail here.
  NewExpectedClosure().Run();
  NewExpectedBoolCB(true).Run(true);
  NewExpectedStatusCB(PIPELINE_ERROR_DECODE).Run(PIPELINE_ERROR_DECODE);
}

// The number of test failures |fn| reports.
size_t FailuresOf(void (*fn)()) {
  testing::TestPartResultArray failures;
  {
    // Only failures on this thread are diverted. The block ends the diversion before the count is
    // read, and |fn| has by then destroyed its local callbacks, which is when a callback that
    // never ran is reported.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    fn();
  }
  return failures.size();
}

TEST(TestHelpersTest, ExpectedCallbacksFailOtherwise) {
  // Lambdas without captures convert to the plain function pointers FailuresOf() takes. The cases
  // are a callback never run, a wrong bool, a wrong status and a second run.
  void (*const kMisuses[])() = {
      [] { NewExpectedClosure(); },
      [] { NewExpectedBoolCB(true).Run(false); },
      [] { NewExpectedStatusCB(PIPELINE_OK).Run(PIPELINE_ERROR_ABORT); },
      [] {
        base::Closure cb = NewExpectedClosure();
        cb.Run();
        cb.Run();
      },
  };
  for (size_t i = 0; i < std::size(kMisuses); ++i)
    EXPECT_LT(0u, FailuresOf(kMisuses[i])) << "misuse " << i;
}

class WaitableMessageLoopEventTest : public ::testing::Test {
 protected:
  // Made before the test body and destroyed after it, so it outlasts the events that run it.
  base::MessageLoop message_loop_;
};

TEST_F(WaitableMessageLoopEventTest, ClosureRunOnAnotherThreadEndsTheWait) {
  WaitableMessageLoopEvent event;
  base::Thread thread("WaitableMessageLoopEventTest");
  ASSERT_TRUE(thread.Start());
  // The closure may run before or after the wait below begins; the wait must end either way.
  thread.task_runner()->PostTask(FROM_HERE, event.GetClosure());
  event.RunAndWait();
  thread.Stop();
}

TEST_F(WaitableMessageLoopEventTest, StatusCallbackCarriesItsStatus) {
  WaitableMessageLoopEvent event;
  event.GetPipelineStatusCB().Run(PIPELINE_ERROR_DECODE);
  event.RunAndWaitForStatus(PIPELINE_ERROR_DECODE);

  // A new event is needed, as the first one stays signalled.
  WaitableMessageLoopEvent other;
  other.GetPipelineStatusCB().Run(PIPELINE_ERROR_DECODE);
  // RunAndWait() expects PIPELINE_OK, so the stored decode error must give one non-fatal failure
  // whose text contains "status_".
  EXPECT_NONFATAL_FAILURE(other.RunAndWait(), "status_");
}

void SetTrue(bool* b) {
  *b = true;
}

// Once signalled, a wait compares the stored status without running the loop.
TEST_F(WaitableMessageLoopEventTest, WaitAfterTheSignalReturnsAtOnce) {
  WaitableMessageLoopEvent event;
  event.GetClosure().Run();
  event.RunAndWait();

  bool ran = false;
  // This task can run only if something runs the loop, so |ran| staying false shows that the
  // second wait did not.
  base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, base::Bind(&SetTrue, &ran));
  event.RunAndWait();
  EXPECT_FALSE(ran);
  // Draining the loop proves the task was really queued, and runs it while |ran| still exists.
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(ran);
}

}  // namespace media
