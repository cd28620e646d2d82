/*
 * Opens a media container through FFmpeg, decodes one audio stream and hands the samples back as
 * float buses. Open runs the demuxer step and then the decoder step; the second relies on the
 * codec context left by the first. Read then pulls packets, feeds the decoder and converts what
 * comes out, holding every frame to the channel count, rate and sample format recorded at open
 * time. The duration methods share one estimate built on the container's duration, and they need
 * the sample rate that only a completed Open records.
 */
#include "media/filters/audio_file_reader.h"

#include <errno.h>
#include <stdint.h>

#include <cmath>
#include <limits>

#include "base/logging.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_sample_types.h"
#include "media/filters/ffmpeg_glue.h"

namespace media {

namespace {

// Priming frames the AAC decoder emits ahead of the stream's own.
const int kAACPrimingFrames = 2631;

// 64-bit samples scaled by 2^-63; the fixed-point traits cannot span them.
struct SignedInt64Traits {
  using ValueType = int64_t;
  // The integer becomes a double before scaling, so the result stays within -1 to 1: 2^62 gives
  // 0.5, the lowest value gives -1, and the highest rounds up to 2^63 and gives 1.
  static float ToFloat(int64_t value) { return static_cast<float>(value * 0x1p-63); }
};

// Traits supplies both the type the raw bytes are read as and the scaling to float, so a wrong
// pairing with the frame's format would misread memory. The bus must have at least the given
// channels and the frame's sample count.
template <class Traits>
void ConvertSamples(const AVFrame* frame, int channels, bool planar, AudioBus* bus) {
  using T = typename Traits::ValueType;
  const int frames = frame->nb_samples;
  for (int ch = 0; ch < channels; ++ch) {
    // Planar data has one plane per channel; interleaved data sits in plane 0 with the channels
    // taking turns. For interleaved stereo, channel 1 starts at element 1 with a stride of 2, so
    // its frame 2 is element 1 + 2 * 2 = 5.
    const T* source = planar ? reinterpret_cast<const T*>(frame->extended_data[ch])
                             : reinterpret_cast<const T*>(frame->extended_data[0]) + ch;
    const int stride = planar ? 1 : channels;
    float* dest = bus->channel(ch);
    for (int i = 0; i < frames; ++i)
      dest[i] = Traits::ToFloat(source[i * stride]);
  }
}

// Fills |bus| from |frame|; false for a format there is no conversion for.
bool ConvertFrame(const AVFrame* frame, int channels, AudioBus* bus) {
  const AVSampleFormat format = static_cast<AVSampleFormat>(frame->format);
  // Planarity is taken from the frame's own format, because the switch below works on the packed
  // equivalent, where S16 and S16P fall into the same case.
  const bool planar = av_sample_fmt_is_planar(format);
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
      ConvertSamples<UnsignedInt8SampleTypeTraits>(frame, channels, planar, bus);
      return true;
    case AV_SAMPLE_FMT_S16:
      ConvertSamples<SignedInt16SampleTypeTraits>(frame, channels, planar, bus);
      return true;
    case AV_SAMPLE_FMT_S32:
      ConvertSamples<SignedInt32SampleTypeTraits>(frame, channels, planar, bus);
      return true;
    case AV_SAMPLE_FMT_S64:
      ConvertSamples<SignedInt64Traits>(frame, channels, planar, bus);
      return true;
    case AV_SAMPLE_FMT_FLT:
      ConvertSamples<Float32SampleTypeTraits>(frame, channels, planar, bus);
      return true;
    case AV_SAMPLE_FMT_DBL:
      ConvertSamples<Float64SampleTypeTraits>(frame, channels, planar, bus);
      return true;
    default:
      return false;
  }
}

}  // namespace

AudioFileReader::AudioFileReader(FFmpegURLProtocol* protocol)
    : stream_index_(0),
      protocol_(protocol),
      audio_codec_(kUnknownAudioCodec),
      channels_(0),
      sample_rate_(0),
      av_sample_format_(0) {}

