/*
 * Opens a media container with FFmpeg over a DataSource and turns its packets into DecoderBuffers,
 * queued per audio, video or text stream. Control state lives on task_runner_, while opening,
 * probing, reading and seeking are posted to blocking_thread_; initialisation is a chain in which
 * one step's reply starts the next. Afterwards reading is driven by demand: a Read() that finds an
 * empty queue asks the demuxer for packet batches, and handing out a batch fills the queues and
 * answers the waiting reads. Seek() aborts those reads, moves FFmpeg's position and flushes the
 * queues before reading resumes. Stop() must run before destruction, because it joins the blocking
 * thread and detaches the streams.
 */
#include "media/filters/ffmpeg_demuxer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "base/base64.h"
#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/logging.h"
#include "base/metrics/histogram.h"
#include "base/metrics/histogram_macros.h"
#include "base/metrics/sparse_histogram.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/task_runner_util.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/time/time.h"
#include "media/audio/sample_rates.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/data_source.h"
#include "media/base/decrypt_config.h"
#include "media/base/limits.h"
#include "media/base/media_tracks.h"
#include "media/base/text_track_config.h"
#include "media/base/video_codecs.h"
#include "media/filters/ffmpeg_aac_bitstream_converter.h"
#include "media/filters/ffmpeg_bitstream_converter.h"
#include "media/filters/ffmpeg_glue.h"
#include "media/filters/ffmpeg_h264_to_annex_b_bitstream_converter.h"
#include "media/formats/webm/webm_crypto_helpers.h"

extern "C" {
#include <libavutil/display.h>
}

namespace media {

namespace {

const char kDisplayName[] = "FFmpegDemuxer";

// The counts of a skip-samples block are 32-bit little-endian values; a
// negative one from a broken file counts as none.
int32_t ReadSkipCount(const uint8_t* data) {
  // The caller must have four readable bytes at data. Each byte is widened to unsigned before its
  // shift, so a high bit in data[3] is not shifted into the sign of an int. Bytes 40 03 00 00
  // (hex) give 0x340 = 832; FF FF FF FF gives -1, which the clamp below turns into 0.
  const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(data[0]) |
                                             static_cast<uint32_t>(data[1]) << 8 |
                                             static_cast<uint32_t>(data[2]) << 16 |
                                             static_cast<uint32_t>(data[3]) << 24);
  return std::max(count, 0);
}

// The rate must be above zero. The product is formed in 64 bits, and the quotient is cut to whole
// microseconds, not rounded: 1024 frames at 44100 Hz are 23219.95 and give 23219. EnqueuePacket's
// check of times before zero allows for that lost fraction.
base::TimeDelta FramesToTimeDelta(int frames, double sample_rate) {
  return base::TimeDelta::FromMicroseconds(
      static_cast<int64_t>(frames * static_cast<int64_t>(base::Time::kMicrosecondsPerSecond) /
                           sample_rate));
}

bool IsWebMOrMatroska(const AVFormatContext* context) {
  // FFmpeg gives one demuxer a comma-separated list of names ("matroska,webm"), so this searches
  // for a part of the name instead of comparing the whole.
  const std::string name = context->iformat->name;
  return name.find("webm") != std::string::npos || name.find("matroska") != std::string::npos;
}

// The side data of a text buffer: cue identifier, NUL, cue settings, NUL.
std::vector<uint8_t> MakeTextSideData(const AVPacket* packet) {
  std::vector<uint8_t> side_data;
  for (AVPacketSideDataType type : {AV_PKT_DATA_WEBVTT_IDENTIFIER, AV_PKT_DATA_WEBVTT_SETTINGS}) {
    size_t size = 0;
    const uint8_t* data = av_packet_get_side_data(packet, type, &size);
    if (data && size > 0)
      side_data.insert(side_data.end(), data, data + size);
    // The NUL is added even when the packet lacks that field, so the result has both terminators
    // and the second field can be found. Identifier "1" with settings "line:0" makes 1 + 1 + 6 + 1
    // = 9 bytes; a cue with neither makes two zero bytes.
    side_data.push_back(0);
  }
  return side_data;
}

// The clockwise rotation a stream's display matrix states, 0 without one.
int RotationDegrees(const AVStream* stream) {
  size_t size = 0;
  const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  if (!matrix || size < 9 * sizeof(int32_t))
    return 0;
  // FFmpeg reports the angle counter-clockwise, from -180 to 180, and NaN for a singular matrix,
  // which must be caught before lround() sees it.
  const double counter_clockwise =
      av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
  if (!std::isfinite(counter_clockwise))
    return 0;
  // The sign flip makes the angle clockwise and the addition brings it into 0 to 360: -90 from
  // FFmpeg becomes 90, and 90 becomes -90, then 270.
  double clockwise = std::fmod(-counter_clockwise, 360.0);
  if (clockwise < 0)
    clockwise += 360.0;
  // The remainder is needed after rounding: 359.7 rounds to 360, which has to come out as 0 for
  // the stream's switch over right angles.
  return static_cast<int>(std::lround(clockwise)) % 360;
}

void SetTimeProperty(MediaLogEvent* event, const std::string& key, base::TimeDelta value) {
  // The two sentinels are written by name, since their extreme values would mean nothing as a
  // number of seconds.
  if (value == kInfiniteDuration)
    event->params.SetString(key, "kInfiniteDuration");
  else if (value == kNoTimestamp)
    event->params.SetString(key, "kNoTimestamp");
  else
    event->params.SetDouble(key, value.InSecondsF());
}

std::string CodecName(AVCodecID codec_id) {
  const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec_id);
  return descriptor ? descriptor->name : "none";
}

void RecordAudioCodecStats(const AudioDecoderConfig& audio_config) {
  // The last argument of an enumeration histogram is an exclusive bound, hence the + 1 that keeps
  // the highest value inside. The same holds for the other enumeration counts here.
  UMA_HISTOGRAM_ENUMERATION("Media.AudioCodec", audio_config.codec(), kAudioCodecMax + 1);
  UMA_HISTOGRAM_ENUMERATION("Media.AudioSampleFormat", audio_config.sample_format(),
                            kSampleFormatMax + 1);
  UMA_HISTOGRAM_ENUMERATION("Media.AudioChannelLayout", audio_config.channel_layout(),
                            CHANNEL_LAYOUT_MAX + 1);
  AudioSampleRate asr;
  if (ToAudioSampleRate(audio_config.samples_per_second(), &asr)) {
    UMA_HISTOGRAM_ENUMERATION("Media.AudioSamplesPerSecond", asr, kAudioSampleRateMax + 1);
  } else {
    UMA_HISTOGRAM_COUNTS("Media.AudioSamplesPerSecondUnexpected",
                         audio_config.samples_per_second());
  }
}

void RecordVideoCodecStats(const VideoDecoderConfig& video_config, AVColorRange color_range,
                           MediaLog* media_log) {
  media_log->RecordPrivacyMetricWithSecurityOrigin(
      std::string("Media.OriginUrl.SRC.VideoCodec.") + GetCodecName(video_config.codec()));
  UMA_HISTOGRAM_ENUMERATION("Media.VideoCodec", video_config.codec(), kVideoCodecMax + 1);
  // A negative profile stands outside the enumeration's buckets and is not recorded.
  if (video_config.profile() >= 0) {
    UMA_HISTOGRAM_ENUMERATION("Media.VideoCodecProfile", video_config.profile(),
                              VIDEO_CODEC_PROFILE_MAX + 1);
  }
  UMA_HISTOGRAM_COUNTS_10000("Media.VideoVisibleWidth", video_config.visible_rect().width());
  static const int kCommonAspectRatios100[] = {100, 115, 133, 137, 143, 150, 155, 160, 166,
                                               175, 177, 185, 200, 210, 220, 221, 235, 237,
                                               240, 255, 259, 266, 276, 293, 400, 1200, 99999};
  const int height = video_config.visible_rect().height();
  // The ratio is width over height in hundredths, cut to an integer: 1920x1080 gives 192000 / 1080
  // = 177. The multiplication is done in 64 bits so a huge width cannot overflow, and a height of
  // 0 goes to the last bucket instead of dividing by it.
  const int aspect_ratio =
      height ? static_cast<int>(static_cast<int64_t>(video_config.visible_rect().width()) * 100 /
                                height)
             : 99999;
  UMA_HISTOGRAM_CUSTOM_ENUMERATION(
      "Media.VideoVisibleAspectRatio", aspect_ratio,
      base::CustomHistogram::ArrayToCustomRanges(kCommonAspectRatios100,
                                                 arraysize(kCommonAspectRatios100)));
  UMA_HISTOGRAM_ENUMERATION("Media.VideoPixelFormatUnion", video_config.format(),
                            PIXEL_FORMAT_MAX + 1);
  UMA_HISTOGRAM_ENUMERATION("Media.VideoFrameColorSpace", video_config.color_space(),
                            COLOR_SPACE_MAX + 1);
  UMA_HISTOGRAM_ENUMERATION("Media.VideoColorRange", color_range, AVCOL_RANGE_NB);
}

// Ogg Vorbis and Opus start before zero by their codec's own rules; their
// streams get the negative-timestamp fix-ups.
bool NeedsNegativeTimestampFixups(const AVFormatContext* format_context, const AVStream* stream) {
  if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
    return false;
  const AVCodecID codec_id = stream->codecpar->codec_id;
  // Opus qualifies in whatever container it comes, Vorbis in Ogg alone; Vorbis in WebM, for one,
  // is treated like other audio. OnFirstPacketsRead uses the answer twice: to leave such a
  // stream's start estimate unadjusted and to turn on the fix-ups.
  return codec_id == AV_CODEC_ID_OPUS ||
         (strcmp(format_context->iformat->name, "ogg") == 0 && codec_id == AV_CODEC_ID_VORBIS);
}

// The samples a packet's skip-samples block cuts from its front, 0 without
// one.
int32_t FrontSkipSamples(const AVPacket* packet) {
  size_t size = 0;
  const uint8_t* data = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
  // FFmpeg's block is ten bytes: the front count, the end count and two one-byte reasons. A
  // shorter one is taken as absent, as EnqueuePacket does too.
  return data && size >= 10 ? ReadSkipCount(data) : 0;
}

void UnmarkEndOfStream(AVFormatContext* format_context) {
  // The flag is sticky: while it is set, FFmpeg's I/O layer may report the end without asking the
  // source again. AbortPendingReads posts this to the blocking thread, behind the read it
  // interrupted, because the context is in use there.
  format_context->pb->eof_reached = 0;
}

