#ifndef MEDIA_FILTERS_WSOLA_INTERNALS_H_
#define MEDIA_FILTERS_WSOLA_INTERNALS_H_

#include <utility>
#include <vector>

namespace media {

class AudioBus;

namespace internal {

// Inclusive range of candidate indices a search must not pick.
typedef std::pair<int, int> Interval;

// Per-channel dot product of |num_frames| frames of |a| and |b| starting at
// the given offsets; |dot_product| gets one entry per channel.
void MultiChannelDotProduct(const AudioBus* a, int frame_offset_a, const AudioBus* b,
                            int frame_offset_b, int num_frames, float* dot_product);

// Energy of every block of |frames_per_block| frames of |input|, laid out
// block-major: entry n * channels + k is block n of channel k.
void MultiChannelMovingBlockEnergies(const AudioBus* input, int frames_per_block,
                                     float* energy);

// Vertex of the parabola through (-1, y_values[0]), (0, y_values[1]) and
// (1, y_values[2]).
void QuadraticInterpolation(const float* y_values, float* extremum, float* extremum_value);

// Searches every |decimation|-th candidate of |search_block| for the one most
// similar to |target_block|, refining local maxima by interpolation.
int DecimatedSearch(int decimation, Interval exclude_interval, const AudioBus* target_block,
                    const AudioBus* search_segment, const float* energy_target_block,
                    const float* energy_candidate_blocks);

// Searches candidates |low_limit| to |high_limit| inclusive; 0 when none is
// similar at all.
int FullSearch(int low_limit, int high_limit, Interval exclude_interval,
               const AudioBus* target_block, const AudioBus* search_block,
               const float* energy_target_block, const float* energy_candidate_blocks);

// Index of the block of |search_block| most similar to |target_block|.
// |energy_scratch|, when given, holds the energies and keeps its storage
// between calls, so the render thread does not allocate once it has grown.
int OptimalIndex(const AudioBus* search_block, const AudioBus* target_block,
                 Interval exclude_interval, std::vector<float>* energy_scratch = nullptr);

// Hann window of period |window_length|: entry 0 is 0, the last is not.
void GetSymmetricHanningWindow(int window_length, float* window);

}  // namespace internal

}  // namespace media

#endif  // MEDIA_FILTERS_WSOLA_INTERNALS_H_
