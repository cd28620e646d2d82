// Cost of picking the frame for one render interval, with a steady queue of
// 30 fps frames on common display rates. Each iteration renders one interval
// and, when a frame has left the queue, enqueues the next one, so the
// queue length stays at the given count.

#include <vector>

#include "base/bind.h"
#include "benchmark/benchmark.h"
#include "media/base/video_frame.h"
#include "media/filters/video_renderer_algorithm.h"

namespace media {
namespace {

const double kFrameRate = 30;

// Media time runs with the wall clock from a fixed origin.
bool WallClockTimes(base::TimeTicks origin,
                    const std::vector<base::TimeDelta>& media_timestamps,
                    std::vector<base::TimeTicks>* wall_clock_times) {
  for (const base::TimeDelta& timestamp : media_timestamps)
    wall_clock_times->push_back(origin + timestamp);
  if (media_timestamps.empty())
    wall_clock_times->push_back(origin);
  return true;
}

base::TimeDelta FrameTimestamp(int64_t index) {
  return base::TimeDelta::FromMicroseconds(static_cast<int64_t>(index * 1e6 / kFrameRate));
}

void BM_Render(benchmark::State& state) {
  const double display_rate = static_cast<double>(state.range(0));
  const size_t queued_frames = static_cast<size_t>(state.range(1));
  const base::TimeTicks origin = base::TimeTicks() + base::TimeDelta::FromSeconds(1);
  VideoRendererAlgorithm algorithm(base::Bind(&WallClockTimes, origin));

  // Frames are recycled once they have left the queue, so no allocation is
  // timed.
  const gfx::Size size(8, 8);
  std::vector<scoped_refptr<VideoFrame>> frames;
  for (size_t i = 0; i < queued_frames + 2; ++i) {
    frames.push_back(VideoFrame::CreateFrame(PIXEL_FORMAT_YV12, size, gfx::Rect(size), size,
                                             base::TimeDelta()));
  }
  int64_t next_frame = 0;
  auto enqueue_next = [&] {
    const scoped_refptr<VideoFrame>& frame = frames[next_frame % frames.size()];
    frame->set_timestamp(FrameTimestamp(next_frame++));
    algorithm.EnqueueFrame(frame);
  };
  while (algorithm.frames_queued() < queued_frames)
    enqueue_next();

  const base::TimeDelta interval = base::TimeDelta::FromSecondsD(1.0 / display_rate);
  base::TimeTicks deadline_min = origin;
  for (auto _ : state) {
    size_t frames_dropped = 0;
    benchmark::DoNotOptimize(
        algorithm.Render(deadline_min, deadline_min + interval, &frames_dropped).get());
    deadline_min += interval;
    while (algorithm.frames_queued() < queued_frames)
      enqueue_next();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Render)->ArgsProduct({{30, 60, 144}, {4, 12, 24}});

}  // namespace
}  // namespace media
