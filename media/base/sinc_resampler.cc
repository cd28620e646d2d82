#include "media/base/sinc_resampler.h"

#include <stdint.h>
#include <string.h>

#include <cmath>
#include <limits>

#include "base/logging.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// The kernels must come out bit for bit the same on every build: this file
// is compiled without floating-point contraction.

namespace media {

namespace {

#if defined(__SSE__)
// Inlined into Resample, which calls it for every output sample.
inline float ConvolveSSE(const float* input_ptr, const float* k1, const float* k2,
                         double kernel_interpolation_factor) {
  __m128 m_input;
  __m128 m_sums1 = _mm_setzero_ps();
  __m128 m_sums2 = _mm_setzero_ps();

  // An unaligned load of aligned data costs what an aligned one does, and
  // one loop spares a branch on the input's alignment per sample.
  for (int i = 0; i < SincResampler::kKernelSize; i += 4) {
    m_input = _mm_loadu_ps(input_ptr + i);
    m_sums1 = _mm_add_ps(m_sums1, _mm_mul_ps(m_input, _mm_load_ps(k1 + i)));
    m_sums2 = _mm_add_ps(m_sums2, _mm_mul_ps(m_input, _mm_load_ps(k2 + i)));
  }

  m_sums1 = _mm_mul_ps(m_sums1, _mm_set_ps1(static_cast<float>(1.0 - kernel_interpolation_factor)));
  m_sums2 = _mm_mul_ps(m_sums2, _mm_set_ps1(static_cast<float>(kernel_interpolation_factor)));
  m_sums1 = _mm_add_ps(m_sums1, m_sums2);

  // (lane0 + lane2) + (lane1 + lane3).
  float result;
  m_sums2 = _mm_add_ps(_mm_movehl_ps(m_sums1, m_sums1), m_sums1);
  _mm_store_ss(&result, _mm_add_ss(m_sums2, _mm_shuffle_ps(m_sums2, m_sums2, 1)));
  return result;
}
#endif

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;
const double kFourPi = 12.566370614359172;

// Lowers the kernel's cut-off in proportion when downsampling, so that
// nothing above the output's Nyquist frequency aliases back.
double SincScaleFactor(double io_ratio) {
  double sinc_scale_factor = io_ratio > 1.0 ? 1.0 / io_ratio : 1.0;
  // Leave room for the transition band of the windowed kernel.
  sinc_scale_factor *= 0.9;
  return sinc_scale_factor;
}

float* AllocateFloats(int count) {
  return static_cast<float*>(base::AlignedAlloc(sizeof(float) * count, 16));
}

}  // namespace

SincResampler::SincResampler(double io_sample_rate_ratio, int request_frames,
                             const ReadCB& read_cb)
    : io_sample_rate_ratio_(io_sample_rate_ratio),
      virtual_source_idx_(0),
      buffer_primed_(false),
      read_cb_(read_cb),
      request_frames_(request_frames),
      block_size_(0),
      chunk_size_(0),
      input_buffer_size_(request_frames_ + kKernelSize),
      kernel_storage_(AllocateFloats(kKernelStorageSize)),
      kernel_pre_sinc_storage_(AllocateFloats(kKernelStorageSize)),
      kernel_window_storage_(AllocateFloats(kKernelStorageSize)),
      input_buffer_(AllocateFloats(request_frames > 0 ? input_buffer_size_ : kKernelSize)),
      r0_(nullptr),
      r1_(input_buffer_.get()),
      r2_(input_buffer_.get() + kKernelSize / 2),
      r3_(nullptr),
      r4_(nullptr) {
  CHECK_GT(request_frames_, 0);
  Flush();
  CHECK_GT(block_size_, kKernelSize) << "block_size must be greater than kKernelSize!";

  memset(kernel_storage_.get(), 0, sizeof(float) * kKernelStorageSize);
  memset(kernel_pre_sinc_storage_.get(), 0, sizeof(float) * kKernelStorageSize);
  memset(kernel_window_storage_.get(), 0, sizeof(float) * kKernelStorageSize);

  InitializeKernel();
}

SincResampler::~SincResampler() = default;

void SincResampler::UpdateRegions(bool second_load) {
  // The first load lands half a kernel in, so that output starts at once;
  // later loads land behind a whole kernel of history.
  r0_ = input_buffer_.get() + (second_load ? kKernelSize : kKernelSize / 2);
  r3_ = r0_ + request_frames_ - kKernelSize;
  r4_ = r0_ + request_frames_ - kKernelSize / 2;
  block_size_ = static_cast<int>(r4_ - r2_);
  chunk_size_ = static_cast<int>(block_size_ / io_sample_rate_ratio_);

  CHECK_EQ(r1_, input_buffer_.get());
  CHECK_EQ(r2_ - r1_, r4_ - r3_);
  CHECK_LT(r2_, r3_);
}

void SincResampler::InitializeKernel() {
  const double sinc_scale_factor = SincScaleFactor(io_sample_rate_ratio_);
  for (int offset_idx = 0; offset_idx <= kKernelOffsetCount; ++offset_idx) {
    const float subsample_offset = static_cast<float>(offset_idx) / kKernelOffsetCount;
    for (int i = 0; i < kKernelSize; ++i) {
      const int idx = i + offset_idx * kKernelSize;
      const float pre_sinc = static_cast<float>(
          kPi * static_cast<double>(static_cast<float>(i - kKernelSize / 2) - subsample_offset));
      kernel_pre_sinc_storage_[idx] = pre_sinc;

      // Blackman window.
      const double x = static_cast<double>((static_cast<float>(i) - subsample_offset) /
                                           static_cast<float>(kKernelSize));
      const float window =
          static_cast<float>((-0.5 * std::cos(kTwoPi * x) + 0.42) + 0.08 * std::cos(kFourPi * x));
      kernel_window_storage_[idx] = window;

      const double sinc = pre_sinc == 0
                              ? sinc_scale_factor
                              : std::sin(sinc_scale_factor * pre_sinc) / pre_sinc;
      kernel_storage_[idx] = static_cast<float>(static_cast<double>(window) * sinc);
    }
  }
}

void SincResampler::SetRatio(double io_sample_rate_ratio) {
  if (std::fabs(io_sample_rate_ratio_ - io_sample_rate_ratio) <
      std::numeric_limits<double>::epsilon()) {
    return;
  }

  io_sample_rate_ratio_ = io_sample_rate_ratio;
  chunk_size_ = static_cast<int>(block_size_ / io_sample_rate_ratio_);

  // Only the sinc depends on the ratio; the stored arguments and windows
  // make the rebuild identical to a fresh construction.
  const double sinc_scale_factor = SincScaleFactor(io_sample_rate_ratio_);
  for (int idx = 0; idx < kKernelStorageSize; ++idx) {
    const float window = kernel_window_storage_[idx];
    const float pre_sinc = kernel_pre_sinc_storage_[idx];
    const double sinc = pre_sinc == 0 ? sinc_scale_factor
                                      : std::sin(sinc_scale_factor * pre_sinc) / pre_sinc;
    kernel_storage_[idx] = static_cast<float>(static_cast<double>(window) * sinc);
  }
}

void SincResampler::Resample(int frames, float* destination) {
  int remaining_frames = frames;

  if (!buffer_primed_ && remaining_frames) {
    read_cb_.Run(request_frames_, r0_);
    buffer_primed_ = true;
  }

  const double current_io_ratio = io_sample_rate_ratio_;
  const float* const kernel_ptr = kernel_storage_.get();
  // The read position lives in a register while a block is consumed and is
  // stored back before anything else can see it.
  double virtual_source_idx = virtual_source_idx_;
  while (remaining_frames) {
    while (virtual_source_idx < block_size_) {
      const int source_idx = static_cast<int>(virtual_source_idx);
      const double subsample_remainder = virtual_source_idx - source_idx;

      const double virtual_offset_idx = subsample_remainder * kKernelOffsetCount;
      const int offset_idx = static_cast<int>(virtual_offset_idx);

      const float* const k1 = kernel_ptr + offset_idx * kKernelSize;
      const float* const k2 = k1 + kKernelSize;
      CHECK_EQ(0u, reinterpret_cast<uintptr_t>(k1) & 0x0F);
      CHECK_EQ(0u, reinterpret_cast<uintptr_t>(k2) & 0x0F);

      const float* const input_ptr = r1_ + source_idx;
      const double kernel_interpolation_factor = virtual_offset_idx - offset_idx;
#if defined(__SSE__)
      *destination++ = ConvolveSSE(input_ptr, k1, k2, kernel_interpolation_factor);
#else
      *destination++ = Convolve_C(input_ptr, k1, k2, kernel_interpolation_factor);
#endif

      virtual_source_idx += current_io_ratio;
      if (!--remaining_frames) {
        virtual_source_idx_ = virtual_source_idx;
        return;
      }
    }

    CHECK_GE(virtual_source_idx, block_size_);
    virtual_source_idx -= block_size_;
    virtual_source_idx_ = virtual_source_idx;

    // The block's tail becomes the history in front of the next block.
    memcpy(r1_, r3_, sizeof(*input_buffer_.get()) * kKernelSize);

    if (r0_ == r2_)
      UpdateRegions(true);

    read_cb_.Run(request_frames_, r0_);
  }
}

int SincResampler::ChunkSize() const {
  return chunk_size_;
}

double SincResampler::BufferedFrames() const {
  return buffer_primed_ ? request_frames_ - virtual_source_idx_ : 0;
}

void SincResampler::Flush() {
  virtual_source_idx_ = 0;
  buffer_primed_ = false;
  memset(input_buffer_.get(), 0, sizeof(*input_buffer_.get()) * input_buffer_size_);
  UpdateRegions(false);
}

void SincResampler::PrimeWithSilence() {
  CHECK(!buffer_primed_);
  CHECK_EQ(input_buffer_[0], 0.0f);
  UpdateRegions(true);
}

// static
float SincResampler::Convolve_C(const float* input_ptr, const float* k1, const float* k2,
                                double kernel_interpolation_factor) {
  float sum1 = 0;
  float sum2 = 0;
  for (int n = 0; n < kKernelSize; ++n) {
    sum1 += input_ptr[n] * k1[n];
    sum2 += input_ptr[n] * k2[n];
  }
  return static_cast<float>((1.0 - kernel_interpolation_factor) * sum1 +
                            kernel_interpolation_factor * sum2);
}

#if defined(__SSE__)
// static
float SincResampler::Convolve_SSE(const float* input_ptr, const float* k1, const float* k2,
                                  double kernel_interpolation_factor) {
  return ConvolveSSE(input_ptr, k1, k2, kernel_interpolation_factor);
}
#endif

}  // namespace media
