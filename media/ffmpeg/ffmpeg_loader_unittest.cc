#include "media/ffmpeg/ffmpeg_loader.h"

#include <link.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace media {

namespace {

// How many of FFmpeg's libraries the process has mapped, as the dynamic
// loader tells, whatever the loader of ours believes.
int MappedFFmpegLibraries() {
  int count = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        for (const char* name : {"/libavformat.so", "/libavcodec.so", "/libavutil.so"}) {
          if (info->dlpi_name && strstr(info->dlpi_name, name))
            ++*static_cast<int*>(data);
        }
        return 0;
      },
      &count);
  return count;
}

// In a death test's child, which has gone through the test suite's start-up
// and runs nothing else: reports a failed check on stderr and exits with 1.
void Fail(const char* what) {
  fprintf(stderr, "failed: %s\n", what);
  _exit(1);
}

}  // namespace

// The media start-up (which the test suite has done) loads no FFmpeg; the
// first call into FFmpeg loads it, set up before that call reaches it: the
// call, a variadic one, prints nothing.
TEST(FFmpegLoaderTest, FirstCallLoadsFFmpegSetUp) {
  EXPECT_EXIT(
      {
#if defined(ORBELLE_FFMPEG_ON_DEMAND)
        if (IsFFmpegLoaded() || MappedFFmpegLibraries() != 0)
          Fail("FFmpeg loaded at start-up");
#endif
        av_log(nullptr, AV_LOG_ERROR, "loud %s %d %g\n", "first", 1, 0.5);
        if (!IsFFmpegLoaded() || MappedFFmpegLibraries() != 3)
          Fail("FFmpeg not loaded by its first call");
        if (av_log_get_level() != AV_LOG_QUIET)
          Fail("FFmpeg's log not quiet");
        av_log(nullptr, AV_LOG_ERROR, "loud %s\n", "second");
        _exit(0);
      },
      testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("loud")));
}

// Calls that race to be the first each reach FFmpeg once it is loaded, with
// every argument: those in each integer and vector argument register, the
// vector register count of a variadic call, and those on the stack.
TEST(FFmpegLoaderTest, FirstCallsKeepTheirArguments) {
  EXPECT_EXIT(
      {
        static const char kFormat[] = "%d %d %d %d %d %d %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %s";
        std::atomic<bool> go{false};
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
          threads.emplace_back([&, t] {
            while (!go.load())
              continue;
            const int i = 10 * t;
            const double d = t + 0.25;
            char* got = av_asprintf(kFormat, i + 1, i + 2, i + 3, i + 4, i + 5, i + 6, d + 1,
                                    d + 2, d + 3, d + 4, d + 5, d + 6, d + 7, d + 8, d + 9, "end");
            char expected[256];
            snprintf(expected, sizeof(expected), kFormat, i + 1, i + 2, i + 3, i + 4, i + 5, i + 6,
                     d + 1, d + 2, d + 3, d + 4, d + 5, d + 6, d + 7, d + 8, d + 9, "end");
            if (!got || strcmp(got, expected) != 0) {
              fprintf(stderr, "got \"%s\", expected \"%s\"\n", got ? got : "(null)", expected);
              ++wrong;
            }
            av_freep(&got);
          });
        }
        go = true;
        for (std::thread& thread : threads)
          thread.join();
        if (wrong.load())
          Fail("arguments lost");
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace media