// FFmpeg 5.1 keeps the packets it probed to itself, and a stream's
// start_time leaves out what an edit list or Ogg's granules put before zero
// (AAC priming, Vorbis and Opus pre-skip). The first packets of each stream
// tell the real start. Reading stops once every audio, video and text stream
// has given a packet with a timestamp, or at the end, an error or the caps.
const size_t kMaxFirstPackets = 256;
// Compared before a read, so the packet that crosses the cap is still kept.
const int64_t kMaxFirstPacketBytes = 4 * 1024 * 1024;

void ReadFirstPackets(AVFormatContext* format_context, std::deque<ScopedAVPacket>* packets) {
  // Indexed by stream. Streams of other types are marked as seen from the start, so a data or
  // attachment stream that gives no packet does not hold the loop until the caps.
  std::vector<bool> seen(format_context->nb_streams, false);
  size_t streams_left = 0;
  for (size_t i = 0; i < format_context->nb_streams; ++i) {
    const AVMediaType type = format_context->streams[i]->codecpar->codec_type;
    if (type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_SUBTITLE)
      ++streams_left;
    else
      seen[i] = true;
  }
  int64_t bytes = 0;
  while (streams_left > 0 && packets->size() < kMaxFirstPackets && bytes < kMaxFirstPacketBytes) {
    // A failed read just ends the loop: the packets gathered so far stay in the deque, and
    // OnFirstPacketsRead is not told of the error.
    ScopedAVPacket packet(av_packet_alloc());
    if (!packet || av_read_frame(format_context, packet.get()) < 0)
      break;
    const int index = packet->stream_index;
    if (index >= 0 && static_cast<size_t>(index) < seen.size() && !seen[index] &&
        packet->pts != AV_NOPTS_VALUE) {
      seen[index] = true;
      --streams_left;
    }
    bytes += packet->size;
    // Packets are kept whether or not their stream was awaited. FFmpeg has moved past them and
    // nothing seeks back, so the demuxer hands them out later as its first batch; dropping one
    // here would lose media.
    packets->push_back(std::move(packet));
  }
}

// The read loop takes packets from FFmpeg in batches, one thread hop each
// way per batch. A batch ends at its packet count, at kMaxBatchBytes of
// payload, after kMaxBatchTime (a slow source hands over what it has), or
// at the end of the file or an error. Two batches are asked for at a time,
// so FFmpeg reads one while the other is handed out; the packet cap keeps
// the last hand-out, which no reading overlaps, short.
const size_t kFirstBatchPackets = 32;
// Reached with the second batch: ReadFrameIfNeeded doubles the size after posting a batch, giving
// 32 and then 64. A completed seek starts again at 32, so the first data at the new position
// arrives sooner.
const size_t kMaxBatchPackets = 64;
const int64_t kMaxBatchBytes = 4 * 1024 * 1024;
const size_t kMaxBatchesInFlight = 2;
const base::TimeDelta kMaxBatchTime = base::TimeDelta::FromMilliseconds(5);

void ReadPacketBatch(AVFormatContext* format_context, size_t max_packets,
                     FFmpegDemuxer::PacketBatch* batch) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + kMaxBatchTime;
  // Spent packets are reused; those left over are freed on return.
  std::vector<ScopedAVPacket> spent;
  // Used packets travel back to this thread with the next batch, so their payloads are released
  // here and their AVPacket structs are filled again. Unreferencing them first also gives
  // av_read_frame() a blank packet.
  spent.swap(batch->spent);
  for (const ScopedAVPacket& packet : spent)
    av_packet_unref(packet.get());
  int64_t bytes = 0;
  while (batch->packets.size() < max_packets && bytes < kMaxBatchBytes) {
    ScopedAVPacket packet;
    if (spent.empty()) {
      packet.reset(av_packet_alloc());
    } else {
      packet = std::move(spent.back());
      spent.pop_back();
    }
    // A negative result may come with packets read before it; OnReadFramesDone hands those out
    // first and ends the streams afterwards. A batch that stops at one of its limits keeps a
    // result of 0 or more, which means there may be more to read.
    batch->result = packet ? av_read_frame(format_context, packet.get()) : AVERROR(ENOMEM);
    if (batch->result < 0)
      return;
    bytes += packet->size;
    batch->packets.push_back(std::move(packet));
    // Tested after a packet is stored, so even a slow source yields one packet per batch unless
    // the read fails. The deadline does not interrupt a read that is blocked.
    if (base::TimeTicks::Now() >= deadline)
      return;
  }
}

}  // namespace

// Zero counts as success. OnPrereadPackets relies on it: its batch is filled without a read, and a
// negative result would end the streams.
FFmpegDemuxer::PacketBatch::PacketBatch() : result(0) {}
FFmpegDemuxer::PacketBatch::~PacketBatch() {}

//
// FFmpegDemuxerStream
//
std::unique_ptr<FFmpegDemuxerStream> FFmpegDemuxerStream::Create(
    FFmpegDemuxer* demuxer, AVStream* stream, const scoped_refptr<MediaLog>& media_log) {
  if (!demuxer || !stream)
    return nullptr;

  std::unique_ptr<AudioDecoderConfig> audio_config;
  std::unique_ptr<VideoDecoderConfig> video_config;
  // The configuration is built and checked before the object exists, so an audio or video stream
  // is constructed with a valid one and with the other left null. Text streams have neither. A
  // null return makes the caller skip the track and go on with the rest of the file.
  switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
      audio_config.reset(new AudioDecoderConfig());
      if (!AVStreamToAudioDecoderConfig(stream, audio_config.get()) ||
          !audio_config->IsValidConfig()) {
        MEDIA_LOG(ERROR, media_log) << kDisplayName << ": failed creating audio stream";
        return nullptr;
      }
      MEDIA_LOG(INFO, media_log) << kDisplayName << ": created audio stream, config "
                                 << audio_config->AsHumanReadableString();
      break;
    case AVMEDIA_TYPE_VIDEO:
      video_config.reset(new VideoDecoderConfig());
      if (!AVStreamToVideoDecoderConfig(stream, video_config.get()) ||
          !video_config->IsValidConfig()) {
        MEDIA_LOG(ERROR, media_log) << kDisplayName << ": failed creating video stream";
        return nullptr;
      }
      MEDIA_LOG(INFO, media_log) << kDisplayName << ": created video stream, config "
                                 << video_config->AsHumanReadableString();
      break;
    case AVMEDIA_TYPE_SUBTITLE:
      break;
    default:
      return nullptr;
  }
  return std::unique_ptr<FFmpegDemuxerStream>(
      new FFmpegDemuxerStream(demuxer, stream, std::move(audio_config), std::move(video_config)));
}

FFmpegDemuxerStream::FFmpegDemuxerStream(FFmpegDemuxer* demuxer, AVStream* stream,
                                         std::unique_ptr<AudioDecoderConfig> audio_config,
                                         std::unique_ptr<VideoDecoderConfig> video_config)
    : demuxer_(demuxer),
      task_runner_(base::ThreadTaskRunnerHandle::Get()),
      stream_(stream),
      start_time_(kNoTimestamp),
      audio_config_(std::move(audio_config)),
      video_config_(std::move(video_config)),
      type_(UNKNOWN),
      liveness_(LIVENESS_UNKNOWN),
      end_of_stream_(false),
      last_packet_timestamp_(kNoTimestamp),
      last_packet_duration_(kNoTimestamp),
      video_rotation_(VIDEO_ROTATION_0),
      is_enabled_(true),
      waiting_for_keyframe_(false),
      aborted_(false),
      fixup_negative_timestamps_(false) {
  DCHECK(demuxer_);

  bool is_encrypted = false;
  switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
      DCHECK(audio_config_ && !video_config_);
      type_ = AUDIO;
      is_encrypted = audio_config_->is_encrypted();
      break;
    case AVMEDIA_TYPE_VIDEO: {
      DCHECK(video_config_ && !audio_config_);
      type_ = VIDEO;
      is_encrypted = video_config_->is_encrypted();
      // FFmpeg 5.1 states rotation only in the display matrix.
      const int rotation = RotationDegrees(stream_);
      // Other angles, such as 45, are logged and leave the video unrotated; they do not fail the
      // stream.
      switch (rotation) {
        case 0:
          break;
        case 90:
          video_rotation_ = VIDEO_ROTATION_90;
          break;
        case 180:
          video_rotation_ = VIDEO_ROTATION_180;
          break;
        case 270:
          video_rotation_ = VIDEO_ROTATION_270;
          break;
        default:
          LOG(ERROR) << "Unsupported video rotation metadata: " << rotation;
          break;
      }
      break;
    }
    case AVMEDIA_TYPE_SUBTITLE:
      DCHECK(!video_config_ && !audio_config_);
      type_ = TEXT;
      break;
    default:
      NOTREACHED();
      break;
  }

  // A stream that states no duration starts with kNoTimestamp here, and EnqueuePacket then raises
  // the value as packets arrive.
  duration_ = ConvertStreamTimestamp(stream_->time_base, stream_->duration);

  if (is_encrypted) {
    // FFmpeg's Matroska demuxer stores the key id in the stream's metadata as base64. The init
    // data callback runs from inside this constructor, so it comes before the tracks and the
    // status of the initialisation are reported. A missing or undecodable id leaves
    // encryption_key_id_ empty and reports nothing.
    AVDictionaryEntry* key = av_dict_get(stream->metadata, "enc_key_id", nullptr, 0);
    std::string enc_key_id;
    if (key && base::Base64Decode(key->value, &enc_key_id) && !enc_key_id.empty()) {
      encryption_key_id_ = enc_key_id;
      demuxer_->OnEncryptedMediaInitData(EmeInitDataType::WEBM, encryption_key_id_);
    }
  }
}

FFmpegDemuxerStream::~FFmpegDemuxerStream() {
  // Stop() brings about all three conditions. That is why a stream dropped as a duplicate during
  // initialisation is stopped before its unique_ptr lets go of it.
  DCHECK(!demuxer_);
  DCHECK(read_cb_.is_null());
  DCHECK(buffer_queue_.IsEmpty());
}

void FFmpegDemuxerStream::EnqueuePacket(ScopedAVPacket packet) {
  // The packet is freed on return; the buffer made from it holds its own copy of the payload.
  EnqueuePacket(packet.get());
}

