// The EBML list parser over every list of the Matroska element table, fed in
// pieces.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <string>

#include "base/logging.h"
#include "media/formats/webm/webm_constants.h"
#include "media/formats/webm/webm_parser.h"

namespace {

// Takes every element and reads what it is given.
class AcceptingClient : public media::WebMParserClient {
 public:
  media::WebMParserClient* OnListStart(int /* id */) override {
    ++depth_;
    return this;
  }
  bool OnListEnd(int /* id */) override { return --depth_ >= 0; }
  bool OnUInt(int /* id */, int64_t val) override {
    sum_ += static_cast<uint64_t>(val);
    return true;
  }
  bool OnFloat(int /* id */, double val) override {
    sum_ += val > 0;
    return true;
  }
  bool OnBinary(int /* id */, const uint8_t* data, int size) override {
    for (int i = 0; i < size; ++i)
      sum_ += data[i];
    return true;
  }
  bool OnString(int /* id */, const std::string& str) override {
    sum_ += str.size();
    return true;
  }

 private:
  int depth_ = 0;
  uint64_t sum_ = 0;
};

const int kRoots[] = {
    media::kWebMIdEBMLHeader,  media::kWebMIdSegment,       media::kWebMIdSeekHead,
    media::kWebMIdInfo,        media::kWebMIdCluster,       media::kWebMIdBlockGroup,
    media::kWebMIdTracks,      media::kWebMIdTrackEntry,    media::kWebMIdVideo,
    media::kWebMIdColour,      media::kWebMIdAudio,         media::kWebMIdContentEncodings,
    media::kWebMIdCues,        media::kWebMIdAttachments,   media::kWebMIdChapters,
    media::kWebMIdTags,
};

}  // namespace

const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte 0 picks the root, byte 1 the piece size.
  if (size < 2)
    return 0;
  const int root = kRoots[data[0] % (sizeof(kRoots) / sizeof(kRoots[0]))];
  const int piece = 1 + data[1];
  data += 2;
  size -= 2;

  AcceptingClient client;
  media::WebMListParser parser(root, &client);
  // The bytes not yet consumed are offered again with the next piece, as the
  // stream parser does.
  size_t consumed = 0;
  size_t available = 0;
  while (consumed < size) {
    available = std::min(size, available + piece);
    const int result = parser.Parse(data + consumed, static_cast<int>(available - consumed));
    if (result < 0 || parser.IsParsingComplete())
      break;
    consumed += result;
    if (available == size && result == 0)
      break;
  }
  return 0;
}
