// FFmpegDemuxer reading every packet of every stream of a file in memory,
// beside a bare av_read_frame loop over the same bytes
// (bench/peers/ffmpeg_read_frame_benchmark.cc): the cost of the demuxer's
// thread hops, copies and timestamp work. Opening, probing and stopping are
// left out of both timings: packets per second is the measure.

#include <stdint.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/barrier_closure.h"
#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer.h"
#include "media/base/media.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/filters/blocking_url_protocol.h"
#include "media/filters/ffmpeg_demuxer.h"
#include "media/filters/ffmpeg_glue.h"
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

// Times |read_streams|(demuxer, &packets) over a demuxer opened afresh for
// every iteration; opening, stopping and closing stay outside the timing, as
// the peer's opening and closing of its context do.
template <typename ReadStreams>
void TimeDemuxerReads(benchmark::State& state, ReadStreams read_streams) {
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
    read_streams(demuxer.get(), &packets);
    state.PauseTiming();
    demuxer->Stop();
    demuxer.reset();
    state.ResumeTiming();
  }
  base::RunLoop().RunUntilIdle();
  state.SetItemsProcessed(packets);
  state.SetLabel(kDemuxFiles[state.range(0)]);
}

// Each stream read to its end in turn.
void BM_FFmpegDemuxerReadAll(benchmark::State& state) {
  TimeDemuxerReads(state, [](FFmpegDemuxer* demuxer, int64_t* packets) {
    for (DemuxerStream* stream : demuxer->GetAllStreams()) {
      base::RunLoop run_loop;
      StreamReader reader = {stream, packets, run_loop.QuitClosure()};
      reader.ReadNext();
      run_loop.Run();
    }
  });
}
BENCHMARK(BM_FFmpegDemuxerReadAll)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// The same with every stream read at once, as a pipeline's decoder streams
// read: a stream's reads need not wait for the file's last packet.
void BM_FFmpegDemuxerReadAllAtOnce(benchmark::State& state) {
  TimeDemuxerReads(state, [](FFmpegDemuxer* demuxer, int64_t* packets) {
    const std::vector<DemuxerStream*> streams = demuxer->GetAllStreams();
    base::RunLoop run_loop;
    const base::Closure all_ended = base::BarrierClosure(streams.size(), run_loop.QuitClosure());
    std::vector<StreamReader> readers;
    for (DemuxerStream* stream : streams)
      readers.push_back({stream, packets, all_ended});
    for (StreamReader& reader : readers)
      reader.ReadNext();
    run_loop.Run();
  });
}
BENCHMARK(BM_FFmpegDemuxerReadAllAtOnce)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// The least BM_FFmpegDemuxerReadAll's work can cost under FFmpegDemuxer's
// contracts, with the same library calls: FFmpeg reads on a thread of its
// own, through FFmpegGlue and BlockingUrlProtocol over the same data
// source; packets cross in batches as ours do (two asked for at a time, 32
// then 64 packets, one hop each way per batch, spent packets going back
// with the next request); every payload is copied into a DecoderBuffer
// queued for its stream; every read is answered by a posted task. Nothing
// else: no timestamps, side data, ranges, limits or checks.
class FloorDemuxer {
 public:
  explicit FloorDemuxer(FFmpegGlue* glue)
      : format_(glue->format_context()), thread_("FloorDemuxer"), weak_factory_(this) {
    CHECK(thread_.Start());
  }

  // Opened and probed on its own thread, as the demuxer opens, so FFmpeg's
  // state is where the reads run.
  bool Open(FFmpegGlue* glue) {
    bool opened = false;
    base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
    thread_.task_runner()->PostTask(FROM_HERE, base::Bind(&OpenOnThread, glue, &opened, &done));
    done.Wait();
    queues_.resize(format_->nb_streams);
    pending_.resize(format_->nb_streams);
    return opened;
  }

  size_t streams() const { return queues_.size(); }

  // Replies still on their way are dropped; the thread's last tasks finish
  // first.
  ~FloorDemuxer() { thread_.Stop(); }

  void Read(size_t stream, const DemuxerStream::ReadCB& read_cb) {
    if (!queues_[stream].empty()) {
      Answer(read_cb, queues_[stream].front());
      queues_[stream].pop_front();
    } else if (ended_) {
      Answer(read_cb, DecoderBuffer::CreateEOSBuffer());
    } else {
      pending_[stream] = read_cb;
      AskForBatches();
    }
  }

 private:
  struct Batch {
    std::vector<ScopedAVPacket> packets;
    std::vector<ScopedAVPacket> spent;
    int result = 0;
  };

  static void OpenOnThread(FFmpegGlue* glue, bool* opened, base::WaitableEvent* done) {
    *opened = glue->OpenContext() && avformat_find_stream_info(glue->format_context(), nullptr) >= 0;
    done->Signal();
  }

