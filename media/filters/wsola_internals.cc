/*
 * Finds the position in a search block where a multichannel target block fits best, scoring each
 * position by cross-correlation normalised by energy. OptimalIndex() is the entry: it computes the
 * energies, lets DecimatedSearch() find a rough peak, then has FullSearch() test the positions
 * around it. Both searches score candidates in batches through CandidateSimilarities(). They share
 * one energy layout, in which channel k of candidate n sits at n * channels + k, and the energies
 * must be filled before either search runs. A separate helper fills a Hanning window.
 */
#include "media/filters/wsola_internals.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/logging.h"
#include "media/base/audio_bus.h"
#include "media/base/limits.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace media {

namespace internal {

namespace {

// Both ends belong to the interval, so (5, 5) holds just 5, and an interval whose first value
// exceeds its second holds nothing.
bool InInterval(int n, Interval q) {
  return n >= q.first && n <= q.second;
}

float MultiChannelSimilarityMeasure(const float* dot_prod_a_b, const float* energy_a,
                                    const float* energy_b, int channels) {
  // Keeps the division defined when a channel is silent. Its dot product is then 0, and 0 divided
  // by the root of 1e-12 adds nothing to the sum.
  const float kEpsilon = 1e-12f;
  float similarity_measure = 0.0f;
  for (int n = 0; n < channels; ++n) {
    // Dividing by both energies removes loudness from the score: apart from rounding, each channel
    // adds between -1 and 1, so two identical stereo blocks score about 2.
    similarity_measure += dot_prod_a_b[n] / std::sqrt(energy_a[n] * energy_b[n] + kEpsilon);
  }
  return similarity_measure;
}

// Candidates whose similarity one pass over the target computes.
constexpr int kCandidateBatch = 8;

// Similarities of |count| (at most kCandidateBatch) candidates. Each dot
// product sums its lanes in the order of MultiChannelDotProduct, so every
// value has the same bits; evaluating the candidates side by side keeps
// independent additions in flight instead of waiting on one running sum.
void CandidateSimilarities(const int* candidates, int count, const AudioBus* target_block,
                           const AudioBus* search_block, const float* energy_target_block,
                           const float* energy_candidate_blocks, float* similarities) {
  // Must come before the vector path below, which reads candidates[0] to fill unused slots.
  // FullSearch() gets here with no candidates when all the remaining positions are excluded.
  if (count == 0)
    return;
  const int channels = search_block->channels();
  const int block_size = target_block->frames();
  CHECK_EQ(target_block->channels(), channels);
  for (int i = 0; i < count; ++i) {
    CHECK_GE(candidates[i], 0);
    CHECK_LE(candidates[i] + block_size, search_block->frames());
  }

  // Holds at most kMaxChannels per candidate. OptimalIndex() checks that limit; a direct caller of
  // the searches has to keep to it.
  float dot_prod[kCandidateBatch][limits::kMaxChannels];
#if defined(__SSE__)
  // Unused slots repeat the first candidate and are ignored.
  int offsets[kCandidateBatch];
  for (int i = 0; i < kCandidateBatch; ++i)
    offsets[i] = candidates[i < count ? i : 0];
  // Full groups of four go through the vector loop, and the rest is added one by one. A block of
  // 10 frames gives 8 here and leaves 2.
  const int last_index = block_size - block_size % 4;
  for (int ch = 0; ch < channels; ++ch) {
    const float* target = target_block->channel(ch);
    const float* search[kCandidateBatch];
    for (int i = 0; i < kCandidateBatch; ++i)
      search[i] = search_block->channel(ch) + offsets[i];

    __m128 sums[kCandidateBatch];
#pragma GCC unroll 8
    for (int i = 0; i < kCandidateBatch; ++i)
      sums[i] = _mm_setzero_ps();
    for (int s = 0; s < last_index; s += 4) {
      const __m128 t = _mm_loadu_ps(target + s);
#pragma GCC unroll 8
      for (int i = 0; i < kCandidateBatch; ++i)
        sums[i] = _mm_add_ps(sums[i], _mm_mul_ps(t, _mm_loadu_ps(search[i] + s)));
    }
    for (int i = 0; i < count; ++i) {
      float lanes[4];
      _mm_storeu_ps(lanes, sums[i]);
      // Float addition is not associative, so this grouping and the tail loop after it have to
      // stay the same as in MultiChannelDotProduct(). Changing one alone could make the scores
      // differ between builds.
      float dot = (lanes[1] + lanes[3]) + (lanes[0] + lanes[2]);
      for (int s = last_index; s < block_size; ++s)
        dot += target[s] * search[i][s];
      dot_prod[i][ch] = dot;
    }
  }
#else
  for (int i = 0; i < count; ++i) {
    MultiChannelDotProduct(target_block, 0, search_block, candidates[i], block_size,
                           dot_prod[i]);
  }
#endif
  for (int i = 0; i < count; ++i) {
    similarities[i] = MultiChannelSimilarityMeasure(
        dot_prod[i], energy_target_block, &energy_candidate_blocks[candidates[i] * channels],
        channels);
  }
}

}  // namespace

void MultiChannelDotProduct(const AudioBus* a, int frame_offset_a, const AudioBus* b,
                            int frame_offset_b, int num_frames, float* dot_product) {
  CHECK_EQ(a->channels(), b->channels());
  CHECK_GE(frame_offset_a, 0);
  CHECK_GE(frame_offset_b, 0);
  CHECK_LE(frame_offset_a + num_frames, a->frames());
  CHECK_LE(frame_offset_b + num_frames, b->frames());

  const int rem = num_frames % 4;
  const int last_index = num_frames - rem;
  const int channels = a->channels();
  for (int ch = 0; ch < channels; ++ch) {
    const float* ch_a = a->channel(ch) + frame_offset_a;
    const float* ch_b = b->channel(ch) + frame_offset_b;

#if defined(__SSE__)
    __m128 vec_sum = _mm_setzero_ps();
    for (int s = 0; s < last_index; s += 4) {
      vec_sum = _mm_add_ps(vec_sum, _mm_mul_ps(_mm_loadu_ps(ch_a + s), _mm_loadu_ps(ch_b + s)));
    }
    float lanes[4];
    _mm_storeu_ps(lanes, vec_sum);
#else
    // Four separate sums mirror the vector lanes, so this path adds in the same order as the SSE
    // one.
    float lanes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int s = 0; s < last_index; s += 4) {
      for (int j = 0; j < 4; ++j)
        lanes[j] += ch_a[s + j] * ch_b[s + j];
    }
#endif
    dot_product[ch] = (lanes[1] + lanes[3]) + (lanes[0] + lanes[2]);

    for (int s = last_index; s < num_frames; ++s)
      dot_product[ch] += ch_a[s] * ch_b[s];
  }
}

