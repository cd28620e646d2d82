// Plays each kit file through FFmpegDemuxer and the decoders the player
// would pick, and compares what comes out with what FFmpeg's own tools said
// of the file when generate.sh made it (media/test/data/ffref/*.ffref):
// per stream the packets (count, lowest and highest timestamp, bytes), per
// video stream the framemd5 hash of every shown frame, per audio stream the
// sample count and a hash of the samples, and the first output time of each;
// for the timeline files also the duration and every video packet's time.
//
// Samples: the decoders are libavcodec's, so float output is the same bits
// as ffmpeg's -f f32le and integer output the same integers; both are
// hashed bit for bit, which is stricter than any tolerance. Integer samples
// are hashed as the decoder's integers (not through the float conversion,
// whose scale is ours), floats as read through AudioBuffer::ReadFrames.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/files/file_util.h"
#include "base/md5.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/mock_demuxer_host.h"
#include "media/base/test_data_util.h"
#include "media/base/test_helpers.h"
#include "media/base/test_media_manifest.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_frame.h"
#include "media/filters/chunk_demuxer.h"
#include "media/filters/decrypting_demuxer_stream.h"
#include "media/filters/ffmpeg_audio_decoder.h"
#include "media/filters/ffmpeg_demuxer.h"
#include "media/filters/ffmpeg_video_decoder.h"
#include "media/filters/file_data_source.h"
#include "media/filters/vpx_video_decoder.h"
#include "media/test/fake_encrypted_media.h"

using testing::NiceMock;

