// Demuxed text buffers carry a cue's id and settings in their side data,
// which comes from the media file.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer_stream.h"
#include "media/base/text_renderer.h"
#include "media/base/text_track.h"
#include "media/base/text_track_config.h"
#include "media/base/timestamp_constants.h"

namespace {

// Builds one text buffer from the input and plays it through a TextRenderer on a single message
// loop. The renderer gets its track from AddTrack and reads from OneBufferStream, which replies by
// posted task, first with the buffer and then with end of stream. The resulting cue goes to
// SinkTextTrack. Replies wait in the queue, so the loop runs until idle after each stage.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

// Answers the renderer's first read with the fuzzed buffer, later ones with
// end of stream.
class OneBufferStream : public media::DemuxerStream {
 public:
  explicit OneBufferStream(scoped_refptr<media::DecoderBuffer> buffer)
      : buffer_(std::move(buffer)) {}

  void Read(const ReadCB& read_cb) override {
    scoped_refptr<media::DecoderBuffer> buffer =
        buffer_ ? buffer_ : media::DecoderBuffer::CreateEOSBuffer();
    // Dropped before the reply, so the next read finds nothing and gets end of stream.
    buffer_ = nullptr;
    // Posting keeps the callback from re-entering the renderer inside its own Read call.
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::Bind(read_cb, kOk, buffer));
  }
  media::AudioDecoderConfig audio_decoder_config() override {
    return media::AudioDecoderConfig();
  }
  media::VideoDecoderConfig video_decoder_config() override {
    return media::VideoDecoderConfig();
  }
  Type type() const override { return TEXT; }
  bool SupportsConfigChanges() override { return false; }
  media::VideoRotation video_rotation() override { return media::VIDEO_ROTATION_0; }

 private:
  scoped_refptr<media::DecoderBuffer> buffer_;
};

class SinkTextTrack : public media::TextTrack {
 public:
  void addWebVTTCue(const base::TimeDelta&,
                    const base::TimeDelta&,
                    const std::string& id,
                    const std::string& content,
                    const std::string& settings) override {
    // Summing the sizes uses the strings without keeping them.
    total_ += id.size() + content.size() + settings.size();
  }

 private:
  size_t total_ = 0;
};

void AddTrack(const media::TextTrackConfig&, const media::AddTextTrackDoneCB& done_cb) {
  done_cb.Run(std::unique_ptr<media::TextTrack>(new SinkTextTrack()));
}

void DoNothing() {}

}  // namespace

// Input: 8 bytes of timestamp, 8 of duration, 1 of side-data length, the
// side data (at least 2 bytes, as every demuxer writes), then the cue text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made once and shared by every input, so each run should leave its queue empty.
  static base::MessageLoop* message_loop = new base::MessageLoop();
  if (size < 17)
    return 0;

  int64_t timestamp_us = 0;
  int64_t duration_us = 0;
  memcpy(&timestamp_us, data, 8);
  memcpy(&duration_us, data + 8, 8);
  // The length is 2 to 255. With 30 input bytes and a length byte of 5, 13 bytes follow the
  // header: 5 of side data and 8 of cue text.
  size_t side_data_size = std::max<size_t>(2, data[16]);
  data += 17;
  size -= 17;
  if (side_data_size > size)
    return 0;

  scoped_refptr<media::DecoderBuffer> buffer = media::DecoderBuffer::CopyFrom(
      data + side_data_size, size - side_data_size, data, side_data_size);
  buffer->set_timestamp(base::TimeDelta::FromMicroseconds(timestamp_us));
  // A demuxer writes a duration it knows, or none.
  buffer->set_duration(duration_us < 0 ? media::kNoTimestamp
                                       : std::min(base::TimeDelta::FromMicroseconds(duration_us),
                                                  media::kInfiniteDuration -
                                                      base::TimeDelta::FromMicroseconds(1)));

  // Declared outside the block so that it outlives the renderer, which is given only its address.
  OneBufferStream stream(buffer);
  {
    media::TextRenderer renderer(message_loop->task_runner(), base::Bind(&AddTrack));
    renderer.Initialize(base::Bind(&DoNothing));
    renderer.AddTextStream(&stream, media::TextTrackConfig());
    base::RunLoop().RunUntilIdle();
    renderer.StartPlaying();
    base::RunLoop().RunUntilIdle();
  }
  // Runs what the renderer's destruction left queued while the stream still exists.
  base::RunLoop().RunUntilIdle();
  return 0;
}