void FFmpegDemuxerStream::EnqueuePacket(AVPacket* packet) {
  DCHECK(task_runner_->BelongsToCurrentThread());

  // After SetEndOfStream() packets are refused until a seek flushes the stream, so nothing can
  // follow an end-of-stream buffer already given to the reader.
  if (!demuxer_ || end_of_stream_) {
    DLOG(ERROR) << "Attempted to enqueue packet on a stopped stream";
    return;
  }

  // Set when a disabled stream is enabled again. Its packets were not queued while it was off, so
  // a frame that depends on them could not be decoded; dropping lasts until the first key packet.
  if (waiting_for_keyframe_) {
    if (packet->flags & AV_PKT_FLAG_KEY) {
      waiting_for_keyframe_ = false;
    } else {
      DVLOG(3) << "Dropped non-keyframe pts=" << packet->pts;
      return;
    }
  }

  if (packet->data && bitstream_converter_ && !bitstream_converter_->ConvertPacket(packet))
    LOG(ERROR) << "Format conversion failed.";

  scoped_refptr<DecoderBuffer> buffer;
  if (type() == DemuxerStream::TEXT) {
    const std::vector<uint8_t> side_data = MakeTextSideData(packet);
    buffer = DecoderBuffer::CopyFrom(packet->data, packet->size, side_data.data(),
                                     side_data.size());
  } else {
    // Extra data that Matroska attaches to a block, such as the alpha plane of a VP8 or VP9 frame,
    // travels beside the payload as the buffer's side data.
    size_t side_data_size = 0;
    const uint8_t* side_data =
        av_packet_get_side_data(packet, AV_PKT_DATA_MATROSKA_BLOCKADDITIONAL, &side_data_size);

    std::unique_ptr<DecryptConfig> decrypt_config;
    int data_offset = 0;
    if ((type() == DemuxerStream::AUDIO && audio_config_->is_encrypted()) ||
        (type() == DemuxerStream::VIDEO && video_config_->is_encrypted())) {
      // An encrypted WebM frame begins with a header that describes its encryption. data_offset
      // receives that header's length and the payload is taken from behind it: with an offset of
      // 9, a packet of 100 bytes gives 91. If the header cannot be read, the offset goes back to 0
      // so that no payload bytes are cut.
      if (!WebMCreateDecryptConfig(
              packet->data, packet->size,
              reinterpret_cast<const uint8_t*>(encryption_key_id_.data()),
              static_cast<int>(encryption_key_id_.size()), &decrypt_config, &data_offset)) {
        LOG(ERROR) << "Creation of DecryptConfig failed.";
        decrypt_config.reset();
        data_offset = 0;
      }
    }

    const uint8_t* payload = packet->data ? packet->data + data_offset : nullptr;
    const size_t payload_size = static_cast<size_t>(packet->size - data_offset);
    if (side_data && side_data_size > 0)
      buffer = DecoderBuffer::CopyFrom(payload, payload_size, side_data, side_data_size);
    else
      buffer = DecoderBuffer::CopyFrom(payload, payload_size);

    size_t skip_samples_size = 0;
    const uint8_t* skip_samples =
        av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &skip_samples_size);
    if (skip_samples && skip_samples_size >= 10 && type() == DemuxerStream::AUDIO) {
      // The front count is at byte 0 and the end count at byte 4. For Opus with a codec delay of
      // 312 samples, a front count of 312 leaves nothing to discard here, while 1272 leaves 960,
      // which is 20 ms at 48000 Hz.
      int32_t discard_front_samples = ReadSkipCount(skip_samples);
      // FFmpeg 5.1 counts Opus's pre-skip, which the decoder trims itself,
      // in the skip samples of the first packet (all of them in Ogg, the
      // pre-skip plus the cut before an MP4 edit).
      if (audio_config_->codec() == kCodecOpus && audio_config_->codec_delay() > 0)
        discard_front_samples = std::max(0, discard_front_samples - audio_config_->codec_delay());
      // last_packet_timestamp_ is unset until the first packet after construction or a flush has
      // been queued, so a seek permits a front skip once more. The end count is accepted on later
      // packets as well.
      if (discard_front_samples && last_packet_timestamp_ != kNoTimestamp) {
        DLOG(ERROR) << "Skip samples are only allowed for the first packet.";
        discard_front_samples = 0;
      }
      const int32_t discard_end_samples = ReadSkipCount(skip_samples + 4);
      const double samples_per_second = audio_config_->samples_per_second();
      buffer->set_discard_padding(
          std::make_pair(FramesToTimeDelta(discard_front_samples, samples_per_second),
                         FramesToTimeDelta(discard_end_samples, samples_per_second)));
    }

    if (decrypt_config)
      buffer->set_decrypt_config(std::move(decrypt_config));
  }

  // Code below must test for kNoTimestamp before adding the duration to a time; a sum with the
  // sentinel would be meaningless.
  if (packet->duration >= 0) {
    buffer->set_duration(ConvertStreamTimestamp(stream_->time_base, packet->duration));
  } else {
    DVLOG(1) << "FFmpeg returned a buffer with a negative duration! " << packet->duration;
    buffer->set_duration(kNoTimestamp);
  }

  const base::TimeDelta stream_timestamp =
      ConvertStreamTimestamp(stream_->time_base, packet->pts);
  // A buffer cannot be placed on the timeline without a presentation time, so this is reported to
  // the host as a parse error and the packet is not queued. The test precedes the subtraction
  // below, which must not see the sentinel.
  if (stream_timestamp == kNoTimestamp) {
    demuxer_->NotifyDemuxerError(DEMUXER_ERROR_COULD_NOT_PARSE);
    return;
  }

  // Negative start times (Ogg and Opus priming) are rebased to 0; positive
  // ones stay.
  const bool is_audio = type() == AUDIO;
  base::TimeDelta start_time = demuxer_->start_time();
  if (start_time > base::TimeDelta() || (fixup_negative_timestamps_ && !is_audio))
    start_time = base::TimeDelta();
  // With a start of -6.5 ms, audio at -6.5 ms moves to 0 and audio at 13.5 ms to 20 ms. With a
  // start of 2 s, a packet at 2 s stays at 2 s. Seek() undoes this shift, so the two must change
  // together.
  buffer->set_timestamp(stream_timestamp - start_time);

  // Packets FFmpeg marks discard (those before an MP4 edit) are decoded for
  // their references and never shown. Audio with a front skip of its own
  // lets the skip run on over them, as FFmpeg's decoders do.
  const bool discarded = (packet->flags & AV_PKT_FLAG_DISCARD) != 0;
  if (discarded && (!is_audio || buffer->discard_padding().first.is_zero()))
    buffer->set_discard_padding(std::make_pair(kInfiniteDuration, base::TimeDelta()));

  // Before zero is only what is not shown: discarded packets, and audio
  // that reaches past zero, whose front the decoder's skip (AAC priming, an
  // edit) trims.
  const base::TimeDelta kRounding = base::TimeDelta::FromMicroseconds(1);
  // The allowance of one microsecond covers rounding: a front skip of 1024 samples at 44100 Hz is
  // cut to 23219 us, so a packet at -23220 us would miss zero by 1 us although its skip covers the
  // whole gap.
  if (!fixup_negative_timestamps_ && buffer->timestamp() < base::TimeDelta() && !discarded &&
      !(is_audio && (buffer->timestamp() + buffer->discard_padding().first >= -kRounding ||
                     (buffer->duration() != kNoTimestamp &&
                      buffer->timestamp() + buffer->duration() > base::TimeDelta())))) {
    demuxer_->NotifyDemuxerError(DEMUXER_ERROR_COULD_NOT_PARSE);
    return;
  }

  // Audio entirely before zero is discarded after decoding; audio that
  // straddles zero loses its part before it. With a codec delay the
  // decoder's own trimming covers that part.
  if (fixup_negative_timestamps_ && is_audio && stream_timestamp < base::TimeDelta() &&
      buffer->duration() != kNoTimestamp && !audio_config_->codec_delay()) {
    // The test uses the stream's own time, since the buffer's has been shifted already. A 20 ms
    // packet at -30 ms ends at -10 ms and is discarded whole; one at -13.5 ms loses its first 13.5
    // ms and keeps 6.5 ms, along with any end discard it had.
    if (stream_timestamp + buffer->duration() < base::TimeDelta()) {
      buffer->set_discard_padding(std::make_pair(kInfiniteDuration, base::TimeDelta()));
    } else {
      buffer->set_discard_padding(
          std::make_pair(-stream_timestamp, buffer->discard_padding().second));
    }
  }

  if (last_packet_timestamp_ != kNoTimestamp) {
    // Ogg audio may give timestamps out of order; keep them rising. Video
    // presentation times are out of decode order by design (B-frames).
    if (fixup_negative_timestamps_ && is_audio && buffer->timestamp() < last_packet_timestamp_) {
      // If the last packet was at 100 ms and lasted 20 ms, one stamped 90 ms is moved to 120 ms;
      // with an unknown duration it goes to 100.001 ms.
      buffer->set_timestamp(last_packet_timestamp_ +
                            (last_packet_duration_ != kNoTimestamp
                                 ? last_packet_duration_
                                 : base::TimeDelta::FromMicroseconds(1)));
    }
    // Nothing before zero is ever shown.
    if (last_packet_timestamp_ < buffer->timestamp() && buffer->timestamp() > base::TimeDelta()) {
      // The range runs from the previous packet's time to this one's: 40 ms followed by 80 ms adds
      // 40 to 80. The newest packet's own length is therefore not counted yet, and a packet that
      // steps back in time adds nothing. The lower end is clamped so that no range begins before
      // zero.
      buffered_ranges_.Add(std::max(last_packet_timestamp_, base::TimeDelta()), buffer->timestamp());
      demuxer_->NotifyBufferingChanged();
    }
  }

  if (packet->flags & AV_PKT_FLAG_KEY)
    buffer->set_is_key_frame(true);

  // These two are updated after the steps above, which compare this packet with the one before it.
  last_packet_timestamp_ = buffer->timestamp();
  last_packet_duration_ = buffer->duration();
  // This is the time at which the latest packet starts, not where it ends. HandOutPacket and
  // EndStreams read the value to extend the duration of the whole file.
  if (duration_ == kNoTimestamp || last_packet_timestamp_ > duration_)
    duration_ = last_packet_timestamp_;

  // The buffer goes through the queue even when a read is waiting, so buffers leave in the order
  // they came. One call answers at most one read.
  buffer_queue_.Push(buffer);
  SatisfyPendingRead();
}

void FFmpegDemuxerStream::SetEndOfStream() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Buffers already queued are still delivered; the reader gets end of stream once the queue is
  // empty.
  end_of_stream_ = true;
  SatisfyPendingRead();
}

