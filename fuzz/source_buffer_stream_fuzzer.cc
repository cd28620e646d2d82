// The frames a source buffer stream keeps come from parsed media: their
// timestamps, durations, key-frame flags and the order of appends, removals,
// seeks and reads are all in the page's hands. Drives one stream through
// such a script, keeping only the guarantees its owner (the frame processor
// and the demuxer stream) gives it.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <memory>

#include "base/logging.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/media_log.h"
#include "media/base/media_util.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/text_track_config.h"
#include "media/base/video_decoder_config.h"
#include "media/filters/source_buffer_stream.h"

namespace {

// Plays the input as a script of operations on one SourceBufferStream. The first byte picks an
// audio, video or text stream, then each operation byte, taken modulo 10, selects an append, seek,
// read, removal, collection, duration change, end mark, config update or memory limit. Locals
// carried from one operation to the next record whether the stream is ended, whether a new frame
// group still awaits its first accepted append, and where decode time continues. They keep the
// calls in an order the owner could produce.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

// Must hold at least four bytes, since a frame copies 1 + flags % 4 of them.
const uint8_t kPayload[] = {0x5A, 0x5A, 0x5A, 0x5A};

class Script {
 public:
  Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool done() const { return pos_ >= size_; }

  // Yields 0 once the input runs out, so an operation cut off midway still gets values for its
  // remaining arguments.
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  // Milliseconds, mostly small steps so that frames touch and overlap.
  int64_t Ms() {
    // Uses two bytes, or three when the second is a multiple of 8: bytes 70, 8, 3 give 70 % 64 = 6
    // plus 3000, so 3006. The largest result is 7063.
    const int64_t small = Byte() % 64;
    if (Byte() % 8 != 0)
      return small;
    return small + 1000 * (Byte() % 8);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

base::TimeDelta Ms(int64_t ms) {
  return base::TimeDelta::FromMilliseconds(ms);
}

media::AudioDecoderConfig AudioConfig(int rate) {
  media::AudioDecoderConfig config;
  config.Initialize(media::kCodecOpus, media::kSampleFormatF32, media::CHANNEL_LAYOUT_STEREO,
                    rate, media::EmptyExtraData(), media::Unencrypted(), Ms(80), 0);
  return config;
}

media::VideoDecoderConfig VideoConfig(int width) {
  const gfx::Size size(width, 240);
  return media::VideoDecoderConfig(media::kCodecVP8, media::VIDEO_CODEC_PROFILE_UNKNOWN,
                                   media::PIXEL_FORMAT_YV12, media::COLOR_SPACE_UNSPECIFIED, size,
                                   gfx::Rect(size), size, media::EmptyExtraData(),
                                   media::Unencrypted());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Script script(data, size);
  scoped_refptr<media::MediaLog> media_log(new media::MediaLog());

  const int type = script.Byte() % 3;
  std::unique_ptr<media::SourceBufferStream> stream;
  if (type == 0) {
    stream.reset(new media::SourceBufferStream(AudioConfig(48000), media_log));
  } else if (type == 1) {
    stream.reset(new media::SourceBufferStream(VideoConfig(320), media_log));
  } else {
    stream.reset(new media::SourceBufferStream(
        media::TextTrackConfig(media::kTextSubtitles, "", "", ""), media_log));
  }

  bool end_of_stream = false;
  bool group_pending = false;
  media::DecodeTimestamp group_start = media::kNoDecodeTimestamp();
  int64_t next_dts_ms = 0;

  // The cap of 200 bounds the work however long the input is.
  for (int op = 0; op < 200 && !script.done(); ++op) {
    const uint8_t code = script.Byte();
    // Appends, removals, duration changes and collections happen only
    // while the stream is not ended.
    if (end_of_stream && code % 10 != 3 && code % 10 != 2) {
      // Seek (2) and read (3) leave the end mark in place. Any other code clears it first, even a
      // second 7, so MarkEndOfStream is not called on a stream already marked.
      stream->UnmarkEndOfStream();
      end_of_stream = false;
    }
    switch (code % 10) {
      case 0:
      case 1: {
        // Code 1 continues the current group, but the first append of a run opens one anyway,
        // because group_start is still unset.
        if (code % 10 == 0 || group_start == media::kNoDecodeTimestamp()) {
          next_dts_ms = script.Ms();
          // A time of 40 with factor 3 gives 120, and the group then starts at 117 to 120, never
          // below 0.
          next_dts_ms *= script.Byte() % 4;
          group_start = media::DecodeTimestamp::FromMilliseconds(
              std::max<int64_t>(0, next_dts_ms - script.Byte() % 4));
          stream->OnStartOfCodedFrameGroup(group_start);
          group_pending = true;
        }
        media::StreamParser::BufferQueue buffers;
        const int count = 1 + script.Byte() % 8;
        for (int i = 0; i < count; ++i) {
          const uint8_t flags = script.Byte();
          // Audio and text frames are all key frames. A video group must open with one, so it is
          // forced while the group is pending.
          const bool key_frame = (group_pending && i == 0) || type != 1 || flags % 3 == 0;
          scoped_refptr<media::StreamParserBuffer> buffer = media::StreamParserBuffer::CopyFrom(
              kPayload, 1 + flags % 4, key_frame, media::DemuxerStream::VIDEO, 0);
          // Decode times never go below the group's start; a decrease
          // within the group is the stream's to refuse.
          int64_t dts_ms = next_dts_ms + (flags & 0x80 ? -(flags % 3) : flags % 5);
          // From 100, flags 0x85 (133) steps back 133 % 3 = 1 to 99, and flags 4 steps on to 104.
          // If the group starts at 100, the 99 is raised to 100.
          dts_ms = std::max(dts_ms, group_start.ToPresentationTime().InMilliseconds());
          // Only video shifts presentation from decode time, by 0 to 30 ms, so its frames can be
          // shown out of decode order.
          const int64_t pts_ms = type == 1 ? dts_ms + script.Byte() % 4 * 10 : dts_ms;
          buffer->set_timestamp(Ms(pts_ms));
          buffer->SetDecodeTimestamp(media::DecodeTimestamp::FromMilliseconds(dts_ms));
          buffer->set_duration(Ms(flags % 7 == 0 ? 0 : 1 + flags % 40));
          buffer->set_is_duration_estimated(flags % 11 == 0);
          if (type == 0 && flags % 13 == 0) {
            scoped_refptr<media::StreamParserBuffer> preroll =
                media::StreamParserBuffer::CopyFrom(kPayload, 1, true,
                                                    media::DemuxerStream::VIDEO, 0);
            // The preroll ends where its frame starts, unless the frame starts before 5 ms: at 3
            // ms the preroll covers 0 to 5 and overlaps it.
            preroll->set_timestamp(Ms(std::max<int64_t>(0, pts_ms - 5)));
            preroll->set_duration(Ms(5));
            buffer->SetPrerollBuffer(preroll);
          }
          // A zero duration leaves the next frame based on the same decode time.
          next_dts_ms = dts_ms + buffer->duration().InMilliseconds();
          buffers.push_back(buffer);
        }
        // After a refused append the group stays pending, so a following code 1 append opens with
        // a key frame again. next_dts_ms keeps its advance either way.
        if (stream->Append(buffers))
          group_pending = false;
        break;
      }
      case 2:
        stream->Seek(Ms(script.Ms()));
        break;
      case 3: {
        const int reads = 1 + script.Byte() % 16;
        for (int i = 0; i < reads; ++i) {
          scoped_refptr<media::StreamParserBuffer> buffer;
          const media::SourceBufferStream::Status status = stream->GetNextBuffer(&buffer);
          // Fetching the new config acknowledges the change, after which reading can go on.
          if (status == media::SourceBufferStream::kConfigChange) {
            if (type == 0)
              stream->GetCurrentAudioDecoderConfig();
            else if (type == 1)
              stream->GetCurrentVideoDecoderConfig();
          } else if (status != media::SourceBufferStream::kSuccess) {
            break;
          }
        }
        break;
      }
      case 4: {
        const int64_t start = script.Ms();
        // Each value builds on the last, so start < end <= duration holds: 10, then 10 + 1 + 5 =
        // 16, then 16 + 0 = 16.
        const int64_t end = start + 1 + script.Ms();
        const int64_t duration = end + script.Ms();
        stream->Remove(Ms(start), Ms(end), Ms(duration));
        break;
      }
      case 5:
      {
        // Read in its own statement because argument evaluation order is unspecified, and the same
        // input must give the same call.
        const int64_t media_time = script.Ms();
        stream->GarbageCollectIfNeeded(media::DecodeTimestamp::FromMilliseconds(media_time),
                                       script.Byte() % 16);
      }
        break;
      case 6:
        stream->OnSetDuration(Ms(script.Ms()));
        break;
      case 7:
        stream->MarkEndOfStream();
        end_of_stream = true;
        break;
      case 8:
        // One choice of each pair equals the starting config, so an update may repeat it as well
        // as change it.
        if (type == 0)
          stream->UpdateAudioConfig(AudioConfig(script.Byte() % 2 ? 48000 : 24000));
        else if (type == 1)
          stream->UpdateVideoConfig(VideoConfig(script.Byte() % 2 ? 320 : 640));
        break;
      case 9:
        // Frames carry 1 to 4 bytes, so a limit this low is soon reached.
        stream->set_memory_limit(script.Byte() % 64);
        break;
    }
  }
  stream->GetBufferedTime();
  return 0;
}