AudioFileReader::~AudioFileReader() {
  // The codec context is released before the container it was created from, the same order
  // OpenDemuxer uses when it starts afresh.
  codec_context_.reset();
  glue_.reset();
}

bool AudioFileReader::Open() {
  // OpenDecoder dereferences codec_context_, so it must not run when OpenDemuxer has failed.
  return OpenDemuxer() && OpenDecoder();
}

bool AudioFileReader::OpenDemuxer() {
  codec_context_.reset();
  glue_.reset(new FFmpegGlue(protocol_));
  AVFormatContext* format_context = glue_->format_context();

  if (!glue_->OpenContext()) {
    LOG(WARNING) << "AudioFileReader::Open() : error in avformat_open_input()";
    return false;
  }
  format_context = glue_->format_context();

  // The stream is chosen before the probing below, so a container without audio is turned down
  // without that work.
  bool found_stream = false;
  for (size_t i = 0; i < format_context->nb_streams; ++i) {
    if (format_context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
      stream_index_ = static_cast<int>(i);
      found_stream = true;
      break;
    }
  }
  if (!found_stream)
    return false;

  // Probing reads ahead to complete stream parameters that the header leaves out, so it has to
  // precede the codec context being built from them.
  if (avformat_find_stream_info(format_context, nullptr) < 0) {
    LOG(WARNING) << "AudioFileReader::Open() : error in avformat_find_stream_info()";
    return false;
  }

  codec_context_ = AVStreamToAVCodecContext(format_context->streams[stream_index_]);
  if (!codec_context_)
    return false;
  DCHECK_EQ(codec_context_->codec_type, AVMEDIA_TYPE_AUDIO);
  return true;
}

bool AudioFileReader::OpenDecoder() {
  const AVCodec* codec = avcodec_find_decoder(codec_context_->codec_id);
  if (!codec) {
    LOG(WARNING) << "AudioFileReader::Open() : could not find codec.";
    return false;
  }

  // Ask for interleaved output where the decoder can give it; any planar
  // format it keeps is read plane by plane.
  if (codec_context_->sample_fmt == AV_SAMPLE_FMT_S16P)
    codec_context_->request_sample_fmt = AV_SAMPLE_FMT_S16;

  const int result = avcodec_open2(codec_context_.get(), codec, nullptr);
  if (result < 0) {
    LOG(WARNING) << "AudioFileReader::Open() : could not open codec -"
                 << " result: " << result;
    return false;
  }

  // Checked after avcodec_open2, since a decoder may settle its layout and rate only while
  // opening.
  const int channels = codec_context_->ch_layout.nb_channels;
  if (ChannelLayoutToVantrelChannelLayout(AVChannelLayoutToMask(codec_context_->ch_layout),
                                          channels) == CHANNEL_LAYOUT_UNSUPPORTED ||
      codec_context_->sample_rate <= 0) {
    return false;
  }

  // Set only once every check has passed. Read compares each decoded frame with these values, and
  // the sample format is the one the opened decoder reports, not the one requested above.
  channels_ = channels;
  audio_codec_ = CodecIDToAudioCodec(codec_context_->codec_id);
  sample_rate_ = codec_context_->sample_rate;
  av_sample_format_ = codec_context_->sample_fmt;
  return true;
}