namespace media {

namespace {

// Every kit file the comparison plays: one audio stream, one video stream
// or one of each.
const char* const kKitFiles[] = {
    // The reference kit.
    "kit-alac-s16.m4a", "kit-alac-s24.m4a", "kit-flac-s16.flac", "kit-flac-s24.flac",
    "kit-aac-22k.m4a", "kit-aac-96k.m4a", "kit-aac-5.1.m4a", "kit-mp3.mp3", "kit-opus.ogg",
    "kit-vorbis.ogg", "kit-h264-baseline.mp4", "kit-h264-bframes-opus.mp4",
    "kit-h264-bframes-opus.mkv", "kit-h264-crop-left8-top6.mp4", "kit-h264-open-gop.mp4",
    "kit-h264-high10.mp4", "kit-h264-aac-48k.mp4", "kit-h264-aac-44k.mp4",
    "kit-h264-aac-cut.mp4", "kit-h264-aac-start-1s.mkv", "kit-vp8-vorbis.webm",
    "kit-vp8-odd-33x17.webm", "kit-vp9-altref.webm", "kit-vp9-opus.webm",
    "kit-vp9-profile1.webm", "kit-vp9-profile2.webm",
    // Older files of the kinds above: PCM, a rotation matrix, a start time
    // above 0, odd sizes, 4:4:4 and 10-bit VP9, and 720p VP9 in four tile
    // columns, decoded off the media thread on four threads.
    "bear-1280x720.webm", "sfx_s16le.wav", "sfx_s24le.wav", "sfx_f32le.wav", "sfx_u8.wav", "sfx.flac", "sfx.ogg",
    "sfx-opus.ogg", "sfx.mp3", "bear.flac", "bear.mp4", "bear_rotate_90.mp4",
    "nonzero-start-time.webm", "bear-vp9-odd-dimensions.webm", "bear-320x240-P444.webm",
    "bear-320x180-hi10p-vp9.webm", "bear-opus.webm", "bear-320x240.webm",
    // Files of the timeline and decoder tests.
    "sfx-alac-s24.m4a", "h264-crop-left-top.mp4", "timeline-h264-bframes-opus.mp4",
    "timeline-editlist.mp4", "timeline-editlist-vp9.mp4", "timeline-aac-48000.mp4", "timeline-aac-44100.mp4",
    "timeline-vorbis.ogg", "timeline-vp8-opus.webm", "sfx-pcm-f64.wav",
    // VP9 in sRGB, whose planes are G, B, R.
    "vp9-rgb.webm",
    // VP9 and Vorbis in Clusters that start between key frames.
    "vp9-vorbis-midgop-clusters.webm", "vp9-vorbis-48k-clusters.webm",
    // Vorbis in Clusters of one or two Vorbis blocks.
    "vorbis-30ms-clusters.webm", "vp8-vorbis-30ms-clusters.webm",
    // Encrypted files, decrypted with the test key: each must give what
    // FFmpeg said of its clear twin (kClearTwins).
    "bear-opus-end-trimming_enc-a.webm", "vp9-vorbis-48k-clusters_enc-a.webm",
    "vp9-vorbis-48k-clusters_enc-av.webm", "vp9-vorbis-48k-keyclusters.webm",
    "vp9-vorbis-48k-keyclusters_enc-a.webm",
    // Blocks whose duration nobody wrote, clear and encrypted, and a track
    // without SamplingFrequency or Channels.
    "mkvmerge-vorbis-1block-clusters.webm", "mkvmerge-vp8-vorbis-1block-clusters.webm",
    "opus-10ms-clusters.webm", "opus-10ms-clusters_enc-a.webm",
    "opus-60ms-frames-10ms-clusters.webm", "opus-60ms-frames-10ms-clusters_enc-a.webm",
    "vorbis-44k-stereo-q10-30ms-clusters.webm", "vorbis-44k-stereo-q10-30ms-clusters_enc-a.webm",
    "vp8-vorbis-32k-10ms-clusters.webm", "vp8-vorbis-32k-10ms-clusters_enc-a.webm",
    "vorbis-96k-30ms-clusters.webm", "vorbis-96k-30ms-clusters_enc-a.webm",
    "vorbis-11k-30ms-clusters.webm", "gstreamer-vorbis-8k-mono.webm",
};

// An encrypted kit file and the clear file it was made from.
struct ClearTwin {
  const char* encrypted;
  const char* clear;
};
const ClearTwin kClearTwins[] = {
    {"bear-opus-end-trimming_enc-a.webm", "bear-opus-end-trimming.webm"},
    {"vp9-vorbis-48k-clusters_enc-a.webm", "vp9-vorbis-48k-clusters.webm"},
    {"vp9-vorbis-48k-clusters_enc-av.webm", "vp9-vorbis-48k-clusters.webm"},
    {"vp9-vorbis-48k-keyclusters_enc-a.webm", "vp9-vorbis-48k-keyclusters.webm"},
    {"opus-10ms-clusters_enc-a.webm", "opus-10ms-clusters.webm"},
    {"opus-60ms-frames-10ms-clusters_enc-a.webm", "opus-60ms-frames-10ms-clusters.webm"},
    {"vorbis-44k-stereo-q10-30ms-clusters_enc-a.webm", "vorbis-44k-stereo-q10-30ms-clusters.webm"},
    {"vp8-vorbis-32k-10ms-clusters_enc-a.webm", "vp8-vorbis-32k-10ms-clusters.webm"},
    {"vorbis-96k-30ms-clusters_enc-a.webm", "vorbis-96k-30ms-clusters.webm"},
};

// The file whose record |file| is held to.
std::string RecordedFile(const std::string& file) {
  for (const ClearTwin& twin : kClearTwins) {
    if (file == twin.encrypted)
      return twin.clear;
  }
  return file;
}

// A value of ours that differs from FFmpeg's, named with the reason. Each
// check of a listed field expects exactly our listed value and fails once it
// matches FFmpeg's, so a mended fault has to leave this list.
struct Difference {
  const char* file;
  const char* field;
  const char* ours;
  const char* reason;
};

// PENDING: faults not yet mended, each with the value we give today.
const std::vector<Difference> kPending = {
};

// Where we differ from FFmpeg by design.
//
// The audio output clock starts at the first packet's timestamp (clamped to
// 0) and counts only the samples kept; samples a decoder drops at the front
// do not move it. FFmpeg stamps its first frame after them instead: after
// an MP3 encoder delay of 1105 samples (25057 us at 44.1 kHz), and after the
// first Vorbis packet, which yields no samples (128 samples, 2902 us, in
// Ogg; 3 ms in the 44.1 kHz WebM files, 4 ms in the 32 kHz ones, 23 ms at
// 11.025 kHz, and 1451 us, 64 samples, where mkvmerge stamped it). The
// samples themselves are equal.
const char kOutputClock[] =
    "audio output starts at the first packet's time; front samples dropped by the decoder do "
    "not move it";
const std::vector<Difference> kByDesign = {
    {"kit-mp3.mp3", "audio.first_time", "0", kOutputClock},
    {"sfx.mp3", "audio.first_time", "0", kOutputClock},
    {"kit-vp8-vorbis.webm", "audio.first_time", "0", kOutputClock},
    {"bear-320x240.webm", "audio.first_time", "0", kOutputClock},
    {"nonzero-start-time.webm", "audio.first_time", "400000", kOutputClock},
    {"kit-vorbis.ogg", "audio.first_time", "0", kOutputClock},
    {"sfx.ogg", "audio.first_time", "0", kOutputClock},
    {"timeline-vorbis.ogg", "audio.first_time", "0", kOutputClock},
    {"vp9-vorbis-midgop-clusters.webm", "audio.first_time", "0", kOutputClock},
    {"vp9-vorbis-48k-clusters.webm", "audio.first_time", "0", kOutputClock},
    {"vp9-vorbis-48k-clusters_enc-a.webm", "audio.first_time", "0", kOutputClock},
    {"vp9-vorbis-48k-clusters_enc-av.webm", "audio.first_time", "0", kOutputClock},
    {"vorbis-30ms-clusters.webm", "audio.first_time", "0", kOutputClock},
    {"vp8-vorbis-30ms-clusters.webm", "audio.first_time", "0", kOutputClock},
    {"mkvmerge-vorbis-1block-clusters.webm", "audio.first_time", "0", kOutputClock},
    {"vorbis-44k-stereo-q10-30ms-clusters.webm", "audio.first_time", "0", kOutputClock},
    {"vorbis-44k-stereo-q10-30ms-clusters_enc-a.webm", "audio.first_time", "0", kOutputClock},
    {"vp8-vorbis-32k-10ms-clusters.webm", "audio.first_time", "0", kOutputClock},
    {"vp8-vorbis-32k-10ms-clusters_enc-a.webm", "audio.first_time", "0", kOutputClock},
    {"vorbis-11k-30ms-clusters.webm", "audio.first_time", "0", kOutputClock},
};

const Difference* FindDifference(const std::string& file, const std::string& field) {
  for (const Difference& d : kPending) {
    if (file == d.file && field == d.field)
      return &d;
  }
  for (const Difference& d : kByDesign) {
    if (file == d.file && field == d.field)
      return &d;
  }
  return nullptr;
}

// One stream's record.
struct StreamRecord {
  bool present = false;
  bool undecodable = false;
  std::string codec;
  std::string format;
  int packets = -1;
  std::string first_pts_us, last_pts_us;
  int64_t bytes = -1;
  // Timeline files' video only: every packet's pts in decode order, how
  // many are flagged discard, and the lowest pts of the others.
  std::string start_us;
  std::string all_pts_us;
  std::string discarded;
  int frames = -1;
  std::string first_time_us;
  std::vector<std::string> frame_hashes;
  std::string sample_format;
  std::string samples_md5;
};

struct FileRecord {
  std::string duration_us;  // Timeline files only.
  StreamRecord audio, video;
};

// Reads the record of |file|; only the first stream of each type counts.
bool ReadRecord(const std::string& file, FileRecord* record) {
  std::string text;
  if (!base::ReadFileToString(GetTestDataFilePath("ffref/" + file + ".ffref"), &text))
    return false;
  std::map<int, StreamRecord*> by_index;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "duration") {
      in >> record->duration_us;
      continue;
    }
    int index = -1;
    in >> index;
    if (kind == "stream") {
      std::string type;
      in >> type;
      StreamRecord* s = type == "audio" ? &record->audio : &record->video;
      if (s->present)
        continue;
      s->present = true;
      in >> s->codec >> s->format;
      by_index[index] = s;
      continue;
    }
    auto it = by_index.find(index);
    if (it == by_index.end())
      continue;
    StreamRecord* s = it->second;
    if (kind == "packets") {
      in >> s->packets >> s->first_pts_us >> s->last_pts_us >> s->bytes;
    } else if (kind == "frames") {
      in >> s->frames >> s->first_time_us;
    } else if (kind == "frame") {
      int n;
      std::string hash;
      in >> n >> hash;
      s->frame_hashes.push_back(hash);
    } else if (kind == "samples") {
      in >> s->frames >> s->first_time_us >> s->sample_format >> s->samples_md5;
    } else if (kind == "start") {
      in >> s->start_us;
    } else if (kind == "pts") {
      in >> s->all_pts_us;
    } else if (kind == "discarded") {
      in >> s->discarded;
    } else if (kind == "undecodable") {
      s->undecodable = true;
    }
  }
  return true;
}

