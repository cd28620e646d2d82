/*
 * Exercises FFmpegGlue from three sides: its I/O callbacks, its destruction and the container
 * histogram. The callback tests put a strict mock behind the glue and call the function pointers
 * stored in its AVIOContext directly, so each return code is seen before FFmpeg handles it. The
 * destruction tests bring a glue over in-memory test files to a chosen state and let the fixture's
 * destructor do the rest. In every case the glue has to be destroyed before the protocol it reads
 * through.
 */
#include "media/filters/ffmpeg_glue.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>

#include <memory>

#include "base/macros.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/metrics/statistics_recorder.h"
#include "media/base/container_names.h"
#include "media/base/decoder_buffer.h"
#include "media/base/test_data_util.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/filters/in_memory_url_protocol.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

using ::testing::_;
using ::testing::DoAll;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::SetArgPointee;
using ::testing::StrictMock;

namespace media {

class MockProtocol : public FFmpegURLProtocol {
 public:
  MockProtocol() {}
  ~MockProtocol() override {}

  MOCK_METHOD2(Read, int(int size, uint8_t* data));
  MOCK_METHOD1(GetPosition, bool(int64_t* position_out));
  MOCK_METHOD1(SetPosition, bool(int64_t position));
  MOCK_METHOD1(GetSize, bool(int64_t* size_out));
  MOCK_METHOD0(IsStreaming, bool());

 private:
  DISALLOW_COPY_AND_ASSIGN(MockProtocol);
};

// The mock is strict, so a protocol call that a test did not expect fails that test. This is how
// the tests also prove which calls are not made.
class FFmpegGlueTest : public ::testing::Test {
 public:
  FFmpegGlueTest() : protocol_(new StrictMock<MockProtocol>()) {
    // Set before the glue is built, because the FFmpegGlue constructor makes this call. Returning
    // true leaves the context unseekable.
    EXPECT_CALL(*protocol_, IsStreaming()).WillOnce(Return(true));
    glue_.reset(new FFmpegGlue(protocol_.get()));
    CHECK(glue_->format_context());
    CHECK(glue_->format_context()->pb);
  }

  ~FFmpegGlueTest() override {
    // The glue goes while its protocol is alive.
    glue_.reset();
    // Deleting the mock also verifies that its expected calls were made.
    protocol_.reset();
  }

  // Passes the protocol as the opaque pointer, as FFmpeg would, but skips the AVIOContext buffer,
  // so one call here is one Read() on the mock.
  int ReadPacket(int size, uint8_t* data) {
    return glue_->format_context()->pb->read_packet(protocol_.get(), data, size);
  }

  int64_t Seek(int64_t offset, int whence) {
    return glue_->format_context()->pb->seek(protocol_.get(), offset, whence);
  }

