/*
 * Checks the adapter, and the shim that gathers several of them, against remote streams living on
 * the same message loop. Most tests use a scripted remote that stores the callbacks of Initialize
 * and Read, so a test chooses when and with what to reply; one goes through
 * TetherDemuxerStreamImpl over a mock stream instead. Nothing crosses the connection until the
 * loop runs, so the tests alternate between an action and RunUntilIdle. A reply given before the
 * request has arrived would find no stored callback.
 */
#include "media/tether/services/tether_demuxer_stream_adapter.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/media_util.h"
#include "media/base/mock_filters.h"
#include "media/base/test_helpers.h"
#include "media/tether/clients/tether_demuxer_stream_impl.h"
#include "media/tether/media_type_converters.h"
#include "media/tether/services/media_resource_shim.h"
#include "tether/public/cpp/bindings/binding.h"

using testing::_;
using testing::Invoke;
using testing::StrictMock;

namespace media {
namespace {

// Configs made here differ in sample rate alone, so Matches tells an old config from a new one by
// that number.
AudioDecoderConfig AudioConfig(int sample_rate) {
  return AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO,
                            sample_rate, std::vector<uint8_t>(), Unencrypted());
}

scoped_refptr<DecoderBuffer> DataBuffer(size_t size) {
  std::vector<uint8_t> data(size);
  // The pattern repeats every 251 bytes, which does not line up with power-of-two chunk sizes:
  // byte 0 is 0 but byte 256 is 5, so a chunk that is dropped or read twice shows up as a
  // mismatch.
  for (size_t i = 0; i < size; ++i)
    data[i] = static_cast<uint8_t>(i % 251);
  scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(data.data(), size);
  buffer->set_timestamp(base::TimeDelta::FromMilliseconds(40));
  return buffer;
}

// A remote stream whose replies each test gives by hand.
class ScriptedDemuxerStream : public tetherm::DemuxerStream {
 public:
  using InitializeCallback = TetherDemuxerStreamImpl::InitializeCallback;
  using ReadCallback = TetherDemuxerStreamImpl::ReadCallback;

  explicit ScriptedDemuxerStream(tether::InterfaceRequest<tetherm::DemuxerStream> request)
      : binding_(this, std::move(request)) {
    // The bare pointer to connection_lost holds up because the handler belongs to binding_, which
    // is destroyed before that member.
    binding_.set_connection_error_handler(
        base::Bind([](bool* lost) { *lost = true; }, &connection_lost));
  }

  void Initialize(const InitializeCallback& callback) override { init_cbs.push_back(callback); }
  void Read(const ReadCallback& callback) override { read_cbs.push_back(callback); }
  void EnableBitstreamConverter() override {}

  // Replies to Initialize with |type| and the configs given, over a new pipe
  // whose writer it keeps.
  void ReplyInitialize(media::DemuxerStream::Type type,
                       tetherm::AudioDecoderConfigPtr audio_config,
                       tetherm::VideoDecoderConfigPtr video_config) {
    tether::ScopedDataPipeConsumerHandle consumer;
    // The pipe is made for AUDIO whatever |type| says, so the replies differ only in their type
    // and configs. As long as writer lives, the reader sees an open pipe with no data rather than
    // a closed one.
    writer = TetherDecoderBufferWriter::Create(media::DemuxerStream::AUDIO, &consumer);
    // at(0) throws when Initialize has not arrived yet, so the loop has to run between making the
    // adapter and this call.
    init_cbs.at(0).Run(type, std::move(consumer), std::move(audio_config),
                       std::move(video_config));
  }

  void Close() { binding_.Close(); }

  bool connection_lost = false;
  std::vector<InitializeCallback> init_cbs;
  std::vector<ReadCallback> read_cbs;
  std::unique_ptr<TetherDecoderBufferWriter> writer;