// What we make of one stream.
struct StreamResult {
  int packets = 0;
  int64_t first_pts_us = INT64_MAX, last_pts_us = INT64_MIN;
  int64_t bytes = 0;
  std::string all_pts_us;
  int discarded = 0;
  bool decoder_initialized = false;
  bool decode_ok = true;
  int frames = 0;  // Video frames or audio samples per channel.
  int64_t first_time_us = INT64_MIN;
  std::vector<std::string> frame_hashes;
  std::string sample_format;
  base::MD5Context samples_md5;
};

// The MD5 of a frame's visible pixels, plane after plane, rows packed
// without padding: ffmpeg's framemd5 of rawvideo in the frame's format.
std::string FrameMd5(const VideoFrame& frame) {
  base::MD5Context ctx;
  base::MD5Init(&ctx);
  const gfx::Rect& visible = frame.visible_rect();
  for (size_t plane = 0; plane < VideoFrame::NumPlanes(frame.format()); ++plane) {
    const size_t rows = VideoFrame::Rows(plane, frame.format(), visible.height());
    const size_t row_bytes = VideoFrame::RowBytes(plane, frame.format(), visible.width());
    const uint8_t* row = frame.visible_data(plane);
    for (size_t y = 0; y < rows; ++y, row += frame.stride(plane)) {
      base::MD5Update(&ctx,
                      base::StringPiece(reinterpret_cast<const char*>(row), row_bytes));
    }
  }
  base::MD5Digest digest;
  base::MD5Final(&digest, &ctx);
  return base::MD5DigestToBase16(digest);
}

const char* SampleFormatName(SampleFormat format) {
  switch (format) {
    case kSampleFormatU8:
      return "u8";
    case kSampleFormatS16:
    case kSampleFormatPlanarS16:
      return "s16le";
    case kSampleFormatS24:  // 24 bits in 32-bit words, as FFmpeg's s32.
    case kSampleFormatS32:
    case kSampleFormatPlanarS32:
      return "s32le";
    case kSampleFormatF32:
    case kSampleFormatPlanarF32:
      return "f32le";
    default:
      return "other";
  }
}

// Hashes a buffer's samples interleaved: integers as the decoder made them,
// floats as read through ReadFrames.
void HashSamples(AudioBuffer& buffer, StreamResult* result) {
  const int channels = buffer.channel_count();
  const int frames = buffer.frame_count();
  const SampleFormat format = buffer.sample_format();
  result->frames += frames;
  if (std::string(SampleFormatName(format)) == "f32le") {
    std::unique_ptr<AudioBus> bus = AudioBus::Create(channels, frames);
    buffer.ReadFrames(frames, 0, 0, bus.get());
    std::vector<float> interleaved(static_cast<size_t>(channels) * frames);
    for (int ch = 0; ch < channels; ++ch) {
      for (int i = 0; i < frames; ++i)
        interleaved[static_cast<size_t>(i) * channels + ch] = bus->channel(ch)[i];
    }
    base::MD5Update(&result->samples_md5,
                    base::StringPiece(reinterpret_cast<const char*>(interleaved.data()),
                                      interleaved.size() * sizeof(float)));
    return;
  }
  const int width = SampleFormatToBytesPerChannel(format);
  std::string interleaved;
  if (IsPlanar(format)) {
    interleaved.resize(static_cast<size_t>(channels) * frames * width);
    for (int ch = 0; ch < channels; ++ch) {
      for (int i = 0; i < frames; ++i) {
        std::copy_n(buffer.channel_data()[ch] + static_cast<size_t>(i) * width, width,
                    &interleaved[(static_cast<size_t>(i) * channels + ch) * width]);
      }
    }
  } else {
    interleaved.assign(reinterpret_cast<const char*>(buffer.channel_data()[0]),
                       static_cast<size_t>(channels) * frames * width);
  }
  base::MD5Update(&result->samples_md5, interleaved);
}

std::string Us(int64_t us) {
  return std::to_string(us);
}

class FFmpegReferenceTest : public testing::TestWithParam<const char*> {
 protected:
  // Compares one field; a listed difference must hold exactly.
  void Compare(const std::string& field, const std::string& ours, const std::string& ffmpeg) {
    const Difference* d = FindDifference(GetParam(), field);
    if (!d) {
      EXPECT_EQ(ffmpeg, ours) << "DIFF " << GetParam() << " " << field << " ours " << ours
                              << " ffmpeg " << ffmpeg;
      return;
    }
    EXPECT_EQ(d->ours, ours) << GetParam() << " " << field << " (" << d->reason << ")";
    EXPECT_NE(ffmpeg, ours) << GetParam() << " " << field
                            << " now matches ffmpeg: remove its entry (" << d->reason << ")";
  }

