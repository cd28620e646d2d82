/*
 * Defines the text-track codec strings and makes stream text printable for logs.
 */
#include "media/formats/webm/webm_constants.h"

namespace media {

const char kWebMCodecSubtitles[] = "D_WEBVTT/SUBTITLES";
const char kWebMCodecCaptions[] = "D_WEBVTT/CAPTIONS";
const char kWebMCodecDescriptions[] = "D_WEBVTT/DESCRIPTIONS";
const char kWebMCodecMetadata[] = "D_WEBVTT/METADATA";

std::string WebMPrintable(const std::string& str) {
  std::string printable(str);
  for (char& c : printable) {
    // Bytes from 0x80 up are negative or above 0x7e, depending on char's signedness; both are
    // caught.
    if (c < 0x20 || c > 0x7e)
      c = '?';
  }
  return printable;
}

}  // namespace media