 private:
  // Declared last and so destroyed first: the connection closes before the stored callbacks are
  // dropped unanswered.
  tether::Binding<tetherm::DemuxerStream> binding_;
};

// status starts as kOk, which an unanswered read also shows, so count is what tells whether the
// callback ran, and that it ran once.
struct ReadResult {
  int count = 0;
  DemuxerStream::Status status = DemuxerStream::kOk;
  scoped_refptr<DecoderBuffer> buffer;
};

// The callback writes through an unowned pointer, so |result| has to outlive the read.
DemuxerStream::ReadCB Record(ReadResult* result) {
  return base::Bind(
      [](ReadResult* result, DemuxerStream::Status status,
         const scoped_refptr<DecoderBuffer>& buffer) {
        ++result->count;
        result->status = status;
        result->buffer = buffer;
      },
      result);
}

class TetherDemuxerStreamAdapterTest : public testing::Test {
 protected:
  ~TetherDemuxerStreamAdapterTest() override {
    // The remote ends learn that the adapters went before they drop their
    // unanswered replies.
    RunUntilIdle();
    scripted_.clear();
  }

  // The raw pointer given back stays valid as scripted_ grows, since the vector moves the owning
  // pointers and not the streams.
  tether::InterfacePtr<tetherm::DemuxerStream> MakeScripted(ScriptedDemuxerStream** scripted) {
    tether::InterfacePtr<tetherm::DemuxerStream> ptr;
    scripted_.emplace_back(new ScriptedDemuxerStream(tether::MakeRequest(&ptr)));
    *scripted = scripted_.back().get();
    return ptr;
  }

  std::unique_ptr<TetherDemuxerStreamAdapter> MakeAdapter(ScriptedDemuxerStream** scripted) {
    ready_count_ = 0;
    return std::unique_ptr<TetherDemuxerStreamAdapter>(new TetherDemuxerStreamAdapter(
        MakeScripted(scripted), base::Bind([](int* count) { ++*count; }, &ready_count_)));
  }