void FFmpegDemuxerStream::FlushBuffers() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Holds because Seek() answers pending reads as aborted, and aborted_ has later ones refused
  // until it is cleared at the end of this function.
  DCHECK(read_cb_.is_null()) << "There should be no pending read";

  // A fresh converter: the H.264 one puts the parameter sets back in front
  // of the first packet after the seek.
  if (bitstream_converter_)
    InitBitstreamConverter();

  buffer_queue_.Clear();
  end_of_stream_ = false;
  // Left in place, the old position would affect the first packet after a seek: a backward jump
  // would look like a timestamp out of order and be moved forward, a forward jump would be added
  // as one buffered range, and a front skip would be refused. The ranges gathered before the seek
  // are kept.
  last_packet_timestamp_ = kNoTimestamp;
  last_packet_duration_ = kNoTimestamp;
  aborted_ = false;
}

void FFmpegDemuxerStream::Abort() {
  // The flag outlives the answer below. Reads made before FlushBuffers() are aborted as well, so
  // the reader cannot receive a buffer from the old position. The queue itself is not touched
  // here.
  aborted_ = true;
  if (!read_cb_.is_null())
    AnswerRead(DemuxerStream::kAborted, nullptr);
}

void FFmpegDemuxerStream::Stop() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  buffer_queue_.Clear();
  if (!read_cb_.is_null()) {
    AnswerRead(DemuxerStream::kOk, DecoderBuffer::CreateEOSBuffer());
  }
  // The AVStream belongs to the FFmpeg context, so the pointer is not kept past this point. A null
  // demuxer_ marks the stream as stopped: later reads get end of stream and later packets are
  // refused.
  demuxer_ = nullptr;
  stream_ = nullptr;
  end_of_stream_ = true;
}

DemuxerStream::Type FFmpegDemuxerStream::type() const {
  return type_;
}

DemuxerStream::Liveness FFmpegDemuxerStream::liveness() const {
  return liveness_;
}

void FFmpegDemuxerStream::Read(const ReadCB& read_cb) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // One read at a time; a second one while the first waits is refused, not
  // queued.
  if (!read_cb_.is_null()) {
    DLOG(ERROR) << "Overlapping reads are not supported";
    // Posted, not run directly, so that a refused read is also answered after Read() has returned.
    // It is bound to the new callback and leaves the one waiting in read_cb_ alone.
    task_runner_->PostTask(FROM_HERE,
                           base::Bind(read_cb, kAborted, scoped_refptr<DecoderBuffer>()));
    return;
  }
  // Stored before the checks below because AnswerRead() takes the callback from the member.
  // Stopped, disabled and aborted are tested in that order, ahead of the queue, so buffers still
  // queued are not delivered in those states.
  read_cb_ = read_cb;

  if (!demuxer_) {
    AnswerRead(DemuxerStream::kOk, DecoderBuffer::CreateEOSBuffer());
    return;
  }
  if (!is_enabled_) {
    DVLOG(1) << "Read from disabled stream, returning EOS";
    AnswerRead(kOk, DecoderBuffer::CreateEOSBuffer());
    return;
  }
  if (aborted_) {
    AnswerRead(kAborted, nullptr);
    return;
  }
  SatisfyPendingRead();
}

void FFmpegDemuxerStream::EnableBitstreamConverter() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  InitBitstreamConverter();
}

void FFmpegDemuxerStream::InitBitstreamConverter() {
  if (!stream_)
    return;
  // H.264 and AAC are rewritten; for other codecs the converter stays null and EnqueuePacket
  // passes the payload through unchanged. FlushBuffers() calls this again only if a converter
  // already exists, so a stream that was not switched to conversion stays unconverted after a
  // seek.
  switch (stream_->codecpar->codec_id) {
    case AV_CODEC_ID_H264:
      // The parameter sets travel in the stream from now on.
      if (video_config_)
        video_config_->SetExtraData(std::vector<uint8_t>());
      bitstream_converter_.reset(new FFmpegH264ToAnnexBBitstreamConverter(stream_->codecpar));
      break;
    case AV_CODEC_ID_AAC:
      bitstream_converter_.reset(new FFmpegAACBitstreamConverter(stream_->codecpar));
      break;
    default:
      break;
  }
}

bool FFmpegDemuxerStream::SupportsConfigChanges() {
  // The configuration made in Create() serves for the stream's whole life, and reads are answered
  // with kOk or kAborted, not with a change of configuration.
  return false;
}

AudioDecoderConfig FFmpegDemuxerStream::audio_decoder_config() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  return audio_config_ ? *audio_config_ : AudioDecoderConfig();
}

VideoDecoderConfig FFmpegDemuxerStream::video_decoder_config() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  return video_config_ ? *video_config_ : VideoDecoderConfig();
}

bool FFmpegDemuxerStream::enabled() const {
  return is_enabled_;
}

void FFmpegDemuxerStream::set_enabled(bool enabled, base::TimeDelta timestamp) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Repeating the current state does nothing: a track that stays enabled does not start dropping
  // packets until a key frame, and the status callback is not run.
  if (enabled == is_enabled_)
    return;

  is_enabled_ = enabled;
  if (is_enabled_)
    waiting_for_keyframe_ = true;
  // A disabled stream is given no more packets, so a waiting read would hang without this answer.
  // In this case the reader learns of the change by the end of stream, and the status callback
  // below is not run.
  if (!is_enabled_ && !read_cb_.is_null()) {
    DVLOG(1) << "Read from disabled stream, returning EOS";
    AnswerRead(kOk, DecoderBuffer::CreateEOSBuffer());
    return;
  }
  if (!stream_status_change_cb_.is_null())
    stream_status_change_cb_.Run(this, is_enabled_, timestamp);
}

void FFmpegDemuxerStream::SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) {
  DCHECK(!cb.is_null());
  stream_status_change_cb_ = cb;
}

void FFmpegDemuxerStream::SetLiveness(Liveness liveness) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(liveness_, LIVENESS_UNKNOWN);
  liveness_ = liveness;
}

Ranges<base::TimeDelta> FFmpegDemuxerStream::GetBufferedRanges() const {
  return buffered_ranges_;
}

size_t FFmpegDemuxerStream::MemoryUsage() const {
  return buffer_queue_.data_size();
}

VideoRotation FFmpegDemuxerStream::video_rotation() {
  return video_rotation_;
}

void FFmpegDemuxerStream::SatisfyPendingRead() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // The queue is tried before the end-of-stream flag. Answering clears read_cb_ at once, so the
  // check further down sees a callback only if this read could not be met, and then it asks the
  // demuxer for packets.
  if (!read_cb_.is_null()) {
    if (!buffer_queue_.IsEmpty()) {
      AnswerRead(DemuxerStream::kOk, buffer_queue_.Pop());
    } else if (end_of_stream_) {
      AnswerRead(DemuxerStream::kOk, DecoderBuffer::CreateEOSBuffer());
    }
  }

  // Reading goes on only while some stream holds a read.
  if (!end_of_stream_ && !read_cb_.is_null() && demuxer_)
    demuxer_->NotifyCapacityAvailable();
}

// The caller must hold a pending read. The callback is taken out of read_cb_ while the task is
// being bound, not when it runs, so the stream counts as having no pending read from here on. An
// answer already posted still arrives if the stream is aborted or stopped afterwards.
void FFmpegDemuxerStream::AnswerRead(Status status, scoped_refptr<DecoderBuffer> buffer) {
  // Reads come on |task_runner_|: posting there is posting to the reader's
  // loop, without wrapping every read's callback to do so.
  task_runner_->PostTask(FROM_HERE,
                         base::Bind(base::ResetAndReturn(&read_cb_), status, std::move(buffer)));
}

std::string FFmpegDemuxerStream::GetMetadata(const char* key) const {
  const AVDictionaryEntry* entry =
      stream_ ? av_dict_get(stream_->metadata, key, nullptr, 0) : nullptr;
  return entry == nullptr || entry->value == nullptr ? "" : entry->value;
}

// static
base::TimeDelta FFmpegDemuxerStream::ConvertStreamTimestamp(const AVRational& time_base,
                                                            int64_t timestamp) {
  // AV_NOPTS_VALUE is the smallest 64-bit integer; scaled like a time it would become a
  // meaningless one, so it is mapped to the sentinel that callers test for.
  if (timestamp == AV_NOPTS_VALUE)
    return kNoTimestamp;
  return ConvertFromTimeBase(time_base, timestamp);
}

//
// FFmpegDemuxer
//
FFmpegDemuxer::FFmpegDemuxer(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                             DataSource* data_source,
                             const EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
                             const MediaTracksUpdatedCB& media_tracks_updated_cb,
                             const scoped_refptr<MediaLog>& media_log)
    : host_(nullptr),
      task_runner_(task_runner),
      blocking_thread_("FFmpegDemuxer"),
      batches_in_flight_(0),
      stopped_(false),
      handing_out_(false),
      buffering_changed_(false),
      streams_ended_(false),
      batch_packets_(kFirstBatchPackets),
      data_source_(data_source),
      media_log_(media_log),
      bitrate_(0),
      max_memory_usage_(kMaxMemoryUsage),
      start_time_(kNoTimestamp),
      text_enabled_(false),
      duration_known_(false),
      encrypted_media_init_data_cb_(encrypted_media_init_data_cb),
      media_tracks_updated_cb_(media_tracks_updated_cb),
      cancel_pending_seek_factory_(this),
      weak_factory_(this) {
  CHECK(task_runner_);
  CHECK(data_source_);
  CHECK(!media_tracks_updated_cb_.is_null());
}

FFmpegDemuxer::~FFmpegDemuxer() {
  // Stop() must have run, so no reply of the blocking thread is left.
  DCHECK(!weak_factory_.HasWeakPtrs());
  // The streams go before the glue that owns their AVStreams.
  streams_.clear();
}

std::string FFmpegDemuxer::GetDisplayName() const {
  return kDisplayName;
}

