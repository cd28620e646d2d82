/*
 * Declares one set of types and functions per stream type, so that template code can be written
 * once and pick the audio or video behaviour at compile time. The two specialisations offer the
 * same names and signatures; a member added to one and used by shared template code is needed in
 * the other too. The static functions need no instance, while the others work on state that one
 * stream builds up between resets.
 */
#ifndef MEDIA_FILTERS_DECODER_STREAM_TRAITS_H_
#define MEDIA_FILTERS_DECODER_STREAM_TRAITS_H_

#include <memory>
#include <string>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_decoder.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_log.h"
#include "media/base/moving_average.h"
#include "media/base/pipeline_status.h"
#include "media/base/video_decoder.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"

namespace media {

// Incomplete here, which is why the audio destructor is defined in the .cc file: the unique_ptr
// below needs the full type to delete it.
class AudioTimestampValidator;
class CdmContext;
class DecoderBuffer;
class DecryptingAudioDecoder;
class DecryptingVideoDecoder;

// Everything the decoder stream and the decoder selector need to know about
// one stream type.
template <DemuxerStream::Type StreamType>
class DecoderStreamTraits;

template <>
class DecoderStreamTraits<DemuxerStream::AUDIO> {
 public:
  typedef AudioBuffer OutputType;
  typedef AudioDecoder DecoderType;
  typedef AudioDecoderConfig DecoderConfigType;
  // Only forward-declared above; code that creates one has to include its header.
  typedef DecryptingAudioDecoder DecryptingDecoderType;
  typedef base::Callback<void(bool success)> InitCB;
  typedef base::Callback<void(const scoped_refptr<OutputType>&)> OutputCB;
  typedef base::Callback<void(const PipelineStatistics&)> StatisticsCB;

  static std::string ToString();
  static bool NeedsBitstreamConversion(DecoderType* decoder);
  static scoped_refptr<OutputType> CreateEOSOutput();
  static DecoderConfigType GetDecoderConfig(DemuxerStream* stream);

  explicit DecoderStreamTraits(const scoped_refptr<MediaLog>& media_log);
  ~DecoderStreamTraits();

  void ReportStatistics(const StatisticsCB& statistics_cb, int bytes_decoded);
  // |low_delay| is ignored for audio and kept so both specialisations are called alike.
  void InitializeDecoder(DecoderType* decoder,
                         const DecoderConfigType& config,
                         bool low_delay,
                         CdmContext* cdm_context,
                         const InitCB& init_cb,
                         const OutputCB& output_cb);
  // Call before the first OnDecode(), with a non-null stream; it builds a new validator.
  void OnStreamReset(DemuxerStream* stream);
  void OnDecode(const scoped_refptr<DecoderBuffer>& buffer);
  // Despite the parameter's name this takes a decoded output, not an input buffer.
  void OnDecodeDone(const scoped_refptr<OutputType>& buffer);

 private:
  // Null until the first OnStreamReset(), replaced on each later one.
  std::unique_ptr<AudioTimestampValidator> timestamp_validator_;
  scoped_refptr<MediaLog> media_log_;
};

template <>
class DecoderStreamTraits<DemuxerStream::VIDEO> {
 public:
  typedef VideoFrame OutputType;
  typedef VideoDecoder DecoderType;
  typedef VideoDecoderConfig DecoderConfigType;
  typedef DecryptingVideoDecoder DecryptingDecoderType;
  typedef base::Callback<void(bool success)> InitCB;
  typedef base::Callback<void(const scoped_refptr<OutputType>&)> OutputCB;
  typedef base::Callback<void(const PipelineStatistics&)> StatisticsCB;

  static std::string ToString();
  static bool NeedsBitstreamConversion(DecoderType* decoder);
  static scoped_refptr<OutputType> CreateEOSOutput();
  static DecoderConfigType GetDecoderConfig(DemuxerStream* stream);

  // The log is unused for video; the parameter matches the audio constructor.
  explicit DecoderStreamTraits(const scoped_refptr<MediaLog>& media_log);
  ~DecoderStreamTraits();

  void ReportStatistics(const StatisticsCB& statistics_cb, int bytes_decoded);
  void InitializeDecoder(DecoderType* decoder,
                         const DecoderConfigType& config,
                         bool low_delay,
                         CdmContext* cdm_context,
                         const InitCB& init_cb,
                         const OutputCB& output_cb);
  // |stream| must not be null. Forgets the last key frame but not the average.
  void OnStreamReset(DemuxerStream* stream);
  // Accepts null, end-of-stream and non-key buffers; none of them adds a distance.
  void OnDecode(const scoped_refptr<DecoderBuffer>& buffer);
  // Video tracks nothing on output, but shared code can still make the call.
  void OnDecodeDone(const scoped_refptr<OutputType>& /* buffer */) {}

 private:
  // kNoTimestamp until a key frame is seen after a reset or end of stream;
  // zero is a real timestamp.
  base::TimeDelta last_key_frame_timestamp_;
  // Holds the latest distances, across resets and ends of stream.
  MovingAverage key_frame_distance_average_;
};

}  // namespace media

#endif  // MEDIA_FILTERS_DECODER_STREAM_TRAITS_H_
