// FFmpegDemuxer over a MemoryDataSource holding the input: initialise, read
// every stream to its end (through the AAC and H.264 packet converters when
// the input's last byte is odd), seek to a time that byte chooses and read
// on, then stop.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer.h"
#include "media/base/media.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/text_track_config.h"
#include "media/filters/ffmpeg_demuxer.h"
#include "media/filters/memory_data_source.h"

namespace {

const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);
const bool kMediaInitialized = (media::InitializeMediaLibrary(), true);

// Reads per input, over all streams: enough for the seeds, bounded for
// inputs that never end.
const int kMaxReads = 1000;

class NullDemuxerHost : public media::DemuxerHost {
 public:
  void OnBufferedTimeRangesChanged(const media::Ranges<base::TimeDelta>&) override {}
  void SetDuration(base::TimeDelta duration) override { duration_ = duration; }
  void OnDemuxerError(media::PipelineStatus) override {}
  void AddTextStream(media::DemuxerStream*, const media::TextTrackConfig&) override {}
  void RemoveTextStream(media::DemuxerStream*) override {}

  base::TimeDelta duration_;
};

void OnStatus(media::PipelineStatus* out, const base::Closure& quit, media::PipelineStatus status) {
  *out = status;
  quit.Run();
}

void OnRead(bool* ended, const base::Closure& quit, media::DemuxerStream::Status status,
            const scoped_refptr<media::DecoderBuffer>& buffer) {
  *ended = status != media::DemuxerStream::kOk || !buffer || buffer->end_of_stream();
  quit.Run();
}

void OnTracks(std::unique_ptr<media::MediaTracks> tracks) {
  CHECK(tracks);
}

void OnInitData(media::EmeInitDataType, const std::vector<uint8_t>&) {}

// Reads |stream| until its end or until |reads_left| runs out.
void ReadToEnd(media::DemuxerStream* stream, int* reads_left) {
  bool ended = false;
  while (!ended && (*reads_left)-- > 0) {
    base::RunLoop run_loop;
    stream->Read(base::Bind(&OnRead, &ended, run_loop.QuitClosure()));
    run_loop.Run();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::MessageLoop* message_loop = new base::MessageLoop();

  media::MemoryDataSource data_source(data, size);
  NullDemuxerHost host;
  std::unique_ptr<media::FFmpegDemuxer> demuxer(new media::FFmpegDemuxer(
      message_loop->task_runner(), &data_source, base::Bind(&OnInitData), base::Bind(&OnTracks),
      new media::MediaLog()));

  media::PipelineStatus status = media::PIPELINE_ERROR_ABORT;
  {
    base::RunLoop run_loop;
    demuxer->Initialize(&host, base::Bind(&OnStatus, &status, run_loop.QuitClosure()), true);
    run_loop.Run();
  }

  if (status == media::PIPELINE_OK) {
    int reads_left = kMaxReads;
    std::vector<media::DemuxerStream*> streams = demuxer->GetAllStreams();
    if (size && (data[size - 1] & 1)) {
      for (media::DemuxerStream* stream : streams)
        stream->EnableBitstreamConverter();
    }
    for (media::DemuxerStream* stream : streams)
      ReadToEnd(stream, &reads_left);

    // A seek to a fraction of the duration, or of ten seconds without one.
    const base::TimeDelta span = host.duration_ > base::TimeDelta() &&
                                         host.duration_ != media::kInfiniteDuration
                                     ? host.duration_
                                     : base::TimeDelta::FromSeconds(10);
    const base::TimeDelta seek_time = span * (size ? data[size - 1] / 255.0 : 0.5);
    {
      base::RunLoop run_loop;
      demuxer->Seek(seek_time, base::Bind(&OnStatus, &status, run_loop.QuitClosure()));
      run_loop.Run();
    }
    for (media::DemuxerStream* stream : streams)
      ReadToEnd(stream, &reads_left);
  }

  demuxer->Stop();
  demuxer.reset();
  base::RunLoop().RunUntilIdle();
  return 0;
}
