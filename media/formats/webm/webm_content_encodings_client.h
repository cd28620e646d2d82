/*
 * Declares the client that gathers a track's encodings through the WebM parser callbacks and hands
 * them out as a list it owns.
 */
#ifndef MEDIA_FORMATS_WEBM_WEBM_CONTENT_ENCODINGS_CLIENT_H_
#define MEDIA_FORMATS_WEBM_WEBM_CONTENT_ENCODINGS_CLIENT_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/media_log.h"
#include "media/formats/webm/webm_content_encodings.h"
#include "media/formats/webm/webm_parser.h"

namespace media {

// ContentEncoding cannot be copied, so the vector holds owning pointers, in stream order.
typedef std::vector<std::unique_ptr<ContentEncoding>> ContentEncodings;

// Reads a ContentEncodings element. Only encryption is supported; every
// refusal is a media-log error.
class WebMContentEncodingsClient : public WebMParserClient {
 public:
  explicit WebMContentEncodingsClient(const scoped_refptr<MediaLog>& media_log);
  ~WebMContentEncodingsClient() override;

  // Only after a complete ContentEncodings element.
  const ContentEncodings& content_encodings() const;

  // WebMParserClient methods
  WebMParserClient* OnListStart(int id) override;
  bool OnListEnd(int id) override;
  bool OnUInt(int id, int64_t val) override;
  bool OnBinary(int id, const uint8_t* data, int size) override;

 private:
  scoped_refptr<MediaLog> media_log_;
  // Set when a ContentEncoding starts and moved into the list when it ends well; a failed one
  // stays until the next list start.
  std::unique_ptr<ContentEncoding> cur_content_encoding_;
  // Concerns the current encoding only.
  bool content_encryption_encountered_;
  // False from the start of a list until its successful end.
  bool content_encodings_ready_;
  ContentEncodings content_encodings_;

  DISALLOW_COPY_AND_ASSIGN(WebMContentEncodingsClient);
};

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_WEBM_CONTENT_ENCODINGS_CLIENT_H_
