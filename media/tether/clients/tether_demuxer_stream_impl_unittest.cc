/*
 * Drives the impl over a real interface pointer and data pipe while a strict mock plays the local
 * stream. Serve builds the pair, Initialize takes the pipe, and Read sends a request whose answer
 * lands in a ReadReply. Calls and replies travel as messages, so the loop has to run before an
 * effect can be checked. Where a read reaches the stream, the test captures the local callback and
 * runs it by hand, which lets it decide when and how the stream answers.
 */
#include "media/tether/clients/tether_demuxer_stream_impl.h"

#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/media_util.h"
#include "media/base/mock_filters.h"
#include "media/base/test_helpers.h"
#include "media/tether/media_type_converters.h"

using testing::_;
using testing::SaveArg;
using testing::StrictMock;

namespace media {
namespace {

// One reply of the remote stream, as the far end sees it.
struct ReadReply {
  // Tells a missing answer from a kOk one, as status starts out as kOk.
  bool replied = false;
  DemuxerStream::Status status = DemuxerStream::kOk;
  tetherm::DecoderBufferPtr buffer;
  tetherm::AudioDecoderConfigPtr audio_config;
  tetherm::VideoDecoderConfigPtr video_config;
};

// The impl serving a strict mock stream, called through a raw pointer.
class TetherDemuxerStreamImplTest : public testing::Test {
 protected:
  // The config is set up front because the impl reads it from the stream during Initialize. Any
  // type but AUDIO gets a video config.
  void Serve(DemuxerStream::Type type) {
    stream_.reset(new StrictMock<MockDemuxerStream>(type));
    if (type == DemuxerStream::AUDIO) {
      stream_->set_audio_decoder_config(
          AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 44100,
                             std::vector<uint8_t>(), Unencrypted()));
    } else {
      stream_->set_video_decoder_config(TestVideoConfig::Normal());
    }
    impl_.reset(new TetherDemuxerStreamImpl(stream_.get(), tether::MakeRequest(&remote_)));
  }

  // Keeps the reading end in pipe_, so the writer has a live reader until the test resets it.
  void Initialize() {
    bool replied = false;
    remote_->Initialize(base::Bind(
        [](bool* replied, tether::ScopedDataPipeConsumerHandle* pipe_out, DemuxerStream::Type,
           tether::ScopedDataPipeConsumerHandle pipe, tetherm::AudioDecoderConfigPtr,
           tetherm::VideoDecoderConfigPtr) {
          *pipe_out = std::move(pipe);
          *replied = true;
        },
        &replied, &pipe_));
    RunUntilIdle();
    ASSERT_TRUE(replied);
  }

  // Only queues the request, without running the loop, so a test can send two in a row. The reply
  // is written through a raw pointer and must stay alive until the answer has come.
  void Read(ReadReply* reply) {
    remote_->Read(base::Bind(
        [](ReadReply* reply, DemuxerStream::Status status, tetherm::DecoderBufferPtr buffer,
           tetherm::AudioDecoderConfigPtr audio_config, tetherm::VideoDecoderConfigPtr video_config) {
          reply->replied = true;
          reply->status = status;
          reply->buffer = std::move(buffer);
          reply->audio_config = std::move(audio_config);
          reply->video_config = std::move(video_config);
        },
        reply));
  }

