/*
 * Checks which type and codec combinations StreamParserFactory::Create accepts, what it logs on
 * refusal, and how the MP4 rows set up their parser. The tests are tables of cases run against a
 * strict mock log, so an entry that was not announced fails the case just as a missing one does.
 * For MP4 a real clip's init segment is also parsed through ConfigFromMp4Row, because the object
 * types and the SBR flag only show in the audio config that comes out.
 */
#include "media/filters/stream_parser_factory.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_track.h"
#include "media/base/media_tracks.h"
#include "media/base/mock_media_log.h"
#include "media/base/stream_parser.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/base/text_track_config.h"

using ::testing::HasSubstr;
using ::testing::StrictMock;

namespace media {

TEST(StreamParserFactoryTest, RefusedTypesAndCodecs) {
  const struct {
    const char* type;
    std::vector<std::string> codecs;
    // Substrings of the expected entries, each of which has to be logged exactly once. An empty
    // list therefore asserts silence.
    std::vector<std::string> log_entries;
  } kCases[] = {
      {"audio/webm", {"vp8"}, {"Codec 'vp8' is not supported for 'audio/webm'"}},
      {"video/webm", {}, {"A codecs parameter must be provided for 'video/webm'"}},
      {"video/webm", {"vp8", "theora"}, {"Codec 'theora' is not supported for 'video/webm'"}},
      // Only the exact, case-sensitive type is known; nothing is logged.
      {"Video/WebM", {"vp8"}, {}},
      {"video/x-unknown", {"vp8"}, {}},
      // The validator refuses, then no other record fits.
      {"audio/mp4",
       {"mp4a.40.3"},
       {"Unsupported audio object type 3 in codec 'mp4a.40.3'",
        "Codec 'mp4a.40.3' is not supported for 'audio/mp4'"}},
      {"audio/mp4", {"mp4a.40"}, {"Codec 'mp4a.40' is not supported for 'audio/mp4'"}},
      {"audio/mp4",
       {"mp4a..40.2"},
       {"Codec 'mp4a..40.2' is not supported for 'audio/mp4'"}},
      // An implied codec takes no codecs parameter.
      {"audio/aac", {"mp4a.40.2"}, {"Codec 'mp4a.40.2' is not supported for 'audio/aac'"}},
      // VP9 in MP4 only with its switch.
      {"video/mp4",
       {"vp09.00.10.08"},
       {"Codec 'vp09.00.10.08' is not supported for 'video/mp4'"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    // A new mock for each case: its expectations are verified when it is destroyed at the end of
    // the iteration, so a missing entry is reported under the right trace and nothing carries over
    // to the next case.
    scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
    for (const auto& entry : c.log_entries)
      EXPECT_CALL(*media_log, DoAddEventLogString(HasSubstr(entry)));
    EXPECT_FALSE(StreamParserFactory::Create(c.type, c.codecs, media_log));
  }
}

// No expectations are set on the strict mock, so a validator that logged while accepting an id
// would fail here even though a parser is returned.
TEST(StreamParserFactoryTest, AcceptedCodecsLogNothing) {
  // Accepted combinations build a parser and log nothing; the empty piece
  // of "mp4a.40..2" is dropped, leaving object type 2.
  const struct {
    const char* type;
    std::vector<std::string> codecs;
  } kCases[] = {
      {"video/webm", {"vp8", "vorbis"}}, {"video/webm", {"vorbis"}},
      {"audio/webm", {"opus"}},          {"audio/aac", {}},
      {"audio/mpeg", {}},                {"audio/mp4", {"mp4a.40.2"}},
      {"audio/mp4", {"mp4a.40..2"}},     {"video/mp4", {"avc1.640028", "mp4a.67"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
    EXPECT_TRUE(StreamParserFactory::Create(c.type, c.codecs, media_log));
  }
}

TEST(StreamParserFactoryTest, SupportedTypesBuildTheirParsers) {
  const struct {
    const char* type;
    std::vector<std::string> codecs;
  } kCases[] = {
      {"audio/aac", {}},
      {"audio/mpeg", {}},
      {"video/webm", {"vp8", "vorbis"}},
      {"video/webm", {"vp9", "opus"}},
      {"audio/webm", {"vorbis"}},
  };
  for (const auto& c : kCases) {
    scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
    EXPECT_TRUE(StreamParserFactory::Create(c.type, c.codecs, media_log)) << c.type;
  }
}

namespace {

// Appends the init segment of an AAC-LC clip to a parser built for |type|
// and |codecs|; the audio config it announces, or an invalid one.
AudioDecoderConfig ConfigFromMp4Row(const std::string& type,
                                    const std::vector<std::string>& codecs,
                                    const scoped_refptr<MockMediaLog>& media_log) {
  const char kFile[] = "bear-640x360-av_frag.mp4";
  std::unique_ptr<StreamParser> parser = StreamParserFactory::Create(type, codecs, media_log);
  EXPECT_TRUE(parser);
  // EXPECT_TRUE records the failure but lets the function go on, so the null parser has to be
  // caught before it is used.
  if (!parser)
    return AudioDecoderConfig();

  // Stays default-constructed, and so invalid, when parsing stops before a config is announced;
  // the refusal case relies on that.
  AudioDecoderConfig config;
  // Captures nothing, since base::Bind takes only captureless lambdas; the destination is bound as
  // the first argument instead. With several audio tracks the last one would be kept.
  auto on_config = [](AudioDecoderConfig* out, std::unique_ptr<MediaTracks> tracks,
                      const StreamParser::TextTrackConfigMap&) {
    for (const auto& track : tracks->tracks()) {
      if (track->type() == MediaTrack::Audio)
        *out = tracks->getAudioConfig(track->bytestream_track_id());
    }
    return true;
  };
  parser->Init(base::Bind([](const StreamParser::InitParameters&) {}),
               base::Bind(on_config, &config),
               base::Bind([](const StreamParser::BufferQueueMap&) { return true; }), true,
               base::Bind([](EmeInitDataType, const std::vector<uint8_t>&) {}),
               base::Bind([]() {}), base::Bind([]() {}), media_log);
  scoped_refptr<DecoderBuffer> file = ReadTestDataFile(kFile);
  // Stops at the offset of the first moof box, so the parser sees the headers that yield the
  // config but no media fragments.
  parser->Parse(file->data(), GetTestFileInt(kFile, "first_moof_offset"));
  return config;
}

}  // namespace

// The MP4 rows give the parser the object types their codecs name, and SBR
// when an SBR or parametric-stereo id comes first.
TEST(StreamParserFactoryTest, Mp4RowsConfigureTheParser) {
  scoped_refptr<StrictMock<MockMediaLog>> plain_log(new StrictMock<MockMediaLog>());
  // The baseline is measured from the clip rather than written down, so the expectations below
  // follow the file.
  const int plain_rate =
      ConfigFromMp4Row("audio/mp4", {"mp4a.40.2"}, plain_log).samples_per_second();
  // A rate of 0 marks a refusal in the table below, so the baseline must be positive for its cases
  // to mean acceptance.
  ASSERT_GT(plain_rate, 0);
  // SBR doubles the output rate, here capped at 48000: a plain rate of 22050 would give 44100, and
  // 44100 would give 48000 rather than 88200.
  const int sbr_rate = std::min(2 * plain_rate, 48000);
  // If the clip already ran at 48000, both rates would be equal and the SBR cases would pass
  // without SBR being signalled.
  ASSERT_NE(plain_rate, sbr_rate);

  // With "mp4a.67" alone the parser is given only the MPEG-2 AAC object type and refuses the
  // clip's 0x40; adding "mp4a.40.2" makes the same clip acceptable. The avc1 and avc3 ids have no
  // influence on the audio setup.
  const struct {
    const char* type;
    std::vector<std::string> codecs;
    int rate;             // 0: the clip's audio is refused
    const char* refusal;  // the media-log entry of a refusal
  } kCases[] = {
      {"audio/mp4", {"mp4a.40.5"}, sbr_rate, nullptr},
      {"audio/mp4", {"mp4a.40.29"}, sbr_rate, nullptr},
      {"audio/mp4", {"mp4a.67", "mp4a.40.2"}, plain_rate, nullptr},
      {"audio/mp4", {"mp4a.40.5", "mp4a.67"}, sbr_rate, nullptr},
      {"video/mp4", {"avc1.64001e", "mp4a.40.2"}, plain_rate, nullptr},
      {"video/mp4", {"avc3.64001e", "mp4a.40.5"}, sbr_rate, nullptr},
      {"audio/mp4",
       {"mp4a.67"},
       0,
       "audio object type 0x40 does not match what is specified in the mimetype."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.codecs[0]);
    scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
    // Set before the parser is built and fed, since the mock must know the entry before it is
    // logged.
    if (c.refusal)
      EXPECT_CALL(*media_log, DoAddEventLogString(HasSubstr(c.refusal)));
    AudioDecoderConfig config = ConfigFromMp4Row(c.type, c.codecs, media_log);
    if (c.rate) {
      EXPECT_EQ(c.rate, config.samples_per_second());
    } else {
      EXPECT_FALSE(config.IsValidConfig());
    }
  }
}

}  // namespace media
