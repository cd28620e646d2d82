/*
 * Turns queued audio into output at a given rate: silence at extreme rates, a plain copy near 1,
 * overlap-add stretching otherwise. When stretching, RunOneWsolaIteration picks an input block,
 * blends it into an output accumulator by half a window, advances the output clock and drops spent
 * input; FillBuffer repeats this until the request is met or input runs short. Block positions are
 * frame offsets from the front of the queue, and RemoveOldInputFrames shifts them when it drops
 * input. Initialize must come first, because the channel count, window sizes and capacity are zero
 * until then.
 */
#include "media/filters/audio_renderer_algorithm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/logging.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/filters/wsola_internals.h"

namespace media {

namespace {

// Rates outside this range are muted: stretching there sounds poor.
const double kMinPlaybackRate = 0.5;
const double kMaxPlaybackRate = 4.0;

const int kStartingCapacityInMs = 200;
const int kMaxCapacityInSeconds = 3;

const int kWsolaSearchIntervalMs = 30;
const int kOlaWindowSizeMs = 20;

// Keeps the search from picking the block just before the last optimal one,
// which would repeat audio.
const int kMaxExclusionFrames = 160;

}  // namespace

AudioRendererAlgorithm::AudioRendererAlgorithm()
    : channels_(0),
      samples_per_second_(0),
      muted_partial_frame_(0),
      capacity_(0),
      output_time_(0.0),
      search_block_center_offset_(0),
      search_block_index_(0),
      num_candidate_blocks_(0),
      target_block_index_(0),
      ola_window_size_(0),
      ola_hop_size_(0),
      num_complete_frames_(0),
      initial_capacity_(0),
      max_capacity_(0) {}

AudioRendererAlgorithm::~AudioRendererAlgorithm() {}

void AudioRendererAlgorithm::Initialize(const AudioParameters& params) {
  CHECK(params.IsValid());

  channels_ = params.channels();
  samples_per_second_ = params.sample_rate();
  const double samples_per_ms = samples_per_second_ / 1000.0;
  // Capacity counts frames. At 48 kHz with 512-frame buffers it is max(1024, 9600) = 9600.
  initial_capacity_ = capacity_ = std::max(
      params.frames_per_buffer() * 2, static_cast<int>(kStartingCapacityInMs * samples_per_ms));
  // The outer max keeps the ceiling at or above the starting capacity even for very large device
  // buffers; IncreaseQueueCapacity checks that order.
  max_capacity_ = std::max(initial_capacity_, kMaxCapacityInSeconds * samples_per_second_);
  num_candidate_blocks_ = static_cast<int>(kWsolaSearchIntervalMs * samples_per_ms);
  ola_window_size_ = static_cast<int>(kOlaWindowSizeMs * samples_per_ms);

  // An even window puts the peak of the Hann window on a frame.
  ola_window_size_ += ola_window_size_ & 1;
  ola_hop_size_ = ola_window_size_ / 2;

  // Distance from the start of the search block to its middle. At 48 kHz there are 1440 candidates
  // and a 960-frame window, so this is 720 + 479 = 1199, the centre of 1440 + 959 = 2399 frames.
  search_block_center_offset_ = num_candidate_blocks_ / 2 + (ola_window_size_ / 2 - 1);

  if (channel_mask_.empty())
    SetChannelMask(std::vector<bool>(channels_, true));
}

void AudioRendererAlgorithm::SetChannelMask(std::vector<bool> channel_mask) {
  CHECK_EQ(channel_mask.size(), static_cast<size_t>(channels_));
  channel_mask_ = std::move(channel_mask);
  // The wrappers point into buffers that FillBuffer allocates on its first stretched call. Before
  // that there is nothing to wrap, and FillBuffer builds them itself.
  if (ola_window_)
    CreateSearchWrappers();
}

int AudioRendererAlgorithm::FillBuffer(AudioBus* dest, int dest_offset, int requested_frames,
                                       double playback_rate) {
  // Paused: no input is consumed, and zero stays out of the divisions below.
  if (playback_rate == 0)
    return 0;

  CHECK_GT(playback_rate, 0);
  CHECK_EQ(channels_, dest->channels());

  if (playback_rate < kMinPlaybackRate || playback_rate > kMaxPlaybackRate) {
    // In double: at tiny rates the quotient is far beyond int's range.
    const double frames_available = audio_buffer_.frames() / playback_rate;
    const int frames_to_render = frames_available < requested_frames
                                     ? static_cast<int>(frames_available)
                                     : requested_frames;
    // Reached with an empty queue, or at a rate so high that the whole queue covers less than one
    // output frame. The input stays queued.
    if (frames_to_render <= 0)
      return 0;

    // The fraction of a frame owed is carried to the next call.
    muted_partial_frame_ += frames_to_render * playback_rate;
    dest->ZeroFramesPartial(dest_offset, frames_to_render);
    const int seek_frames =
        std::min(static_cast<int>(muted_partial_frame_), audio_buffer_.frames());
    audio_buffer_.SeekFrames(seek_frames);
    muted_partial_frame_ -= seek_frames;
    return frames_to_render;
  }

  // Within a frame per window of 1, stretching would change nothing audible.
  const int slower_step = static_cast<int>(std::ceil(ola_window_size_ * playback_rate));
  const int faster_step = static_cast<int>(std::ceil(ola_window_size_ / playback_rate));
  // With a 960-frame window, rate 1.0001 gives steps of 961 and 960 and is copied; 1.01 gives a
  // faster_step of 951 and is stretched. A copy uses one input frame per output frame, whatever
  // the exact rate.
  if (ola_window_size_ <= faster_step && slower_step >= ola_window_size_) {
    const int frames_to_copy = std::min(audio_buffer_.frames(), requested_frames);
    const int frames_read = audio_buffer_.ReadFrames(frames_to_copy, dest_offset, dest);
    CHECK_EQ(frames_read, frames_to_copy);
    return frames_read;
  }

  // Allocated on first use, so a stream that is just copied or muted does not pay for it.
  if (!ola_window_) {
    ola_window_.reset(new float[ola_window_size_]);
    internal::GetSymmetricHanningWindow(ola_window_size_, ola_window_.get());

    // Twice the window long: the first half fades in over a whole block, the second half fades
    // out.
    transition_window_.reset(new float[ola_window_size_ * 2]);
    internal::GetSymmetricHanningWindow(2 * ola_window_size_, transition_window_.get());

    wsola_output_ = AudioBus::Create(channels_, ola_window_size_ + ola_hop_size_);
    // The first block is mixed with what is already here, so zeros make playback fade in from
    // silence.
    wsola_output_->Zero();

    optimal_block_ = AudioBus::Create(channels_, ola_window_size_);
    search_block_ = AudioBus::Create(channels_, num_candidate_blocks_ + (ola_window_size_ - 1));
    target_block_ = AudioBus::Create(channels_, ola_window_size_);

    energy_scratch_.resize(static_cast<size_t>(channels_) * (num_candidate_blocks_ + 1));

    CreateSearchWrappers();
  }

  int rendered_frames = 0;
  // Leftovers from the last call go out first. A request for 512 frames with a hop of 480 takes
  // two iterations and leaves 448 finished frames for the next call. A new iteration starts with
  // num_complete_frames_ at 0, which bounds the writes into wsola_output_.
  do {
    const int frames = std::min(requested_frames - rendered_frames, num_complete_frames_);
    if (frames > 0) {
      wsola_output_->CopyPartialFramesTo(0, frames, rendered_frames + dest_offset, dest);

      // Slide the rest of the accumulator, incomplete frames included.
      const int frames_to_move = wsola_output_->frames() - frames;
      for (int k = 0; k < channels_; ++k) {
        if (!channel_mask_[k])
          continue;
        float* ch = wsola_output_->channel(k);
        // Source and destination overlap, so this must be memmove.
        memmove(ch, &ch[frames], sizeof(*ch) * frames_to_move);
      }
      num_complete_frames_ -= frames;
      rendered_frames += frames;
    }
  } while (rendered_frames < requested_frames && RunOneWsolaIteration(playback_rate));
  return rendered_frames;
}

void AudioRendererAlgorithm::FlushBuffers() {
  audio_buffer_.Clear();
  // These positions count from the front of the queue, so they restart with it.
  output_time_ = 0.0;
  search_block_index_ = 0;
  target_block_index_ = 0;
  // Without this the tail of the old audio would be blended into the first new block.
  if (wsola_output_)
    wsola_output_->Zero();
  num_complete_frames_ = 0;

  capacity_ = initial_capacity_;
}

void AudioRendererAlgorithm::EnqueueBuffer(const scoped_refptr<AudioBuffer>& buffer_in) {
  CHECK(!buffer_in->end_of_stream());
  audio_buffer_.Append(buffer_in);
}

bool AudioRendererAlgorithm::IsQueueFull() {
  // A threshold for the caller, not a hard limit: EnqueueBuffer does not check it, so the last
  // buffer may overshoot.
  return audio_buffer_.frames() >= capacity_;
}

void AudioRendererAlgorithm::IncreaseQueueCapacity() {
  CHECK_LE(capacity_, max_capacity_);
  capacity_ = std::min(2 * capacity_, max_capacity_);
}

int64_t AudioRendererAlgorithm::GetMemoryUsage() const {
  // Counted as float samples whatever the input format. The cast comes first so that the product
  // is not computed in int.
  return static_cast<int64_t>(audio_buffer_.frames()) * channels_ * sizeof(float);
}

bool AudioRendererAlgorithm::CanPerformWsola() const {
  const int search_block_size = num_candidate_blocks_ + (ola_window_size_ - 1);
  const int frames = audio_buffer_.frames();
  // Both blocks must end inside the queue, or the check in PeekAudioWithZeroPrepend would fail. A
  // search index of -239 with a 2399-frame block needs 2160 queued frames.
  return target_block_index_ + ola_window_size_ <= frames &&
         search_block_index_ + search_block_size <= frames;
}

bool AudioRendererAlgorithm::RunOneWsolaIteration(double playback_rate) {
  if (!CanPerformWsola())
    return false;

  GetOptimalBlock();

  // Fade out the tail of the last block while fading in the new one.
  for (int k = 0; k < channels_; ++k) {
    if (!channel_mask_[k])
      continue;

    const float* const ch_opt_frame = optimal_block_->channel(k);
    float* ch_output = wsola_output_->channel(k) + num_complete_frames_;
    // The two weights add up to 1 at each n, so matching signals keep their level through the
    // overlap.
    for (int n = 0; n < ola_hop_size_; ++n) {
      ch_output[n] =
          ch_output[n] * ola_window_[ola_hop_size_ + n] + ch_opt_frame[n] * ola_window_[n];
    }

    // Stored unweighted; the next iteration applies the falling half of the window when it mixes.
    memcpy(&ch_output[ola_hop_size_], &ch_opt_frame[ola_hop_size_],
           sizeof(*ch_opt_frame) * ola_hop_size_);
  }

  num_complete_frames_ += ola_hop_size_;
  // The clock moves before the trim, because the trim depends on the new search position.
  UpdateOutputTime(playback_rate, ola_hop_size_);
  RemoveOldInputFrames(playback_rate);
  return true;
}

void AudioRendererAlgorithm::UpdateOutputTime(double playback_rate, double time_change) {
  output_time_ += time_change;
  // Centre the search block on the input that matches the output position.
  const int search_block_center_index = static_cast<int>(output_time_ * playback_rate + 0.5);
  // At 48 kHz, output time 480 at rate 2 gives centre 960 and index 960 - 1199 = -239, so the
  // block starts ahead of the queue.
  search_block_index_ = search_block_center_index - search_block_center_offset_;
}

void AudioRendererAlgorithm::RemoveOldInputFrames(double playback_rate) {
  const int earliest_used_index = std::min(target_block_index_, search_block_index_);
  if (earliest_used_index <= 0)
    return;

  audio_buffer_.SeekFrames(earliest_used_index);
  target_block_index_ -= earliest_used_index;

  // Dropped input is converted back to output time. Dropping 721 frames at rate 2 takes 360.5 off
  // the clock; keeping the fraction stops rounding errors from building up.
  const double output_time_change = static_cast<double>(earliest_used_index) / playback_rate;
  CHECK_GE(output_time_, output_time_change);
  UpdateOutputTime(playback_rate, -output_time_change);
}

void AudioRendererAlgorithm::GetOptimalBlock() {
  int optimal_index = 0;

  const int search_block_size = num_candidate_blocks_ + (ola_window_size_ - 1);
  if (target_block_index_ >= search_block_index_ &&
      target_block_index_ + ola_window_size_ <= search_block_index_ + search_block_size) {
    // The natural continuation is in range: take it, no search needed.
    optimal_index = target_block_index_;
    PeekAudioWithZeroPrepend(optimal_index, optimal_block_.get());
  } else if (!search_block_wrapper_) {
    // Every channel masked out: nothing to compare, keep the continuation.
    optimal_index = target_block_index_;
    PeekAudioWithZeroPrepend(optimal_index, optimal_block_.get());
  } else {
    PeekAudioWithZeroPrepend(target_block_index_, target_block_.get());
    PeekAudioWithZeroPrepend(search_block_index_, search_block_.get());
    // The previous choice, relative to the search block as OptimalIndex expects. Target 1500, hop
    // 480 and search index 0 give 1020, which excludes 940 to 1100.
    const int last_optimal = target_block_index_ - ola_hop_size_ - search_block_index_;
    const internal::Interval exclude_interval =
        std::make_pair(last_optimal - kMaxExclusionFrames / 2,
                       last_optimal + kMaxExclusionFrames / 2);

    optimal_index = internal::OptimalIndex(search_block_wrapper_.get(),
                                           target_block_wrapper_.get(), exclude_interval,
                                           &energy_scratch_);

    // The result counts from the start of the search block; this makes it a queue offset.
    optimal_index += search_block_index_;
    PeekAudioWithZeroPrepend(optimal_index, optimal_block_.get());

    // Start from the target and fade into the chosen block, so the step
    // does not click.
    for (int k = 0; k < channels_; ++k) {
      if (!channel_mask_[k])
        continue;
      float* ch_opt = optimal_block_->channel(k);
      const float* const ch_target = target_block_->channel(k);
      for (int n = 0; n < ola_window_size_; ++n) {
        ch_opt[n] = ch_opt[n] * transition_window_[n] +
                    ch_target[n] * transition_window_[ola_window_size_ + n];
      }
    }
  }

  // The next target starts one hop into the chosen block, where the input would carry on without a
  // break.
  target_block_index_ = optimal_index + ola_hop_size_;
}

void AudioRendererAlgorithm::PeekAudioWithZeroPrepend(int read_offset_frames, AudioBus* dest) {
  CHECK_LE(read_offset_frames + dest->frames(), audio_buffer_.frames());

  int write_offset = 0;
  int num_frames_to_read = dest->frames();
  if (read_offset_frames < 0) {
    // Offset -239 into a 2399-frame bus writes 239 zeros, then 2160 queued frames. An offset a
    // full block or more before the front gives zeros throughout.
    const int num_zero_frames_appended = std::min(-read_offset_frames, num_frames_to_read);
    read_offset_frames = 0;
    num_frames_to_read -= num_zero_frames_appended;
    write_offset = num_zero_frames_appended;
    dest->ZeroFrames(num_zero_frames_appended);
  }
  audio_buffer_.PeekFrames(num_frames_to_read, read_offset_frames, write_offset, dest);
}

// Mask {true, false, true, false} gives two-channel wrappers over channels 0 and 2. They hold
// pointers into the blocks, so the blocks must exist first and must not be replaced without a new
// call here.
void AudioRendererAlgorithm::CreateSearchWrappers() {
  std::vector<float*> active_target_channels;
  std::vector<float*> active_search_channels;
  for (int ch = 0; ch < channels_; ++ch) {
    if (channel_mask_[ch]) {
      active_target_channels.push_back(target_block_->channel(ch));
      active_search_channels.push_back(search_block_->channel(ch));
    }
  }

  // GetOptimalBlock reads a null search wrapper as the sign to skip the search.
  if (active_target_channels.empty()) {
    target_block_wrapper_.reset();
    search_block_wrapper_.reset();
    return;
  }

  target_block_wrapper_ = AudioBus::CreateWrapper(static_cast<int>(active_target_channels.size()));
  target_block_wrapper_->set_frames(target_block_->frames());
  search_block_wrapper_ = AudioBus::CreateWrapper(static_cast<int>(active_search_channels.size()));
  search_block_wrapper_->set_frames(search_block_->frames());
  for (size_t ch = 0; ch < active_target_channels.size(); ++ch) {
    target_block_wrapper_->SetChannelData(static_cast<int>(ch), active_target_channels[ch]);
    search_block_wrapper_->SetChannelData(static_cast<int>(ch), active_search_channels[ch]);
  }
}

}  // namespace media