  void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  // Declared first and so destroyed last: the pointers and bindings below use its task runner.
  base::MessageLoop loop_;
  // Declared ahead of impl_, which holds a raw pointer to it, so that at teardown it is destroyed
  // after impl_.
  std::unique_ptr<StrictMock<MockDemuxerStream>> stream_;
  tether::InterfacePtr<tetherm::DemuxerStream> remote_;
  std::unique_ptr<TetherDemuxerStreamImpl> impl_;
  tether::ScopedDataPipeConsumerHandle pipe_;
};

TEST_F(TetherDemuxerStreamImplTest, InitializeSendsTypePipeAndTheOneConfig) {
  for (DemuxerStream::Type type : {DemuxerStream::AUDIO, DemuxerStream::VIDEO}) {
    SCOPED_TRACE(type);
    Serve(type);
    // Starts as a type neither pass uses, so the check below cannot succeed without a reply.
    DemuxerStream::Type replied_type = DemuxerStream::UNKNOWN;
    tether::ScopedDataPipeConsumerHandle pipe;
    tetherm::AudioDecoderConfigPtr audio_config;
    tetherm::VideoDecoderConfigPtr video_config;
    remote_->Initialize(base::Bind(
        [](DemuxerStream::Type* type_out, tether::ScopedDataPipeConsumerHandle* pipe_out,
           tetherm::AudioDecoderConfigPtr* audio_out, tetherm::VideoDecoderConfigPtr* video_out,
           DemuxerStream::Type type, tether::ScopedDataPipeConsumerHandle pipe,
           tetherm::AudioDecoderConfigPtr audio_config, tetherm::VideoDecoderConfigPtr video_config) {
          *type_out = type;
          *pipe_out = std::move(pipe);
          *audio_out = std::move(audio_config);
          *video_out = std::move(video_config);
        },
        &replied_type, &pipe, &audio_config, &video_config));
    RunUntilIdle();
    EXPECT_EQ(type, replied_type);
    EXPECT_TRUE(pipe.is_valid());
    EXPECT_EQ(type == DemuxerStream::AUDIO, !audio_config.is_null());
    EXPECT_EQ(type == DemuxerStream::VIDEO, !video_config.is_null());
    if (type == DemuxerStream::AUDIO) {
      EXPECT_TRUE(tether::ConvertTo<AudioDecoderConfig>(audio_config)
                      .Matches(stream_->audio_decoder_config()));
    } else {
      EXPECT_TRUE(tether::ConvertTo<VideoDecoderConfig>(video_config)
                      .Matches(stream_->video_decoder_config()));
    }
  }
}

// What each local answer turns into on the wire.
TEST_F(TetherDemuxerStreamImplTest, LocalAnswersBecomeReplies) {
  // The name is followed by what the local stream answers, then by what the reply must hold. The
  // config change row passes in no buffer and expects kConfigChanged with a video config, as the
  // stream is a video one.
  const struct {
    const char* name;
    DemuxerStream::Status local_status;
    bool end_of_stream;
    DemuxerStream::Status status;
    bool buffer;
    bool video_config;
  } kCases[] = {
      {"aborted", DemuxerStream::kAborted, false, DemuxerStream::kAborted, false, false},
      {"end of stream", DemuxerStream::kOk, true, DemuxerStream::kOk, true, false},
      {"config change", DemuxerStream::kConfigChanged, false, DemuxerStream::kConfigChanged, false,
       true},
  };
  Serve(DemuxerStream::VIDEO);
  Initialize();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    DemuxerStream::ReadCB local_read_cb;
    // Saving the callback leaves the impl waiting until the test runs it. A second Read in the
    // same round would fail the test.
    EXPECT_CALL(*stream_, Read(_)).WillOnce(SaveArg<0>(&local_read_cb));
    ReadReply reply;
    Read(&reply);
    RunUntilIdle();
    local_read_cb.Run(c.local_status,
                      c.end_of_stream ? DecoderBuffer::CreateEOSBuffer() : nullptr);
    RunUntilIdle();
    ASSERT_TRUE(reply.replied);
    EXPECT_EQ(c.status, reply.status);
    ASSERT_EQ(c.buffer, !reply.buffer.is_null());
    if (c.buffer) {
      EXPECT_EQ(c.end_of_stream, reply.buffer->is_end_of_stream);
    }
    EXPECT_TRUE(reply.audio_config.is_null());
    EXPECT_EQ(c.video_config, !reply.video_config.is_null());
  }
  // End of stream wrote nothing to the pipe.
  uint32_t num_bytes = 1;
  uint8_t byte;
  EXPECT_EQ(TETHER_RESULT_SHOULD_WAIT,
            tether::ReadDataRaw(pipe_.get(), &byte, &num_bytes, TETHER_READ_DATA_FLAG_NONE));
}

