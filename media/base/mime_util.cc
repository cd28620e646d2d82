/*
 * Works in three passes over the output vector: split, drop a lone empty id, then shorten in
 * place.
 */
#include "media/base/mime_util.h"

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace media {

void SplitCodecsToVector(const std::string& codecs,
                         std::vector<std::string>* codecs_out,
                         bool strip) {
  *codecs_out = base::SplitString(base::TrimString(codecs, "\"", base::kTrimBoth), ",",
                                  base::kTrimWhitespace, base::kSplitAll);

  // A quoted blank leaves one empty id, which counts as none; "a,,b" has three and keeps its empty
  // one.
  if (codecs_out->size() == 1 && (*codecs_out)[0].empty())
    codecs_out->clear();

  if (!strip)
    return;
  for (std::string& codec : *codecs_out) {
    size_t found = codec.find_first_of('.');
    // "avc1.640028" has its dot at index 4, leaving "avc1".
    if (found != std::string::npos)
      codec.resize(found);
  }
}

}  // namespace media