  // Compares a time within 1 ms, FFmpeg's moved by |offset| first.
  void CompareTime(const std::string& field, int64_t ours, const std::string& ffmpeg,
                   int64_t offset) {
    if (ffmpeg == "-") {
      Compare(field, Us(ours), ffmpeg);
      return;
    }
    const int64_t expected = std::stoll(ffmpeg) - offset;
    const bool close = ours != INT64_MIN && std::abs(ours - expected) <= 1000;
    Compare(field, close ? Us(expected) : Us(ours), Us(expected));
  }

  // The demuxer's rebasing: timestamps are FFmpeg's, except that Opus and
  // Ogg Vorbis audio, whose negative-timestamp fix-ups are on, is moved by
  // the negative start time of the file (the lowest first timestamp; a video
  // stream's packets flagged discard do not count, where the record says).
  static int64_t RebaseOffset(const std::string& file, const FileRecord& record, bool audio) {
    const std::string ext = file.substr(file.rfind('.'));
    const bool fixups = record.audio.present &&
                        (record.audio.codec == "opus" ||
                         (record.audio.codec == "vorbis" && (ext == ".ogg" || ext == ".ogv")));
    if (!audio || !fixups)
      return 0;
    int64_t start = 0;
    for (const StreamRecord* s : {&record.audio, &record.video}) {
      const std::string& first = s->start_us.empty() ? s->first_pts_us : s->start_us;
      if (s->present && first != "-")
        start = std::min<int64_t>(start, std::stoll(first));
    }
    return start;
  }

  void Demux(const std::string& file) {
    data_source_.reset(new FileDataSource());
    ASSERT_TRUE(data_source_->Initialize(GetTestDataFilePath(file)));
    // The test key goes to the Clear Key decryptor as the file asks for it.
    demuxer_.reset(new FFmpegDemuxer(
        message_loop_.task_runner(), data_source_.get(),
        base::Bind(&FakeEncryptedMedia::OnEncryptedMediaInitData,
                   base::Unretained(&encrypted_media_)),
        base::Bind([](std::unique_ptr<MediaTracks>) {}), new MediaLog()));
    ON_CALL(host_, SetDuration(testing::_)).WillByDefault(testing::SaveArg<0>(&duration_));
    WaitableMessageLoopEvent event;
    demuxer_->Initialize(&host_, event.GetPipelineStatusCB(), false);
    event.RunAndWaitForStatus(PIPELINE_OK);
  }

  DemuxerStream* Stream(DemuxerStream::Type type) {
    for (DemuxerStream* stream : demuxer_->GetAllStreams()) {
      if (stream->type() == type)
        return stream;
    }
    return nullptr;
  }

  // Reads every packet of |stream|. Appended data is all there is: a read
  // that waits, at a gap, ends the reading.
  std::vector<scoped_refptr<DecoderBuffer>> ReadAll(DemuxerStream* stream, StreamResult* result,
                                                    bool appended = false) {
    std::vector<scoped_refptr<DecoderBuffer>> buffers;
    for (;;) {
      // A read left waiting may still end after this one.
      struct Read {
        bool done = false;
        scoped_refptr<DecoderBuffer> buffer;
      };
      const std::shared_ptr<Read> read = std::make_shared<Read>();
      base::RunLoop run_loop;
      stream->Read(base::Bind(
          [](const std::shared_ptr<Read>& read, const base::Closure& quit,
             DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& b) {
            read->buffer = status == DemuxerStream::kOk ? b : nullptr;
            read->done = true;
            quit.Run();
          },
          read, run_loop.QuitClosure()));
      if (appended)
        run_loop.RunUntilIdle();
      else
        run_loop.Run();
      if (!read->done) {
        ADD_FAILURE() << "read waits after " << result->packets << " packets, last at "
                      << result->last_pts_us << " us";
        return buffers;
      }
      const scoped_refptr<DecoderBuffer> buffer = read->buffer;
      if (!buffer) {
        ADD_FAILURE() << "read aborted";
        return buffers;
      }
      buffers.push_back(buffer);
      if (buffer->end_of_stream())
        return buffers;
      ++result->packets;
      result->bytes += buffer->data_size();
      result->first_pts_us = std::min(result->first_pts_us, buffer->timestamp().InMicroseconds());
      result->last_pts_us = std::max(result->last_pts_us, buffer->timestamp().InMicroseconds());
      result->all_pts_us += (result->packets > 1 ? "," : "") + Us(buffer->timestamp().InMicroseconds());
      if (buffer->discard_padding().first == kInfiniteDuration)
        ++result->discarded;
    }
  }

  template <typename Decoder>
  void DecodeAll(Decoder* decoder, const std::vector<scoped_refptr<DecoderBuffer>>& buffers,
                 StreamResult* result) {
    for (const scoped_refptr<DecoderBuffer>& buffer : buffers) {
      DecodeStatus status = DecodeStatus::ABORTED;
      base::RunLoop run_loop;
      decoder->Decode(buffer, base::Bind(
                                  [](DecodeStatus* out, const base::Closure& quit,
                                     DecodeStatus s) {
                                    *out = s;
                                    quit.Run();
                                  },
                                  &status, run_loop.QuitClosure()));
      run_loop.Run();
      if (status != DecodeStatus::OK) {
        result->decode_ok = false;
        return;
      }
    }
  }

  static void OnInit(bool* out, const base::Closure& quit, bool ok) {
    *out = ok;
    quit.Run();
  }