void MultiChannelMovingBlockEnergies(const AudioBus* input, int frames_per_block,
                                     float* energy) {
  // One block starts at each frame that leaves room for a whole block: 10 input frames and blocks
  // of 4 give 7. The input must hold at least one full block, since the first sum reads that many
  // frames.
  const int num_blocks = input->frames() - (frames_per_block - 1);
  const int channels = input->channels();

  // Each channel's running energy is carried in a register rather than
  // reread from |energy|, and channels go two at a time: two independent
  // chains of the same operations.
  int k = 0;
  for (; k + 1 < channels; k += 2) {
    const float* a = input->channel(k);
    const float* b = input->channel(k + 1);
    float energy_a = 0;
    float energy_b = 0;
    for (int m = 0; m < frames_per_block; ++m) {
      energy_a += a[m] * a[m];
      energy_b += b[m] * b[m];
    }
    energy[k] = energy_a;
    energy[k + 1] = energy_b;
    for (int n = 1; n < num_blocks; ++n) {
      const float a_out = a[n - 1], a_in = a[n - 1 + frames_per_block];
      const float b_out = b[n - 1], b_in = b[n - 1 + frames_per_block];
      // Sliding by one frame drops the square of the frame that leaves and adds that of the one
      // that enters. For samples 1, 2, 3 and blocks of 2 the energies are 5, then 5 - 1 + 9 = 13.
      // The single-channel loop below uses the same order of operations, so a channel's result
      // does not depend on which loop handles it.
      energy_a = energy_a - a_out * a_out + a_in * a_in;
      energy_b = energy_b - b_out * b_out + b_in * b_in;
      energy[k + n * channels] = energy_a;
      energy[k + 1 + n * channels] = energy_b;
    }
  }
  // Handles mono input, or the last channel of an odd number.
  for (; k < channels; ++k) {
    const float* a = input->channel(k);
    float energy_a = 0;
    for (int m = 0; m < frames_per_block; ++m)
      energy_a += a[m] * a[m];
    energy[k] = energy_a;
    for (int n = 1; n < num_blocks; ++n) {
      const float a_out = a[n - 1], a_in = a[n - 1 + frames_per_block];
      energy_a = energy_a - a_out * a_out + a_in * a_in;
      energy[k + n * channels] = energy_a;
    }
  }
}

