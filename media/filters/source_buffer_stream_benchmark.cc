// Every appended frame passes through one SourceBufferStream, which also
// evicts old frames to stay under its memory limit: the cost of an append,
// its eviction and a read should not grow with what is buffered beyond the
// logarithmic lookups.

#include <stdint.h>

#include "benchmark/benchmark.h"
#include "media/base/media_log.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/media_util.h"
#include "media/base/video_decoder_config.h"
#include "media/filters/source_buffer_stream.h"

namespace media {
namespace {

const uint8_t kPayload[] = {0x42};
const int kFramesPerKeyframe = 5;
const base::TimeDelta kFrameDuration = base::TimeDelta::FromMicroseconds(33333);

VideoDecoderConfig Vp8Config() {
  const gfx::Size size(320, 240);
  return VideoDecoderConfig(kCodecVP8, VIDEO_CODEC_PROFILE_UNKNOWN, PIXEL_FORMAT_YV12,
                            COLOR_SPACE_UNSPECIFIED, size, gfx::Rect(size), size,
                            EmptyExtraData(), Unencrypted());
}

scoped_refptr<StreamParserBuffer> MakeFrame(int index) {
  scoped_refptr<StreamParserBuffer> buffer = StreamParserBuffer::CopyFrom(
      kPayload, sizeof(kPayload), index % kFramesPerKeyframe == 0, DemuxerStream::VIDEO, 0);
  buffer->set_timestamp(kFrameDuration * index);
  buffer->set_duration(kFrameDuration);
  return buffer;
}

// Appends one frame, evicting first as the demuxer does, and reads one,
// with about state.range(0) frames kept buffered between them.
void BM_AppendCollectAndRead(benchmark::State& state) {
  const int buffered_frames = static_cast<int>(state.range(0));
  scoped_refptr<MediaLog> media_log(new MediaLog());
  SourceBufferStream stream(Vp8Config(), media_log);
  stream.set_memory_limit(static_cast<size_t>(buffered_frames) * sizeof(kPayload));

  stream.OnStartOfCodedFrameGroup(DecodeTimestamp());
  StreamParser::BufferQueue queue;
  for (int i = 0; i < buffered_frames; ++i)
    queue.push_back(MakeFrame(i));
  stream.Append(queue);
  stream.Seek(base::TimeDelta());

  int next_index = buffered_frames;
  DecodeTimestamp media_time;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stream.GarbageCollectIfNeeded(media_time, sizeof(kPayload)));
    StreamParser::BufferQueue one_frame(1, MakeFrame(next_index++));
    benchmark::DoNotOptimize(stream.Append(one_frame));
    scoped_refptr<StreamParserBuffer> buffer;
    benchmark::DoNotOptimize(stream.GetNextBuffer(&buffer));
    media_time = buffer->GetDecodeTimestamp();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["buffered"] = static_cast<double>(stream.GetBufferedSize());
}
BENCHMARK(BM_AppendCollectAndRead)->Arg(10)->Arg(1000)->Arg(100000);

// Evicting one GOP from the front of a full stream.
void BM_GarbageCollectAtLimit(benchmark::State& state) {
  const int buffered_frames = static_cast<int>(state.range(0));
  scoped_refptr<MediaLog> media_log(new MediaLog());
  SourceBufferStream stream(Vp8Config(), media_log);

  stream.OnStartOfCodedFrameGroup(DecodeTimestamp());
  StreamParser::BufferQueue queue;
  for (int i = 0; i < buffered_frames; ++i)
    queue.push_back(MakeFrame(i));
  stream.Append(queue);

  int next_index = buffered_frames;
  for (auto _ : state) {
    // Keep the stream full: one GOP in, one GOP out.
    state.PauseTiming();
    StreamParser::BufferQueue gop;
    for (int i = 0; i < kFramesPerKeyframe; ++i)
      gop.push_back(MakeFrame(next_index++));
    stream.Append(gop);
    stream.set_memory_limit(stream.GetBufferedSize() - 1);
    const DecodeTimestamp media_time =
        DecodeTimestamp::FromPresentationTime(kFrameDuration * (next_index - 1));
    state.ResumeTiming();
    benchmark::DoNotOptimize(stream.GarbageCollectIfNeeded(media_time, 0));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GarbageCollectAtLimit)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace media