void FFmpegDemuxer::Initialize(DemuxerHost* host, const PipelineStatusCB& status_cb,
                               bool enable_text_tracks) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Once per demuxer; a second call, or one after Stop, fails.
  if (glue_ || !data_source_) {
    status_cb.Run(PIPELINE_ERROR_ABORT);
    return;
  }
  host_ = host;
  text_enabled_ = enable_text_tracks;
  // Made here, on the task runner, so that CancelPendingSeek() can copy an existing pointer from
  // another thread instead of calling the factory there.
  cancel_pending_seek_weak_ptr_ = cancel_pending_seek_factory_.GetWeakPtr();

  // The protocol does its reads on the blocking thread. BindToCurrentLoop brings an error back to
  // this thread, where the host and the weak pointer may be used.
  url_protocol_.reset(new BlockingUrlProtocol(
      data_source_, BindToCurrentLoop(base::Bind(&FFmpegDemuxer::OnDataSourceError,
                                                 weak_factory_.GetWeakPtr()))));
  glue_.reset(new FFmpegGlue(url_protocol_.get()));
  AVFormatContext* format_context = glue_->format_context();

  // FFmpeg's default of 5 seconds of probing misses streams that start
  // late.
  format_context->max_analyze_duration = 60 * AV_TIME_BASE;

  CHECK(blocking_thread_.Start());
  // The raw pointer to the glue holds because Stop() joins the blocking thread and must precede
  // destruction. The reply is bound to a weak pointer instead, so one that is still queued after
  // Stop() does nothing.
  base::PostTaskAndReplyWithResult(
      blocking_thread_.task_runner().get(), FROM_HERE,
      base::Bind(&FFmpegGlue::OpenContext, base::Unretained(glue_.get())),
      base::Bind(&FFmpegDemuxer::OnOpenContextDone, weak_factory_.GetWeakPtr(), status_cb));
}

void FFmpegDemuxer::AbortPendingReads() {
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Nothing to abort after Stop.
  if (!blocking_thread_.IsRunning())
    return;

  for (const auto& stream : streams_) {
    if (stream)
      stream->Abort();
  }

  // The replies of a read or seek in flight are dropped.
  weak_factory_.InvalidateWeakPtrs();

  // Releases a read that is blocked in the source, so the blocking thread can go on to the tasks
  // queued behind it.
  data_source_->Abort();

  // An aborted read may have left FFmpeg's end-of-file flag set.
  blocking_thread_.task_runner()->PostTask(
      FROM_HERE, base::Bind(&UnmarkEndOfStream, glue_->format_context()));
  // The dropped replies would have lowered this count. Left as it was, it could stand at its limit
  // and ReadFrameIfNeeded would post nothing more.
  batches_in_flight_ = 0;

  // A cancelled seek is reported as successful. Its own reply was dropped with the weak pointers
  // above, so OnSeekFrameDone cannot run for it and find the callback gone. The streams were not
  // flushed and keep aborting reads until a later seek.
  if (!pending_seek_cb_.is_null())
    base::ResetAndReturn(&pending_seek_cb_).Run(PIPELINE_OK);
}

void FFmpegDemuxer::Stop() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Set first because Stop() can be reached from a host call in the middle of a hand-out; the loop
  // in OnReadFramesDone tests the flag before its next packet.
  stopped_ = true;

  // The data source first, so the protocol's abort releases a blocked read
  // for good, and no callback of the source runs once Stop returns.
  if (data_source_)
    data_source_->Stop();
  if (url_protocol_)
    url_protocol_->Abort();

  // Joins the thread, which is why a blocked read has to be released first. From here on no FFmpeg
  // call is running, and the streams can be detached and the read-ahead packets freed.
  blocking_thread_.Stop();

  for (const auto& stream : streams_) {
    if (stream)
      stream->Stop();
  }

  data_source_ = nullptr;
  preread_packets_.clear();

  // Replies still queued on the task runner are dropped.
  cancel_pending_seek_factory_.InvalidateWeakPtrs();
  weak_factory_.InvalidateWeakPtrs();
}

// Nothing to prepare: Seek() itself aborts the reads that belong to the old position.
void FFmpegDemuxer::StartWaitingForSeek(base::TimeDelta /* seek_time */) {}

void FFmpegDemuxer::CancelPendingSeek(base::TimeDelta /* seek_time */) {
  // May be called from another thread. In that case the abort is posted, and the weak pointer
  // makes it harmless if Stop() has run by then.
  if (task_runner_->BelongsToCurrentThread()) {
    AbortPendingReads();
  } else {
    task_runner_->PostTask(FROM_HERE, base::Bind(&FFmpegDemuxer::AbortPendingReads,
                                                 cancel_pending_seek_weak_ptr_));
  }
}

void FFmpegDemuxer::Seek(base::TimeDelta time, const PipelineStatusCB& cb) {
  DCHECK(task_runner_->BelongsToCurrentThread());

  // After Stop, before a successful initialisation or while another seek
  // runs, there is nothing to seek in.
  if (!blocking_thread_.IsRunning() || !glue_ || streams_.empty() ||
      !pending_seek_cb_.is_null()) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": bad state";
    cb.Run(PIPELINE_ERROR_ABORT);
    return;
  }

  // The inverse of the rebasing of buffer timestamps.
  base::TimeDelta seek_time = start_time_ < base::TimeDelta() ? time + start_time_
                                                              : std::max(time, start_time_);

  // Opus needs its preroll decoded ahead of the target.
  for (const auto& stream : streams_) {
    if (!stream || stream->type() != DemuxerStream::AUDIO || !stream->enabled())
      continue;
    // The first enabled audio stream decides, whatever its codec. With a preroll of 80 ms a target
    // of 10 s becomes 9.92 s, and the maximum keeps the result from falling before the start of
    // the file.
    const AudioDecoderConfig config = stream->audio_decoder_config();
    if (config.codec() == kCodecOpus)
      seek_time = std::max(start_time_, seek_time - config.seek_preroll());
    break;
  }

  // Chosen with the time after rebasing and preroll, so a stream that begins between the reduced
  // time and the requested one is not counted as started.
  FFmpegDemuxerStream* demux_stream = FindPreferredStreamForSeeking(seek_time);
  if (!demux_stream) {
    cb.Run(PIPELINE_ERROR_ABORT);
    return;
  }
  const AVStream* seeking_stream = demux_stream->av_stream();

  // A read pending now belongs to the old position: it is answered as
  // aborted, and so is every read until the seek completes.
  for (const auto& stream : streams_) {
    if (stream)
      stream->Abort();
  }

  // From here until the callback is taken out, ReadFrameIfNeeded posts no reads and
  // OnReadFramesDone drops the batches that arrive. The packets read during initialisation belong
  // to the old position and go as well.
  pending_seek_cb_ = cb;
  preread_packets_.clear();
  // The blocking thread runs its tasks in order, so batches posted earlier are read before the
  // seek and their replies arrive before OnSeekFrameDone, while pending_seek_cb_ still marks them
  // as stale. The backward flag asks for a position at or before the target, so that decoding can
  // begin at a key frame.
  base::PostTaskAndReplyWithResult(
      blocking_thread_.task_runner().get(), FROM_HERE,
      base::Bind(&av_seek_frame, glue_->format_context(), seeking_stream->index,
                 ConvertToTimeBase(seeking_stream->time_base, seek_time),
                 static_cast<int>(AVSEEK_FLAG_BACKWARD)),
      base::Bind(&FFmpegDemuxer::OnSeekFrameDone, weak_factory_.GetWeakPtr()));
}

base::Time FFmpegDemuxer::GetTimelineOffset() const {
  return timeline_offset_;
}

std::vector<DemuxerStream*> FFmpegDemuxer::GetAllStreams() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  std::vector<DemuxerStream*> result;
  for (const auto& stream : streams_) {
    // Disabled streams are left out. The pointers stay owned by the demuxer.
    if (stream && stream->enabled())
      result.push_back(stream.get());
  }
  return result;
}

void FFmpegDemuxer::SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) {
  DCHECK(!cb.is_null());
  for (const auto& stream : streams_) {
    if (stream)
      stream->SetStreamStatusChangeCB(cb);
  }
}

base::TimeDelta FFmpegDemuxer::GetStartTime() const {
  // A negative start is reported as 0, because EnqueuePacket moves the buffers up by that amount;
  // a positive start is reported as it is.
  return std::max(start_time_, base::TimeDelta());
}

int64_t FFmpegDemuxer::GetMemoryUsage() const {
  // Counts what waits in the streams' queues, disabled streams included. Packets in a batch being
  // read or handed out are not in the sum.
  int64_t allocation_size = 0;
  for (const auto& stream : streams_) {
    if (stream)
      allocation_size += stream->MemoryUsage();
  }
  return allocation_size;
}

void FFmpegDemuxer::OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                             const std::string& encryption_key_id) {
  if (encrypted_media_init_data_cb_.is_null())
    return;
  std::vector<uint8_t> key_id_local(encryption_key_id.begin(), encryption_key_id.end());
  encrypted_media_init_data_cb_.Run(init_data_type, key_id_local);
}

void FFmpegDemuxer::OnOpenContextDone(const PipelineStatusCB& status_cb, bool result) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Stop() may have come between the posting and this reply, in which case the context must not be
  // used further.
  if (!blocking_thread_.IsRunning()) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": bad state";
    status_cb.Run(PIPELINE_ERROR_ABORT);
    return;
  }
  if (!result) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": open context failed";
    status_cb.Run(DEMUXER_ERROR_COULD_NOT_OPEN);
    return;
  }

  // FFmpeg's parsers read the bytes of a packet, and those of an encrypted
  // one are noise to them: Opus's joins such packets, VP8's misreads key
  // frames. The container's own framing and flags are what counts.
  AVFormatContext* const format_context = glue_->format_context();
  // One encrypted track turns off parsing for the whole context, clear tracks included. This has
  // to happen before avformat_find_stream_info(), which reads packets and would already run the
  // parsers on them.
  for (unsigned i = 0; i < format_context->nb_streams; ++i) {
    if (av_dict_get(format_context->streams[i]->metadata, "enc_key_id", nullptr, 0))
      format_context->flags |= AVFMT_FLAG_NOPARSE;
  }

  // The cast gives Bind a null of the right type for the options argument, which a bare nullptr
  // would not.
  base::PostTaskAndReplyWithResult(
      blocking_thread_.task_runner().get(), FROM_HERE,
      base::Bind(&avformat_find_stream_info, glue_->format_context(),
                 static_cast<AVDictionary**>(nullptr)),
      base::Bind(&FFmpegDemuxer::OnFindStreamInfoDone, weak_factory_.GetWeakPtr(), status_cb));
}

void FFmpegDemuxer::OnFindStreamInfoDone(const PipelineStatusCB& status_cb, int result) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (!blocking_thread_.IsRunning() || !data_source_) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": bad state";
    status_cb.Run(PIPELINE_ERROR_ABORT);
    return;
  }
  if (result < 0) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": find stream info failed";
    status_cb.Run(DEMUXER_ERROR_COULD_NOT_PARSE);
    return;
  }

  // AVI keeps no presentation times for some codecs; FFmpeg makes them, from
  // the first packet read on.
  if (strcmp(glue_->format_context()->iformat->name, "avi") == 0)
    glue_->format_context()->flags |= AVFMT_FLAG_GENPTS;

  // Filled on the blocking thread and owned by the reply closure, so the packets live until the
  // reply has run, and are freed with it if the weak pointer has expired.
  std::deque<ScopedAVPacket>* first_packets = new std::deque<ScopedAVPacket>();
  blocking_thread_.task_runner()->PostTaskAndReply(
      FROM_HERE, base::Bind(&ReadFirstPackets, glue_->format_context(), first_packets),
      base::Bind(&FFmpegDemuxer::OnFirstPacketsRead, weak_factory_.GetWeakPtr(), status_cb,
                 base::Owned(first_packets)));
}