void QuadraticInterpolation(const float* y_values, float* extremum, float* extremum_value) {
  // Fits a parabola through the values at x = -1, 0 and 1 and returns its vertex relative to the
  // middle one. For 1, 3, 2 it gets a = -1.5 and b = 0.5, so the peak lies at about 0.17 with a
  // value of about 3.04.
  const float a = 0.5f * (y_values[2] + y_values[0]) - y_values[1];
  const float b = 0.5f * (y_values[2] - y_values[0]);
  const float c = y_values[1];

  if (a == 0.f) {
    // Colinear points: no vertex, keep the middle.
    *extremum = 0;
    *extremum_value = y_values[1];
  } else {
    *extremum = b / (-2.f * a);
    *extremum_value = a * (*extremum) * (*extremum) + b * (*extremum) + c;
  }
}

// Returns a rough position only: between the sampled candidates the peak is estimated from a
// parabola, not measured. OptimalIndex() therefore searches again around the result.
int DecimatedSearch(int decimation, Interval exclude_interval, const AudioBus* target_block,
                    const AudioBus* search_segment, const float* energy_target_block,
                    const float* energy_candidate_blocks) {
  const int num_candidate_blocks = search_segment->frames() - (target_block->frames() - 1);
  float similarity[3];

  // Candidates are visited in steps of |decimation|; their similarities are
  // computed a batch ahead.
  float batch[kCandidateBatch];
  // An empty range, so the first request fills the batch.
  int batch_first = 0;
  int batch_end = 0;
  // Relies on being called with n rising in steps of |decimation|. With a step of 5, asking for 0
  // scores 0 to 35 and sets the end to 40; 15 is then read from slot 3, and 40 starts the next
  // batch.
  auto similarity_of = [&](int n) {
    if (n >= batch_end) {
      int candidates[kCandidateBatch];
      int count = 0;
      for (int c = n; c < num_candidate_blocks && count < kCandidateBatch; c += decimation)
        candidates[count++] = c;
      CandidateSimilarities(candidates, count, target_block, search_segment,
                            energy_target_block, energy_candidate_blocks, batch);
      batch_first = n;
      batch_end = n + count * decimation;
    }
    return batch[(n - batch_first) / decimation];
  };

  int n = 0;
  similarity[0] = similarity_of(n);

  float best_similarity = similarity[0];
  int optimal_index = 0;

  n += decimation;
  if (n >= num_candidate_blocks)
    return 0;

  similarity[1] = similarity_of(n);

  n += decimation;
  if (n >= num_candidate_blocks) {
    // Two samples only: no local maximum to refine.
    return similarity[1] > similarity[0] ? decimation : 0;
  }

  for (; n < num_candidate_blocks; n += decimation) {
    similarity[2] = similarity_of(n);

    // The middle sample is a peak if it is above one neighbour and not below the other. Three
    // equal values fail both tests, so a flat stretch is never taken for a peak.
    if ((similarity[1] > similarity[0] && similarity[1] >= similarity[2]) ||
        (similarity[1] >= similarity[0] && similarity[1] > similarity[2])) {
      float normalized_candidate_index;
      float candidate_similarity;
      QuadraticInterpolation(similarity, &normalized_candidate_index, &candidate_similarity);

      // n - decimation is the position of the middle sample, and the vertex offset is scaled from
      // steps to frames. With n = 10, a step of 5 and an offset of 0.17 the result is 5 + 1 = 6.
      const int candidate_index =
          n - decimation + static_cast<int>(normalized_candidate_index * decimation + 0.5f);
      if (candidate_similarity > best_similarity &&
          !InInterval(candidate_index, exclude_interval)) {
        optimal_index = candidate_index;
        best_similarity = candidate_similarity;
      }
    } else if (n + decimation >= num_candidate_blocks && similarity[2] > best_similarity &&
               !InInterval(n, exclude_interval)) {
      // The last sample may be the maximum of a still rising curve.
      optimal_index = n;
      best_similarity = similarity[2];
    }
    // Slides the three-sample window on by one step, so each pass scores a single new candidate.
    similarity[0] = similarity[1];
    similarity[1] = similarity[2];
  }
  return optimal_index;
}

