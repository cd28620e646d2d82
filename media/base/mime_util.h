#ifndef MEDIA_BASE_MIME_UTIL_H_
#define MEDIA_BASE_MIME_UTIL_H_

#include <string>
#include <vector>

namespace media {

// Splits a codecs parameter such as "\"vorbis, vp8\"" into its ids, each
// trimmed of white space; empty ids between commas are kept. With |strip|
// each id is cut at its first ".". A list whose only id is empty gives none.
void SplitCodecsToVector(const std::string& codecs,
                         std::vector<std::string>* codecs_out,
                         bool strip);

}  // namespace media

#endif  // MEDIA_BASE_MIME_UTIL_H_