// Decoding starts wherever the demuxer stands; nothing here seeks to the beginning.
int AudioFileReader::Read(std::vector<std::unique_ptr<AudioBus>>* decoded_audio_packets) {
  if (!glue_ || !codec_context_ || !avcodec_is_open(codec_context_.get())) {
    LOG(ERROR) << "AudioFileReader::Read() : reader is not opened!";
    return 0;
  }

  // Buses the caller already had in the vector lie below this index and survive a failed read.
  const size_t first_new_bus = decoded_audio_packets->size();
  ScopedAVFrame frame(av_frame_alloc());
  ScopedAVPacket packet(av_packet_alloc());
  CHECK(frame && packet);

  int total_frames = 0;
  bool failed = false;
  bool stop = false;
  bool draining = false;
  // Each turn sends at most one packet and then collects the frames it yields, which makes room in
  // the decoder for the next packet.
  while (!stop) {
    if (!draining) {
      // ReadPacket returns false for a read error as well as for the end of the file, so both lead
      // to draining and keep what was decoded so far.
      if (!ReadPacket(packet.get())) {
        // Flush the frames the decoder still holds.
        draining = true;
        if (avcodec_send_packet(codec_context_.get(), nullptr) < 0)
          break;
      } else if (packet->size > 0) {
        const int result = avcodec_send_packet(codec_context_.get(), packet.get());
        // The decoder keeps its own reference to the data if it needs one, so the packet can be
        // released whether or not sending worked.
        av_packet_unref(packet.get());
        if (result < 0) {
          LOG(WARNING) << "AudioFileReader::Read() : error in avcodec_send_packet() -"
                       << result;
          continue;
        }
      } else {
        // FFmpeg 5.1 takes an empty packet as a flush request: skip it.
        av_packet_unref(packet.get());
        continue;
      }
    }

    while (true) {
      const int result = avcodec_receive_frame(codec_context_.get(), frame.get());
      // The decoder wants more input before it can give another frame. AVERROR_EOF, by contrast,
      // comes once draining is complete and ends the outer loop.
      if (result == AVERROR(EAGAIN))
        break;
      if (result == AVERROR_EOF) {
        stop = true;
        break;
      }
      if (result < 0) {
        // A frame that does not decode is skipped; decoding goes on.
        LOG(WARNING) << "AudioFileReader::Read() : error in avcodec_receive_frame() -"
                     << result;
        // While draining there is no next packet to move on to, so an error has to end the loop
        // rather than be retried.
        if (draining)
          stop = true;
        break;
      }

      const int frame_channels = frame->ch_layout.nb_channels;
      // This must come before the conversion, which walks channels_ channels in the frame: a frame
      // with fewer would be read past its data. Only stop is set, so the earlier buses are still
      // returned.
      if (frame->sample_rate != sample_rate_ || frame_channels != channels_ ||
          frame->format != av_sample_format_) {
        LOG(ERROR) << "Unsupported midstream configuration change!"
                   << " Sample Rate: " << frame->sample_rate << " vs " << sample_rate_
                   << ", Channels: " << frame_channels << " vs " << channels_
                   << ", Sample Format: " << frame->format << " vs " << av_sample_format_;
        stop = true;
        break;
      }

      // A frame without samples, or more than a count can hold, is broken
      // input.
      if (frame->nb_samples <= 0 ||
          frame->nb_samples > std::numeric_limits<int>::max() - total_frames) {
        LOG(ERROR) << "AudioFileReader::Read() : frame of " << frame->nb_samples
                   << " samples";
        failed = stop = true;
        break;
      }

      std::unique_ptr<AudioBus> bus = AudioBus::Create(channels_, frame->nb_samples);
      if (!ConvertFrame(frame.get(), channels_, bus.get())) {
        LOG(ERROR) << "AudioFileReader::Read() : unsupported sample format " << frame->format;
        failed = stop = true;
        break;
      }
      total_frames += frame->nb_samples;
      decoded_audio_packets->push_back(std::move(bus));
      av_frame_unref(frame.get());
    }
  }
  av_frame_unref(frame.get());

  if (failed) {
    // If the caller passed 2 buses and 5 were appended before the failure, the vector returns to
    // 2.
    decoded_audio_packets->resize(first_new_bus);
    return 0;
  }
  return total_frames;
}

