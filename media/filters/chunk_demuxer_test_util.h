/*
 * Defines gmock matchers that search a media-log string for fixed wording plus the stream type,
 * codec name or duration that a test passes in. They match substrings, so text around the wording
 * is ignored, while the wording itself has to agree with the logging code letter for letter.
 */
#ifndef MEDIA_FILTERS_CHUNK_DEMUXER_TEST_UTIL_H_
#define MEDIA_FILTERS_CHUNK_DEMUXER_TEST_UTIL_H_

#include <string>

#include "base/strings/string_number_conversions.h"
#include "gmock/gmock.h"

namespace media {

// Matchers over the text MockMediaLog hands to DoAddEventLogString.

MATCHER_P(FoundStream, stream_type_string, "") {
  // The two searches are independent: for "audio" the text needs "found_audio_stream" and, at any
  // place, "true".
  return arg.find("found_" + std::string(stream_type_string) + "_stream") != std::string::npos &&
         arg.find("true") != std::string::npos;
}

MATCHER_P2(CodecName, stream_type_string, codec_string, "") {
  return arg.find(std::string(stream_type_string) + "_codec_name") != std::string::npos &&
         arg.find(codec_string) != std::string::npos;
}

MATCHER_P2(InitSegmentMismatchesMimeType, stream_type, codec_name, "") {
  return arg.find(std::string(stream_type) + " stream codec " + codec_name +
                  " doesn't match SourceBuffer codecs.") != std::string::npos;
}

MATCHER_P(InitSegmentMissesExpectedTrack, missing_codec, "") {
  return arg.find("Initialization segment misses expected " + std::string(missing_codec) +
                  " track.") != std::string::npos;
}

MATCHER_P(WebMSimpleBlockDurationEstimated, estimated_duration_ms, "") {
  // An estimate of 23 is searched for as "to be 23ms for the last".
  return arg.find("Estimating WebM block duration to be " +
                  base::IntToString(estimated_duration_ms) +
                  "ms for the last (Simple)Block in the Cluster for this Track. Use "
                  "BlockGroups with BlockDurations at the end of each Track in a Cluster to "
                  "avoid estimation.") != std::string::npos;
}

}  // namespace media

#endif  // MEDIA_FILTERS_CHUNK_DEMUXER_TEST_UTIL_H_