  void PlayVideo(DemuxerStream* encoded, StreamResult* result, bool appended = false) {
    DemuxerStream* stream = ClearStream(encoded);
    std::vector<scoped_refptr<DecoderBuffer>> buffers = ReadAll(stream, result, appended);
    const VideoDecoderConfig config = stream->video_decoder_config();
    const VideoDecoder::OutputCB output = base::Bind(
        [](StreamResult* r, const scoped_refptr<VideoFrame>& frame) {
          if (r->frames++ == 0)
            r->first_time_us = frame->timestamp().InMicroseconds();
          r->frame_hashes.push_back(FrameMd5(*frame));
        },
        result);
    // As the player picks: libvpx first, then FFmpeg.
    std::unique_ptr<VideoDecoder> decoders[] = {std::unique_ptr<VideoDecoder>(new VpxVideoDecoder()),
                                                std::unique_ptr<VideoDecoder>(new FFmpegVideoDecoder())};
    for (std::unique_ptr<VideoDecoder>& decoder : decoders) {
      base::RunLoop run_loop;
      decoder->Initialize(config, false, nullptr,
                          base::Bind(&OnInit, &result->decoder_initialized, run_loop.QuitClosure()),
                          output);
      run_loop.Run();
      if (result->decoder_initialized) {
        DecodeAll(decoder.get(), buffers, result);
        return;
      }
    }
  }

  // An encrypted stream is read through a decrypting stream, as the player
  // does when its decoders cannot decrypt.
  DemuxerStream* ClearStream(DemuxerStream* stream) {
    const bool encrypted = stream->type() == DemuxerStream::AUDIO
                               ? stream->audio_decoder_config().is_encrypted()
                               : stream->video_decoder_config().is_encrypted();
    if (!encrypted)
      return stream;
    decrypting_streams_.emplace_back(new DecryptingDemuxerStream(
        message_loop_.task_runner(), new MediaLog(), base::Bind([] {
          ADD_FAILURE() << "the test key is missing";
        })));
    WaitableMessageLoopEvent event;
    decrypting_streams_.back()->Initialize(stream, encrypted_media_.GetCdmContext(),
                                           event.GetPipelineStatusCB());
    event.RunAndWaitForStatus(PIPELINE_OK);
    return decrypting_streams_.back().get();
  }

  void PlayAudio(DemuxerStream* encoded, StreamResult* result, bool appended = false) {
    DemuxerStream* stream = ClearStream(encoded);
    std::vector<scoped_refptr<DecoderBuffer>> buffers = ReadAll(stream, result, appended);
    base::MD5Init(&result->samples_md5);
    FFmpegAudioDecoder decoder(message_loop_.task_runner(), new MediaLog());
    base::RunLoop run_loop;
    decoder.Initialize(
        stream->audio_decoder_config(), nullptr,
        base::Bind(&OnInit, &result->decoder_initialized, run_loop.QuitClosure()),
        base::Bind(
            [](StreamResult* r, const scoped_refptr<AudioBuffer>& buffer) {
              if (r->first_time_us == INT64_MIN)
                r->first_time_us = buffer->timestamp().InMicroseconds();
              r->sample_format = SampleFormatName(buffer->sample_format());
              HashSamples(*buffer, r);
            },
            result));
    run_loop.Run();
    if (result->decoder_initialized)
      DecodeAll(&decoder, buffers, result);
  }

  // Compares the packets of one stream; |name| is "audio" or "video".
  void ComparePackets(const std::string& name, const StreamRecord& record,
                      const StreamResult& result, int64_t offset) {
    Compare(name + ".packets", std::to_string(result.packets), std::to_string(record.packets));
    Compare(name + ".bytes", std::to_string(result.bytes), std::to_string(record.bytes));
    CompareTime(name + ".first_pts", result.first_pts_us, record.first_pts_us, offset);
    CompareTime(name + ".last_pts", result.last_pts_us, record.last_pts_us, offset);
    if (!record.all_pts_us.empty()) {
      Compare(name + ".all_pts", result.all_pts_us, record.all_pts_us);
      Compare(name + ".discarded", std::to_string(result.discarded), record.discarded);
    }
  }

  base::MessageLoop message_loop_;
  NiceMock<MockDemuxerHost> host_;
  base::TimeDelta duration_;
  std::unique_ptr<FileDataSource> data_source_;
  std::unique_ptr<FFmpegDemuxer> demuxer_;
  FakeEncryptedMedia encrypted_media_{new KeyProvidingApp()};
  std::vector<std::unique_ptr<DecryptingDemuxerStream>> decrypting_streams_;
};

TEST_P(FFmpegReferenceTest, MatchesFFmpeg) {
  const std::string file = GetParam();
  FileRecord record;
  ASSERT_TRUE(ReadRecord(RecordedFile(file), &record)) << "no record for " << file;
  ASSERT_TRUE(record.audio.present || record.video.present);
  ASSERT_NO_FATAL_FAILURE(Demux(file));
  if (!record.duration_us.empty())
    Compare("duration", Us(duration_.InMicroseconds()), record.duration_us);

  if (record.video.present) {
    DemuxerStream* stream = Stream(DemuxerStream::VIDEO);
    ASSERT_TRUE(stream) << "no video stream";
    ASSERT_FALSE(record.video.undecodable);
    StreamResult result;
    PlayVideo(stream, &result);
    const int64_t offset = RebaseOffset(file, record, false);
    ComparePackets("video", record.video, result, offset);
    Compare("video.decoded", result.decoder_initialized && result.decode_ok ? "ok" : "failed",
            "ok");
    Compare("video.frames", std::to_string(result.frames), std::to_string(record.video.frames));
    CompareTime("video.first_time", result.first_time_us, record.video.first_time_us, 0);
    // The frames that differ, by index in output order.
    std::string differing;
    for (size_t i = 0; i < record.video.frame_hashes.size(); ++i) {
      if (i >= result.frame_hashes.size() || result.frame_hashes[i] != record.video.frame_hashes[i])
        differing += (differing.empty() ? "" : ",") + std::to_string(i);
    }
    Compare("video.differing_frames", differing.empty() ? "none" : differing, "none");
  }

  if (record.audio.present) {
    DemuxerStream* stream = Stream(DemuxerStream::AUDIO);
    ASSERT_TRUE(stream) << "no audio stream";
    ASSERT_FALSE(record.audio.undecodable);
    StreamResult result;
    PlayAudio(stream, &result);
    const int64_t offset = RebaseOffset(file, record, true);
    ComparePackets("audio", record.audio, result, offset);
    Compare("audio.decoded", result.decoder_initialized && result.decode_ok ? "ok" : "failed",
            "ok");
    Compare("audio.samples", std::to_string(result.frames), std::to_string(record.audio.frames));
    // The decoder's trims undo the rebasing: what is shown keeps FFmpeg's
    // times, so that audio and video stay together.
    CompareTime("audio.first_time", result.first_time_us, record.audio.first_time_us, 0);
    Compare("audio.sample_format", result.sample_format, record.audio.sample_format);
    base::MD5Digest digest;
    base::MD5Final(&digest, &result.samples_md5);
    Compare("audio.samples_md5", base::MD5DigestToBase16(digest), record.audio.samples_md5);
  }

  decrypting_streams_.clear();
  demuxer_->Stop();
  demuxer_.reset();
  base::RunLoop().RunUntilIdle();
}

