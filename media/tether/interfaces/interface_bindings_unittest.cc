// The generated proxies, stubs, responders and forwarders over real pipes.

#include <stdint.h>
#include <string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "gtest/gtest.h"
#include "media/tether/interfaces/echo_interfaces_for_testing.h"
#include "tether/public/cpp/bindings/associated_binding.h"
#include "tether/public/cpp/bindings/associated_interface_ptr.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/bindings/interface_ptr.h"
#include "tether/public/cpp/bindings/lib/message_builder.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/system/data_pipe.h"

namespace media {
namespace tetherm {
namespace {

using service_manager::TestService;
using test::CapturingCallback;
using test::RecordingReceiver;
using tether::internal::ValidationError;
using Words = std::vector<uint32_t>;

// Checks the words that interface calls and replies put on the wire, and how dropped replies,
// refused values and missing payloads end. A call goes from a pointer in Ends over its pipe to a
// stub, then to an echo whose proxy writes it into the fixture's received_. Reply forwarders
// gather there too, and handing one a recorded reply sends the answer back to the caller. A test
// has to wait with WaitFor before it looks at a message, and has to account for stored forwarders,
// since destroying an unrun one while its caller waits trips a DCHECK.
Words Cat(std::initializer_list<Words> parts) {
  Words words;
  for (const Words& part : parts)
    words.insert(words.end(), part.begin(), part.end());
  return words;
}

// A string or byte array: its header, then the bytes padded to 8.
Words Chars(const std::string& bytes) {
  // The size in the header counts its own eight bytes and the characters but not the padding, so
  // "hi" starts with {10, 2}.
  Words words = {static_cast<uint32_t>(8 + bytes.size()), static_cast<uint32_t>(bytes.size())};
  // Rounds the characters up to whole pairs of words: 2 characters take 2 words, 21 take 6. The
  // zero fill matters because the padding is compared as well.
  words.resize(2 + (bytes.size() + 7) / 8 * 2, 0);
  memcpy(&words[2], bytes.data(), bytes.size());
  return words;
}

Words PayloadOf(const tether::Message* message) {
  size_t num_bytes = message->payload_num_bytes();
  // Until sent, the room kept for the interface-id list follows the payload.
  if (message->version() >= 2 && !message->payload_interface_ids()) {
    // The list takes an eight-byte header and four bytes for each endpoint, so one endpoint makes
    // 12 bytes, kept as 16. Left in, they would show up as four extra words at the end of the
    // payload.
    num_bytes -= tether::internal::Align(8 + 4 * message->associated_endpoint_handles()->size());
  }
  Words words(num_bytes / 4);
  memcpy(words.data(), message->payload(), words.size() * 4);
  return words;
}

// The producer closes when this returns, so the result is a valid handle whose other end is gone.
// That is enough here, since the tests count handles and read no data from them.
tether::ScopedDataPipeConsumerHandle NewConsumer() {
  tether::ScopedDataPipeProducerHandle producer;
  tether::ScopedDataPipeConsumerHandle consumer;
  tether::CreateDataPipe(nullptr, &producer, &consumer);
  return consumer;
}

// One end of every interface, served by an echo whose proxy records what the
// stub handed it.
template <typename Interface, typename Echo>
struct Served {
  // Members are built in the order of their declaration, not of this list: ptr has to exist before
  // MakeRequest fills it, and echo before binding points at it. They go in reverse, so the binding
  // stops serving before its echo is destroyed.
  explicit Served(RecordingReceiver* received)
      : echo(received), binding(&echo, tether::MakeRequest(&ptr)) {}
  tether::InterfacePtr<Interface> ptr;
  Echo echo;
  tether::Binding<Interface> binding;
};

// All the echoes share one recorder, so only one call should be under way when a test looks at the
// last message. Each interface still has a pipe of its own.
struct Ends {
  explicit Ends(RecordingReceiver* r)
      : test(r),
        demuxer(r),
        renderer(r),
        renderer_client(r),
        audio_decoder(r),
        decryptor(r),
        cdm(r),
        cdm_client(r),
        remoter(r),
        remoting_source(r),
        data_stream_sender(r) {}
  Served<TestService, service_manager::test::TestServiceEcho> test;
  Served<DemuxerStream, test::DemuxerStreamEcho> demuxer;
  Served<Renderer, test::RendererEcho> renderer;
  Served<RendererClient, test::RendererClientEcho> renderer_client;
  Served<AudioDecoder, test::AudioDecoderEcho> audio_decoder;
  Served<Decryptor, test::DecryptorEcho> decryptor;
  Served<ContentDecryptionModule, test::ContentDecryptionModuleEcho> cdm;
  Served<ContentDecryptionModuleClient, test::ContentDecryptionModuleClientEcho> cdm_client;
  Served<Remoter, test::RemoterEcho> remoter;
  Served<RemotingSource, test::RemotingSourceEcho> remoting_source;
  Served<RemotingDataStreamSender, test::RemotingDataStreamSenderEcho> data_stream_sender;
};

// The request is destroyed at the end of its statement, which leaves info with an endpoint whose
// other side is closed. It can still be sent, and it counts as one endpoint in the message.
RendererClientAssociatedPtrInfo PendingClient() {
  RendererClientAssociatedPtrInfo info;
  ignore_result(tether::MakeRequest(&info));
  return info;
}

// Nothing in a decoder buffer but its flag and zero times.
DecoderBufferPtr EndOfStream() {
  DecoderBufferPtr buffer = DecoderBuffer::New();
  buffer->is_end_of_stream = true;
  return buffer;
}

class TethermInterfaceBindingsTest : public testing::Test {
 protected:
  // Runs until |recorder| gets its next message.
  void WaitFor(RecordingReceiver* recorder, const std::function<void()>& action) {
    base::RunLoop run_loop;
    // Set before the action runs, so a message that arrives during the action is not missed: the
    // loop has then been told to quit and Run returns at once. If the message came before WaitFor
    // was called, Run would wait for another one.
    recorder->set_on_message(run_loop.QuitClosure());
    action();
    run_loop.Run();
  }

