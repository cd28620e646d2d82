#include "media/base/media.h"

#include "gtest/gtest.h"

extern "C" {
#include <libavutil/log.h>
}

namespace media {

TEST(MediaTest, InitializeMediaLibraryOnce) {
  InitializeMediaLibrary();
  EXPECT_EQ(AV_LOG_QUIET, av_log_get_level());

  // A second call does nothing, so it does not undo a later change.
  av_log_set_level(AV_LOG_INFO);
  InitializeMediaLibrary();
  EXPECT_EQ(AV_LOG_INFO, av_log_get_level());
  av_log_set_level(AV_LOG_QUIET);
}

}  // namespace media
