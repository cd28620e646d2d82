// A pooled frame of a repeated geometry should cost a wrapper, not an
// allocation and zero fill: compare the pool with fresh zeroed frames.

#include "benchmark/benchmark.h"
#include "media/base/video_frame.h"
#include "media/base/video_frame_pool.h"

namespace media {
namespace {

gfx::Size SizeOf(const benchmark::State& state) {
  return gfx::Size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_PoolCreateFrame(benchmark::State& state) {
  const gfx::Size size = SizeOf(state);
  VideoFramePool pool;
  for (auto _ : state) {
    scoped_refptr<VideoFrame> frame =
        pool.CreateFrame(PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, base::TimeDelta());
    benchmark::DoNotOptimize(frame->data(VideoFrame::kYPlane));
  }
}
BENCHMARK(BM_PoolCreateFrame)->Args({320, 240})->Args({1920, 1080});

void BM_CreateZeroInitializedFrame(benchmark::State& state) {
  const gfx::Size size = SizeOf(state);
  for (auto _ : state) {
    scoped_refptr<VideoFrame> frame = VideoFrame::CreateZeroInitializedFrame(
        PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, base::TimeDelta());
    benchmark::DoNotOptimize(frame->data(VideoFrame::kYPlane));
  }
}
BENCHMARK(BM_CreateZeroInitializedFrame)->Args({320, 240})->Args({1920, 1080});

}  // namespace
}  // namespace media
