// ChunkDemuxer driven by a script: appends of the input's bytes to a WebM or
// an MP4 source, interleaved with the client calls of Media Source.
//
// Input: byte 0 picks the MIME type (bit 0: MP4), then commands, each an
// opcode byte and its arguments:
//   0 n  append the next 1 + n * 8 bytes      5 t  SetDuration(t seconds)
//   1 t  Remove(t, t + 0.5 s)                6     MarkEndOfStream
//   2 t  EvictCodedFrames at t               7     UnmarkEndOfStream
//   3 t  seek to t (and complete it)         8 t  set the append window start
//   4 t  set the timestamp offset            9 t  set the append window end
// t is a byte read as tenths of a second; 255 means something extreme
// (infinity, NaN, the largest values) where the call takes it. Seeks wait for
// the initialization, as the pipeline's do.

#include <stddef.h>
#include <stdint.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "media/base/demuxer.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/timestamp_constants.h"
#include "media/filters/chunk_demuxer.h"

namespace {

class NullHost : public media::DemuxerHost {
 public:
  void OnBufferedTimeRangesChanged(const media::Ranges<base::TimeDelta>&) override {}
  void SetDuration(base::TimeDelta) override {}
  void OnDemuxerError(media::PipelineStatus) override {}
  void AddTextStream(media::DemuxerStream*, const media::TextTrackConfig&) override {}
  void RemoveTextStream(media::DemuxerStream*) override {}
};

void OnStatus(media::PipelineStatus) {}
void OnInitDone(bool* initialized, media::PipelineStatus status) {
  *initialized = status == media::PIPELINE_OK;
}
void OnInitData(media::EmeInitDataType, const std::vector<uint8_t>&) {}
void OnTracks(std::unique_ptr<media::MediaTracks>) {}

base::TimeDelta TimeOf(uint8_t t) {
  if (t == 255)
    return media::kInfiniteDuration;
  return base::TimeDelta::FromMilliseconds(100 * t);
}

}  // namespace

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  // The process-wide state the engine reads (codec switches, the loop its
  // callbacks are posted to), made once.
  static base::MessageLoop* message_loop = [] {
    base::CommandLine::Init(0, nullptr);
    return new base::MessageLoop();
  }();
  (void)message_loop;

  const bool mp4 = data[0] & 1;
  size_t pos = 1;
  NullHost host;
  std::unique_ptr<media::ChunkDemuxer> demuxer(new media::ChunkDemuxer(
      base::Bind([]() {}), base::Bind(&OnInitData), new media::MediaLog()));
  // Seeks are the pipeline's, which makes them only once initialized.
  bool initialized = false;
  demuxer->Initialize(&host, base::Bind(&OnInitDone, &initialized), true);
  const std::string id = "source";
  const media::ChunkDemuxer::Status status =
      mp4 ? demuxer->AddId(id, "video/mp4", "avc1.64001F,mp4a.40.2")
          : demuxer->AddId(id, "video/webm", "vorbis,vp8");
  if (status != media::ChunkDemuxer::kOk)
    return 0;
  demuxer->SetTracksWatcher(id, base::Bind(&OnTracks));

  base::TimeDelta window_start;
  base::TimeDelta window_end = media::kInfiniteDuration;
  base::TimeDelta timestamp_offset;
  bool ended = false;

  while (pos < size) {
    const uint8_t op = data[pos++] % 10;
    const uint8_t arg = pos < size ? data[pos] : 0;
    if (op != 6 && op != 7)
      ++pos;
    switch (op) {
      case 0: {
        const size_t n = std::min<size_t>(1 + arg * 8, size - std::min(pos, size));
        if (n > 0 && pos < size) {
          demuxer->AppendData(id, data + pos, n, window_start, window_end, &timestamp_offset);
          pos += n;
        }
        break;
      }
      case 1:
        demuxer->Remove(id, TimeOf(arg), TimeOf(arg) + base::TimeDelta::FromMilliseconds(500));
        break;
      case 2:
        demuxer->EvictCodedFrames(id, TimeOf(arg), arg * 1024);
        break;
      case 3: {
        if (!initialized)
          break;
        const base::TimeDelta t =
            arg == 255 ? base::TimeDelta::FromSeconds(100000) : TimeOf(arg);
        demuxer->StartWaitingForSeek(t);
        demuxer->Seek(t, base::Bind(&OnStatus));
        demuxer->CancelPendingSeek(t);
        break;
      }
      case 4:
        if (!demuxer->IsParsingMediaSegment(id))
          timestamp_offset = arg == 255 ? -base::TimeDelta::FromSeconds(100000) : TimeOf(arg);
        break;
      case 5:
        demuxer->SetDuration(arg == 255 ? std::numeric_limits<double>::quiet_NaN()
                                        : (arg == 254 ? std::numeric_limits<double>::max()
                                                      : arg / 10.0));
        break;
      case 6:
        if (!ended)
          demuxer->MarkEndOfStream(media::PIPELINE_OK);
        ended = true;
        break;
      case 7:
        if (ended)
          demuxer->UnmarkEndOfStream();
        ended = false;
        break;
      case 8:
        window_start = arg == 255 ? base::TimeDelta() : TimeOf(arg);
        break;
      case 9:
        window_end = TimeOf(arg);
        break;
    }
    base::RunLoop().RunUntilIdle();
  }
  demuxer->Shutdown();
  base::RunLoop().RunUntilIdle();
  return 0;
}