// Leaves the output untouched when it returns false.
bool AudioFileReader::EstimateDurationMicroseconds(int64_t* duration_us) const {
  if (!glue_ || !glue_->format_context())
    return false;
  // FFmpeg states the container duration in microseconds, so no rescaling is needed.
  const int64_t duration = glue_->format_context()->duration;
  if (duration == AV_NOPTS_VALUE || sample_rate_ <= 0)
    return false;
  double estimate = static_cast<double>(duration);
  // At 44100 Hz the AAC padding is 2631 * 1000000 / 44100 = 59659.86, rounded up to 59660
  // microseconds.
  if (audio_codec_ == kCodecAAC)
    estimate += std::ceil(kAACPrimingFrames * 1000000.0 / sample_rate_);
  else
    estimate += 1;
  // Doubles round near the top of the range: stay clearly inside it.
  if (!(estimate < 0x1p62 && estimate > -0x1p62))
    return false;
  *duration_us = static_cast<int64_t>(estimate);
  return true;
}

bool AudioFileReader::HasKnownDuration() const {
  if (!glue_ || !glue_->format_context())
    return false;
  int64_t duration_us;
  // Asking the estimate itself keeps this answer in step with GetDuration, including for durations
  // that are out of range.
  return EstimateDurationMicroseconds(&duration_us);
}

base::TimeDelta AudioFileReader::GetDuration() const {
  int64_t duration_us;
  if (!EstimateDurationMicroseconds(&duration_us))
    return base::TimeDelta::Max();
  return ConvertFromTimeBase(AVRational{1, base::Time::kMicrosecondsPerSecond}, duration_us);
}

int AudioFileReader::GetNumberOfFrames() const {
  // Without this test the TimeDelta::Max() that GetDuration returns for an unknown duration would
  // enter the multiplication.
  if (!HasKnownDuration())
    return 0;
  // Rounding up counts a partly covered frame: 1000001 microseconds at 44100 Hz is 44100.04
  // frames, reported as 44101.
  const double frames = std::ceil(GetDuration().InSecondsF() * sample_rate_);
  // Written as a negated range test so that a NaN would be refused too; the cast below is defined
  // only for values an int can hold.
  if (!(frames >= 0 && frames <= std::numeric_limits<int>::max()))
    return 0;
  return static_cast<int>(frames);
}

bool AudioFileReader::OpenDemuxerForTesting() {
  return OpenDemuxer();
}

bool AudioFileReader::ReadPacketForTesting(AVPacket* output_packet) {
  return ReadPacket(output_packet);
}

bool AudioFileReader::ReadPacket(AVPacket* output_packet) {
  if (!glue_ || !glue_->format_context())
    return false;
  // The same packet is refilled on each turn, so one from another stream is unreferenced before
  // the next read. On success the reference passes to the caller.
  while (av_read_frame(glue_->format_context(), output_packet) >= 0) {
    if (output_packet->stream_index == stream_index_)
      return true;
    av_packet_unref(output_packet);
  }
  return false;
}

bool AudioFileReader::SeekForTesting(base::TimeDelta seek_time) {
  const AVStream* stream = GetAVStreamForTesting();
  if (!stream)
    return false;
  // The time is converted to the stream's own units, and the backward flag lands at or before it.
  // Only the demuxer moves; the decoder keeps what it has been sent.
  return av_seek_frame(glue_->format_context(), stream_index_,
                       ConvertToTimeBase(stream->time_base, seek_time), AVSEEK_FLAG_BACKWARD) >= 0;
}

// static
bool AudioFileReader::ConvertFrameForTesting(const AVFrame* frame, AudioBus* bus) {
  return ConvertFrame(frame, bus->channels(), bus);
}

// The stream belongs to the container context, so the pointer is good only until glue_ is reset.
const AVStream* AudioFileReader::GetAVStreamForTesting() const {
  if (!glue_ || !glue_->format_context() ||
      stream_index_ >= static_cast<int>(glue_->format_context()->nb_streams)) {
    return nullptr;
  }
  return glue_->format_context()->streams[stream_index_];
}

}  // namespace media
