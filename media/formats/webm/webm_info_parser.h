#ifndef MEDIA_FORMATS_WEBM_WEBM_INFO_PARSER_H_
#define MEDIA_FORMATS_WEBM_WEBM_INFO_PARSER_H_

#include <stdint.h>

#include "base/macros.h"
#include "base/time/time.h"
#include "media/formats/webm/webm_parser.h"

namespace media {

// Reads the Info element: the timecode scale, the duration and DateUTC.
class WebMInfoParser : public WebMParserClient {
 public:
  WebMInfoParser();
  ~WebMInfoParser() override;

  // Returns the bytes parsed of an Info element at |buf|, 0 when more are
  // needed, -1 on error.
  int Parse(const uint8_t* buf, int size);

  // Nanoseconds per timecode tick.
  int64_t timecode_scale() const { return timecode_scale_; }
  // In ticks; -1 when the element gives none.
  double duration() const { return duration_; }
  // The null time without a DateUTC.
  base::Time date_utc() const { return date_utc_; }

 private:
  // WebMParserClient methods
  WebMParserClient* OnListStart(int id) override;
  bool OnListEnd(int id) override;
  bool OnUInt(int id, int64_t val) override;
  bool OnFloat(int id, double val) override;
  bool OnBinary(int id, const uint8_t* data, int size) override;
  bool OnString(int id, const std::string& str) override;

  int64_t timecode_scale_;
  double duration_;
  base::Time date_utc_;

  DISALLOW_COPY_AND_ASSIGN(WebMInfoParser);
};

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_WEBM_INFO_PARSER_H_
