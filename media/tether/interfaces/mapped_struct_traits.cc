// How the common structs map onto the library types that stand for them.

#include <string>

#include "media/tether/interfaces/common_types.tetherm.h"
#include "media/tether/interfaces/media_types.tetherm.h"
#include "url/url_constants.h"

namespace tether {

using TimeDeltaTraits = StructTraits<tether::common::tetherm::TimeDeltaDataView, base::TimeDelta>;

// Converts time, token, size, rectangle, URL and statistics values between the library types and
// the structs sent in messages. The getters supply the field values when a struct is written, and
// Read rebuilds the library value from a received view. A false from Read refuses the value, so
// checks on ranges and form belong there. The functions keep no state between calls, apart from
// one constant empty string.
int64_t TimeDeltaTraits::microseconds(const base::TimeDelta& input) {
  return input.InMicroseconds();
}

// Any 64-bit count is accepted, negative ones included, so this never refuses a value.
bool TimeDeltaTraits::Read(tether::common::tetherm::TimeDeltaDataView data,
                           base::TimeDelta* output) {
  *output = base::TimeDelta::FromMicroseconds(data.microseconds());
  return true;
}

using TokenTraits =
    StructTraits<tether::common::tetherm::UnguessableTokenDataView, base::UnguessableToken>;

// The empty token goes out as two zero halves, which every reader refuses.
uint64_t TokenTraits::high(const base::UnguessableToken& input) {
  return input.is_empty() ? 0 : input.GetHighForSerialization();
}

uint64_t TokenTraits::low(const base::UnguessableToken& input) {
  return input.is_empty() ? 0 : input.GetLowForSerialization();
}

bool TokenTraits::Read(tether::common::tetherm::UnguessableTokenDataView data,
                       base::UnguessableToken* output) {
  // Only the pair of zeros is refused. A token with one zero half, such as high 0 and low 2, is
  // accepted.
  if (data.high() == 0 && data.low() == 0)
    return false;
  *output = base::UnguessableToken::Deserialize(data.high(), data.low());
  return true;
}

using SizeTraits = StructTraits<gfx::tetherm::SizeDataView, gfx::Size>;

int32_t SizeTraits::width(const gfx::Size& input) {
  return input.width();
}

int32_t SizeTraits::height(const gfx::Size& input) {
  return input.height();
}

bool SizeTraits::Read(gfx::tetherm::SizeDataView data, gfx::Size* output) {
  // Checked before SetSize because gfx::Size turns a negative side into 0: -1 by 1 would quietly
  // become 0 by 1. Zero sides are allowed, and a refused value leaves the output as it was.
  if (data.width() < 0 || data.height() < 0)
    return false;
  output->SetSize(data.width(), data.height());
  return true;
}

using RectTraits = StructTraits<gfx::tetherm::RectDataView, gfx::Rect>;

int32_t RectTraits::x(const gfx::Rect& input) {
  return input.x();
}

int32_t RectTraits::y(const gfx::Rect& input) {
  return input.y();
}

int32_t RectTraits::width(const gfx::Rect& input) {
  return input.width();
}

int32_t RectTraits::height(const gfx::Rect& input) {
  return input.height();
}

bool RectTraits::Read(gfx::tetherm::RectDataView data, gfx::Rect* output) {
  // Only the sides are limited. The origin may be negative, so a 10 by 10 rectangle at -5, -5 is
  // accepted.
  if (data.width() < 0 || data.height() < 0)
    return false;
  *output = gfx::Rect(data.x(), data.y(), data.width(), data.height());
  return true;
}

using UrlTraits = StructTraits<url::tetherm::UrlDataView, VURL>;

// An invalid or overlong URL goes out empty.
const std::string& UrlTraits::url(const VURL& input) {
  // Static because the function returns a reference, which would dangle if it named a local
  // string.
  static const std::string kEmpty;
  // A URL of exactly kMaxURLChars characters still goes out, and Read uses the same limit.
  if (!input.is_valid() || input.spec().size() > url::kMaxURLChars)
    return kEmpty;
  return input.spec();
}

bool UrlTraits::Read(url::tetherm::UrlDataView data, VURL* output) {
  std::string spec;
  if (!data.ReadUrl(&spec) || spec.size() > url::kMaxURLChars)
    return false;
  // Has to come before the parsing below: an empty VURL is not valid, so the last line would
  // refuse what the getter sends for an invalid URL. Such a URL therefore arrives as an empty one.
  if (spec.empty()) {
    *output = VURL();
    return true;
  }
  *output = VURL(spec);
  // The output has already been assigned here, so a caller that gets false must not use it.
  return output->is_valid();
}

using StatisticsTraits =
    StructTraits<media::tetherm::PipelineStatisticsDataView, media::PipelineStatistics>;

uint64_t StatisticsTraits::audio_bytes_decoded(const media::PipelineStatistics& input) {
  return input.audio_bytes_decoded;
}

uint64_t StatisticsTraits::video_bytes_decoded(const media::PipelineStatistics& input) {
  return input.video_bytes_decoded;
}

uint32_t StatisticsTraits::video_frames_decoded(const media::PipelineStatistics& input) {
  return input.video_frames_decoded;
}

uint32_t StatisticsTraits::video_frames_dropped(const media::PipelineStatistics& input) {
  return input.video_frames_dropped;
}

int64_t StatisticsTraits::audio_memory_usage(const media::PipelineStatistics& input) {
  return input.audio_memory_usage;
}

int64_t StatisticsTraits::video_memory_usage(const media::PipelineStatistics& input) {
  return input.video_memory_usage;
}

// Copies the fields with no checks, so negative memory figures pass through unchanged. A field
// added to the struct needs a getter above and a line here.
bool StatisticsTraits::Read(media::tetherm::PipelineStatisticsDataView data,
                            media::PipelineStatistics* output) {
  output->audio_bytes_decoded = data.audio_bytes_decoded();
  output->video_bytes_decoded = data.video_bytes_decoded();
  output->video_frames_decoded = data.video_frames_decoded();
  output->video_frames_dropped = data.video_frames_dropped();
  output->audio_memory_usage = data.audio_memory_usage();
  output->video_memory_usage = data.video_memory_usage();
  return true;
}

}  // namespace tether
