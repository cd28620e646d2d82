#ifndef MEDIA_BASE_SINC_RESAMPLER_H_
#define MEDIA_BASE_SINC_RESAMPLER_H_

#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/aligned_memory.h"

namespace media {

// Resamples one channel at any ratio, also a changing one. Output is pulled
// with Resample(); input is pulled in fixed-size blocks through the read
// callback. Each output sample is a 32-tap convolution with a
// Blackman-windowed sinc kernel interpolated between two of 33 precomputed
// sub-sample kernels.
class SincResampler {
 public:
  enum {
    // Taps per kernel; also the frames kept from one input block to the next.
    kKernelSize = 32,
    // A request size for callers with no other constraint.
    kDefaultRequestSize = 512,
    // Sub-sample positions between two input frames; one more kernel is
    // stored so that the last can be interpolated against.
    kKernelOffsetCount = 32,
    kKernelStorageSize = kKernelSize * (kKernelOffsetCount + 1),
  };

  // Must write exactly |frames| samples at |destination|.
  typedef base::Callback<void(int frames, float* destination)> ReadCB;

  // |io_sample_rate_ratio| is the input rate over the output rate.
  // |request_frames| is the block size of every read; it must exceed 48.
  SincResampler(double io_sample_rate_ratio, int request_frames, const ReadCB& read_cb);
  ~SincResampler();

  // Writes |frames| output samples to |destination|.
  void Resample(int frames, float* destination);

  // Output frames obtainable from one input block at the current ratio.
  int ChunkSize() const;

  // Input frames held and not yet consumed.
  double BufferedFrames() const;

  // Forgets all buffered input.
  void Flush();

  // Keeps the buffered input; rebuilds the kernels for the new ratio.
  void SetRatio(double io_sample_rate_ratio);

  // Lets the first block start after kKernelSize frames of silence, so that
  // the first read yields a full chunk. Only before the first Resample().
  void PrimeWithSilence();

  float* get_kernel_for_testing() { return kernel_storage_.get(); }

  // The blend of the dot products of 32 frames at |input_ptr| with |k1| and
  // |k2|. The SSE form needs aligned kernels; |input_ptr| may be unaligned.
  static float Convolve_C(const float* input_ptr, const float* k1, const float* k2,
                          double kernel_interpolation_factor);
#if defined(__SSE__)
  static float Convolve_SSE(const float* input_ptr, const float* k1, const float* k2,
                            double kernel_interpolation_factor);
#endif

 private:
  void InitializeKernel();
  void UpdateRegions(bool second_load);

  double io_sample_rate_ratio_;

  // Fractional read position in input frames, relative to |r1_|.
  double virtual_source_idx_;

  bool buffer_primed_;

  const ReadCB read_cb_;

  const int request_frames_;

  // Frames consumable from the current block before the next read.
  int block_size_;

  int chunk_size_;

  const int input_buffer_size_;

  // The kernels, and the sinc argument and window of every tap kept so that
  // SetRatio() can rebuild the kernels cheaply.
  std::unique_ptr<float[], base::AlignedFreeDeleter> kernel_storage_;
  std::unique_ptr<float[], base::AlignedFreeDeleter> kernel_pre_sinc_storage_;
  std::unique_ptr<float[], base::AlignedFreeDeleter> kernel_window_storage_;

  std::unique_ptr<float[], base::AlignedFreeDeleter> input_buffer_;

  // Regions of |input_buffer_|: |r0_| is where the next read writes, |r3_|
  // the block's last kKernelSize frames (moved to |r1_| before the next
  // read), |r2_| to |r4_| the frames output is produced from.
  float* r0_;
  float* const r1_;
  float* const r2_;
  float* r3_;
  float* r4_;

  DISALLOW_COPY_AND_ASSIGN(SincResampler);
};

}  // namespace media

#endif  // MEDIA_BASE_SINC_RESAMPLER_H_
