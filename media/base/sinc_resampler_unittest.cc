/*
 * Tests the resampler's buffering with a mock source and its accuracy with a sine sweep. The
 * buffering tests let the mock fill whole blocks with a constant and count the reads, which ties
 * ChunkSize(), Flush() and PrimeWithSilence() to the block boundaries. The parameterised test
 * sends a sweep through the resampler for each pair of rates and compares the result, sample by
 * sample, with the same sweep generated directly at the output rate.
 */
#include "media/base/sinc_resampler.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "base/bind.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

using testing::_;

namespace media {

namespace {

// About 4.354 input frames per output frame; the read counts and chunk sizes expected below follow
// from it.
const double kSampleRateRatio = 192000.0 / 44100.0;
const double kEpsilon = 5e-8;

// arg0 and arg1 are ProvideInput's frame count and destination; a float with all bytes zero is
// 0.0f.
ACTION(ClearBuffer) {
  memset(arg1, 0, arg0 * sizeof(float));
}

// Every byte 0x40: every sample reads as 3.0039215.
ACTION(FillBuffer) {
  memset(arg1, 64, arg0 * sizeof(float));
}

// The mock writes no samples itself, so each expectation has to supply an action that fills the
// destination.
class MockSource {
 public:
  MOCK_METHOD2(ProvideInput, void(int frames, float* destination));
};

// The callback does not own |source|, so a test must declare the source before the resampler to
// have it destroyed last.
SincResampler::ReadCB MockReadCB(MockSource* source) {
  return base::Bind(&MockSource::ProvideInput, base::Unretained(source));
}

}  // namespace

// One chunk needs exactly one read; two chunks need two more.
TEST(SincResamplerTest, ChunkedResample) {
  MockSource mock_source;
  SincResampler resampler(kSampleRateRatio, SincResampler::kDefaultRequestSize,
                          MockReadCB(&mock_source));
  const int max_chunk_size = resampler.ChunkSize() * 2;
  std::unique_ptr<float[]> resampled_destination(new float[max_chunk_size]);

  // The first block offers 512 - 16 = 496 frames. 113 outputs move the read position to about
  // 491.97, still short of 496, so no second read follows.
  EXPECT_CALL(mock_source, ProvideInput(_, _)).Times(1).WillOnce(ClearBuffer());
  resampler.Resample(resampler.ChunkSize(), resampled_destination.get());
  testing::Mock::VerifyAndClear(&mock_source);

  // The first of these 226 outputs still comes from the old block. The next block, now 512 frames
  // long, yields 118 and the one after it the remaining 107, hence two reads.
  EXPECT_CALL(mock_source, ProvideInput(_, _)).Times(2).WillRepeatedly(ClearBuffer());
  resampler.Resample(max_chunk_size, resampled_destination.get());
}

TEST(SincResamplerTest, PrimedResample) {
  MockSource mock_source;
  SincResampler resampler(kSampleRateRatio, SincResampler::kDefaultRequestSize,
                          MockReadCB(&mock_source));
  const int first_chunk_size = resampler.ChunkSize();
  resampler.PrimeWithSilence();
  const int max_chunk_size = resampler.ChunkSize();
  // Unprimed, the first block has 496 frames and 496 / 4.354 = 113.9; primed, it has the full 512,
  // which gives 117.6. Both are truncated.
  EXPECT_EQ(113, first_chunk_size);
  EXPECT_EQ(117, max_chunk_size);
  // Priming adds half a kernel, 16 input frames, worth 3.7 output frames. Rounded up to 4, that
  // makes 113 + 4 = 117, which just meets the bound.
  EXPECT_LE(max_chunk_size, first_chunk_size + std::ceil(SincResampler::kKernelSize /
                                                         (2 * kSampleRateRatio)));

  // Flush() also undoes the priming and brings back the 496-frame first block, so the resampler
  // has to be primed again.
  resampler.Flush();
  EXPECT_EQ(first_chunk_size, resampler.ChunkSize());
  resampler.PrimeWithSilence();
  EXPECT_EQ(max_chunk_size, resampler.ChunkSize());

  std::unique_ptr<float[]> resampled_destination(new float[max_chunk_size * 2]);
  EXPECT_CALL(mock_source, ProvideInput(_, _)).Times(1).WillOnce(ClearBuffer());
  resampler.Resample(max_chunk_size, resampled_destination.get());
  // Priming already set up the layout that later blocks use, so reads no longer change the chunk
  // size.
  EXPECT_EQ(max_chunk_size, resampler.ChunkSize());
  testing::Mock::VerifyAndClear(&mock_source);

  EXPECT_CALL(mock_source, ProvideInput(_, _)).Times(2).WillRepeatedly(ClearBuffer());
  resampler.Resample(max_chunk_size * 2, resampled_destination.get());
  EXPECT_EQ(max_chunk_size, resampler.ChunkSize());

  // Input has been read by now, so the CHECK in PrimeWithSilence() fails. The statement runs in a
  // child process whose error output must match the text.
  EXPECT_DEATH(resampler.PrimeWithSilence(), "!buffer_primed_");
}

// After a flush no trace of earlier input reaches the output.
TEST(SincResamplerTest, Flush) {
  MockSource mock_source;
  SincResampler resampler(kSampleRateRatio, SincResampler::kDefaultRequestSize,
                          MockReadCB(&mock_source));
  std::unique_ptr<float[]> resampled_destination(new float[resampler.ChunkSize()]);

  EXPECT_CALL(mock_source, ProvideInput(_, _)).Times(1).WillOnce(FillBuffer());
  // 56 outputs end near input frame 244, well inside the first block, so the remaining filled
  // samples are still buffered when Flush() runs.
  resampler.Resample(resampler.ChunkSize() / 2, resampled_destination.get());
  // Shows that the fill reaches the output; without this the zeros expected after the flush would
  // prove nothing.
  ASSERT_NE(resampled_destination[0], 0);

  resampler.Flush();
  testing::Mock::VerifyAndClear(&mock_source);
  // Flush() clears the primed flag, so the next Resample() reads again although the old block was
  // not used up.
  EXPECT_CALL(mock_source, ProvideInput(_, _)).Times(1).WillOnce(ClearBuffer());
  resampler.Resample(resampler.ChunkSize() / 2, resampled_destination.get());
  for (int i = 0; i < resampler.ChunkSize() / 2; ++i)
    ASSERT_FLOAT_EQ(resampled_destination[i], 0);
}

// The first block is half a kernel shorter than the request: 48 - 16 = 32, which is not greater
// than kKernelSize. A request of 49 is the smallest that passes.
TEST(SincResamplerTest, RequestTooSmallIsFatal) {
  MockSource mock_source;
  EXPECT_DEATH(SincResampler(1.0, 48, MockReadCB(&mock_source)),
               "block_size must be greater than kKernelSize!");
}

#if defined(__SSE__)
// The two convolution forms differ only in rounding.
TEST(SincResamplerTest, Convolve) {
  MockSource mock_source;
  SincResampler resampler(kSampleRateRatio, SincResampler::kDefaultRequestSize,
                          MockReadCB(&mock_source));
  const float* kernel = resampler.get_kernel_for_testing();
  // The kernel doubles as input. Offset 0 gives an aligned input and offset 1 one that lies four
  // bytes past a 16-byte boundary, while the kernel arguments stay aligned as _mm_load_ps
  // requires.
  for (int input_offset : {0, 1}) {
    SCOPED_TRACE(input_offset);
    const float* input = kernel + input_offset;
    // With the same kernel passed twice, the blend at 0.5 reduces to a plain dot product, so the
    // comparison isolates the summing.
    const double result = SincResampler::Convolve_C(input, kernel, kernel, 0.5);
    const double result2 = SincResampler::Convolve_SSE(input, kernel, kernel, 0.5);
    EXPECT_NEAR(result2, result, kEpsilon);
  }
}
#endif

namespace {

// A sine whose frequency rises linearly from 5 Hz to |max_frequency| over
// |total_samples|; silent where the frequency passes Nyquist.
class SinusoidalLinearChirpSource {
 public:
  SinusoidalLinearChirpSource(int sample_rate, int samples, double max_frequency)
      : sample_rate_(sample_rate),
        total_samples_(samples),
        max_frequency_(max_frequency),
        current_index_(0) {
    const double duration = static_cast<double>(total_samples_) / sample_rate_;
    // In Hz per second: a one-second sweep up to 4000 Hz has a rate of 3995.
    chirp_rate_ = (max_frequency_ - kMinFrequency) / duration;
  }

