/*
 * Tests how MergeBufferQueues combines per-track queues into one queue ordered by decode time.
 * Each Input lists decode times per track, MakeMap turns them into buffers, and ToString renders
 * the merged queue as text, so that order, type and track are compared in one string. The cases
 * cover ties, decreasing times, appending to an earlier merge and an empty queue.
 */
#include "media/base/stream_parser.h"

#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/base/stream_parser_buffer.h"

namespace media {

namespace {

// The ids rise from audio to text B, so in these maps the order of ids is also the expected order
// for ties.
const StreamParser::TrackId kAudioTrackId = 0;
const StreamParser::TrackId kVideoTrackId = 1;
const StreamParser::TrackId kTextTrackIdA = 2;
const StreamParser::TrackId kTextTrackIdB = 3;
const uint8_t kFakeData[] = {0xFF};

// Decode timestamps in microseconds, per track; an empty list adds no queue.
struct Input {
  // The defaults let a case give only its leading tracks: {{}, {100}} is video alone, and {} has
  // no tracks at all.
  Input(std::vector<int> audio = {},
        std::vector<int> video = {},
        std::vector<int> text_a = {},
        std::vector<int> text_b = {})
      : audio(audio), video(video), text_a(text_a), text_b(text_b) {}

  std::vector<int> audio;
  std::vector<int> video;
  std::vector<int> text_a;
  std::vector<int> text_b;
};

// Returns before touching the map when there are no timestamps, because indexing would create an
// empty queue, and MergeBufferQueues dies on one.
void AddQueue(const std::vector<int>& decode_timestamps,
              DemuxerStream::Type type,
              StreamParser::TrackId track_id,
              StreamParser::BufferQueueMap* map) {
  if (decode_timestamps.empty())
    return;
  StreamParser::BufferQueue& queue = (*map)[track_id];
  for (int timestamp : decode_timestamps) {
    scoped_refptr<StreamParserBuffer> buffer =
        StreamParserBuffer::CopyFrom(kFakeData, sizeof(kFakeData), true, type, track_id);
    // Only the decode time is set. The presentation time stays zero for every buffer, so the
    // merged order cannot come from it.
    buffer->SetDecodeTimestamp(DecodeTimestamp::FromMicroseconds(timestamp));
    queue.push_back(buffer);
  }
}

StreamParser::BufferQueueMap MakeMap(const Input& input) {
  StreamParser::BufferQueueMap map;
  AddQueue(input.audio, DemuxerStream::AUDIO, kAudioTrackId, &map);
  AddQueue(input.video, DemuxerStream::VIDEO, kVideoTrackId, &map);
  AddQueue(input.text_a, DemuxerStream::TEXT, kTextTrackIdA, &map);
  AddQueue(input.text_b, DemuxerStream::TEXT, kTextTrackIdB, &map);
  return map;
}

// "A0:100 V1:101 T2:102": type letter, track id and decode time.
std::string ToString(const StreamParser::BufferQueue& buffers) {
  // Indexed by the numeric value of DemuxerStream::Type, so the letters must stay in the order of
  // that enum, with "?" for UNKNOWN.
  static const char kTypeLetters[] = "?AVT";
  std::ostringstream s;
  for (const auto& buffer : buffers) {
    // Compares addresses, not values, to find the first element; this needs the loop variable to
    // be a reference.
    if (&buffer != &buffers.front())
      s << " ";
    s << kTypeLetters[buffer->type()] << buffer->track_id() << ":"
      << buffer->GetDecodeTimestamp().InMicroseconds();
  }
  return s.str();
}

// Shared by the plain merge test and the append test. Its last decode time, 107, is the one that
// the append test builds on.
const Input kAudioVideoText = {{100, 105}, {101, 103, 106}, {102, 107}, {104}};
const char kAudioVideoTextMerged[] = "A0:100 V1:101 T2:102 V1:103 T3:104 A0:105 V1:106 T2:107";

}  // namespace

TEST(StreamParserTest, MergeBufferQueues) {
  const struct {
    const char* name;
    Input input;
    const char* expected;
  } kCases[] = {
      {"AllEmpty", {}, ""},
      {"SingleAudioBuffer", {{100}}, "A0:100"},
      {"SingleVideoBuffer", {{}, {100}}, "V1:100"},
      {"SingleTextBuffer", {{}, {}, {100}}, "T2:100"},
      {"OverlappingAudioVideo",
       {{100, 103, 104}, {101, 102, 105}},
       "A0:100 V1:101 V1:102 A0:103 A0:104 V1:105"},
      {"OverlappingMultipleText",
       {{}, {}, {100, 101, 104}, {103, 105, 106}},
       "T2:100 T2:101 T3:103 T2:104 T3:105 T3:106"},
      {"OverlappingAudioVideoText", kAudioVideoText, kAudioVideoTextMerged},
      {"NonDecreasingNoCrossMediaDuplicate",
       {{100, 100, 100, 102}, {101, 101, 101, 103, 103}},
       "A0:100 A0:100 A0:100 V1:101 V1:101 V1:101 A0:102 V1:103 V1:103"},
      // Ties go to audio, then to the lower track id.
      {"CrossStreamDuplicates",
       {{100, 100, 100, 102}, {100, 100, 102, 102, 102}, {100, 102, 102, 102}, {102}},
       "A0:100 A0:100 A0:100 V1:100 V1:100 T2:100 A0:102 V1:102 V1:102 V1:102 "
       "T2:102 T2:102 T2:102 T3:102"},
  };
  // Each case merges into a fresh queue, so no earlier result limits the times it may use. For
  // audio {100, 103, 104} and video {101, 102, 105}, the earliest head is taken each time: A 100,
  // V 101, V 102, A 103, A 104, V 105.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    StreamParser::BufferQueueMap map = MakeMap(c.input);
    StreamParser::BufferQueue merged;
    EXPECT_TRUE(MergeBufferQueues(map, &merged));
    EXPECT_EQ(c.expected, ToString(merged));
  }
}

