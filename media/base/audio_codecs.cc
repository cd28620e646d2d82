/*
 * Translates audio codecs into log names and MIME codec ids into audio codecs. The two directions
 * use separate spellings, so a name is not always a parsable id: AC3 is named "ac3" but parsed
 * from "ac-3".
 */
#include "media/base/audio_codecs.h"

#include "base/logging.h"
#include "base/macros.h"
#include "base/strings/string_util.h"

namespace media {

namespace {

// Indexed by AudioCodec.
const char* const kAudioCodecNames[] = {
    "unknown", "aac",    "mp3",    "pcm",  "vorbis",   "flac", "amr_nb", "amr_wb", "pcm_mulaw",
    "gsm_ms",  "pcm",    "pcm",    "opus", "eac3",     "pcm_alaw", "alac", "ac3",
};
// Catches a missing entry (values 0 to 16 need 17 names), but not entries in the wrong order.
static_assert(arraysize(kAudioCodecNames) == kAudioCodecMax + 1, "every audio codec needs a name");

}  // namespace

std::string GetCodecName(AudioCodec codec) {
  if (codec >= 0 && codec <= kAudioCodecMax)
    return kAudioCodecNames[codec];
  NOTREACHED();
  return std::string();
}

AudioCodec StringToAudioCodec(const std::string& codec_id) {
  if (codec_id == "aac")
    return kCodecAAC;
  if (codec_id == "ac-3" || codec_id == "mp4a.A5" || codec_id == "mp4a.a5")
    return kCodecAC3;
  if (codec_id == "ec-3" || codec_id == "mp4a.A6" || codec_id == "mp4a.a6")
    return kCodecEAC3;
  if (codec_id == "mp3")
    return kCodecMP3;
  if (codec_id == "alac")
    return kCodecALAC;
  if (codec_id == "flac")
    return kCodecFLAC;
  if (codec_id == "opus")
    return kCodecOpus;
  if (codec_id == "vorbis")
    return kCodecVorbis;
  // The trailing dot is part of the match: "mp4a.40.2" gives AAC, while a bare "mp4a.40" falls
  // through to unknown.
  if (base::StartsWith(codec_id, "mp4a.40.", base::CompareCase::kSensitive))
    return kCodecAAC;
  return kUnknownAudioCodec;
}

}  // namespace media