  // The order of these three is needed. The message loop has to exist before pipes are bound, and
  // received_ before ends_ takes its address. On the way down ends_ goes first, so the pipes are
  // closed by the time leftover forwarders are destroyed with received_.
  base::TestMessageLoop loop_;
  RecordingReceiver received_;
  Ends ends_{&received_};
};

// Each row is a call made on a real pointer. The stub reads it and hands it
// to an echo that writes it again, which must give the golden bytes; for a
// reply method a responder writes the golden reply, the service's responder
// sends it back over the pipe and the caller's callback writes it once more.
TEST_F(TethermInterfaceBindingsTest, GoldenMessagesOverPipes) {
  struct Row {
    const char* what;
    std::function<void(Ends*, RecordingReceiver*)> call;
    // Payload as 32-bit words. A struct opens with its size in bytes and its version; a pointer
    // field is a 64-bit distance from its own position, 0 for null. In {16, 0, 8, 0} the pointer
    // sits at byte 8 and so leads to byte 16, just past the struct.
    Words request;
    size_t request_handles;
    size_t request_endpoints;
    // Null for a method without a reply; response and response_handles are then not looked at.
    std::function<void(RecordingReceiver*)> reply;
    Words response;
    size_t response_handles;
  } rows[] = {
      {"TestService.Test",
       [](Ends* e, RecordingReceiver* r) {
         e->test.ptr->Test(
             "hi", CapturingCallback<service_manager::TestService_Test_ProxyToResponder>(r));
       },
       Cat({{16, 0, 8, 0}, Chars("hi")}),
       0,
       0,
       [](RecordingReceiver* r) {
         CapturingCallback<service_manager::TestService_Test_ProxyToResponder>(r).Run();
       },
       {8, 0},
       0},
      {"DemuxerStream.Initialize",
       [](Ends* e, RecordingReceiver* r) {
         e->demuxer.ptr->Initialize(
             CapturingCallback<DemuxerStream_Initialize_ProxyToResponder>(r));
       },
       {8, 0},
       0,
       0,
       [](RecordingReceiver* r) {
         // The type and the handle's index share one 8-byte slot, {1, 0}, and the two null configs
         // follow as zero pointers. The index counts into the message's handle list, which is why
         // one handle is expected beside the words.
         CapturingCallback<DemuxerStream_Initialize_ProxyToResponder>(r).Run(
             media::DemuxerStream::AUDIO, NewConsumer(), nullptr, nullptr);
       },
       {32, 0, 1, 0, 0, 0, 0, 0},
       1},
      {"DemuxerStream.Read aborted",
       [](Ends* e, RecordingReceiver* r) {
         e->demuxer.ptr->Read(CapturingCallback<DemuxerStream_Read_ProxyToResponder>(r));
       },
       {8, 0},
       0,
       0,
       [](RecordingReceiver* r) {
         CapturingCallback<DemuxerStream_Read_ProxyToResponder>(r).Run(
             media::DemuxerStream::kAborted, nullptr, nullptr, nullptr);
       },
       {40, 0, 1, 0, 0, 0, 0, 0, 0, 0},
       0},
      {"DemuxerStream.EnableBitstreamConverter",
       [](Ends* e, RecordingReceiver*) { e->demuxer.ptr->EnableBitstreamConverter(); },
       {8, 0},
       0,
       0,
       nullptr,
       {},
       0},
      {"Renderer.Initialize with a stream",
       [](Ends* e, RecordingReceiver* r) {
         // Only the pointer end is kept, and the pipe's other end closes at once. In the words the
         // stream is the array {16, 1, 0, 0}: 16 bytes, one element, handle index 0 and version 0.
         // The two absent URLs are the zero pointers before it.
         DemuxerStreamPtr stream;
         ignore_result(tether::MakeRequest(&stream));
         std::vector<DemuxerStreamPtr> streams;
         streams.push_back(std::move(stream));
         e->renderer.ptr->Initialize(PendingClient(), std::move(streams), base::nullopt,
                                     base::nullopt,
                                     CapturingCallback<Renderer_Initialize_ProxyToResponder>(r));
       },
       {40, 0, 0, 0, 24, 0, 0, 0, 0, 0, 16, 1, 0, 0},
       1,
       1,
       [](RecordingReceiver* r) {
         CapturingCallback<Renderer_Initialize_ProxyToResponder>(r).Run(true);
       },
       {16, 0, 1, 0},
       0},
      {"Renderer.Initialize with URLs",
       [](Ends* e, RecordingReceiver* r) {
         // Here the stream list is present but empty, so it is sent as the bare header {8, 0} and
         // not as a null pointer. The second URL's pointer sits at byte 32 and holds 64, which
         // leads to byte 96: 40 for the struct, 8 for the empty array, 16 for the first URL's
         // struct and 32 for its 21 padded characters.
         e->renderer.ptr->Initialize(PendingClient(), std::vector<DemuxerStreamPtr>(),
                                     VURL("https://example.com/a"), VURL("https://example.org/"),
                                     CapturingCallback<Renderer_Initialize_ProxyToResponder>(r));
       },
       Cat({{40, 0, 0, 0, 24, 0, 24, 0, 64, 0},
            {8, 0},
            {16, 0, 8, 0},
            Chars("https://example.com/a"),
            {16, 0, 8, 0},
            Chars("https://example.org/")}),
       0,
       1,
       [](RecordingReceiver* r) {
         CapturingCallback<Renderer_Initialize_ProxyToResponder>(r).Run(false);
       },
       {16, 0, 0, 0},
       0},
      {"Renderer.StartPlayingFrom",
       [](Ends* e, RecordingReceiver*) {
         e->renderer.ptr->StartPlayingFrom(base::TimeDelta::FromMicroseconds(5));
       },
       {16, 0, 8, 0, 16, 0, 5, 0},
       0,
       0,
       nullptr,
       {},
       0},
      {"Renderer.SetVolume",
       [](Ends* e, RecordingReceiver*) { e->renderer.ptr->SetVolume(0.5f); },
       {16, 0, 0x3F000000, 0},
       0,
       0,
       nullptr,
       {},
       0},
      {"Renderer.InitiateScopedSurfaceRequest",
       [](Ends* e, RecordingReceiver* r) {
         e->renderer.ptr->InitiateScopedSurfaceRequest(
             CapturingCallback<Renderer_InitiateScopedSurfaceRequest_ProxyToResponder>(r));
       },
       {8, 0},
       0,
       0,
       [](RecordingReceiver* r) {
         // Neither half is zero and the two differ, so swapped halves would show: high goes out
         // first as {1, 0}, then low as {2, 0}.
         CapturingCallback<Renderer_InitiateScopedSurfaceRequest_ProxyToResponder>(r).Run(
             base::UnguessableToken::Deserialize(1, 2));
       },
       {16, 0, 8, 0, 24, 0, 1, 0, 2, 0},
       0},
      {"RendererClient.OnTimeUpdate",
       [](Ends* e, RecordingReceiver*) {
         // The two TimeDelta values are structs, {16, 0} and then the microseconds. The TimeTicks
         // value is a byte array instead: {16, 8} means 16 bytes in all and 8 elements, whose
         // bytes hold the 3.
         e->renderer_client.ptr->OnTimeUpdate(base::TimeDelta::FromMicroseconds(1),
                                              base::TimeDelta::FromMicroseconds(2),
                                              base::TimeTicks::FromInternalValue(3));
       },
       {32, 0, 24, 0, 32, 0, 40, 0, 16, 0, 1, 0, 16, 0, 2, 0, 16, 8, 3, 0},
       0,
       0,
       nullptr,
       {},
       0},
      {"RendererClient.OnStatisticsUpdate",
       [](Ends* e, RecordingReceiver*) {
         // A different number in each field makes a swapped pair visible. The two 32-bit frame
         // counts share one slot, {3, 4}, while the other fields take 64 bits each, which with the
         // header gives the struct's 48 bytes.
         media::PipelineStatistics stats;
         stats.audio_bytes_decoded = 1;
         stats.video_bytes_decoded = 2;
         stats.video_frames_decoded = 3;
         stats.video_frames_dropped = 4;
         stats.audio_memory_usage = 5;
         stats.video_memory_usage = 6;
         e->renderer_client.ptr->OnStatisticsUpdate(stats);
       },
       {16, 0, 8, 0, 48, 0, 1, 0, 2, 0, 3, 4, 5, 0, 6, 0},
       0,
       0,
       nullptr,
       {},
       0},
      {"AudioDecoder.Construct",
       [](Ends* e, RecordingReceiver*) {
         AudioDecoderClientAssociatedPtrInfo client;
         ignore_result(tether::MakeRequest(&client));
         e->audio_decoder.ptr->Construct(std::move(client));
       },
       {16, 0, 0, 0},
       0,
       1,
       nullptr,
       {},
       0},
      {"AudioDecoder.Reset",
       [](Ends* e, RecordingReceiver* r) {
         e->audio_decoder.ptr->Reset(CapturingCallback<AudioDecoder_Reset_ProxyToResponder>(r));
       },
       {8, 0},
       0,
       0,
       [](RecordingReceiver* r) {
         CapturingCallback<AudioDecoder_Reset_ProxyToResponder>(r).Run();
       },
       {8, 0},
       0},
      {"Decryptor.Decrypt",
       [](Ends* e, RecordingReceiver* r) {
         // The buffer's struct takes 72 bytes. Its 1 is the end-of-stream flag and its one zero
         // pointer is a null field; the other pointers lead to the structs and the bare header {8,
         // 0} that follow, in the order of the fields. The first sits at byte 8 of the struct and
         // holds 64, so it ends at byte 72, right behind it.
         e->decryptor.ptr->Decrypt(media::Decryptor::kVideo, EndOfStream(),
                                   CapturingCallback<Decryptor_Decrypt_ProxyToResponder>(r));
       },
       Cat({{24, 0, 1, 0, 8, 0},
            {72, 0, 64, 0, 72, 0, 1, 0, 72, 0, 0, 0, 64, 0, 72, 0, 80, 0},
            {16, 0, 0, 0, 16, 0, 0, 0, 8, 0, 16, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0}}),
       0,
       0,
       [](RecordingReceiver* r) {
         CapturingCallback<Decryptor_Decrypt_ProxyToResponder>(r).Run(media::Decryptor::kNoKey,
                                                                      nullptr);
       },
       {24, 0, 1, 0, 0, 0},
       0},
      {"Decryptor.ReleaseSharedBuffer",
       [](Ends* e, RecordingReceiver*) {
         // The handle is written as index 0 and padded to 8 bytes, because the 64-bit 64 after it
         // has to start on an 8-byte boundary.
         e->decryptor.ptr->ReleaseSharedBuffer(tether::SharedBufferHandle::Create(64), 64, 7);
       },
       {32, 0, 0, 0, 64, 0, 7, 0},
       1,
       0,
       nullptr,
       {},
       0},
      {"ContentDecryptionModule.CloseSession",
       [](Ends* e, RecordingReceiver* r) {
         e->cdm.ptr->CloseSession(
             "s", CapturingCallback<ContentDecryptionModule_CloseSession_ProxyToResponder>(r));
       },
       Cat({{16, 0, 8, 0}, Chars("s")}),
       0,
       0,
       [](RecordingReceiver* r) {
         CdmPromiseResultPtr result = CdmPromiseResult::New();
         result->success = true;
         CapturingCallback<ContentDecryptionModule_CloseSession_ProxyToResponder>(r).Run(
             std::move(result));
       },
       {16, 0, 8, 0, 32, 0, 1, 0, 0, 0, 8, 0, 8, 0},
       0},
      {"ContentDecryptionModuleClient.OnSessionKeysChange",
       [](Ends* e, RecordingReceiver*) {
         // The array holds pointers, not the structs themselves: {16, 1, 8, 0} is one element that
         // leads 8 bytes on, to the key. There {2, 5} is the status and the system code in one
         // slot, and the key's id comes last.
         CdmKeyInformationPtr key = CdmKeyInformation::New();
         key->key_id = {0xAB};
         key->status = media::CdmKeyInformation::EXPIRED;
         key->system_code = 5;
         std::vector<CdmKeyInformationPtr> keys;
         keys.push_back(std::move(key));
         e->cdm_client.ptr->OnSessionKeysChange("s", true, std::move(keys));
       },
       Cat({{32, 0, 24, 0, 1, 0, 24, 0},
            Chars("s"),
            {16, 1, 8, 0},
            {24, 0, 16, 0, 2, 5},
            Chars("\xAB")}),
       0,
       0,
       nullptr,
       {},
       0},
      {"Remoter.StartDataStreams",
       [](Ends* e, RecordingReceiver*) {
         RemotingDataStreamSenderPtr sender;
         // The second consumer and the second request are left unbound on purpose. An absent
         // handle is written as the index 0xFFFFFFFF and adds nothing to the handle list, so four
         // arguments give indexes 0 and 1 and two handles.
         e->remoter.ptr->StartDataStreams(NewConsumer(), tether::ScopedDataPipeConsumerHandle(),
                                          tether::MakeRequest(&sender),
                                          RemotingDataStreamSenderRequest());
       },
       {24, 0, 0, 0xFFFFFFFF, 1, 0xFFFFFFFF},
       2,
       0,
       nullptr,
       {},
       0},
      {"Remoter.Stop",
       [](Ends* e, RecordingReceiver*) {
         e->remoter.ptr->Stop(RemotingStopReason::DATA_SEND_FAILED);
       },
       {16, 0, 4, 0},
       0,
       0,
       nullptr,
       {},
       0},
      {"RemotingSource.OnSinkAvailable",
       [](Ends* e, RecordingReceiver*) {
         e->remoting_source.ptr->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
       },
       {16, 0, 1, 0},
       0,
       0,
       nullptr,
       {},
       0},
      {"RemotingDataStreamSender.ConsumeDataChunk",
       [](Ends* e, RecordingReceiver*) { e->data_stream_sender.ptr->ConsumeDataChunk(1, 2, 3); },
       {24, 0, 1, 2, 3, 0},
       0,
       0,
       nullptr,
       {},
       0},
  };

  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The callback made by row.call writes into this recorder, so it has to stay alive until the
    // reply has come back further down.
    RecordingReceiver caller_got;
    WaitFor(&received_, [&] { row.call(&ends_, &caller_got); });
    EXPECT_EQ(row.request, PayloadOf(received_.last()));
    EXPECT_EQ(row.request_handles, received_.last()->handles()->size());
    EXPECT_EQ(row.request_endpoints, received_.last()->associated_endpoint_handles()->size());
    if (!row.reply)
      continue;

    // This reply is written straight into a recorder with no pipe in between. It is compared
    // first, and then serves as the message the service answers with.
    RecordingReceiver golden;
    row.reply(&golden);
    EXPECT_EQ(row.response, PayloadOf(golden.last()));
    EXPECT_EQ(row.response_handles, golden.last()->handles()->size());
    // Exactly one forwarder shows that the call arrived once and that the row before left nothing
    // behind.
    ASSERT_EQ(1u, received_.forwarders()->size());
    // Moved out before the list is cleared, because clearing would otherwise destroy a forwarder
    // whose caller still waits.
    std::unique_ptr<tether::MessageReceiver> service_reply =
        std::move(received_.forwarders()->back());
    received_.forwarders()->clear();
    // The forwarder reads the golden reply and runs the service's callback, whose responder sends
    // it over the pipe. The caller's callback then writes it into caller_got, which ends the wait.
    WaitFor(&caller_got, [&] { EXPECT_TRUE(service_reply->Accept(golden.last())); });
    EXPECT_EQ(row.response, PayloadOf(caller_got.last()));
    EXPECT_EQ(row.response_handles, caller_got.last()->handles()->size());
  }
}

// An empty reply callback: the reply is still read and nothing runs; the
// connection stays up for the next one.
TEST_F(TethermInterfaceBindingsTest, EmptyReplyCallback) {
  RecordingReceiver caller_got;
  WaitFor(&received_, [&] { ends_.demuxer.ptr->Read(DemuxerStream::ReadCallback()); });
  // The second call has a callback that can be seen to run. Its reply is the sign that the first
  // one, sent earlier on the same pipe, has been dealt with.
  WaitFor(&received_, [&] {
    ends_.demuxer.ptr->Read(CapturingCallback<DemuxerStream_Read_ProxyToResponder>(&caller_got));
  });
  ASSERT_EQ(2u, received_.forwarders()->size());
  for (auto& forwarder : *received_.forwarders()) {
    // Each forwarder gets a freshly written reply, so neither depends on what reading left of the
    // other's message.
    RecordingReceiver golden;
    CapturingCallback<DemuxerStream_Read_ProxyToResponder>(&golden).Run(
        media::DemuxerStream::kOk, EndOfStream(), nullptr, nullptr);
    // Only the last reply reaches a recorder. Waiting on the first would never end, because its
    // callback is empty.
    if (forwarder == received_.forwarders()->back()) {
      WaitFor(&caller_got, [&] { forwarder->Accept(golden.last()); });
    } else {
      forwarder->Accept(golden.last());
    }
  }
  EXPECT_EQ(1, caller_got.count());
  EXPECT_FALSE(ends_.demuxer.ptr.encountered_error());
}

// Dropping a reply callback unrun while the caller still waits is a
// programming error of the implementation.
TEST_F(TethermInterfaceBindingsTest, ReplyCallbackNeverRunFails) {
#if DCHECK_IS_ON()
  WaitFor(&received_, [&] { ends_.demuxer.ptr->Read(DemuxerStream::ReadCallback()); });
  // The clearing runs in the child process of the death test, so the parent still holds the
  // forwarder. That one is destroyed with the fixture, after ends_ has closed the pipe. Without
  // DCHECKs nothing would die, hence the #if around the body.
  EXPECT_DEATH(received_.forwarders()->clear(),
               "The callback passed to DemuxerStream::Read\\(\\) was never run.");
#endif
}

// Once the caller is gone nobody waits, so dropping the callback is quiet, as
// is answering it.
TEST_F(TethermInterfaceBindingsTest, ReplyCallbackAfterTheCallerLeft) {
  WaitFor(&received_, [&] { ends_.demuxer.ptr->Read(DemuxerStream::ReadCallback()); });
  WaitFor(&received_, [&] { ends_.demuxer.ptr->Initialize(DemuxerStream::InitializeCallback()); });
  base::RunLoop closed;
  // Installed before the pointer is reset. Running the loop until it fires makes sure the service
  // side has noticed the closed pipe; before that, the callbacks would still count as awaited.
  ends_.demuxer.binding.set_connection_error_handler(closed.QuitClosure());
  ends_.demuxer.ptr.reset();
  closed.Run();

  RecordingReceiver golden;
  CapturingCallback<DemuxerStream_Initialize_ProxyToResponder>(&golden).Run(
      media::DemuxerStream::VIDEO, NewConsumer(), nullptr, nullptr);
  // back() belongs to Initialize, the later of the two calls, and so matches the golden reply. The
  // forwarder for Read stays unrun, and clearing the list then covers the quiet drop.
  EXPECT_TRUE(received_.forwarders()->back()->Accept(golden.last()));
  received_.forwarders()->clear();
}

// Copies the words in as they are, with no proxy to keep them correct, which lets a test send
// values a proxy would not write. The last argument, 0, asks for no interface-id list. In the rows
// that use this, flags is 0 for a plain call, 1 for a call that expects a reply and 2 for a reply.
tether::Message Build(uint32_t name, uint32_t flags, const Words& words) {
  tether::internal::MessageBuilder builder(name, flags, words.size() * 4, 0);
  memcpy(builder.buffer()->Allocate(words.size() * 4), words.data(), words.size() * 4);
  return std::move(*builder.message());
}

// Messages every validator lets through whose values the readers refuse.
TEST_F(TethermInterfaceBindingsTest, ReadFailuresRefuseTheMessage) {
  test::RendererClientEcho renderer_client(&received_);
  test::RendererEcho renderer(&received_);
  // Keeps the last validation error, so a test can tell which step refused a message. The callback
  // it needs has nothing to do here.
  tether::internal::ValidationErrorObserverForTesting observer{base::Bind(&base::DoNothing)};
  struct Row {
    const char* what;
    tether::MessageReceiver* validator;
    std::function<bool(tether::Message*)> dispatch;
    uint32_t name;
    uint32_t flags;
    Words payload;
    size_t handles;
    size_t endpoints;
  };
  // The validators are called directly, apart from the stubs, so the rows can show that a message
  // passes the first step and fails in the second.
  RendererClientRequestValidator client_requests;
  RendererRequestValidator renderer_requests;
  RendererResponseValidator renderer_responses;
  DemuxerStreamResponseValidator demuxer_responses;
  auto to_client = [&](tether::Message* m) {
    return RendererClientStubDispatch::Accept(&renderer_client, m);
  };
  const Row rows[] = {
      {"buffering state out of range",
       &client_requests,
       to_client,
       internal::kRendererClient_OnBufferingStateChange_Name,
       0,
       {16, 0, 2, 0},
       0,
       0},
      {"negative natural width",
       &client_requests,
       to_client,
       internal::kRendererClient_OnVideoNaturalSizeChange_Name,
       0,
       {16, 0, 8, 0, 16, 0, 0xFFFFFFFF, 1},
       0,
       0},
      {"capture time of four bytes",
       &client_requests,
       to_client,
       internal::kRendererClient_OnTimeUpdate_Name,
       0,
       {32, 0, 24, 0, 32, 0, 40, 0, 16, 0, 1, 0, 16, 0, 2, 0, 12, 4, 3, 0},
       0,
       0},
      {"media URL that does not parse", &renderer_requests,
       [&](tether::Message* m) {
         // The responder says it is not valid because nobody waits for an answer. A refused
         // message drops it unanswered, and DCheckInvalid would fail for a valid one.
         return RendererStubDispatch::AcceptWithResponder(
             &renderer, m, std::make_unique<test::CapturingResponder>(&received_, /*valid=*/false));
       },
       internal::kRenderer_Initialize_Name, 1,
       Cat({{40, 0, 0, 0, 0, 0, 16, 0, 0, 0}, {16, 0, 8, 0}, Chars("no url")}), 0, 1},
      {"all-zero surface token",
       &renderer_responses,
       [](tether::Message* m) {
         // An empty callback is enough, since the token is refused before there is anything to
         // hand on.
         return Renderer_InitiateScopedSurfaceRequest_ForwardToCallback(
                    Renderer::InitiateScopedSurfaceRequestCallback())
             .Accept(m);
       },
       internal::kRenderer_InitiateScopedSurfaceRequest_Name,
       2,
       {16, 0, 8, 0, 24, 0, 0, 0, 0, 0},
       0,
       0},
      {"stream type out of range",
       &demuxer_responses,
       [](tether::Message* m) {
         return DemuxerStream_Initialize_ForwardToCallback(DemuxerStream::InitializeCallback())
             .Accept(m);
       },
       internal::kDemuxerStream_Initialize_Name,
       2,
       {32, 0, 4, 0, 0, 0, 0, 0},
       1,
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tether::Message message = Build(row.name, row.flags, row.payload);
    // The words refer to handles and endpoints by index, so the message has to carry as many as
    // its row uses. release() gives the handle up to the message.
    for (size_t i = 0; i < row.handles; ++i)
      message.mutable_handles()->push_back(NewConsumer().release());
    for (size_t i = 0; i < row.endpoints; ++i) {
      RendererClientAssociatedPtrInfo client;
      ignore_result(tether::MakeRequest(&client));
      message.mutable_associated_endpoint_handles()->push_back(client.PassHandle());
    }
    // Cleared for each row; otherwise the error left by the row before would fail the check after
    // the validator.
    observer.set_last_error(tether::internal::VALIDATION_ERROR_NONE);
    EXPECT_TRUE(row.validator->Accept(&message));
    EXPECT_EQ(tether::internal::VALIDATION_ERROR_NONE, observer.last_error());
    EXPECT_FALSE(row.dispatch(&message));
    EXPECT_EQ(tether::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED, observer.last_error());
  }
  // Both echoes write into received_, so a count of 0 shows that no refused request reached an
  // implementation.
  EXPECT_EQ(0, received_.count());
}

// Renderer.Initialize hands over a client endpoint; the service calls it on
// the renderer's own pipe before it replies.
class ClientCallingRenderer : public test::RendererEcho {
 public:
  using RendererEcho::RendererEcho;

  void Initialize(RendererClientAssociatedPtrInfo client,
                  base::Optional<std::vector<DemuxerStreamPtr>> streams,
                  const base::Optional<VURL>& media_url,
                  const base::Optional<VURL>& first_party_for_cookies,
                  const InitializeCallback& callback) override {
    // Kept in a member so that the endpoint stays open after this method returns.
    client_.Bind(std::move(client));
    client_->OnDurationChange(base::TimeDelta::FromMicroseconds(7));
    // True only when the list came as present but empty, the media URL as present and the cookie
    // URL as absent. The reply therefore shows that an empty list and a null one stay distinct on
    // the way.
    callback.Run(streams && streams->empty() && media_url && !first_party_for_cookies);
  }

 private:
  RendererClientAssociatedPtr client_;
};

TEST_F(TethermInterfaceBindingsTest, AssociatedClientSharesTheRendererPipe) {
  RecordingReceiver client_calls;
  test::RendererClientEcho client(&client_calls);
  tether::AssociatedBinding<RendererClient> client_binding(&client);
  RendererClientAssociatedPtrInfo client_info;
  client_binding.Bind(&client_info);

  ClientCallingRenderer service(&received_);
  RendererPtr renderer;
  tether::Binding<Renderer> binding(&service, tether::MakeRequest(&renderer));
  RecordingReceiver reply;
  // The client's call is awaited first, since the service sends it before the reply and both
  // travel on one pipe. The words expected below are a duration of 7 microseconds in a struct of
  // its own.
  WaitFor(&client_calls, [&] {
    renderer->Initialize(std::move(client_info), std::vector<DemuxerStreamPtr>(),
                         VURL("https://example.com/"), base::nullopt,
                         CapturingCallback<Renderer_Initialize_ProxyToResponder>(&reply));
  });
  EXPECT_EQ((Words{16, 0, 8, 0, 16, 0, 7, 0}), PayloadOf(client_calls.last()));
  // The reply may have come in while the loop ran for the client's call. Waiting again would then
  // never end, as no further message follows.
  if (!reply.count())
    WaitFor(&reply, [] {});
  EXPECT_EQ((Words{16, 0, 1, 0}), PayloadOf(reply.last()));
}

// Every method has a params struct, so a message without payload is refused
// before a stub could read it; a fuzzer found stubs reading from the null
// payload of a version-2 header, which the params check had passed.
TEST_F(TethermInterfaceBindingsTest, MessageWithoutPayloadIsRefused) {
  tether::internal::ValidationErrorObserverForTesting observer{base::Bind(&base::DoNothing)};
  DemuxerStreamRequestValidator requests;
  DemuxerStreamResponseValidator responses;
  RendererClientRequestValidator client_requests;
  const struct {
    tether::MessageReceiver* validator;
    uint32_t name;
    uint32_t flags;
  } rows[] = {
      {&requests, internal::kDemuxerStream_EnableBitstreamConverter_Name, 0},
      {&responses, internal::kDemuxerStream_Read_Name, 2},
      {&client_requests, internal::kRendererClient_OnTimeUpdate_Name, 0},
  };
  for (const auto& row : rows) {
    // A version-2 header with no payload pointer, and a bare header.
    for (size_t interface_ids : {1, 0}) {
      SCOPED_TRACE(testing::Message() << row.name << ", " << interface_ids);
      // No payload bytes in either case. Asking for one interface id is what gives the message a
      // version-2 header, whose payload pointer is then set to null; with 0 ids there is no such
      // pointer to clear.
      tether::internal::MessageBuilder builder(row.name, row.flags, 0, interface_ids);
      if (interface_ids)
        builder.message()->header_v2()->payload.offset = 0;
      // Makes sure the message has the shape the test is about before the validator sees it.
      ASSERT_EQ(0u, builder.message()->payload_num_bytes());
      observer.set_last_error(tether::internal::VALIDATION_ERROR_NONE);
      EXPECT_FALSE(row.validator->Accept(builder.message()));
      EXPECT_EQ(tether::internal::VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE, observer.last_error());
    }
  }
}

}  // namespace
}  // namespace tetherm
}  // namespace media
