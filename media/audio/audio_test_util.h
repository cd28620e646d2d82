#ifndef MEDIA_AUDIO_AUDIO_TEST_UTIL_H_
#define MEDIA_AUDIO_AUDIO_TEST_UTIL_H_

namespace media {

// False (and |should_fail| false) when |requirement_met|. Otherwise warns
// with |requirement_text|, sets |should_fail| to whether the process runs
// with "require-audio-hardware-for-testing", and returns true.
bool ShouldAbortAudioTest(bool requirement_met, const char* requirement_text, bool* should_fail);

}  // namespace media

// Ends a test that needs audio hardware the machine lacks: a pass, or a
// failure when the hardware is required.
#define ABORT_AUDIO_TEST_IF_NOT(requirement)                                     \
  do {                                                                           \
    bool fail = false;                                                           \
    if (::media::ShouldAbortAudioTest(requirement, #requirement, &fail)) {       \
      if (fail)                                                                  \
        FAIL();                                                                  \
      else                                                                       \
        return;                                                                  \
    }                                                                            \
  } while (false)

#endif  // MEDIA_AUDIO_AUDIO_TEST_UTIL_H_
