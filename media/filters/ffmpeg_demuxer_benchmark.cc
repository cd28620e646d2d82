// FFmpegDemuxer reading every packet of every stream of a file in memory,
// beside a bare av_read_frame loop over the same bytes
// (bench/peers/ffmpeg_read_frame_benchmark.cc): the cost of the demuxer's
// thread hops, copies and timestamp work. Opening, probing and stopping are
// left out of both timings: packets per second is the measure.

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer.h"
#include "media/base/media.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/filters/ffmpeg_demuxer.h"
#include "media/filters/memory_data_source.h"

namespace media {

namespace {

const char* const kDemuxFiles[] = {"bear-320x240.webm", "bear.mp4"};

class NullHost : public DemuxerHost {
 public:
  void OnBufferedTimeRangesChanged(const Ranges<base::TimeDelta>&) override {}
  void SetDuration(base::TimeDelta) override {}
  void OnDemuxerError(PipelineStatus) override {}
  void AddTextStream(DemuxerStream*, const TextTrackConfig&) override {}
  void RemoveTextStream(DemuxerStream*) override {}
};

void OnStatus(PipelineStatus* out, const base::Closure& quit, PipelineStatus status) {
  *out = status;
  quit.Run();
}

// Reads a stream to its end, each read issued from the last one's callback,
// as a decoder stream does.
struct StreamReader {
  void ReadNext() {
    stream->Read(base::Bind(&StreamReader::OnRead, base::Unretained(this)));
  }
  void OnRead(DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
    if (status != DemuxerStream::kOk || buffer->end_of_stream()) {
      quit.Run();
      return;
    }
    ++*packets;
    ReadNext();
  }

  DemuxerStream* stream;
  int64_t* packets;
  base::Closure quit;
};

void OnTracks(std::unique_ptr<MediaTracks>) {}
void OnInitData(EmeInitDataType, const std::vector<uint8_t>&) {}

void BM_FFmpegDemuxerReadAll(benchmark::State& state) {
  const std::string file = bench::ReadTestFile(kDemuxFiles[state.range(0)]);
  if (file.empty()) {
    state.SkipWithError("test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  logging::SetMinLogLevel(logging::LOG_FATAL);
  InitializeMediaLibrary();
  base::MessageLoop message_loop;
  scoped_refptr<MediaLog> media_log(new MediaLog());
  int64_t packets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryDataSource data_source(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    NullHost host;
    std::unique_ptr<FFmpegDemuxer> demuxer(new FFmpegDemuxer(message_loop.task_runner(),
                                                             &data_source, base::Bind(&OnInitData),
                                                             base::Bind(&OnTracks), media_log));
    PipelineStatus status = PIPELINE_ERROR_ABORT;
    {
      base::RunLoop run_loop;
      demuxer->Initialize(&host, base::Bind(&OnStatus, &status, run_loop.QuitClosure()), false);
      run_loop.Run();
    }
    if (status != PIPELINE_OK) {
      state.SkipWithError("initialisation failed");
      return;
    }
    state.ResumeTiming();
    for (DemuxerStream* stream : demuxer->GetAllStreams()) {
      base::RunLoop run_loop;
      StreamReader reader = {stream, &packets, run_loop.QuitClosure()};
      reader.ReadNext();
      run_loop.Run();
    }
    // Stopped and closed outside the timing, as the peer closes its context.
    state.PauseTiming();
    demuxer->Stop();
    demuxer.reset();
    state.ResumeTiming();
  }
  base::RunLoop().RunUntilIdle();
  state.SetItemsProcessed(packets);
  state.SetLabel(kDemuxFiles[state.range(0)]);
}
BENCHMARK(BM_FFmpegDemuxerReadAll)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace media