void FFmpegDemuxer::OnFirstPacketsRead(const PipelineStatusCB& status_cb,
                                       std::deque<ScopedAVPacket>* first_packets) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (!blocking_thread_.IsRunning() || !data_source_) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": bad state";
    status_cb.Run(PIPELINE_ERROR_ABORT);
    return;
  }

  AVFormatContext* format_context = glue_->format_context();
  // Slots match FFmpeg's stream indices and stay null for streams that are skipped. Packets are
  // routed by index, which is why code that walks this vector has to test for null.
  streams_.resize(format_context->nb_streams);

  // The earliest timestamp of each stream among the first packets.
  std::vector<base::TimeDelta> start_time_estimates(format_context->nb_streams,
                                                    kInfiniteDuration);
  // A stream starts at its first shown time, as FFmpeg shows it: packets
  // marked discard (before an MP4 edit) do not count, and a front skip
  // (AAC priming, an edit inside a packet) moves a start before zero. Ogg
  // Vorbis and Opus keep their negative starts for the fix-ups.
  std::vector<bool> skip_seen(format_context->nb_streams, false);
  for (const ScopedAVPacket& packet : *first_packets) {
    if (packet->pts == AV_NOPTS_VALUE || packet->stream_index < 0 ||
        static_cast<size_t>(packet->stream_index) >= start_time_estimates.size()) {
      continue;
    }
    const AVStream* stream = format_context->streams[packet->stream_index];
    const bool adjusts = !NeedsNegativeTimestampFixups(format_context, stream);
    // Only the first timestamped packet of a stream can move the estimate by its skip. It is
    // marked as seen before the discard test, so a discarded first packet uses up that chance.
    const bool first = !skip_seen[packet->stream_index];
    skip_seen[packet->stream_index] = true;
    if (adjusts && (packet->flags & AV_PKT_FLAG_DISCARD))
      continue;
    base::TimeDelta pts = ConvertFromTimeBase(stream->time_base, packet->pts);
    if (adjusts && first && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
        stream->codecpar->sample_rate > 0) {
      // Only what lies before zero is moved, and at most to zero.
      if (pts < base::TimeDelta()) {
        // At 48000 Hz a first packet at -21333 us that skips 1024 samples (21333 us) starts at 0.
        // The minimum stops a longer skip from pushing the start above zero.
        pts = std::min(base::TimeDelta(),
                       pts + FramesToTimeDelta(FrontSkipSamples(packet.get()),
                                               stream->codecpar->sample_rate));
      }
    }
    start_time_estimates[packet->stream_index] =
        std::min(start_time_estimates[packet->stream_index], pts);
  }
  // Kept for OnPrereadPackets. FFmpeg's own position is already behind these packets, so they must
  // be handed out before anything newly read.
  preread_packets_.swap(*first_packets);

  std::unique_ptr<MediaTracks> media_tracks(new MediaTracks());
  DCHECK(audio_track_map_.empty() && video_track_map_.empty());

  base::TimeDelta max_duration;
  int detected_audio_track_count = 0;
  int detected_video_track_count = 0;
  int detected_text_track_count = 0;
  // Seed for the minimum over the streams that are kept; a stream skipped in the loop has no
  // influence on it.
  start_time_ = kInfiniteDuration;
  const bool is_webm = IsWebMOrMatroska(format_context);
  for (size_t i = 0; i < format_context->nb_streams; ++i) {
    AVStream* stream = format_context->streams[i];
    const AVCodecParameters* codec_parameters = stream->codecpar;
    const AVMediaType codec_type = codec_parameters->codec_type;
    const std::string codec_name = CodecName(codec_parameters->codec_id);

    if (codec_type == AVMEDIA_TYPE_AUDIO) {
      UMA_HISTOGRAM_SPARSE_SLOWLY("Media.DetectedAudioCodecHash",
                                  HashCodecName(codec_name.c_str()));
      // Counted before the stream is known to be usable, so the detected totals include tracks
      // that are skipped below.
      detected_audio_track_count++;
    } else if (codec_type == AVMEDIA_TYPE_VIDEO) {
      UMA_HISTOGRAM_SPARSE_SLOWLY("Media.DetectedVideoCodecHash",
                                  HashCodecName(codec_name.c_str()));
      detected_video_track_count++;
    } else if (codec_type == AVMEDIA_TYPE_SUBTITLE) {
      detected_text_track_count++;
      if (codec_parameters->codec_id != AV_CODEC_ID_WEBVTT || !text_enabled_)
        continue;
    } else {
      continue;
    }

    std::unique_ptr<FFmpegDemuxerStream> demuxer_stream =
        FFmpegDemuxerStream::Create(this, stream, media_log_);
    if (!demuxer_stream) {
      if (codec_type == AVMEDIA_TYPE_AUDIO) {
        MEDIA_LOG(INFO, media_log_)
            << GetDisplayName() << ": skipping invalid or unsupported audio track";
      } else if (codec_type == AVMEDIA_TYPE_VIDEO) {
        MEDIA_LOG(INFO, media_log_)
            << GetDisplayName() << ": skipping invalid or unsupported video track";
      }
      continue;
    }

    // WebM numbers its tracks in order; elsewhere the container's id
    // counts.
    const int track_id = is_webm ? static_cast<int>(media_tracks->tracks().size() + 1)
                                 : stream->id;
    const std::string track_label =
        demuxer_stream->GetMetadata(is_webm ? "title" : "handler_name");
    const std::string track_language = demuxer_stream->GetMetadata("language");
    // In WebM the number counts the audio and video tracks added so far, so a text or skipped
    // stream uses none up: audio, text, video gives the audio id 1 and the video id 2.
    const MediaTrack::Id media_track_id = base::IntToString(track_id);

    if (codec_type == AVMEDIA_TYPE_AUDIO || codec_type == AVMEDIA_TYPE_VIDEO) {
      const bool is_audio = codec_type == AVMEDIA_TYPE_AUDIO;
      auto& track_map = is_audio ? audio_track_map_ : video_track_map_;
      // A second track of the same type under one id is dropped whole: it
      // gets no track, no packets and no say in seeking.
      if (track_map.count(media_track_id)) {
        MEDIA_LOG(INFO, media_log_)
            << GetDisplayName() << ": skipping duplicate media stream id=" << track_id;
        // The stream's destructor expects to find it detached. Its slot in streams_ stays null, so
        // packets of that index are passed over.
        demuxer_stream->Stop();
        continue;
      }
      MediaTrack* media_track = nullptr;
      if (is_audio) {
        const AudioDecoderConfig audio_config = demuxer_stream->audio_decoder_config();
        RecordAudioCodecStats(audio_config);
        media_track = media_tracks->AddAudioTrack(audio_config, track_id, "main", track_label,
                                                  track_language);
      } else {
        const VideoDecoderConfig video_config = demuxer_stream->video_decoder_config();
        RecordVideoCodecStats(video_config, codec_parameters->color_range, media_log_.get());
        media_track = media_tracks->AddVideoTrack(video_config, track_id, "main", track_label,
                                                  track_language);
      }
      media_track->set_id(media_track_id);
      // The map holds a plain pointer; ownership moves to streams_ at the end of this pass, which
      // does not change the address.
      track_map[media_track_id] = demuxer_stream.get();
    }

    if (demuxer_stream->duration() != kNoTimestamp)
      max_duration = std::max(max_duration, demuxer_stream->duration());

    // The packets can lower FFmpeg's stated start but not raise it: a stated 0 with a first packet
    // at -6.5 ms gives -6.5 ms. With neither a stated start nor a timestamped packet the stream
    // starts at 0.
    const base::TimeDelta estimate = start_time_estimates[i];
    base::TimeDelta start_time =
        stream->start_time == AV_NOPTS_VALUE
            ? (estimate == kInfiniteDuration ? base::TimeDelta() : estimate)
            : std::min(estimate, ConvertFromTimeBase(stream->time_base, stream->start_time));
    demuxer_stream->set_start_time(start_time);
    if (start_time < start_time_)
      start_time_ = start_time;

    streams_[i] = std::move(demuxer_stream);
  }

  UMA_HISTOGRAM_COUNTS_100("Media.DetectedTrackCount.Audio", detected_audio_track_count);
  UMA_HISTOGRAM_COUNTS_100("Media.DetectedTrackCount.Video", detected_video_track_count);
  UMA_HISTOGRAM_COUNTS_100("Media.DetectedTrackCount.Text", detected_text_track_count);

  // Text streams add no entry to the media tracks, so a file with nothing but text fails here.
  if (media_tracks->tracks().empty()) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": no supported streams";
    status_cb.Run(DEMUXER_ERROR_NO_SUPPORTED_STREAMS);
    return;
  }

  if (text_enabled_)
    AddTextStreams();

  // If the container's duration is unknown the result is infinite, even if some stream stated one
  // of its own. That in turn decides the liveness below and lets EndStreams set a duration once
  // the end is found.
  if (format_context->duration != AV_NOPTS_VALUE) {
    max_duration = std::max(max_duration, ConvertFromTimeBase(AVRational{1, AV_TIME_BASE},
                                                              format_context->duration));
  } else {
    max_duration = kInfiniteDuration;
  }

  // Ogg Vorbis and Opus start before zero; their streams keep their own
  // timestamps, the audio's start counts as 0.
  for (const auto& stream : streams_) {
    if (!stream || stream->type() != DemuxerStream::AUDIO)
      continue;
    if (NeedsNegativeTimestampFixups(format_context, stream->av_stream())) {
      // One such audio stream switches the fix-ups on for every stream, since their timestamps
      // share a timeline. Raising the audio's own start to 0 affects the choice of stream for
      // seeking; start_time_ keeps the negative value, which rebasing and Seek() need.
      for (const auto& fixup_stream : streams_) {
        if (fixup_stream)
          fixup_stream->enable_timestamp_fixups();
      }
      if (stream->start_time() < base::TimeDelta())
        stream->set_start_time(base::TimeDelta());
    }
  }

  if (start_time_ == kInfiniteDuration)
    start_time_ = base::TimeDelta();

  if (timeline_offset_.is_null() && is_webm) {
    const AVDictionaryEntry* entry =
        av_dict_get(format_context->metadata, "creation_time", nullptr, 0);
    base::Time timeline_offset;
    if (entry && entry->value && base::Time::FromUTCString(entry->value, &timeline_offset))
      timeline_offset_ = timeline_offset;
  }
  // Moving the media up to 0 means that 0 now stands for an earlier wall-clock moment: an offset
  // of 12:00:00 with a start of -0.5 s becomes 11:59:59.5.
  if (!timeline_offset_.is_null() && start_time_ < base::TimeDelta())
    timeline_offset_ += start_time_;

  DemuxerStream::Liveness liveness = DemuxerStream::LIVENESS_RECORDED;
  if (max_duration == kInfiniteDuration) {
    liveness = timeline_offset_.is_null() ? DemuxerStream::LIVENESS_UNKNOWN
                                          : DemuxerStream::LIVENESS_LIVE;
  }
  // Must come after streams_ is filled and happen once, because a stream accepts a liveness only
  // while its own is still unknown.
  SetLiveness(liveness);

  host_->SetDuration(max_duration);
  duration_ = max_duration;
  // Decides how a duration may grow: a known one is raised as packets pass it, an unknown one
  // waits for the end of the streams.
  duration_known_ = (max_duration != kInfiniteDuration);

  int64_t filesize_in_bytes = 0;
  url_protocol_->GetSize(&filesize_in_bytes);
  // Bit rates from the file add up in 64 bits and are clamped to an int.
  int64_t bitrate = 0;
  // Three sources in order of preference: the container's rate, the sum of the streams' rates, and
  // the file size over the duration. The last needs a positive, finite duration and a known size.
  if (format_context->bit_rate > 0) {
    bitrate = format_context->bit_rate;
  } else {
    for (size_t i = 0; i < format_context->nb_streams; ++i) {
      const int64_t stream_bit_rate = format_context->streams[i]->codecpar->bit_rate;
      if (stream_bit_rate > 0)
        bitrate = std::min<int64_t>(bitrate + stream_bit_rate, std::numeric_limits<int>::max());
    }
    if (bitrate <= 0 && max_duration > base::TimeDelta() && max_duration != kInfiniteDuration &&
        filesize_in_bytes > 0) {
      // Bytes times 8 bits times a million, over microseconds: 10,000,000 bytes in 40 s give
      // 2,000,000 bits per second. The comparison is made on the double, before the cast, because
      // converting a value out of range is undefined.
      const double estimate =
          filesize_in_bytes * 8000000.0 / max_duration.InMicroseconds();
      bitrate = estimate >= std::numeric_limits<int>::max()
                    ? std::numeric_limits<int>::max()
                    : static_cast<int64_t>(estimate);
    }
  }
  bitrate_ = static_cast<int>(std::min<int64_t>(std::max<int64_t>(bitrate, 0),
                                                std::numeric_limits<int>::max()));
  if (bitrate_ > 0)
    data_source_->SetBitrate(bitrate_);

  LogMetadata(format_context, max_duration);
  // The tracks are delivered before the status, so whoever waits for the initialisation already
  // has them when it succeeds.
  media_tracks_updated_cb_.Run(std::move(media_tracks));
  status_cb.Run(PIPELINE_OK);
}