  void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  base::MessageLoop loop_;
  std::vector<std::unique_ptr<ScriptedDemuxerStream>> scripted_;
  int ready_count_ = 0;
};

// Ready once, after the last reply, whatever the order; the streams keep the
// order of the list and take the remote types and configs.
TEST_F(TetherDemuxerStreamAdapterTest, ShimIsReadyOnceEveryStreamIs) {
  ScriptedDemuxerStream* audio;
  ScriptedDemuxerStream* video;
  std::vector<tether::InterfacePtr<tetherm::DemuxerStream>> ptrs;
  ptrs.push_back(MakeScripted(&audio));
  ptrs.push_back(MakeScripted(&video));
  int ready = 0;
  MediaResourceShim shim(std::move(ptrs), base::Bind([](int* ready) { ++*ready; }, &ready));
  RunUntilIdle();

  // The second stream answers first. One reply of two leaves the shim waiting, and its list still
  // starts with audio below.
  video->ReplyInitialize(DemuxerStream::VIDEO, nullptr,
                         tether::ConvertTo<tetherm::VideoDecoderConfigPtr>(TestVideoConfig::Large()));
  RunUntilIdle();
  EXPECT_EQ(0, ready);
  audio->ReplyInitialize(DemuxerStream::AUDIO,
                         tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(AudioConfig(48000)),
                         nullptr);
  RunUntilIdle();
  EXPECT_EQ(1, ready);

  std::vector<DemuxerStream*> streams = shim.GetAllStreams();
  ASSERT_EQ(2u, streams.size());
  EXPECT_EQ(DemuxerStream::AUDIO, streams[0]->type());
  EXPECT_TRUE(streams[0]->audio_decoder_config().Matches(AudioConfig(48000)));
  EXPECT_EQ(DemuxerStream::VIDEO, streams[1]->type());
  EXPECT_TRUE(streams[1]->video_decoder_config().Matches(TestVideoConfig::Large()));
  EXPECT_TRUE(streams[0]->SupportsConfigChanges());
  EXPECT_EQ(VIDEO_ROTATION_0, streams[1]->video_rotation());
}

// A list from a peer may be empty: ready in a later task, with no stream.
TEST_F(TetherDemuxerStreamAdapterTest, EmptyShimIsReadyLater) {
  int ready = 0;
  MediaResourceShim shim(std::vector<tether::InterfacePtr<tetherm::DemuxerStream>>(),
                         base::Bind([](int* ready) { ++*ready; }, &ready));
  EXPECT_EQ(0, ready);
  RunUntilIdle();
  EXPECT_EQ(1, ready);
  EXPECT_TRUE(shim.GetAllStreams().empty());
}

// Through the real stream service: data, end of stream and a config change,
// each read issued from inside the previous one's callback.
TEST_F(TetherDemuxerStreamAdapterTest, ReadsThroughTheStreamService) {
  // Three WillOnce actions allow exactly three reads, so a repeated or extra remote Read fails the
  // test.
  StrictMock<MockDemuxerStream> local(DemuxerStream::AUDIO);
  local.set_audio_decoder_config(AudioConfig(44100));
  tether::InterfacePtr<tetherm::DemuxerStream> ptr;
  TetherDemuxerStreamImpl impl(&local, tether::MakeRequest(&ptr));
  int ready = 0;
  TetherDemuxerStreamAdapter adapter(std::move(ptr),
                                     base::Bind([](int* ready) { ++*ready; }, &ready));
  EXPECT_EQ(DemuxerStream::UNKNOWN, adapter.type());
  RunUntilIdle();
  ASSERT_EQ(1, ready);
  EXPECT_EQ(DemuxerStream::AUDIO, adapter.type());
  EXPECT_TRUE(adapter.audio_decoder_config().Matches(AudioConfig(44100)));

  const scoped_refptr<DecoderBuffer> data = DataBuffer(300 * 1024);
  EXPECT_CALL(local, Read(_))
      .WillOnce(Invoke([&](const DemuxerStream::ReadCB& cb) { cb.Run(DemuxerStream::kOk, data); }))
      .WillOnce(Invoke([&](const DemuxerStream::ReadCB& cb) {
        // The local stream holds its new config before it reports kConfigChanged, because the
        // receiver of that status may fetch the config at once.
        local.set_audio_decoder_config(AudioConfig(22050));
        cb.Run(DemuxerStream::kConfigChanged, nullptr);
      }))
      .WillOnce(Invoke([](const DemuxerStream::ReadCB& cb) {
        cb.Run(DemuxerStream::kOk, DecoderBuffer::CreateEOSBuffer());
      }));

  std::vector<DemuxerStream::Status> statuses;
  bool done = false;
  // base::Bind takes no capturing lambda, so the captures live in this std::function and the bound
  // lambda gets its address. That also lets the body issue the next read with itself as the
  // callback; it has to stay in scope until the loop is idle.
  std::function<void(DemuxerStream::Status, const scoped_refptr<DecoderBuffer>&)> on_read =
      [&](DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
        statuses.push_back(status);
        // The size after the push is the number of the answer: 1 for data, 2 for the config
        // change, 3 for the end of stream.
        switch (statuses.size()) {
          case 1:
            ASSERT_TRUE(buffer);
            EXPECT_TRUE(data->MatchesForTesting(*buffer));
            break;
          case 2:
            EXPECT_FALSE(buffer);
            // Updated before the callback runs.
            EXPECT_TRUE(adapter.audio_decoder_config().Matches(AudioConfig(22050)));
            break;
          case 3:
            ASSERT_TRUE(buffer);
            EXPECT_TRUE(buffer->end_of_stream());
            done = true;
            // Leaves before the Read below, which would be a fourth one that the mock does not
            // expect.
            return;
        }
        // Works from inside the callback because the adapter empties its read slot first;
        // otherwise this read would be answered kAborted and the recorded statuses would differ.
        adapter.Read(base::Bind(
            [](std::function<void(DemuxerStream::Status, const scoped_refptr<DecoderBuffer>&)>* f,
               DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
              (*f)(status, buffer);
            },
            &on_read));
      };
  adapter.Read(base::Bind(
      [](std::function<void(DemuxerStream::Status, const scoped_refptr<DecoderBuffer>&)>* f,
         DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
        (*f)(status, buffer);
      },
      &on_read));
  RunUntilIdle();
  EXPECT_TRUE(done);
  EXPECT_EQ((std::vector<DemuxerStream::Status>{DemuxerStream::kOk, DemuxerStream::kConfigChanged,
                                                DemuxerStream::kOk}),
            statuses);
}

// A read completes only once its bytes are all in; a pipe closed before
// they are completes it kAborted.
TEST_F(TetherDemuxerStreamAdapterTest, ReadWaitsForThePayload) {
  ScriptedDemuxerStream* remote;
  std::unique_ptr<TetherDemuxerStreamAdapter> adapter = MakeAdapter(&remote);
  RunUntilIdle();
  remote->ReplyInitialize(DemuxerStream::AUDIO,
                          tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(AudioConfig(44100)),
                          nullptr);
  RunUntilIdle();

  const scoped_refptr<DecoderBuffer> data = DataBuffer(1000);
  tetherm::DecoderBufferPtr announced = tether::ConvertTo<tetherm::DecoderBufferPtr>(data);
  ReadResult first;
  adapter->Read(Record(&first));
  RunUntilIdle();
  // Only the metadata goes out here. The adapter now waits on the data pipe, so the count stays at
  // 0 until the 1000 bytes are written.
  remote->read_cbs.at(0).Run(DemuxerStream::kOk, std::move(announced), nullptr, nullptr);
  RunUntilIdle();
  EXPECT_EQ(0, first.count);
  ASSERT_FALSE(remote->writer->WriteDecoderBuffer(data).is_null());
  RunUntilIdle();
  ASSERT_EQ(1, first.count);
  EXPECT_EQ(DemuxerStream::kOk, first.status);
  ASSERT_TRUE(first.buffer);
  EXPECT_TRUE(data->MatchesForTesting(*first.buffer));

  ReadResult second;
  adapter->Read(Record(&second));
  RunUntilIdle();
  remote->read_cbs.at(1).Run(DemuxerStream::kOk, tether::ConvertTo<tetherm::DecoderBufferPtr>(data),
                             nullptr, nullptr);
  RunUntilIdle();
  // Closes the sending end after the second buffer was announced but with none of its bytes
  // written. The message connection is still up, so kAborted here comes from the null buffer that
  // reaches OnBufferRead.
  remote->writer.reset();
  RunUntilIdle();
  EXPECT_EQ(1, second.count);
  EXPECT_EQ(DemuxerStream::kAborted, second.status);
  EXPECT_FALSE(second.buffer);
}

// A remote stream that goes away leaves no caller waiting: the ready closure
// runs (the type stays UNKNOWN when it never answered Initialize) and every
// read, pending or later, is answered kAborted.
TEST_F(TetherDemuxerStreamAdapterTest, LostRemoteStreamAnswersEverything) {
  // The first pass loses the stream before Initialize is answered, so AbortPending runs the ready
  // closure; the second loses it with a read pending, when the ready closure has already run and
  // only the read is left to answer. The ready count is 1 in both.
  for (bool initialized : {false, true}) {
    SCOPED_TRACE(initialized);
    ScriptedDemuxerStream* remote;
    std::unique_ptr<TetherDemuxerStreamAdapter> adapter = MakeAdapter(&remote);
    RunUntilIdle();
    ReadResult pending;
    if (initialized) {
      remote->ReplyInitialize(DemuxerStream::AUDIO,
                              tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(AudioConfig(44100)),
                              nullptr);
      RunUntilIdle();
      adapter->Read(Record(&pending));
      RunUntilIdle();
    }
    remote->Close();
    RunUntilIdle();
    EXPECT_EQ(1, ready_count_);
    EXPECT_EQ(initialized ? DemuxerStream::AUDIO : DemuxerStream::UNKNOWN, adapter->type());
    if (initialized) {
      EXPECT_EQ(1, pending.count);
      EXPECT_EQ(DemuxerStream::kAborted, pending.status);
    }

    ReadResult later;
    adapter->Read(Record(&later));
    // A refused read is answered by a posted task, so nothing has happened yet when Read returns.
    EXPECT_EQ(0, later.count);
    RunUntilIdle();
    EXPECT_EQ(1, later.count);
    EXPECT_EQ(DemuxerStream::kAborted, later.status);
  }
}

// Replies that would have failed a check (a type this side cannot serve,
// configs of the wrong type) end the connection and answer as a loss does.
TEST_F(TetherDemuxerStreamAdapterTest, MalformedRepliesEndTheConnection) {
  // The first two rows have a type that is refused whatever the configs; the rest have a servable
  // type with its config missing, one config too many, or one of the other type.
  const struct {
    const char* name;
    DemuxerStream::Type type;
    bool audio_config;
    bool video_config;
  } kInitReplies[] = {
      {"text stream", DemuxerStream::TEXT, false, false},
      {"unknown stream", DemuxerStream::UNKNOWN, true, false},
      {"audio without config", DemuxerStream::AUDIO, false, false},
      {"audio with both configs", DemuxerStream::AUDIO, true, true},
      {"video with audio config", DemuxerStream::VIDEO, true, false},
  };
  for (const auto& c : kInitReplies) {
    SCOPED_TRACE(c.name);
    ScriptedDemuxerStream* remote;
    std::unique_ptr<TetherDemuxerStreamAdapter> adapter = MakeAdapter(&remote);
    RunUntilIdle();
    remote->ReplyInitialize(
        c.type,
        c.audio_config ? tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(AudioConfig(44100))
                       : nullptr,
        c.video_config ? tether::ConvertTo<tetherm::VideoDecoderConfigPtr>(TestVideoConfig::Normal())
                       : nullptr);
    RunUntilIdle();
    // The refused reply still runs the ready closure once, through FailConnection and
    // AbortPending; type() is how an owner tells this from success.
    EXPECT_EQ(1, ready_count_);
    EXPECT_EQ(DemuxerStream::UNKNOWN, adapter->type());
    EXPECT_TRUE(remote->connection_lost);
  }

  // A config change of the other type.
  ScriptedDemuxerStream* remote;
  std::unique_ptr<TetherDemuxerStreamAdapter> adapter = MakeAdapter(&remote);
  RunUntilIdle();
  remote->ReplyInitialize(DemuxerStream::AUDIO,
                          tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(AudioConfig(44100)),
                          nullptr);
  RunUntilIdle();
  ReadResult read;
  adapter->Read(Record(&read));
  RunUntilIdle();
  // The fourth argument is the video config, so an audio stream is offered only a video one and
  // UpdateConfig turns it down.
  remote->read_cbs.at(0).Run(DemuxerStream::kConfigChanged, nullptr, nullptr,
                             tether::ConvertTo<tetherm::VideoDecoderConfigPtr>(TestVideoConfig::Normal()));
  RunUntilIdle();
  EXPECT_EQ(1, read.count);
  EXPECT_EQ(DemuxerStream::kAborted, read.status);
  EXPECT_TRUE(remote->connection_lost);
  // The refused change has not touched the config from Initialize.
  EXPECT_TRUE(adapter->audio_decoder_config().Matches(AudioConfig(44100)));
}

TEST_F(TetherDemuxerStreamAdapterTest, DestroyedWithAReadPendingRunsNoCallback) {
  ScriptedDemuxerStream* remote;
  std::unique_ptr<TetherDemuxerStreamAdapter> adapter = MakeAdapter(&remote);
  RunUntilIdle();
  remote->ReplyInitialize(DemuxerStream::AUDIO,
                          tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(AudioConfig(44100)),
                          nullptr);
  RunUntilIdle();
  ReadResult read;
  adapter->Read(Record(&read));
  RunUntilIdle();
  // Unlike a lost remote, destruction answers nothing: the stored callback is dropped with the
  // adapter, and the remote sees its connection close.
  adapter.reset();
  RunUntilIdle();
  EXPECT_TRUE(remote->connection_lost);
  EXPECT_EQ(0, read.count);
}

}  // namespace
}  // namespace media