// Appended through the append window [2 s, 6 s), the encrypted AAC clip gives
// exactly what FFmpeg decodes of that span of its clear twin: the preroll
// frame decoded and dropped, both edge frames trimmed.
TEST_F(FFmpegReferenceTest, EncryptedAacThroughAppendWindowMatchesFFmpeg) {
  ChunkDemuxer demuxer(base::Bind([] {}),
                       base::Bind(&FakeEncryptedMedia::OnEncryptedMediaInitData,
                                  base::Unretained(&encrypted_media_)),
                       new MediaLog());
  WaitableMessageLoopEvent init;
  demuxer.Initialize(&host_, init.GetPipelineStatusCB(), false);
  ASSERT_EQ(ChunkDemuxer::kOk, demuxer.AddId("audio", "audio/mp4", "mp4a.40.2"));
  demuxer.SetTracksWatcher("audio", base::Bind([](std::unique_ptr<MediaTracks>) {}));
  std::string data;
  ASSERT_TRUE(
      base::ReadFileToString(GetTestDataFilePath("sine-aac-6500ms-a_frag-cenc.mp4"), &data));
  base::TimeDelta offset;
  ASSERT_TRUE(demuxer.AppendData("audio", reinterpret_cast<const uint8_t*>(data.data()),
                                 data.size(), base::TimeDelta::FromSeconds(2),
                                 base::TimeDelta::FromSeconds(6), &offset));
  init.RunAndWaitForStatus(PIPELINE_OK);
  demuxer.MarkEndOfStream(PIPELINE_OK);
  WaitableMessageLoopEvent seek;
  demuxer.StartWaitingForSeek(base::TimeDelta::FromSeconds(2));
  demuxer.Seek(base::TimeDelta::FromSeconds(2), seek.GetPipelineStatusCB());
  seek.RunAndWaitForStatus(PIPELINE_OK);

  StreamResult result;
  PlayAudio(demuxer.GetAllStreams()[0], &result);
  EXPECT_TRUE(result.decode_ok);
  const std::string clear = "sine-aac-6500ms-a_frag.mp4";
  EXPECT_EQ(GetTestFileInt(clear, "window_2s_6s_samples"), result.frames);
  base::MD5Digest digest;
  base::MD5Final(&digest, &result.samples_md5);
  EXPECT_EQ(GetTestFileString(clear, "window_2s_6s_f32le_md5"), base::MD5DigestToBase16(digest));

  decrypting_streams_.clear();
  demuxer.Stop();
  base::RunLoop().RunUntilIdle();
}

// Media Source appends of WebM files, whole or in pieces, through an
// append window.
class FFmpegReferenceMediaSourceTest : public FFmpegReferenceTest {
 protected:
  // Pieces of |piece| bytes; 0 for the whole file, -1 for random sizes
  // below 600 (a fixed seed).
  void Append(const std::string& file, int piece, base::TimeDelta window_start,
              base::TimeDelta window_end) {
    FileRecord record;
    ASSERT_TRUE(ReadRecord(RecordedFile(file), &record)) << "no record for " << file;
    const bool video = record.video.present;
    demuxer_.reset(new ChunkDemuxer(base::Bind([] {}),
                                    base::Bind(&FakeEncryptedMedia::OnEncryptedMediaInitData,
                                               base::Unretained(&encrypted_media_)),
                                    new MediaLog()));
    WaitableMessageLoopEvent init;
    demuxer_->Initialize(&host_, init.GetPipelineStatusCB(), false);
    ASSERT_EQ(ChunkDemuxer::kOk,
              demuxer_->AddId("src", video ? "video/webm" : "audio/webm",
                              record.audio.codec + (video ? "," + record.video.codec : "")));
    demuxer_->SetTracksWatcher("src", base::Bind([](std::unique_ptr<MediaTracks>) {}));
    std::string data;
    ASSERT_TRUE(base::ReadFileToString(GetTestDataFilePath(file), &data));
    std::mt19937 random(5);
    base::TimeDelta offset;
    for (size_t pos = 0; pos < data.size();) {
      size_t size = piece > 0 ? piece : piece == 0 ? data.size() : 1 + random() % 599;
      size = std::min(size, data.size() - pos);
      ASSERT_TRUE(demuxer_->AppendData("src", reinterpret_cast<const uint8_t*>(data.data()) + pos,
                                       size, window_start, window_end, &offset));
      pos += size;
    }
    init.RunAndWaitForStatus(PIPELINE_OK);
    demuxer_->MarkEndOfStream(PIPELINE_OK);
  }

