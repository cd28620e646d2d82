#include "media/audio/audio_test_util.h"

#include "base/command_line.h"
#include "base/logging.h"

namespace media {

namespace {

const char kRequireAudioHardwareForTesting[] = "require-audio-hardware-for-testing";

}  // namespace

bool ShouldAbortAudioTest(bool requirement_met, const char* requirement_text, bool* should_fail) {
  *should_fail = false;
  if (requirement_met)
    return false;
  LOG(WARNING) << "Requirement(s) not satisfied (" << requirement_text << ")";
  *should_fail =
      base::CommandLine::ForCurrentProcess()->HasSwitch(kRequireAudioHardwareForTesting);
  return true;
}

}  // namespace media