 protected:
  std::unique_ptr<StrictMock<MockProtocol>> protocol_;
  std::unique_ptr<FFmpegGlue> glue_;
};

TEST_F(FFmpegGlueTest, ReadOnlyAndNotSeekableWhenStreaming) {
  AVIOContext* pb = glue_->format_context()->pb;
  // Null because the glue gives avio_alloc_context() no write callback.
  ASSERT_FALSE(pb->write_packet);
  ASSERT_EQ(0, pb->write_flag);
  EXPECT_EQ(0, pb->seekable);
}

TEST_F(FFmpegGlueTest, Read) {
  uint8_t buffer[16];
  {
    // The last three expectations have equal arguments, so only the sequence ties each result to
    // its call; gmock would otherwise try the newest match first.
    InSequence s;
    EXPECT_CALL(*protocol_, Read(0, buffer)).WillOnce(Return(0));
    EXPECT_CALL(*protocol_, Read(16, buffer)).WillOnce(Return(16));
    EXPECT_CALL(*protocol_, Read(16, buffer)).WillOnce(Return(0));
    EXPECT_CALL(*protocol_, Read(16, buffer)).WillOnce(Return(-1));
  }
  // A request for 0 bytes that yields 0 is not the end of the data, so it stays 0.
  EXPECT_EQ(0, ReadPacket(0, buffer));
  EXPECT_EQ(16, ReadPacket(16, buffer));
  // FFmpeg 5.1 must see the end of the data as AVERROR_EOF, never as 0.
  EXPECT_EQ(AVERROR_EOF, ReadPacket(16, buffer));
  EXPECT_EQ(AVERROR(EIO), ReadPacket(16, buffer));
}

TEST_F(FFmpegGlueTest, Seek) {
  InSequence s;
  // A refused SetPosition() ends the seek with EIO, and GetPosition() is not called.
  EXPECT_CALL(*protocol_, SetPosition(-16)).WillOnce(Return(false));
  EXPECT_CALL(*protocol_, SetPosition(16)).WillOnce(Return(true));
  // Answers 8 although 16 was asked for, to show that the seek returns the position read back from
  // the protocol and not the requested one.
  EXPECT_CALL(*protocol_, GetPosition(_)).WillOnce(DoAll(SetArgPointee<0>(8), Return(true)));
  EXPECT_EQ(AVERROR(EIO), Seek(-16, SEEK_SET));
  EXPECT_EQ(8, Seek(16, SEEK_SET));

  // SEEK_CUR in three rounds: the position is unknown; the target 8 + 8 = 16 is refused; the
  // target is accepted and read back as 16.
  EXPECT_CALL(*protocol_, GetPosition(_)).WillOnce(Return(false));
  EXPECT_CALL(*protocol_, GetPosition(_)).WillOnce(DoAll(SetArgPointee<0>(8), Return(true)));
  EXPECT_CALL(*protocol_, SetPosition(16)).WillOnce(Return(false));
  EXPECT_CALL(*protocol_, GetPosition(_)).WillOnce(DoAll(SetArgPointee<0>(8), Return(true)));
  EXPECT_CALL(*protocol_, SetPosition(16)).WillOnce(Return(true));
  EXPECT_CALL(*protocol_, GetPosition(_)).WillOnce(DoAll(SetArgPointee<0>(16), Return(true)));
  EXPECT_EQ(AVERROR(EIO), Seek(8, SEEK_CUR));
  EXPECT_EQ(AVERROR(EIO), Seek(8, SEEK_CUR));
  EXPECT_EQ(16, Seek(8, SEEK_CUR));

  // SEEK_END in the same three rounds, with the target counted from the size: 16 - 8 = 8.
  EXPECT_CALL(*protocol_, GetSize(_)).WillOnce(Return(false));
  EXPECT_CALL(*protocol_, GetSize(_)).WillOnce(DoAll(SetArgPointee<0>(16), Return(true)));
  EXPECT_CALL(*protocol_, SetPosition(8)).WillOnce(Return(false));
  EXPECT_CALL(*protocol_, GetSize(_)).WillOnce(DoAll(SetArgPointee<0>(16), Return(true)));
  EXPECT_CALL(*protocol_, SetPosition(8)).WillOnce(Return(true));
  EXPECT_CALL(*protocol_, GetPosition(_)).WillOnce(DoAll(SetArgPointee<0>(8), Return(true)));
  EXPECT_EQ(AVERROR(EIO), Seek(-8, SEEK_END));
  EXPECT_EQ(AVERROR(EIO), Seek(-8, SEEK_END));
  EXPECT_EQ(8, Seek(-8, SEEK_END));

  // AVSEEK_SIZE only asks for the size and must not move the position; the strict mock would
  // report a SetPosition() call.
  EXPECT_CALL(*protocol_, GetSize(_)).WillOnce(Return(false));
  EXPECT_CALL(*protocol_, GetSize(_)).WillOnce(DoAll(SetArgPointee<0>(16), Return(true)));
  EXPECT_EQ(AVERROR(EIO), Seek(0, AVSEEK_SIZE));
  EXPECT_EQ(16, Seek(0, AVSEEK_SIZE));
}

// The glue can be torn down in every state.
class FFmpegGlueDestructionTest : public ::testing::Test {
 public:
  void Initialize(const char* name) {
    data_ = ReadTestDataFile(name);
    protocol_.reset(new InMemoryUrlProtocol(data_->data(), data_->data_size(), false));
    glue_.reset(new FFmpegGlue(protocol_.get()));
    CHECK(glue_->format_context());
    CHECK(glue_->format_context()->pb);
  }

