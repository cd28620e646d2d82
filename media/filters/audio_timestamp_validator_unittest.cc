/*
 * Drives the validator with 100 synthetic inputs per run and checks which messages reach the media
 * log. Each test supplies a function that stamps the inputs and a hook that can set an expectation
 * just before an input is checked. The log is a strict mock, so a message that arrives too early,
 * too often or without an expectation fails the test.
 */
#include "media/filters/audio_timestamp_validator.h"

#include <tuple>

#include "base/time/time.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/media_util.h"
#include "media/base/mock_media_log.h"
#include "media/base/test_helpers.h"

using ::testing::HasSubstr;
using ::testing::StrictMock;

namespace media {

namespace {

const int kSampleRate = 10000;
const base::TimeDelta kBufferDuration = base::TimeDelta::FromMilliseconds(20);
// 20000 us * 10000 / 1000000 = 200 frames. The division is exact, so the counted output time gains
// no rounding error over a run.
const int kFramesPerBuffer = kBufferDuration.InMicroseconds() * kSampleRate / 1000000;
const int kNumBuffers = 100;

const char kReconcileMessage[] = "Failed to reconcile encoded audio times with decoded output.";
const char kGapMessage[] = "timestamp gap detected";

// Output delay in buffers, codec delay in frames, front discard of the first
// input buffer.
typedef std::tuple<int, int, base::TimeDelta> ValidatorTestParams;

}  // namespace

class AudioTimestampValidatorTest : public testing::TestWithParam<ValidatorTestParams> {
 public:
  AudioTimestampValidatorTest() : media_log_(new StrictMock<MockMediaLog>()) {}

 protected:
  void SetUp() override {
    output_delay_ = std::get<0>(GetParam());
    codec_delay_ = std::get<1>(GetParam());
    input_offset_ = std::get<2>(GetParam());
  }

  // Feeds |kNumBuffers| inputs stamped by |input_timestamp| and, after the
  // output delay, one 20 ms output per input. |on_input| runs before each
  // input goes to the validator.
  template <typename InputTimestamp, typename OnInput>
  void Run(InputTimestamp input_timestamp, bool pad_first_buffer, OnInput on_input) {
    AudioDecoderConfig config;
    config.Initialize(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, kSampleRate,
                      EmptyExtraData(), Unencrypted(), base::TimeDelta(), codec_delay_);
    AudioTimestampValidator validator(config, media_log_);

    for (int i = 0; i < kNumBuffers; ++i) {
      scoped_refptr<DecoderBuffer> encoded_buffer = new DecoderBuffer(0);
      encoded_buffer->set_timestamp(input_timestamp(i));
      // Either this padding or a codec delay gives the validator its correction tries. With
      // neither, the first mismatch is already an error.
      if (i == 0 && pad_first_buffer) {
        encoded_buffer->set_discard_padding(
            DecoderBuffer::DiscardPadding(input_offset_, base::TimeDelta()));
      }

      on_input(i);
      validator.CheckForTimestampGap(encoded_buffer);

      // With a delay of 10, inputs 0 to 9 yield nothing and input 10 brings the first output. The
      // validator uses only the frame count and sample rate of that output, not its timestamp.
      if (i >= output_delay_) {
        validator.RecordOutputDuration(MakeAudioBuffer<float>(
            kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, 1.0f, 0.0f,
            kFramesPerBuffer, i * kBufferDuration));
      }
    }
  }

  int output_delay_;
  int codec_delay_;
  base::TimeDelta input_offset_;
  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
};

// Offsets alternate between 100 and 350 ms, so each correction is wrong by 250 ms for the next
// input. A single message is expected even when several tries are allowed, because checking stops
// after it.
TEST_P(AudioTimestampValidatorTest, WarnForEraticTimes) {
  // The offset ping-pongs, so no stable pattern forms.
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr(kReconcileMessage)));
  Run(
      [](int i) {
        return i * kBufferDuration + base::TimeDelta::FromMilliseconds(i % 2 ? 350 : 100);
      },
      true, [](int) {});
}

TEST_P(AudioTimestampValidatorTest, NoWarningForValidTimes) {
  // The strict log accepts no message at all.
  Run([](int i) { return i * kBufferDuration; }, true, [](int) {});
}

// By input 50 the timestamps have long been stable, so the 100 ms jump counts as a gap and not as
// an offset to learn. Later inputs are also 100 ms off, which doesn't exceed the raised threshold.
TEST_P(AudioTimestampValidatorTest, SingleWarnForSingleLargeGap) {
  Run(
      [](int i) {
        return i * kBufferDuration + (i >= 50 ? base::TimeDelta::FromMilliseconds(100)
                                              : base::TimeDelta());
      },
      true,
      [this](int i) {
        // The gap is reported once; the threshold then rises to it.
        if (i == 50)
          EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr(kGapMessage)));
      });
}

TEST_P(AudioTimestampValidatorTest, RepeatedWarnForSlowAccumulatingDrift) {
  // Input |output_delay_| sets the base, the next one matches and makes the timestamps stable, and
  // drift may start only after that. Any earlier and it would be taken for an offset to correct.
  const int drift_start = output_delay_ + 2;
  Run(
      [drift_start](int i) {
        return i * kBufferDuration +
               (i < drift_start ? base::TimeDelta() : base::TimeDelta::FromMilliseconds(i));
      },
      false,
      [this, drift_start](int i) {
        // Every millisecond of drift past 50 ms is reported again.
        testing::Mock::VerifyAndClearExpectations(media_log_.get());
        // The drift equals i ms, so input 50 is still silent, input 51 logs and raises the
        // threshold to 51, and input 52 logs again.
        if (i >= drift_start && i > 50)
          EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr(kGapMessage)));
      });
}

// Two values for each of three parameters give eight runs per test.
INSTANTIATE_TEST_SUITE_P(,
                         AudioTimestampValidatorTest,
                         ::testing::Combine(::testing::Values(0, 10),
                                            ::testing::Values(0, 512),
                                            ::testing::Values(base::TimeDelta(),
                                                              base::TimeDelta::FromMilliseconds(
                                                                  65))));

}  // namespace media