  static void ReadBatch(AVFormatContext* format, size_t max_packets, Batch* batch) {
    std::vector<ScopedAVPacket> spent;
    spent.swap(batch->spent);
    for (const ScopedAVPacket& packet : spent)
      av_packet_unref(packet.get());
    while (batch->packets.size() < max_packets) {
      ScopedAVPacket packet;
      if (spent.empty()) {
        packet.reset(av_packet_alloc());
      } else {
        packet = std::move(spent.back());
        spent.pop_back();
      }
      batch->result = av_read_frame(format, packet.get());
      if (batch->result < 0)
        return;
      batch->packets.push_back(std::move(packet));
    }
  }

  void AskForBatches() {
    bool waiting = false;
    for (const DemuxerStream::ReadCB& read_cb : pending_)
      waiting |= !read_cb.is_null();
    while (waiting && batches_in_flight_ < 2 && !ended_) {
      ++batches_in_flight_;
      Batch* batch = new Batch();
      batch->spent.swap(spent_);
      thread_.task_runner()->PostTaskAndReply(
          FROM_HERE, base::Bind(&ReadBatch, format_, batch_packets_, batch),
          base::Bind(&FloorDemuxer::OnBatch, weak_factory_.GetWeakPtr(), base::Owned(batch)));
      batch_packets_ = 64;
    }
  }

  void OnBatch(Batch* batch) {
    --batches_in_flight_;
    if (ended_)
      return;
    if (batch->result >= 0)
      AskForBatches();
    for (ScopedAVPacket& packet : batch->packets) {
      const size_t stream = static_cast<size_t>(packet->stream_index);
      if (stream < queues_.size() && packet->data) {
        scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(packet->data, packet->size);
        if (!pending_[stream].is_null())
          Answer(base::ResetAndReturn(&pending_[stream]), buffer);
        else
          queues_[stream].push_back(buffer);
      }
      spent_.push_back(std::move(packet));
    }
    if (batch->result < 0) {
      ended_ = true;
      for (DemuxerStream::ReadCB& read_cb : pending_) {
        if (!read_cb.is_null())
          Answer(base::ResetAndReturn(&read_cb), DecoderBuffer::CreateEOSBuffer());
      }
      return;
    }
    AskForBatches();
  }

  static void Answer(const DemuxerStream::ReadCB& read_cb, scoped_refptr<DecoderBuffer> buffer) {
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::Bind(read_cb, DemuxerStream::kOk, std::move(buffer)));
  }

  AVFormatContext* const format_;
  base::Thread thread_;
  std::vector<std::deque<scoped_refptr<DecoderBuffer>>> queues_;
  std::vector<DemuxerStream::ReadCB> pending_;
  std::vector<ScopedAVPacket> spent_;
  size_t batches_in_flight_ = 0;
  size_t batch_packets_ = 32;
  bool ended_ = false;
  base::WeakPtrFactory<FloorDemuxer> weak_factory_;
};

// Reads one stream of a FloorDemuxer to its end, as StreamReader does.
struct FloorReader {
  void ReadNext() { demuxer->Read(stream, base::Bind(&FloorReader::OnRead, base::Unretained(this))); }
  void OnRead(DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
    if (status != DemuxerStream::kOk || buffer->end_of_stream()) {
      quit.Run();
      return;
    }
    ++*packets;
    ReadNext();
  }

  FloorDemuxer* demuxer;
  size_t stream;
  int64_t* packets;
  base::Closure quit;
};

void IgnoreError() {}

void BM_FFmpegDemuxerFloor(benchmark::State& state) {
  const std::string file = bench::ReadTestFile(kDemuxFiles[state.range(0)]);
  if (file.empty()) {
    state.SkipWithError("test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  logging::SetMinLogLevel(logging::LOG_FATAL);
  InitializeMediaLibrary();
  base::MessageLoop message_loop;
  int64_t packets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryDataSource data_source(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    BlockingUrlProtocol protocol(&data_source, base::Bind(&IgnoreError));
    FFmpegGlue glue(&protocol);
    std::unique_ptr<FloorDemuxer> demuxer(new FloorDemuxer(&glue));
    if (!demuxer->Open(&glue)) {
      state.SkipWithError("open failed");
      return;
    }
    state.ResumeTiming();
    // Stream by stream, as BM_FFmpegDemuxerReadAll reads.
    for (size_t stream = 0; stream < demuxer->streams(); ++stream) {
      base::RunLoop run_loop;
      FloorReader reader = {demuxer.get(), stream, &packets, run_loop.QuitClosure()};
      reader.ReadNext();
      run_loop.Run();
    }
    state.PauseTiming();
    demuxer.reset();
    base::RunLoop().RunUntilIdle();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(packets);
  state.SetLabel(kDemuxFiles[state.range(0)]);
}
BENCHMARK(BM_FFmpegDemuxerFloor)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace media