int FullSearch(int low_limit, int high_limit, Interval exclude_interval,
               const AudioBus* target_block, const AudioBus* search_block,
               const float* energy_target_block, const float* energy_candidate_blocks) {
  // FLT_MIN is the smallest positive normal float, not the most negative one, so just candidates
  // with a positive score can win. If there is none, or the whole range is excluded, the result is
  // 0.
  float best_similarity = FLT_MIN;
  int optimal_index = 0;

  int n = low_limit;
  while (n <= high_limit) {
    int candidates[kCandidateBatch];
    int count = 0;
    for (; n <= high_limit && count < kCandidateBatch; ++n) {
      // Excluded positions take no slot in the batch, so its entries need not be consecutive.
      if (!InInterval(n, exclude_interval))
        candidates[count++] = n;
    }
    float similarities[kCandidateBatch];
    CandidateSimilarities(candidates, count, target_block, search_block, energy_target_block,
                          energy_candidate_blocks, similarities);
    for (int i = 0; i < count; ++i) {
      // The strict comparison keeps the lowest index when scores are equal.
      if (similarities[i] > best_similarity) {
        best_similarity = similarities[i];
        optimal_index = candidates[i];
      }
    }
  }
  return optimal_index;
}

int OptimalIndex(const AudioBus* search_block, const AudioBus* target_block,
                 Interval exclude_interval, std::vector<float>* energy_scratch) {
  const int channels = search_block->channels();
  CHECK_EQ(channels, target_block->channels());
  CHECK_LE(channels, static_cast<int>(limits::kMaxChannels));
  const int target_size = target_block->frames();
  // Counts the start positions at which the whole target fits: 100 search frames and a target of
  // 20 give 81. The search block must not be shorter than the target.
  const int num_candidate_blocks = search_block->frames() - (target_size - 1);

  // Target energies first, then one entry per candidate and channel.
  std::vector<float> local_energies;
  // A caller that passes its own vector saves an allocation per call. It only ever grows, and old
  // contents do not matter because the part in use is overwritten below.
  std::vector<float>* energies = energy_scratch ? energy_scratch : &local_energies;
  const size_t needed = static_cast<size_t>(channels) * (num_candidate_blocks + 1);
  if (energies->size() < needed)
    energies->resize(needed);
  float* energy_target_block = energies->data();
  float* energy_candidate_blocks = energies->data() + channels;

  MultiChannelMovingBlockEnergies(search_block, target_size, energy_candidate_blocks);
  // The dot product of the target with itself is its energy per channel.
  MultiChannelDotProduct(target_block, 0, target_block, 0, target_size, energy_target_block);

  const int kSearchDecimation = 5;
  const int optimal_index =
      DecimatedSearch(kSearchDecimation, exclude_interval, target_block, search_block,
                      energy_target_block, energy_candidate_blocks);

  // The window reaches one coarse step to either side and is cut at the ends of the candidate
  // range. With 81 candidates, a rough result of 40 searches 35 to 45, and one of 79 searches 74
  // to 80.
  const int lim_low = std::max(0, optimal_index - kSearchDecimation);
  const int lim_high = std::min(num_candidate_blocks - 1, optimal_index + kSearchDecimation);
  return FullSearch(lim_low, lim_high, exclude_interval, target_block, search_block,
                    energy_target_block, energy_candidate_blocks);
}

void GetSymmetricHanningWindow(int window_length, float* window) {
  // Dividing by the length, not by the length minus one, makes the window periodic: length 4 gives
  // 0, 0.5, 1, 0.5. For an even length, values half a window apart add up to 1, so overlapping
  // halves keep the level.
  const float scale = static_cast<float>(2.0 * M_PI / window_length);
  for (int n = 0; n < window_length; ++n)
    window[n] = 0.5f * (1.0f - std::cos(n * scale));
}

}  // namespace internal

}  // namespace media