TEST(StreamParserTest, MergeBufferQueues_AudioQueueFirstWhateverItsTrackId) {
  // Audio on a higher track id than video still wins a tie.
  StreamParser::BufferQueueMap map;
  // Choosing by track id alone would put V1 before A5 here.
  AddQueue({100}, DemuxerStream::VIDEO, 1, &map);
  AddQueue({100}, DemuxerStream::AUDIO, 5, &map);
  StreamParser::BufferQueue merged;
  EXPECT_TRUE(MergeBufferQueues(map, &merged));
  EXPECT_EQ("A5:100 V1:100", ToString(merged));
}

// Times may repeat within a track but not go back. With audio {101, 102, 100, 103} and video {104,
// 100}, 101 and 102 are merged, then audio's 100 is the earliest head and lies before 102, so the
// merge fails. What was merged up to then stays in the output.
TEST(StreamParserTest, MergeBufferQueues_InvalidDecreasing) {
  const struct {
    const char* name;
    Input input;
    const char* merged_before_failure;
  } kCases[] = {
      {"SingleStream", {{101, 102, 100, 103}}, "A0:101 A0:102"},
      {"MultipleStreams", {{101, 102, 100, 103}, {104, 100}}, "A0:101 A0:102"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    StreamParser::BufferQueue merged;
    EXPECT_FALSE(MergeBufferQueues(MakeMap(c.input), &merged));
    EXPECT_EQ(c.merged_before_failure, ToString(merged));
  }
}

TEST(StreamParserTest, MergeBufferQueues_AppendToExistingMerge) {
  StreamParser::BufferQueue merged;
  ASSERT_TRUE(MergeBufferQueues(MakeMap(kAudioVideoText), &merged));
  ASSERT_EQ(kAudioVideoTextMerged, ToString(merged));

  // An empty map changes nothing.
  EXPECT_TRUE(MergeBufferQueues(StreamParser::BufferQueueMap(), &merged));
  EXPECT_EQ(kAudioVideoTextMerged, ToString(merged));

  // Earlier than the last merged buffer (107).
  StreamParser::BufferQueue rejected = merged;
  // Run on a copy, so that the failed merge cannot disturb the queue that the next step extends.
  EXPECT_FALSE(MergeBufferQueues(MakeMap({{106}}), &rejected));

  // Starting at exactly 107 is accepted, since only a time before the last merged one is refused.
  // The new buffers are merged among themselves and follow the old ones.
  EXPECT_TRUE(MergeBufferQueues(MakeMap({{107, 115}, {111, 113, 116}, {112, 117}, {114}}),
                                &merged));
  EXPECT_EQ(std::string(kAudioVideoTextMerged) +
                " A0:107 V1:111 T2:112 V1:113 T3:114 A0:115 V1:116 T2:117",
            ToString(merged));
}

TEST(StreamParserDeathTest, MergeBufferQueues_EmptyQueue) {
  StreamParser::BufferQueueMap map;
  // Indexing alone creates the entry with an empty queue, the state that AddQueue avoids.
  map[kAudioTrackId];
  StreamParser::BufferQueue merged;
  EXPECT_DEATH(MergeBufferQueues(map, &merged), "!it.second.empty\\(\\)");
}

}  // namespace media