TEST_F(TetherDemuxerStreamImplTest, BufferForAClosedPipeIsAborted) {
  Serve(DemuxerStream::AUDIO);
  Initialize();
  // Closes the reading end, so the impl still gets its buffer from the stream but has nowhere to
  // write the payload.
  pipe_.reset();
  DemuxerStream::ReadCB local_read_cb;
  EXPECT_CALL(*stream_, Read(_)).WillOnce(SaveArg<0>(&local_read_cb));
  ReadReply reply;
  Read(&reply);
  RunUntilIdle();
  // Needs a payload: an end of stream buffer writes nothing and would not meet the closed pipe.
  local_read_cb.Run(DemuxerStream::kOk, new DecoderBuffer(64));
  RunUntilIdle();
  ASSERT_TRUE(reply.replied);
  EXPECT_EQ(DemuxerStream::kAborted, reply.status);
  EXPECT_TRUE(reply.buffer.is_null());
}

// A peer's read before Initialize, or on top of a pending one, is answered
// kAborted without touching the local stream, which may not take two.
TEST_F(TetherDemuxerStreamImplTest, OutOfOrderReadsAreAborted) {
  Serve(DemuxerStream::AUDIO);
  // No Read is expected on the strict mock yet, so passing this one on to the stream would fail
  // the test.
  ReadReply early;
  Read(&early);
  RunUntilIdle();
  EXPECT_TRUE(early.replied);
  EXPECT_EQ(DemuxerStream::kAborted, early.status);

  Initialize();
  DemuxerStream::ReadCB local_read_cb;
  EXPECT_CALL(*stream_, Read(_)).WillOnce(SaveArg<0>(&local_read_cb));
  ReadReply first;
  ReadReply second;
  Read(&first);
  Read(&second);
  RunUntilIdle();
  // The refusal overtakes the pending read: the second reply arrives while the first still waits
  // for the stream.
  EXPECT_FALSE(first.replied);
  EXPECT_TRUE(second.replied);
  EXPECT_EQ(DemuxerStream::kAborted, second.status);
  local_read_cb.Run(DemuxerStream::kAborted, nullptr);
  RunUntilIdle();
  EXPECT_TRUE(first.replied);
}

TEST_F(TetherDemuxerStreamImplTest, DestroyedWithALocalReadPendingRepliesNothing) {
  Serve(DemuxerStream::AUDIO);
  Initialize();
  DemuxerStream::ReadCB local_read_cb;
  EXPECT_CALL(*stream_, Read(_)).WillOnce(SaveArg<0>(&local_read_cb));
  ReadReply reply;
  Read(&reply);
  RunUntilIdle();
  bool lost = false;
  remote_.set_connection_error_handler(base::Bind([](bool* lost) { *lost = true; }, &lost));
  // The stream outlives the impl and still holds its callback; running it afterwards must meet the
  // dead weak pointer and do nothing.
  impl_.reset();
  local_read_cb.Run(DemuxerStream::kOk, new DecoderBuffer(8));
  RunUntilIdle();
  EXPECT_TRUE(lost);
  EXPECT_FALSE(reply.replied);
}

TEST_F(TetherDemuxerStreamImplTest, EnableBitstreamConverterReachesTheStream) {
  Serve(DemuxerStream::VIDEO);
  // Repeated calls are passed on one for one.
  EXPECT_CALL(*stream_, EnableBitstreamConverter()).Times(2);
  remote_->EnableBitstreamConverter();
  remote_->EnableBitstreamConverter();
  RunUntilIdle();
}

}  // namespace
}  // namespace media
