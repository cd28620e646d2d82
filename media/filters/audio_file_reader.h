#ifndef MEDIA_FILTERS_AUDIO_FILE_READER_H_
#define MEDIA_FILTERS_AUDIO_FILE_READER_H_

#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/time/time.h"
#include "media/base/audio_codecs.h"
#include "media/ffmpeg/ffmpeg_common.h"

struct AVPacket;
struct AVStream;

namespace media {

class AudioBus;
class FFmpegGlue;
class FFmpegURLProtocol;

// Decodes the first audio stream of a whole media file into planar float
// buses, synchronously on the calling thread.
class AudioFileReader {
 public:
  // |protocol| must outlive the reader.
  explicit AudioFileReader(FFmpegURLProtocol* protocol);
  virtual ~AudioFileReader();

  // Opens the container and the decoder of its first audio stream.
  bool Open();

  // Decodes the whole stream after a successful Open, one bus per decoded
  // frame, and returns the frames appended. A frame the reader cannot take
  // (no samples, a format it cannot convert) fails the read: 0 frames and
  // no buses. A mid-stream configuration change ends decoding early; the
  // frames before it are kept.
  int Read(std::vector<std::unique_ptr<AudioBus>>* decoded_audio_packets);

  // Whether the container states a duration the estimate below can hold.
  bool HasKnownDuration() const;

  // The container duration padded for the decoder's priming; only with a
  // known duration (kInfiniteDuration otherwise).
  base::TimeDelta GetDuration() const;

  // ceil(duration × sample rate); 0 without a known duration or when the
  // count does not fit an int.
  int GetNumberOfFrames() const;

  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }

  // Hooks for tests and for the decoder tests built on this reader.
  bool OpenDemuxerForTesting();
  // Reads packets until one of the chosen stream arrives (true; the packet
  // is the caller's to unreference) or reading ends.
  bool ReadPacketForTesting(AVPacket* output_packet);
  bool SeekForTesting(base::TimeDelta seek_time);
  const AVStream* GetAVStreamForTesting() const;
  const AVCodecContext* codec_context_for_testing() const { return codec_context_.get(); }

  // Converts |frame|'s samples, of any interleaved or planar FFmpeg format,
  // into the first frames of |bus|, which has the frame's channels and at
  // least its samples; false for a format without a conversion.
  static bool ConvertFrameForTesting(const AVFrame* frame, AudioBus* bus);

 private:
  bool OpenDemuxer();
  bool OpenDecoder();
  bool ReadPacket(AVPacket* output_packet);
  // The estimate in microseconds; false when it leaves the int64 range.
  bool EstimateDurationMicroseconds(int64_t* duration_us) const;

  std::unique_ptr<FFmpegGlue> glue_;
  ScopedAVCodecContext codec_context_;
  int stream_index_;
  FFmpegURLProtocol* protocol_;
  AudioCodec audio_codec_;
  int channels_;
  int sample_rate_;
  int av_sample_format_;

  DISALLOW_COPY_AND_ASSIGN(AudioFileReader);
};

}  // namespace media

#endif  // MEDIA_FILTERS_AUDIO_FILE_READER_H_
