/*
 * Supplies the audio- and video-specific steps that the generic decoder stream calls at fixed
 * points: reading the config, initialising a decoder, reporting statistics and watching buffers go
 * by. The audio half passes buffers and outputs to a timestamp validator that OnStreamReset()
 * creates, so a reset has to come before the first decode. The video half measures the time
 * between key frames in OnDecode() and puts the average into the statistics reports. Both halves
 * keep state between calls, so buffers should be passed in the order they are decoded.
 */
#include "media/filters/decoder_stream_traits.h"

#include "base/logging.h"
#include "base/metrics/histogram.h"
#include "media/base/cdm_context.h"
#include "media/base/decoder_buffer.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_frame_metadata.h"
#include "media/filters/audio_timestamp_validator.h"

namespace media {

namespace {
// How many key-frame distances the moving average holds; older ones drop out as new ones arrive.
const size_t kKeyFrameDistanceDepth = 16;
}  // namespace

// Audio ----------------------------------------------------------------------

std::string DecoderStreamTraits<DemuxerStream::AUDIO>::ToString() {
  return "audio";
}

bool DecoderStreamTraits<DemuxerStream::AUDIO>::NeedsBitstreamConversion(DecoderType* decoder) {
  return decoder->NeedsBitstreamConversion();
}

scoped_refptr<AudioBuffer> DecoderStreamTraits<DemuxerStream::AUDIO>::CreateEOSOutput() {
  return AudioBuffer::CreateEOSBuffer();
}

// Asks the stream on each call and caches nothing, so a caller that asks again after a config
// change gets the new config.
AudioDecoderConfig DecoderStreamTraits<DemuxerStream::AUDIO>::GetDecoderConfig(
    DemuxerStream* stream) {
  return stream->audio_decoder_config();
}

// Leaves |timestamp_validator_| null; OnStreamReset() fills it in.
DecoderStreamTraits<DemuxerStream::AUDIO>::DecoderStreamTraits(
    const scoped_refptr<MediaLog>& media_log)
    : media_log_(media_log) {}

DecoderStreamTraits<DemuxerStream::AUDIO>::~DecoderStreamTraits() {}

// Reports the bytes of this one call, not a running total, so the receiver has to add them up.
// Fields for video keep their defaults.
void DecoderStreamTraits<DemuxerStream::AUDIO>::ReportStatistics(const StatisticsCB& statistics_cb,
                                                                 int bytes_decoded) {
  PipelineStatistics statistics;
  statistics.audio_bytes_decoded = static_cast<uint64_t>(static_cast<int64_t>(bytes_decoded));
  statistics_cb.Run(statistics);
}

void DecoderStreamTraits<DemuxerStream::AUDIO>::InitializeDecoder(DecoderType* decoder,
                                                                  const DecoderConfigType& config,
                                                                  bool /* low_delay */,
                                                                  CdmContext* cdm_context,
                                                                  const InitCB& init_cb,
                                                                  const OutputCB& output_cb) {
  // An invalid config ends the process here, in release builds too, so callers must test it before
  // asking for a decoder.
  CHECK(config.IsValidConfig());
  decoder->Initialize(config, cdm_context, init_cb, output_cb);
}

// Must run before the first OnDecode() or OnDecodeDone(), which use the validator without a null
// check. It also picks up the stream's config as it is now.
void DecoderStreamTraits<DemuxerStream::AUDIO>::OnStreamReset(DemuxerStream* stream) {
  CHECK(stream);
  // Offsets learnt before a seek do not carry over.
  timestamp_validator_.reset(
      new AudioTimestampValidator(stream->audio_decoder_config(), media_log_));
}

// Input side of the validator: it sees the buffer here and the decoded audio in OnDecodeDone(),
// and compares the two timelines.
void DecoderStreamTraits<DemuxerStream::AUDIO>::OnDecode(
    const scoped_refptr<DecoderBuffer>& buffer) {
  timestamp_validator_->CheckForTimestampGap(buffer);
}

void DecoderStreamTraits<DemuxerStream::AUDIO>::OnDecodeDone(
    const scoped_refptr<OutputType>& buffer) {
  timestamp_validator_->RecordOutputDuration(buffer);
}

// Video ----------------------------------------------------------------------

std::string DecoderStreamTraits<DemuxerStream::VIDEO>::ToString() {
  return "video";
}

bool DecoderStreamTraits<DemuxerStream::VIDEO>::NeedsBitstreamConversion(DecoderType* decoder) {
  return decoder->NeedsBitstreamConversion();
}

scoped_refptr<VideoFrame> DecoderStreamTraits<DemuxerStream::VIDEO>::CreateEOSOutput() {
  return VideoFrame::CreateEOSFrame();
}

VideoDecoderConfig DecoderStreamTraits<DemuxerStream::VIDEO>::GetDecoderConfig(
    DemuxerStream* stream) {
  return stream->video_decoder_config();
}

DecoderStreamTraits<DemuxerStream::VIDEO>::DecoderStreamTraits(
    const scoped_refptr<MediaLog>& /* media_log */)
    : last_key_frame_timestamp_(kNoTimestamp),
      key_frame_distance_average_(kKeyFrameDistanceDepth) {}

DecoderStreamTraits<DemuxerStream::VIDEO>::~DecoderStreamTraits() {}

void DecoderStreamTraits<DemuxerStream::VIDEO>::ReportStatistics(const StatisticsCB& statistics_cb,
                                                                 int bytes_decoded) {
  // |video_average_keyframe_distance| is set on both paths below, so a video report does not carry
  // the field's default.
  PipelineStatistics statistics;
  statistics.video_bytes_decoded = static_cast<uint64_t>(static_cast<int64_t>(bytes_decoded));
  // With no distance measured yet there is nothing to average, so TimeDelta::Max() stands for
  // "unknown, assume very far apart". One key frame is not enough; it takes two.
  statistics.video_average_keyframe_distance = key_frame_distance_average_.count() > 0
                                                   ? key_frame_distance_average_.Average()
                                                   : base::TimeDelta::Max();
  statistics_cb.Run(statistics);
}

void DecoderStreamTraits<DemuxerStream::VIDEO>::InitializeDecoder(DecoderType* decoder,
                                                                  const DecoderConfigType& config,
                                                                  bool low_delay,
                                                                  CdmContext* cdm_context,
                                                                  const InitCB& init_cb,
                                                                  const OutputCB& output_cb) {
  CHECK(config.IsValidConfig());
  decoder->Initialize(config, low_delay, cdm_context, init_cb, output_cb);
}

// Drops the reference but keeps the average: a seek makes the next distance meaningless, while
// those already measured still describe the stream.
void DecoderStreamTraits<DemuxerStream::VIDEO>::OnStreamReset(DemuxerStream* stream) {
  CHECK(stream);
  last_key_frame_timestamp_ = kNoTimestamp;
}

void DecoderStreamTraits<DemuxerStream::VIDEO>::OnDecode(
    const scoped_refptr<DecoderBuffer>& buffer) {
  if (!buffer)
    return;

  if (buffer->end_of_stream()) {
    // What follows the end of stream may start on another part of the timeline, so no distance is
    // measured across it.
    last_key_frame_timestamp_ = kNoTimestamp;
    return;
  }

  if (!buffer->is_key_frame())
    return;

  // The first key frame after a reset only becomes the reference and adds no sample. The test is
  // against kNoTimestamp, so a key frame at 0 s counts as a reference.
  if (last_key_frame_timestamp_ == kNoTimestamp) {
    last_key_frame_timestamp_ = buffer->timestamp();
    return;
  }

  // Key frames at 0, 2 and 5 s give distances of 2 s and 3 s, hence an average of 2.5 s.
  const base::TimeDelta distance = buffer->timestamp() - last_key_frame_timestamp_;
  // Function-local static: the histogram is looked up once and shared by all video instances in
  // the process.
  static base::HistogramBase* histogram = base::Histogram::FactoryTimeGet(
      "Media.Video.KeyFrameDistance", base::TimeDelta::FromMilliseconds(10),
      base::TimeDelta::FromMinutes(3), 50, base::HistogramBase::kFlagUma);
  histogram->AddTime(distance);
  // Moved forward after the distance is taken, so the next one is measured from this key frame and
  // not from the first.
  last_key_frame_timestamp_ = buffer->timestamp();
  key_frame_distance_average_.AddSample(distance);
}

}  // namespace media
