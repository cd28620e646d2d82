#ifndef MEDIA_FILTERS_AUDIO_RENDERER_ALGORITHM_H_
#define MEDIA_FILTERS_AUDIO_RENDERER_ALGORITHM_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/audio_buffer_queue.h"
#include "media/base/audio_parameters.h"

namespace media {

class AudioBus;
class AudioBuffer;

// Queue of decoded audio that plays it out at a playback rate. Rates near 1
// copy; 0.5 to 4 change tempo, not pitch, by waveform-similarity
// overlap-add (WSOLA); other rates play silence while consuming input at the
// rate. Not thread-safe: the owner serialises every call.
class AudioRendererAlgorithm {
 public:
  AudioRendererAlgorithm();
  ~AudioRendererAlgorithm();

  void Initialize(const AudioParameters& params);

  // Channels whose entry is false are left out of the search and come out
  // silent on the stretched path.
  void SetChannelMask(std::vector<bool> channel_mask);

  // Writes up to |requested_frames| frames into |dest| from |dest_offset|;
  // returns the frames written, fewer when the queue runs short.
  int FillBuffer(AudioBus* dest, int dest_offset, int requested_frames, double playback_rate);

  // Drops the queued audio and restarts stretching; buffers stay allocated.
  void FlushBuffers();

  void EnqueueBuffer(const scoped_refptr<AudioBuffer>& buffer_in);

  bool IsQueueFull();
  int QueueCapacity() const { return capacity_; }

  // Doubles the capacity, up to a maximum; called after an underrun.
  void IncreaseQueueCapacity();

  int64_t GetMemoryUsage() const;

  int frames_buffered() const { return audio_buffer_.frames(); }

  const std::vector<bool>& channel_mask_for_testing() const { return channel_mask_; }

 private:
  // Runs one step of WSOLA; false when there is too little input.
  bool RunOneWsolaIteration(double playback_rate);

  // Moves the output position and the search block with it.
  void UpdateOutputTime(double playback_rate, double time_change);

  // Drops input that no later search or target block can reach.
  void RemoveOldInputFrames(double playback_rate);

  // Copies from the queue without consuming; a negative offset reads zeros
  // for the frames before the front.
  void PeekAudioWithZeroPrepend(int read_offset_frames, AudioBus* dest);

  void GetOptimalBlock();

  bool CanPerformWsola() const;

  void CreateSearchWrappers();

  int channels_;
  int samples_per_second_;

  AudioBufferQueue audio_buffer_;

  double muted_partial_frame_;

  int capacity_;

  double output_time_;

  int search_block_center_offset_;
  int search_block_index_;
  int num_candidate_blocks_;
  int target_block_index_;
  int ola_window_size_;
  int ola_hop_size_;
  int num_complete_frames_;

  std::unique_ptr<AudioBus> wsola_output_;
  std::unique_ptr<float[]> ola_window_;
  std::unique_ptr<float[]> transition_window_;
  std::unique_ptr<AudioBus> optimal_block_;
  std::unique_ptr<AudioBus> search_block_;
  std::unique_ptr<AudioBus> target_block_;

  std::vector<bool> channel_mask_;
  std::unique_ptr<AudioBus> search_block_wrapper_;
  std::unique_ptr<AudioBus> target_block_wrapper_;

  // Search energies, kept so the render thread does not allocate per step.
  std::vector<float> energy_scratch_;

  int initial_capacity_;
  int max_capacity_;

  DISALLOW_COPY_AND_ASSIGN(AudioRendererAlgorithm);
};

}  // namespace media

#endif  // MEDIA_FILTERS_AUDIO_RENDERER_ALGORITHM_H_