  ChunkDemuxerStream* AppendedStream(DemuxerStream::Type type) {
    for (DemuxerStream* stream : demuxer_->GetAllStreams()) {
      if (stream->type() == type)
        return static_cast<ChunkDemuxerStream*>(stream);
    }
    return nullptr;
  }

  void Close() {
    decrypting_streams_.clear();
    if (demuxer_)
      demuxer_->Stop();
    base::RunLoop().RunUntilIdle();
    demuxer_.reset();
  }

  void TearDown() override { Close(); }

  // What each twin of a set must decode to: the first result sets it.
  struct TwinAudio {
    std::string md5;
    int samples = 0;
  };
  static void ExpectSameAudio(StreamResult* result, TwinAudio* first) {
    base::MD5Digest digest;
    base::MD5Final(&digest, &result->samples_md5);
    const std::string md5 = base::MD5DigestToBase16(digest);
    if (first->md5.empty()) {
      first->md5 = md5;
      first->samples = result->frames;
    }
    EXPECT_EQ(first->samples, result->frames);
    EXPECT_EQ(first->md5, md5);
  }

  std::unique_ptr<ChunkDemuxer> demuxer_;
};

// Every frame and sample of these files reads and decodes as FFmpeg's, in
// one buffered range per track, whether the file comes whole, by the byte,
// in a few hundred bytes or in random pieces: Vorbis in Clusters whose last
// Vorbis block states no duration (of one or two Vorbis blocks, or with the
// Vorbis track encrypted, as its clear twin), and mkvmerge's WebM, whose
// TrackEntries hold elements the WebM parser's table lacks.
class FFmpegReferenceAppendTest : public FFmpegReferenceMediaSourceTest {};

TEST_P(FFmpegReferenceAppendTest, AppendedMatchesFFmpeg) {
  const std::string file = GetParam();
  FileRecord record;
  ASSERT_TRUE(ReadRecord(RecordedFile(file), &record));
  for (const int piece : {0, 1, 300, -1}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    ASSERT_NO_FATAL_FAILURE(Append(file, piece, base::TimeDelta(), kInfiniteDuration));
    for (const DemuxerStream::Type type : {DemuxerStream::VIDEO, DemuxerStream::AUDIO}) {
      const StreamRecord& expected = type == DemuxerStream::VIDEO ? record.video : record.audio;
      ChunkDemuxerStream* stream = AppendedStream(type);
      ASSERT_EQ(expected.present, stream != nullptr);
      if (!stream)
        continue;
      SCOPED_TRACE(type == DemuxerStream::VIDEO ? "video" : "audio");
      EXPECT_EQ(1u, stream->GetBufferedRanges(kInfiniteDuration).size());
      StreamResult result;
      if (type == DemuxerStream::VIDEO) {
        PlayVideo(stream, &result, true);
        EXPECT_TRUE(expected.frame_hashes == result.frame_hashes);
      } else {
        PlayAudio(stream, &result, true);
        base::MD5Digest digest;
        base::MD5Final(&digest, &result.samples_md5);
        EXPECT_EQ(expected.samples_md5, base::MD5DigestToBase16(digest));
      }
      EXPECT_TRUE(result.decode_ok);
      EXPECT_EQ(expected.packets, result.packets);
      EXPECT_EQ(expected.bytes, result.bytes);
      EXPECT_EQ(expected.frames, result.frames);
    }
    Close();
  }
}

INSTANTIATE_TEST_SUITE_P(WebM, FFmpegReferenceAppendTest,
                         testing::Values("vp9-vorbis-48k-clusters.webm",
                                         "vp9-vorbis-48k-clusters_enc-a.webm",
                                         "vp9-vorbis-48k-clusters_enc-av.webm",
                                         "vorbis-30ms-clusters.webm",
                                         "vp8-vorbis-30ms-clusters.webm",
                                         "mkvmerge-vp9-vorbis.webm",
                                         "vp9-vorbis-48k-keyclusters.webm",
                                         "vp9-vorbis-48k-keyclusters_enc-a.webm",
                                         "mkvmerge-vorbis-1block-clusters.webm",
                                         "mkvmerge-vp8-vorbis-1block-clusters.webm",
                                         "opus-10ms-clusters.webm",
                                         "opus-10ms-clusters_enc-a.webm",
                                         "opus-60ms-frames-10ms-clusters.webm",
                                         "opus-60ms-frames-10ms-clusters_enc-a.webm",
                                         "vorbis-44k-stereo-q10-30ms-clusters.webm",
                                         "vorbis-44k-stereo-q10-30ms-clusters_enc-a.webm",
                                         "vp8-vorbis-32k-10ms-clusters.webm",
                                         "vp8-vorbis-32k-10ms-clusters_enc-a.webm",
                                         "vorbis-96k-30ms-clusters.webm",
                                         "vorbis-96k-30ms-clusters_enc-a.webm",
                                         "vorbis-11k-30ms-clusters.webm",
                                         "gstreamer-vorbis-8k-mono.webm"));

