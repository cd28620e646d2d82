#include "media/formats/webm/webm_info_parser.h"

#include <cmath>

#include "base/logging.h"
#include "media/formats/webm/webm_constants.h"

namespace media {

namespace {

// Default timecode scale, in nanoseconds, when Info gives none.
const int64_t kWebMDefaultTimecodeScale = 1000000;

// DateUTC counts nanoseconds from 2001-01-01T00:00:00 UTC, this many
// seconds after the Unix epoch.
const int64_t kWebMEpochSecondsAfterUnixEpoch = 978307200;

}  // namespace

WebMInfoParser::WebMInfoParser() : timecode_scale_(-1), duration_(-1) {}
WebMInfoParser::~WebMInfoParser() = default;

int WebMInfoParser::Parse(const uint8_t* buf, int size) {
  timecode_scale_ = -1;
  duration_ = -1;
  date_utc_ = base::Time();

  WebMListParser parser(kWebMIdInfo, this);
  int result = parser.Parse(buf, size);

  if (result <= 0)
    return result;

  // Only complete elements are handed over.
  return parser.IsParsingComplete() ? result : 0;
}

WebMParserClient* WebMInfoParser::OnListStart(int /* id */) {
  return this;
}

bool WebMInfoParser::OnListEnd(int id) {
  if (id == kWebMIdInfo && timecode_scale_ == -1) {
    // Set the default value.
    timecode_scale_ = kWebMDefaultTimecodeScale;
  }
  return true;
}

bool WebMInfoParser::OnUInt(int id, int64_t val) {
  if (id != kWebMIdTimecodeScale)
    return true;

  if (timecode_scale_ != -1) {
    DVLOG(1) << "Multiple values for id " << std::hex << id << " specified";
    return false;
  }

  // A tick of zero (or read as negative) makes every timestamp meaningless.
  if (val <= 0) {
    DVLOG(1) << "Invalid TimecodeScale " << val;
    return false;
  }

  timecode_scale_ = val;
  return true;
}

bool WebMInfoParser::OnFloat(int id, double val) {
  if (id != kWebMIdDuration) {
    DVLOG(1) << "Unexpected float for id" << std::hex << id;
    return false;
  }

  if (duration_ != -1) {
    DVLOG(1) << "Multiple values for duration.";
    return false;
  }

  if (!std::isfinite(val) || val < 0) {
    DVLOG(1) << "Invalid duration " << val;
    return false;
  }

  duration_ = val;
  return true;
}

bool WebMInfoParser::OnBinary(int id, const uint8_t* data, int size) {
  if (id != kWebMIdDateUTC)
    return true;

  if (size != 8)
    return false;

  uint64_t bits = 0;
  for (int i = 0; i < size; ++i)
    bits = (bits << 8) | data[i];
  const int64_t nanoseconds = static_cast<int64_t>(bits);

  // Both terms stay far inside the microsecond range of base::Time.
  date_utc_ = base::Time::UnixEpoch() +
              base::TimeDelta::FromSeconds(kWebMEpochSecondsAfterUnixEpoch) +
              base::TimeDelta::FromMicroseconds(nanoseconds / 1000);
  return true;
}

bool WebMInfoParser::OnString(int /* id */, const std::string& /* str */) {
  return true;
}

}  // namespace media
