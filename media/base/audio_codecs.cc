#include "media/base/audio_codecs.h"

#include "base/logging.h"
#include "base/macros.h"

namespace media {

namespace {

// Indexed by AudioCodec.
const char* const kAudioCodecNames[] = {
    "unknown", "aac",    "mp3",    "pcm",  "vorbis",   "flac", "amr_nb", "amr_wb", "pcm_mulaw",
    "gsm_ms",  "pcm",    "pcm",    "opus", "eac3",     "pcm_alaw", "alac", "ac3",
};
static_assert(arraysize(kAudioCodecNames) == kAudioCodecMax + 1, "every audio codec needs a name");

}  // namespace

std::string GetCodecName(AudioCodec codec) {
  if (codec >= 0 && codec <= kAudioCodecMax)
    return kAudioCodecNames[codec];
  NOTREACHED();
  return std::string();
}

}  // namespace media