void FFmpegDemuxer::LogMetadata(AVFormatContext* avctx, base::TimeDelta max_duration) {
  std::unique_ptr<MediaLogEvent> metadata_event =
      media_log_->CreateEvent(MediaLogEvent::PROPERTY_CHANGE);
  DCHECK_EQ(avctx->nb_streams, streams_.size());

  int audio_track_count = 0;
  int video_track_count = 0;
  for (size_t i = 0; i < streams_.size(); ++i) {
    FFmpegDemuxerStream* stream = streams_[i].get();
    if (!stream)
      continue;
    const AVStream* av_stream = avctx->streams[i];
    if (stream->type() == DemuxerStream::AUDIO) {
      ++audio_track_count;
      // The first track's keys carry no suffix and the second's end in "_track2", so entries of
      // further tracks do not overwrite those of the first.
      const std::string suffix =
          audio_track_count > 1 ? "_track" + base::IntToString(audio_track_count) : "";
      const AudioDecoderConfig audio_config = stream->audio_decoder_config();
      metadata_event->params.SetString("audio_codec_name" + suffix,
                                       CodecName(av_stream->codecpar->codec_id));
      metadata_event->params.SetInteger("audio_channels_count" + suffix,
                                        av_stream->codecpar->ch_layout.nb_channels);
      metadata_event->params.SetString("audio_sample_format" + suffix,
                                       SampleFormatToString(audio_config.sample_format()));
      metadata_event->params.SetInteger("audio_samples_per_second" + suffix,
                                        audio_config.samples_per_second());
    } else if (stream->type() == DemuxerStream::VIDEO) {
      ++video_track_count;
      const std::string suffix =
          video_track_count > 1 ? "_track" + base::IntToString(video_track_count) : "";
      const VideoDecoderConfig video_config = stream->video_decoder_config();
      metadata_event->params.SetString("video_codec_name" + suffix,
                                       CodecName(av_stream->codecpar->codec_id));
      metadata_event->params.SetInteger("width" + suffix, av_stream->codecpar->width);
      metadata_event->params.SetInteger("height" + suffix, av_stream->codecpar->height);
      metadata_event->params.SetString(
          "time_base" + suffix,
          base::StringPrintf("%d/%d", av_stream->time_base.num, av_stream->time_base.den));
      metadata_event->params.SetString("video_format" + suffix,
                                       VideoPixelFormatToString(video_config.format()));
      metadata_event->params.SetBoolean("video_is_encrypted" + suffix,
                                        video_config.is_encrypted());
    }
  }
  metadata_event->params.SetBoolean("found_audio_stream", audio_track_count > 0);
  metadata_event->params.SetBoolean("found_video_stream", video_track_count > 0);
  SetTimeProperty(metadata_event.get(), "max_duration", max_duration);
  SetTimeProperty(metadata_event.get(), "start_time", start_time_);
  metadata_event->params.SetInteger("bitrate", bitrate_);
  media_log_->AddEvent(std::move(metadata_event));
}

FFmpegDemuxerStream* FFmpegDemuxer::FindPreferredStreamForSeeking(base::TimeDelta seek_time) {
  // The first enabled video stream, when it has started by |seek_time|.
  for (const auto& stream : streams_) {
    if (stream && stream->type() == DemuxerStream::VIDEO && stream->enabled()) {
      // Video is preferred because it has to restart at a key frame. Only the first enabled video
      // stream is considered: one that starts at 5 s is passed over for a seek to 2 s, and an
      // audio stream that starts at 0 is taken instead.
      if (stream->start_time() <= seek_time)
        return stream.get();
      break;
    }
  }

  // Else the earliest-starting stream, enabled ones first.
  for (bool enabled : {true, false}) {
    FFmpegDemuxerStream* lowest = nullptr;
    for (const auto& stream : streams_) {
      if (!stream || stream->enabled() != enabled)
        continue;
      if (!lowest || stream->start_time() < lowest->start_time())
        lowest = stream.get();
    }
    // If the earliest enabled stream has not started by then, a disabled one that has is better
    // than none.
    if (lowest && lowest->start_time() <= seek_time)
      return lowest;
  }

  // No stream has started by the target time. Any existing stream will do, so Seek() is refused
  // here only if there is none at all.
  for (const auto& stream : streams_) {
    if (stream)
      return stream.get();
  }
  return nullptr;
}

void FFmpegDemuxer::OnSeekFrameDone(int result) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Holds because AbortPendingReads, which also takes the callback out, drops this reply at the
  // same time.
  CHECK(!pending_seek_cb_.is_null());

  if (!blocking_thread_.IsRunning()) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": bad state";
    base::ResetAndReturn(&pending_seek_cb_).Run(PIPELINE_ERROR_ABORT);
    return;
  }

  // Done for a failed seek too, so the streams stop aborting reads. It precedes the callback,
  // since the reader may ask for a buffer as soon as that has run.
  for (const auto& stream : streams_) {
    if (stream)
      stream->FlushBuffers();
  }
  streams_ended_ = false;
  batch_packets_ = kFirstBatchPackets;

  // Reading would resume wherever FFmpeg stands, so a failed seek is an
  // error, not a success.
  if (result < 0) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": seek failed: " << result;
    base::ResetAndReturn(&pending_seek_cb_).Run(PIPELINE_ERROR_READ);
    return;
  }
  // The callback is taken out of the member before it runs, so a new Seek() or a read from inside
  // it is not turned away because of this one.
  base::ResetAndReturn(&pending_seek_cb_).Run(PIPELINE_OK);
}

void FFmpegDemuxer::OnEnabledAudioTracksChanged(const std::vector<MediaTrack::Id>& track_ids,
                                                base::TimeDelta curr_time) {
  DCHECK(task_runner_->BelongsToCurrentThread());

  // A set, so an id listed twice enables its stream once. Disabling comes before enabling, so that
  // on a switch the old track is off before the new one is on.
  std::set<FFmpegDemuxerStream*> enabled_streams;
  for (const auto& id : track_ids) {
    auto it = audio_track_map_.find(id);
    if (it == audio_track_map_.end()) {
      DVLOG(1) << __func__ << ": no audio track " << id;
      continue;
    }
    enabled_streams.insert(it->second);
  }

  for (const auto& stream : streams_) {
    if (stream && stream->type() == DemuxerStream::AUDIO &&
        enabled_streams.find(stream.get()) == enabled_streams.end()) {
      DVLOG(1) << __func__ << ": disabling stream " << stream.get();
      stream->set_enabled(false, curr_time);
    }
  }
  for (FFmpegDemuxerStream* stream : enabled_streams) {
    DVLOG(1) << __func__ << ": enabling stream " << stream;
    stream->set_enabled(true, curr_time);
  }
}

void FFmpegDemuxer::OnSelectedVideoTrackChanged(base::Optional<MediaTrack::Id> track_id,
                                                base::TimeDelta curr_time) {
  DCHECK(task_runner_->BelongsToCurrentThread());

  FFmpegDemuxerStream* selected_stream = nullptr;
  // With no id, or one that matches no track, nothing is selected and the loop below disables
  // every video stream.
  if (track_id) {
    auto it = video_track_map_.find(*track_id);
    if (it != video_track_map_.end())
      selected_stream = it->second;
    else
      DVLOG(1) << __func__ << ": no video track " << *track_id;
  }

  for (const auto& stream : streams_) {
    if (stream && stream->type() == DemuxerStream::VIDEO && stream.get() != selected_stream) {
      DVLOG(1) << __func__ << ": disabling stream " << stream.get();
      stream->set_enabled(false, curr_time);
    }
  }
  if (selected_stream) {
    DVLOG(1) << __func__ << ": enabling stream " << selected_stream;
    selected_stream->set_enabled(true, curr_time);
  }
}