  ~FFmpegGlueDestructionTest() override {
    // The explicit order matters: glue_ is declared first, so implicit destruction would remove it
    // last, after the protocol it points to.
    glue_.reset();
    protocol_.reset();
    data_ = nullptr;
  }

 protected:
  std::unique_ptr<FFmpegGlue> glue_;

 private:
  std::unique_ptr<InMemoryUrlProtocol> protocol_;
  scoped_refptr<DecoderBuffer> data_;
};

// With no open attempt the glue frees the format context with avformat_free_context().
TEST_F(FFmpegGlueDestructionTest, WithoutOpen) {
  Initialize("ten_byte_file");
}

// avformat_open_input() frees the context and nulls the pointer when it fails, so the destructor
// has only the AVIO buffer and context left to free.
TEST_F(FFmpegGlueDestructionTest, WithOpenFailure) {
  Initialize("ten_byte_file");
  ASSERT_FALSE(glue_->OpenContext());
}

// After a successful open the context goes through avformat_close_input(), here with no streams in
// it.
TEST_F(FFmpegGlueDestructionTest, WithOpenNoStreams) {
  Initialize("no_streams.webm");
  ASSERT_TRUE(glue_->OpenContext());
}

TEST_F(FFmpegGlueDestructionTest, WithOpenWithStreams) {
  Initialize("bear-320x240.webm");
  ASSERT_TRUE(glue_->OpenContext());
}

TEST_F(FFmpegGlueDestructionTest, WithOpenWithOpenStreams) {
  Initialize("bear-320x240.webm");
  ASSERT_TRUE(glue_->OpenContext());
  // Stream 1 is used below, so at least two streams are needed.
  ASSERT_GT(glue_->format_context()->nb_streams, 1u);

  ScopedAVCodecContext context = AVStreamToAVCodecContext(glue_->format_context()->streams[1]);
  ASSERT_TRUE(context);
  ASSERT_EQ(0, avcodec_open2(context.get(), avcodec_find_decoder(context->codec_id), nullptr));
  // The codec context goes before the glue.
  context.reset();
}

// Opening sniffs the first bytes for "Media.DetectedContainer": one sample
// per open of a source that gave bytes, none for an empty one.
TEST(FFmpegGlueContainerHistogramTest, OneSamplePerOpen) {
  // Has to equal the name OpenContext() records under, or the lookups below find nothing.
  const char kName[] = "Media.DetectedContainer";
  const struct {
    // Null stands for an empty source.
    const char* file;
    int container;
    int samples;
  } kCases[] = {
      {"bear-320x240.webm", container_names::CONTAINER_WEBM, 1},
      {"ten_byte_file", container_names::CONTAINER_UNKNOWN, 1},
      {nullptr, container_names::CONTAINER_UNKNOWN, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file ? c.file : "empty");
    // The histogram is shared by the whole process and other tests open files too, so only the
    // difference across this open counts: 5 samples before and 6 after give 1. It stays null while
    // nothing has been recorded yet.
    std::unique_ptr<base::HistogramSamples> before;
    if (base::HistogramBase* histogram = base::StatisticsRecorder::FindHistogram(kName))
      before = histogram->SnapshotSamples();
    scoped_refptr<DecoderBuffer> data = c.file ? ReadTestDataFile(c.file) : new DecoderBuffer(0);
    InMemoryUrlProtocol protocol(data->data(), data->data_size(), false);
    {
      FFmpegGlue glue(&protocol);
      // The result is ignored because the sample is added before avformat_open_input() runs, so a
      // failed open counts as well.
      glue.OpenContext();
    }
    base::HistogramBase* histogram = base::StatisticsRecorder::FindHistogram(kName);
    std::unique_ptr<base::HistogramSamples> after =
        histogram ? histogram->SnapshotSamples() : nullptr;
    if (after && before)
      after->Subtract(*before);
    EXPECT_EQ(c.samples, after ? after->TotalCount() : 0);
    // Equal to the total, so the one sample must lie in the expected container's bucket.
    EXPECT_EQ(c.samples, after ? after->GetCount(c.container) : 0);
  }
}

}  // namespace media