  void ProvideInput(int frames, float* destination) {
    // The index carries over between calls, so that successive blocks continue one unbroken wave.
    for (int i = 0; i < frames; ++i, ++current_index_) {
      // When the sweep tops out at Nyquist, this also silences reads past |total_samples_|, which
      // happen because the resampler asks for whole blocks.
      if (Frequency(current_index_) > 0.5 * sample_rate_) {
        destination[i] = 0;
      } else {
        const double t = static_cast<double>(current_index_) / sample_rate_;
        // The phase is the integral of the rising frequency, hence the halved rate. For a
        // one-second sweep to 4000 Hz, t = 0.5 gives 2.5 + 499.375 = 501.875 cycles.
        destination[i] = static_cast<float>(
            std::sin(2 * M_PI * (kMinFrequency * t + (chirp_rate_ / 2) * t * t)));
      }
    }
  }

  // Linear in |position|: with 8000 samples and a maximum of 4000 Hz, position 4000 gives 5 + 3995
  // / 2 = 2002.5 Hz.
  double Frequency(int position) const {
    return kMinFrequency + (max_frequency_ - kMinFrequency) * position / total_samples_;
  }

 private:
  static constexpr double kMinFrequency = 5;

  double sample_rate_;
  int total_samples_;
  double max_frequency_;
  double chirp_rate_;
  int current_index_;
};

// In dB; equals an absolute error of about 0.5 against a sine of amplitude 1. One limit serves all
// pairs of rates.
const double kHighFrequencyMaxError = -6.02;

}  // namespace

// (input rate, output rate, RMS error limit in dB, low-frequency error
// limit in dB).
class SincResamplerTest
    : public testing::TestWithParam<std::tuple<int, int, double, double>> {
 public:
  SincResamplerTest()
      : input_rate_(std::get<0>(GetParam())),
        output_rate_(std::get<1>(GetParam())),
        rms_error_(std::get<2>(GetParam())),
        low_freq_error_(std::get<3>(GetParam())) {}

 protected:
  int input_rate_;
  int output_rate_;
  double rms_error_;
  double low_freq_error_;
};

// Resamples one second of a chirp and measures the error against a chirp
// made directly at the output rate.
TEST_P(SincResamplerTest, Resample) {
  const int input_samples = input_rate_;
  const int output_samples = output_rate_;
  const double input_nyquist_freq = 0.5 * input_rate_;

  SinusoidalLinearChirpSource resampler_source(input_rate_, input_samples, input_nyquist_freq);
  const double io_ratio = input_rate_ / static_cast<double>(output_rate_);
  SincResampler resampler(io_ratio, SincResampler::kDefaultRequestSize,
                          base::Bind(&SinusoidalLinearChirpSource::ProvideInput,
                                     base::Unretained(&resampler_source)));

  // A ratio change and back must restore every kernel bit.
  std::unique_ptr<float[]> kernel(new float[SincResampler::kKernelStorageSize]);
  memcpy(kernel.get(), resampler.get_kernel_for_testing(),
         SincResampler::kKernelStorageSize * sizeof(float));
  // Done before the first Resample(), so no input is consumed and the sweep still starts at sample
  // 0. The detour is far enough from |io_ratio| that neither call takes SetRatio()'s early return.
  resampler.SetRatio(M_PI);
  ASSERT_NE(0, memcmp(kernel.get(), resampler.get_kernel_for_testing(),
                      SincResampler::kKernelStorageSize * sizeof(float)));
  resampler.SetRatio(io_ratio);
  ASSERT_EQ(0, memcmp(kernel.get(), resampler.get_kernel_for_testing(),
                      SincResampler::kKernelStorageSize * sizeof(float)));

  std::unique_ptr<float[]> resampled_destination(new float[output_samples]);
  std::unique_ptr<float[]> pure_destination(new float[output_samples]);
  // The kernel centres on tap 16 and the first read lands 16 frames in, so output 0 lines up with
  // input 0 and the arrays can be compared without correcting for a delay.
  resampler.Resample(output_samples, resampled_destination.get());

  // Uses the input's Nyquist frequency as its maximum too, so index i means the same time and
  // pitch in both sweeps. When downsampling, this reference falls silent above the output's
  // Nyquist, where the resampler should have filtered the sweep out.
  SinusoidalLinearChirpSource pure_source(output_rate_, output_samples, input_nyquist_freq);
  pure_source.ProvideInput(output_samples, pure_destination.get());

  // Fractions of the lower rate, whose Nyquist frequency lies at 0.5. For 8000 to 44100 the bands
  // end at 2800 and 3600 Hz, and the sweep at 4000 Hz.
  const double low_frequency_range = 0.35 * std::min(input_rate_, output_rate_);
  const double high_frequency_range = 0.45 * std::min(input_rate_, output_rate_);
  double sum_of_squares = 0;
  double low_freq_max_error = 0;
  double high_freq_max_error = 0;
  for (int i = 0; i < output_samples; ++i) {
    const double error = std::fabs(resampled_destination[i] - pure_destination[i]);
    if (pure_source.Frequency(i) < low_frequency_range) {
      low_freq_max_error = std::max(low_freq_max_error, error);
    } else if (pure_source.Frequency(i) < high_frequency_range) {
      high_freq_max_error = std::max(high_freq_max_error, error);
    }
    // Counts all samples, including those above both bands, where the filter's roll-off makes
    // larger errors likely.
    sum_of_squares += error * error;
  }

  const double rms_error = std::sqrt(sum_of_squares / output_samples);
  // Converts amplitude to dB: -14.58 dB is an RMS error of about 0.187. A zero error gives minus
  // infinity and passes.
  EXPECT_LE(20 * std::log10(rms_error), rms_error_);
  EXPECT_LE(20 * std::log10(low_freq_max_error), low_freq_error_);
  EXPECT_LE(20 * std::log10(high_freq_max_error), kHighFrequencyMaxError);
}

// The kernel spans 32 input frames at any ratio, so a lower cut-off leaves a transition band that
// is wide relative to the output's band. Rows with a ratio of 2 or more therefore have
// low-frequency limits between -13.31 and -28.44 dB, the others -62.42 dB or stricter. The prefix
// keeps these cases in a suite apart from the plain tests.
INSTANTIATE_TEST_SUITE_P(
    SincResamplerTest, SincResamplerTest,
    testing::Values(std::make_tuple(8000, 44100, -14.58, -62.73),
                    std::make_tuple(11025, 44100, -14.58, -72.19),
                    std::make_tuple(16000, 44100, -14.58, -62.54),
                    std::make_tuple(22050, 44100, -14.58, -73.53),
                    std::make_tuple(32000, 44100, -14.58, -63.32),
                    std::make_tuple(44100, 44100, -14.58, -73.53),
                    std::make_tuple(48000, 44100, -15.01, -64.04),
                    std::make_tuple(96000, 44100, -18.49, -25.51),
                    std::make_tuple(192000, 44100, -20.50, -13.31),
                    std::make_tuple(8000, 48000, -14.58, -63.43),
                    std::make_tuple(11025, 48000, -14.58, -62.61),
                    std::make_tuple(16000, 48000, -14.58, -63.96),
                    std::make_tuple(22050, 48000, -14.58, -62.42),
                    std::make_tuple(32000, 48000, -14.58, -64.04),
                    std::make_tuple(44100, 48000, -14.58, -62.63),
                    std::make_tuple(48000, 48000, -14.58, -73.52),
                    std::make_tuple(96000, 48000, -18.40, -28.44),
                    std::make_tuple(192000, 48000, -20.43, -14.11),
                    std::make_tuple(8000, 96000, -14.58, -63.19),
                    std::make_tuple(11025, 96000, -14.58, -62.61),
                    std::make_tuple(16000, 96000, -14.58, -63.39),
                    std::make_tuple(22050, 96000, -14.58, -62.42),
                    std::make_tuple(32000, 96000, -14.58, -63.95),
                    std::make_tuple(44100, 96000, -14.58, -62.63),
                    std::make_tuple(48000, 96000, -14.58, -73.52),
                    std::make_tuple(96000, 96000, -14.58, -73.52),
                    std::make_tuple(192000, 96000, -14.58, -28.41),
                    std::make_tuple(8000, 192000, -14.58, -63.10),
                    std::make_tuple(11025, 192000, -14.58, -62.61),
                    std::make_tuple(16000, 192000, -14.58, -63.14),
                    std::make_tuple(22050, 192000, -14.58, -62.42),
                    std::make_tuple(32000, 192000, -14.58, -63.38),
                    std::make_tuple(44100, 192000, -14.58, -62.63),
                    std::make_tuple(48000, 192000, -14.58, -73.44),
                    std::make_tuple(96000, 192000, -14.58, -73.52),
                    std::make_tuple(192000, 192000, -14.58, -73.52)));

}  // namespace media
