/*
 * Feeds byte streams to a real ADTS parser in pieces of a chosen size and counts what comes back,
 * to test the steps of the shared base class. The fixture registers its own methods as the
 * parser's callbacks, so Parse() drives the init, config and buffer counters that the tests
 * compare with expected numbers. The media log is a strict mock: a test without a log expectation
 * also asserts that nothing is logged.
 */
#include "media/formats/mpeg/mpeg_audio_stream_parser_base.h"

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/mock_media_log.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "media/formats/mpeg/adts_stream_parser.h"

using ::testing::AnyNumber;
using ::testing::HasSubstr;
using ::testing::StrictMock;

namespace media {

namespace {

// One ADTS frame of |length| bytes at sampling frequency index |index|.
std::vector<uint8_t> AdtsFrame(int index, int length) {
  // The 13-bit length counts the header too and is spread over three bytes: for 50 they hold 0x40,
  // 0x06 and 0x5f (top bits 0, middle 6, low three bits 2). Index 4 makes the third byte 0x50.
  std::vector<uint8_t> frame = {0xff, 0xf1, static_cast<uint8_t>(1 << 6 | index << 2),
                                static_cast<uint8_t>(1 << 6 | (length >> 11)),
                                static_cast<uint8_t>(length >> 3),
                                static_cast<uint8_t>((length & 7) << 5 | 0x1f), 0xfc};
  // |length| must be at least 7, or this would cut the header short. The filler has no 0xff, so it
  // cannot look like a sync word.
  frame.resize(length, 0x11);
  return frame;
}

// Counts the frame headers the base asks to have parsed.
class CountingADTSStreamParser : public ADTSStreamParser {
 public:
  int ParseFrameHeader(const uint8_t* data, int size, int* frame_size, int* sample_rate,
                       ChannelLayout* channel_layout, int* sample_count, bool* metadata_frame,
                       std::vector<uint8_t>* extra_data) const override {
    ++header_calls_;
    return ADTSStreamParser::ParseFrameHeader(data, size, frame_size, sample_rate,
                                              channel_layout, sample_count, metadata_frame,
                                              extra_data);
  }
  int header_calls() const { return header_calls_; }

 private:
  // Mutable because the const ParseFrameHeader() changes it.
  mutable int header_calls_ = 0;
};

}  // namespace

// Drives the shared parser steps through ADTSStreamParser, counting what
// reaches the callbacks.
class MPEGAudioStreamParserBaseTest : public testing::Test {
 public:
  MPEGAudioStreamParserBaseTest()
      : media_log_(new StrictMock<MockMediaLog>()), configs_(0), buffers_(0), init_calls_(0) {
    // Unretained is enough, since |parser_| is a member and goes away with the fixture its
    // callbacks point to. Segment start and end share one empty handler.
    parser_.Init(base::Bind(&MPEGAudioStreamParserBaseTest::OnInit, base::Unretained(this)),
                 base::Bind(&MPEGAudioStreamParserBaseTest::OnConfig, base::Unretained(this)),
                 base::Bind(&MPEGAudioStreamParserBaseTest::OnBuffers, base::Unretained(this)),
                 true, StreamParser::EncryptedMediaInitDataCB(),
                 base::Bind(&MPEGAudioStreamParserBaseTest::OnSegment, base::Unretained(this)),
                 base::Bind(&MPEGAudioStreamParserBaseTest::OnSegment, base::Unretained(this)),
                 media_log_);
  }

 protected:
  // Stops at the first failed Parse(), so later pieces are not sent. |piece_size| must not be 0,
  // or the loop would never advance; the last piece may be shorter.
  bool Append(const std::vector<uint8_t>& data, size_t piece_size) {
    for (size_t i = 0; i < data.size(); i += piece_size) {
      const size_t size = std::min(piece_size, data.size() - i);
      if (!parser_.Parse(data.data() + i, static_cast<int>(size)))
        return false;
    }
    return true;
  }

  static std::vector<uint8_t> Sfx() {
    scoped_refptr<DecoderBuffer> file = ReadTestDataFile("sfx.adts");
    return std::vector<uint8_t>(file->data(), file->data() + file->data_size());
  }

  static int SfxFrames() { return GetTestFileInt("sfx.adts", "frames"); }

  static std::vector<uint8_t> Concat(const std::vector<uint8_t>& a,
                                     const std::vector<uint8_t>& b) {
    std::vector<uint8_t> out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
  }