void FFmpegDemuxer::ReadFrameIfNeeded() {
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Called whenever a read goes unmet, so each condition has to hold again before a batch is
  // posted. During a hand-out the request is ignored; OnReadFramesDone calls again once it has
  // finished, which avoids posting reads for streams that the rest of the batch may satisfy.
  while (!stopped_ && blocking_thread_.IsRunning() && StreamsHaveAvailableCapacity() &&
         batches_in_flight_ < kMaxBatchesInFlight && !handing_out_ && !streams_ended_ &&
         pending_seek_cb_.is_null()) {
    ++batches_in_flight_;
    // The first batch after initialisation comes from these packets, and the next pass of the loop
    // may already post a real read. Order is kept because this task is queued on the task runner
    // before that read's reply can be.
    if (!preread_packets_.empty() && batches_in_flight_ == 1) {
      // Posted, as a read from FFmpeg would be; taken out only when it
      // runs, so an abort in between loses nothing.
      task_runner_->PostTask(
          FROM_HERE, base::Bind(&FFmpegDemuxer::OnPrereadPackets, weak_factory_.GetWeakPtr()));
      continue;
    }

    // The blocking thread works on a raw pointer while the reply closure owns the batch, so it
    // outlives the read and is freed with the reply. Used packets go along to be filled again.
    PacketBatch* batch = new PacketBatch();
    batch->spent.swap(spent_packets_);
    blocking_thread_.task_runner()->PostTaskAndReply(
        FROM_HERE, base::Bind(&ReadPacketBatch, glue_->format_context(), batch_packets_, batch),
        base::Bind(&FFmpegDemuxer::OnReadFramesDone, weak_factory_.GetWeakPtr(),
                   base::Owned(batch)));
    batch_packets_ = std::min(batch_packets_ * 2, kMaxBatchPackets);
  }
}

void FFmpegDemuxer::OnPrereadPackets() {
  // Empty if Seek() has cleared the packets in the meantime; the call below must still be made,
  // because it lowers the count of batches in flight.
  PacketBatch batch;
  batch.packets.reserve(preread_packets_.size());
  for (ScopedAVPacket& packet : preread_packets_)
    batch.packets.push_back(std::move(packet));
  preread_packets_.clear();
  OnReadFramesDone(&batch);
}

void FFmpegDemuxer::OnReadFramesDone(PacketBatch* batch) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_GT(batches_in_flight_, 0u);
  // Lowered before any return, since a batch that is dropped has also left the blocking thread.
  --batches_in_flight_;

  // A batch read while a seek was asked for, or after the streams ended,
  // belongs to the old position.
  if (!blocking_thread_.IsRunning() || !pending_seek_cb_.is_null() || streams_ended_)
    return;

  // The next batch is read while this one is handed out: the reads that
  // asked for this one are still waiting.
  if (batch->result >= 0)
    ReadFrameIfNeeded();

  // Set after the call above, which would do nothing while it is set. Until it is cleared, changes
  // to the buffered ranges are noted in buffering_changed_ and reported once for the batch, not
  // once per packet.
  handing_out_ = true;
  buffering_changed_ = false;
  bool ended = false;
  for (ScopedAVPacket& packet : batch->packets) {
    // A host call may have stopped the demuxer or asked for a seek.
    if (stopped_ || !pending_seek_cb_.is_null()) {
      // Has to be cleared on this way out too; left set, it would keep ReadFrameIfNeeded from
      // reading again after the seek.
      handing_out_ = false;
      return;
    }
    if (!HandOutPacket(packet.get())) {
      ended = true;
      break;
    }
  }
  // Packets that were not handed out because the streams ended are reused along with the others;
  // their payloads are released on the blocking thread with the next batch.
  for (ScopedAVPacket& packet : batch->packets)
    spent_packets_.push_back(std::move(packet));
  batch->packets.clear();
  handing_out_ = false;
  if (buffering_changed_)
    NotifyBufferingChanged();

  // The end of the file and a read error end the streams alike, after the packets that came before
  // them have been queued. If a second batch is in flight, streams_ended_ causes it to be dropped.
  if (!ended && batch->result < 0) {
    DVLOG(1) << __func__ << " result=" << batch->result;
    EndStreams(false);
    return;
  }
  ReadFrameIfNeeded();
}

bool FFmpegDemuxer::HandOutPacket(AVPacket* packet) {
  // Reading goes on while one stream waits, so the queues of the others can grow, for example when
  // the container is badly interleaved. At the limit the streams end, and what is queued can still
  // be played.
  if (IsMaxMemoryUsageReached()) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": memory limit of "
                                 << max_memory_usage_ << " queued bytes reached; ending streams";
    EndStreams(true);
    return false;
  }

  // FFmpeg can discover streams while reading, so an index may lie beyond those known at
  // initialisation. These packets and those of skipped streams are ignored, and the hand-out
  // continues.
  if (packet->stream_index < 0 || static_cast<size_t>(packet->stream_index) >= streams_.size() ||
      !streams_[packet->stream_index]) {
    return true;
  }
  FFmpegDemuxerStream* demuxer_stream = streams_[packet->stream_index].get();

  // Packets without data still carry timestamps and flags.
  ScopedAVPacket filled;
  if (!packet->data) {
    // A packet allocated with size 0 has a data pointer that is not null, because FFmpeg adds
    // padding behind the payload. The copied properties include the timestamps, the flags and the
    // side data.
    filled.reset(av_packet_alloc());
    av_new_packet(filled.get(), 0);
    av_packet_copy_props(filled.get(), packet);
    packet = filled.get();
  }

  if (demuxer_stream->enabled())
    demuxer_stream->EnqueuePacket(packet);

  // The file's duration follows the media as it passes the stated one. With an unknown duration
  // nothing is reported here until EndStreams has set it.
  if (duration_known_ && demuxer_stream->duration() != kNoTimestamp &&
      demuxer_stream->duration() > duration_) {
    SetDuration(demuxer_stream->duration());
  }
  return true;
}

void FFmpegDemuxer::EndStreams(bool memory_limit_reached) {
  DVLOG(1) << __func__ << " IsMaxMemoryUsageReached=" << memory_limit_reached;
  // Every stream ends, and a file that stated no duration now has one.
  base::TimeDelta max_duration;
  for (const auto& stream : streams_) {
    if (stream && stream->duration() != kNoTimestamp)
      max_duration = std::max(max_duration, stream->duration());
  }
  // The duration changes if it was unknown or turns out too short: 10 s with packets up to 10.2 s
  // becomes 10.2 s, while packets up to 9.8 s leave it at 10 s. The host hears of this before the
  // streams deliver their end.
  if (duration_ == kInfiniteDuration || max_duration > duration_) {
    SetDuration(max_duration);
    duration_known_ = true;
  }
  StreamHasEnded();
}

bool FFmpegDemuxer::StreamsHaveAvailableCapacity() {
  for (const auto& stream : streams_) {
    // One waiting stream is enough to keep reading, however much the others have queued; the
    // memory limit in HandOutPacket bounds that growth.
    if (stream && stream->has_pending_read())
      return true;
  }
  return false;
}

bool FFmpegDemuxer::IsMaxMemoryUsageReached() const {
  return GetMemoryUsage() > max_memory_usage_;
}

void FFmpegDemuxer::StreamHasEnded() {
  // Stops further batches and discards the one that may be in flight. OnSeekFrameDone clears it,
  // so reading can continue after a seek back from the end.
  streams_ended_ = true;
  for (const auto& stream : streams_) {
    if (stream)
      stream->SetEndOfStream();
  }
}

void FFmpegDemuxer::OnDataSourceError() {
  MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": data source error";
  host_->OnDemuxerError(PIPELINE_ERROR_READ);
}

void FFmpegDemuxer::NotifyDemuxerError(PipelineStatus status) {
  MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": demuxer error: " << status;
  if (host_)
    host_->OnDemuxerError(status);
}

void FFmpegDemuxer::NotifyCapacityAvailable() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  ReadFrameIfNeeded();
}

void FFmpegDemuxer::NotifyBufferingChanged() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // EnqueuePacket may call this for each packet of a batch. Until the batch is done the change is
  // just remembered, and the intersection below is worked out once at the end.
  if (handing_out_) {
    buffering_changed_ = true;
    return;
  }
  Ranges<base::TimeDelta> buffered;
  bool initialized_buffered_ranges = false;
  for (const auto& stream : streams_) {
    if (!stream)
      continue;
    // A time counts as buffered where the streams all have it: 0 to 10 s in one and 0 to 8 s in
    // another give 0 to 8 s. The first stream's ranges start the result, since intersecting with
    // an empty set would leave it empty.
    if (initialized_buffered_ranges) {
      buffered = buffered.IntersectionWith(stream->GetBufferedRanges());
    } else {
      buffered = stream->GetBufferedRanges();
      initialized_buffered_ranges = true;
    }
  }
  if (host_)
    host_->OnBufferedTimeRangesChanged(buffered);
}

void FFmpegDemuxer::SetDuration(base::TimeDelta duration) {
  duration_ = duration;
  host_->SetDuration(duration);
}

void FFmpegDemuxer::SetLiveness(DemuxerStream::Liveness liveness) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  for (const auto& stream : streams_) {
    if (stream)
      stream->SetLiveness(liveness);
  }
}

void FFmpegDemuxer::AddTextStreams() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  for (const auto& stream : streams_) {
    if (!stream || stream->type() != DemuxerStream::TEXT)
      continue;
    const int disposition = stream->av_stream()->disposition;
    TextKind kind = kTextSubtitles;
    // A stream may carry several of these flags; the first match in this order wins, and one with
    // none of them is offered as subtitles.
    if (disposition & AV_DISPOSITION_CAPTIONS)
      kind = kTextCaptions;
    else if (disposition & AV_DISPOSITION_DESCRIPTIONS)
      kind = kTextDescriptions;
    else if (disposition & AV_DISPOSITION_METADATA)
      kind = kTextMetadata;
    host_->AddTextStream(stream.get(), TextTrackConfig(kind, stream->GetMetadata("title"),
                                                       stream->GetMetadata("language"),
                                                       std::string()));
  }
}

}  // namespace media