// Behind an append window that starts with a Cluster, or inside the last
// Vorbis block of the Cluster before, encrypted Vorbis decodes to exactly
// what its clear twin does. That block cannot be read for its duration, and
// the next Cluster's first block tells it: it still primes the decoder as a
// preroll, or is trimmed and kept with the block before it as its preroll.
TEST_F(FFmpegReferenceMediaSourceTest, EncryptedVorbisThroughAppendWindowMatchesClearTwin) {
  const std::string clear = "vp9-vorbis-48k-clusters.webm";
  const int cluster_ms = GetTestFileInt(clear, "cluster_3_time_ms");
  const base::TimeDelta end = base::TimeDelta::FromMilliseconds(2990);
  for (const int start_ms : {cluster_ms, cluster_ms - 10}) {
    const base::TimeDelta start = base::TimeDelta::FromMilliseconds(start_ms);
    TwinAudio clear_audio;
    for (const char* file : {clear.c_str(), "vp9-vorbis-48k-clusters_enc-a.webm",
                             "vp9-vorbis-48k-clusters_enc-av.webm"}) {
      for (const int piece : {0, -1}) {
        SCOPED_TRACE(std::string(file) + " from " + std::to_string(start_ms) + " ms in pieces of " +
                     std::to_string(piece));
        ASSERT_NO_FATAL_FAILURE(Append(file, piece, start, end));
        StreamResult result;
        PlayAudio(AppendedStream(DemuxerStream::AUDIO), &result, true);
        EXPECT_TRUE(result.decode_ok);
        // The preroll frame, decoded and dropped.
        EXPECT_EQ(1, result.discarded);
        ExpectSameAudio(&result, &clear_audio);
        Close();
      }
    }
  }
}

// The same where the next Cluster starts on a video key frame, so that frame
// comes between the Cluster's last Vorbis block and the next one, and the
// window starts inside that block and before the key frame.
TEST_F(FFmpegReferenceMediaSourceTest, EncryptedVorbisBeforeKeyFrameClusterMatchesClearTwin) {
  const std::string clear = "vp9-vorbis-48k-keyclusters.webm";
  const int cluster_ms = GetTestFileInt(clear, "cluster_1_time_ms");
  const int start_ms = cluster_ms - 5;
  ASSERT_LT(GetTestFileInt(clear, "audio_before_cluster_1_pts_ms"), start_ms);
  ASSERT_GT(GetTestFileInt(clear, "audio_after_cluster_1_pts_ms"), start_ms);
  const base::TimeDelta start = base::TimeDelta::FromMilliseconds(start_ms);
  const base::TimeDelta end = base::TimeDelta::FromMilliseconds(1900);
  TwinAudio clear_audio;
  std::vector<std::string> clear_video;
  for (const char* file : {clear.c_str(), "vp9-vorbis-48k-keyclusters_enc-a.webm"}) {
    for (const int piece : {0, 300, -1}) {
      SCOPED_TRACE(std::string(file) + " in pieces of " + std::to_string(piece));
      ASSERT_NO_FATAL_FAILURE(Append(file, piece, start, end));
      StreamResult audio;
      PlayAudio(AppendedStream(DemuxerStream::AUDIO), &audio, true);
      StreamResult video;
      PlayVideo(AppendedStream(DemuxerStream::VIDEO), &video, true);
      EXPECT_TRUE(audio.decode_ok);
      EXPECT_TRUE(video.decode_ok);
      EXPECT_EQ(1, audio.discarded);
      if (clear_audio.md5.empty())
        clear_video = video.frame_hashes;
      ExpectSameAudio(&audio, &clear_audio);
      EXPECT_TRUE(clear_video == video.frame_hashes);
      Close();
    }
  }
}

// Behind an append window inside the file, Vorbis keeps the window's length
// at its rate, within a tick at each edge, where its packets are no whole
// number of milliseconds (96 kHz) or long ones (11.025 kHz); encrypted, it
// decodes to what its clear twin does through the same window. The clear
// windows start inside the first block of a Cluster, so the preroll is the
// last block of the Cluster before; the encrypted one starts and ends inside
// a Cluster's last block, whose duration only the next block's timestamp
// tells.
TEST_F(FFmpegReferenceMediaSourceTest, VorbisThroughAppendWindowKeepsItsLength) {
  struct Window {
    const char* file;
    int start_ms, end_ms;
  };
  const Window kWindows[] = {
      {"vorbis-96k-30ms-clusters.webm", 1012, 2246},
      {"vorbis-11k-30ms-clusters.webm", 1050, 2284},
      {"vorbis-96k-30ms-clusters_enc-a.webm", 1003, 2237},
      // The windows the fault was first seen through.
      {"vorbis-96k-30ms-clusters.webm", 1020, 2254},
      {"vorbis-96k-30ms-clusters_enc-a.webm", 1040, 2274},
  };
  const int64_t kTickUs = 1000;
  for (const Window& w : kWindows) {
    const std::string clear = RecordedFile(w.file);
    const int64_t rate = GetTestFileInt(clear, "sample_rate");
    const base::TimeDelta start = base::TimeDelta::FromMilliseconds(w.start_ms);
    const base::TimeDelta end = base::TimeDelta::FromMilliseconds(w.end_ms);
    TwinAudio clear_audio;
    std::vector<std::string> files = {clear};
    if (clear != w.file)
      files.push_back(w.file);
    for (const std::string& file : files) {
      for (const int piece : {0, 1, -1}) {
        SCOPED_TRACE(file + " through [" + std::to_string(w.start_ms) + ", " +
                     std::to_string(w.end_ms) + ") ms in pieces of " + std::to_string(piece));
        ASSERT_NO_FATAL_FAILURE(Append(file, piece, start, end));
        WaitableMessageLoopEvent seek;
        demuxer_->StartWaitingForSeek(start);
        demuxer_->Seek(start, seek.GetPipelineStatusCB());
        seek.RunAndWaitForStatus(PIPELINE_OK);
        StreamResult result;
        PlayAudio(AppendedStream(DemuxerStream::AUDIO), &result, true);
        EXPECT_TRUE(result.decode_ok);
        // The preroll frame, decoded and dropped.
        EXPECT_EQ(1, result.discarded);
        EXPECT_NEAR(start.InMicroseconds(), result.first_time_us, kTickUs);
        EXPECT_NEAR(end.InMicroseconds(),
                    result.first_time_us + int64_t{result.frames} * 1000000 / rate, kTickUs);
        ExpectSameAudio(&result, &clear_audio);
        Close();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kit, FFmpegReferenceTest, testing::ValuesIn(kKitFiles),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           }
                           return name;
                         });

}  // namespace

}  // namespace media