  void OnInit(const StreamParser::InitParameters& params) {
    EXPECT_TRUE(params.auto_update_timestamp_offset);
    EXPECT_EQ(1, params.detected_audio_track_count);
    ++init_calls_;
  }
  bool OnConfig(std::unique_ptr<MediaTracks> tracks,
                const StreamParser::TextTrackConfigMap& /* text_configs */) {
    EXPECT_EQ(1u, tracks->tracks().size());
    last_rate_ = tracks->getAudioConfig(1).samples_per_second();
    ++configs_;
    return true;
  }
  bool OnBuffers(const StreamParser::BufferQueueMap& buffers) {
    for (const auto& queue : buffers)
      buffers_ += queue.second.size();
    return true;
  }
  void OnSegment() {}

  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
  CountingADTSStreamParser parser_;
  int configs_;
  int buffers_;
  int init_calls_;
  int last_rate_ = 0;
};

TEST_F(MPEGAudioStreamParserBaseTest, SkipsIcecastAndId3Headers) {
  const std::string icy = "ICY 200 OK\r\nicy-name: test\r\n\r\n";
  // An ID3v2 tag with a footer: 10 + 10 bytes and no frames.
  const std::vector<uint8_t> id3 = {'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 0,
                                    0,   0,   0,   0, 0, 0,    0, 0, 0, 0};
  std::vector<uint8_t> stream(icy.begin(), icy.end());
  stream = Concat(Concat(stream, id3), Sfx());
  // The ICY header is 30 bytes and the tag 20, so with 23-byte pieces both are split across
  // appends.
  EXPECT_TRUE(Append(stream, 23));
  EXPECT_EQ(SfxFrames(), buffers_);
  EXPECT_EQ(1, configs_);
  EXPECT_EQ(1, init_calls_);
}

TEST_F(MPEGAudioStreamParserBaseTest, OversizedIcecastHeaderIsAnError) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Icecast header is too large.")));
  std::vector<uint8_t> icy = {'I', 'C', 'Y', ' '};
  icy.resize(4096, 'x');
  // The log expectation allows one call, so the later append must fail without logging again.
  EXPECT_FALSE(Append(icy, icy.size()));
  // The error is final.
  EXPECT_FALSE(Append(Sfx(), 512));
  EXPECT_EQ(0, buffers_);
}

TEST_F(MPEGAudioStreamParserBaseTest, InvalidFrameHeaderIsAnError) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Invalid header data :")));
  std::vector<uint8_t> bad = AdtsFrame(4, 100);
  // The twelve sync bits stay set, so the bytes still look like a frame start and just the layer
  // bits are wrong.
  bad[1] = 0xf3;  // layer 1
  EXPECT_FALSE(Append(bad, bad.size()));
  EXPECT_FALSE(Append(Sfx(), 512));
}

TEST_F(MPEGAudioStreamParserBaseTest, Id3v2SizeWithTopBitIsAnError) {
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(HasSubstr("ID3 syncsafe integer byte MSb is not 0!")));
  // The tag size starts at index 6; its second byte is 0x80, whose top bit a syncsafe integer must
  // keep clear.
  const std::vector<uint8_t> id3 = {'I', 'D', '3', 4, 0, 0, 0, 0x80, 0, 0, 0, 0};
  EXPECT_FALSE(Append(id3, id3.size()));
}

TEST_F(MPEGAudioStreamParserBaseTest, ResynchronisesAfterGarbage) {
  // Each candidate that fails is logged.
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Invalid header data :")))
      .Times(AnyNumber());
  // Garbage with stray 0xFF bytes that start no frame, in small appends.
  std::vector<uint8_t> garbage;
  // Every seventh byte is 0xff and the one after it is below 0x80, so the twelve sync bits never
  // occur. The last byte is 0x20, so the garbage cannot form a sync word with the start of the
  // file either.
  for (int i = 1; i <= 20000; ++i)
    garbage.push_back(i % 7 == 0 ? 0xff : static_cast<uint8_t>(i & 0x7f));
  EXPECT_TRUE(Append(Concat(garbage, Sfx()), 100));
  // The first frames confirm the resynchronisation and are all delivered.
  EXPECT_EQ(SfxFrames(), buffers_);
}

TEST_F(MPEGAudioStreamParserBaseTest, LongGarbageIsDroppedNotKept) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Invalid header data :")))
      .Times(AnyNumber());
  // A megabyte of bytes that can never start a frame, appended in pieces,
  // is dropped as it comes: the stream after it still parses.
  std::vector<uint8_t> garbage(1 << 20, 0x42);
  int candidates = 0;
  // The step of 997 gives 1052 strays, at varying offsets within the 4096-byte appends.
  for (size_t i = 0; i < garbage.size(); i += 997, ++candidates)
    garbage[i] = 0xff;
  EXPECT_TRUE(Append(garbage, 4096));
  EXPECT_EQ(0, buffers_);
  // Each stray 0xFF is judged about once, not again on every append.
  EXPECT_LT(parser_.header_calls(), 2 * candidates);
  // Appended after the count is checked, since real frames add header calls of their own.
  EXPECT_TRUE(Append(Sfx(), 4096));
  EXPECT_EQ(SfxFrames(), buffers_);
}

TEST_F(MPEGAudioStreamParserBaseTest, SampleRateChangeMakesNewConfig) {
  const std::vector<uint8_t> stream =
      Concat(Concat(AdtsFrame(4, 50), AdtsFrame(4, 50)), Concat(AdtsFrame(3, 50), AdtsFrame(3, 50)));
  // Index 4 is 44100 Hz and index 3 is 48000 Hz: the first frame brings one config and the third
  // another, while init still runs once.
  EXPECT_TRUE(Append(stream, stream.size()));
  EXPECT_EQ(2, configs_);
  EXPECT_EQ(48000, last_rate_);
  EXPECT_EQ(4, buffers_);
  EXPECT_EQ(1, init_calls_);
}

TEST_F(MPEGAudioStreamParserBaseTest, FlushDropsQueuedBytes) {
  const std::vector<uint8_t> sfx = Sfx();
  // Half a frame, then a flush: the rest of that frame is garbage.
  EXPECT_TRUE(Append(std::vector<uint8_t>(sfx.begin(), sfx.begin() + 50), 50));
  parser_.Flush();
  // The file is sent again from its first byte, so all its frames must be counted although part of
  // it was seen before the flush.
  EXPECT_TRUE(Append(sfx, 512));
  EXPECT_EQ(SfxFrames(), buffers_);
}

}  // namespace media
