#include "media/tether/services/tether_renderer_service.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/mock_filters.h"
#include "tether/public/cpp/bindings/associated_binding.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/message.h"
#include "tether/public/cpp/system/message_pipe.h"

using testing::_;
using testing::DoAll;
using testing::Return;
using testing::SaveArg;
using testing::StrictMock;

namespace media {
namespace {

const base::TimeDelta kTime = base::TimeDelta::FromMilliseconds(300);
const base::TimeDelta kHeadroom = base::TimeDelta::FromMilliseconds(100);

struct TimeUpdate {
  base::TimeDelta time;
  base::TimeDelta max_time;
};

// Keeps what the service tells its client.
class RecordingClient : public tetherm::RendererClient {
 public:
  void OnTimeUpdate(base::TimeDelta time, base::TimeDelta max_time, base::TimeTicks) override {
    time_updates.push_back({time, max_time});
    if (!on_time_update.is_null())
      on_time_update.Run();
  }
  void OnBufferingStateChange(BufferingState) override {}
  void OnEnded() override { ++ended; }
  void OnError() override { ++errors; }
  void OnVideoNaturalSizeChange(const gfx::Size&) override {}
  void OnVideoOpacityChange(bool) override {}
  void OnStatisticsUpdate(const PipelineStatistics&) override {}
  void OnWaitingForDecryptionKey() override {}
  void OnDurationChange(base::TimeDelta) override {}

  std::vector<TimeUpdate> time_updates;
  int ended = 0;
  int errors = 0;
  base::Closure on_time_update;
};

// The service on the test thread, driven through a raw renderer pointer,
// with a strict mock renderer behind it.
class TetherRendererServiceTest : public testing::Test {
 public:
  TetherRendererServiceTest() : client_binding_(&client_) {
    renderer_ = new StrictMock<MockRenderer>();
    binding_ = TetherRendererService::Create(
        base::WeakPtr<TetherCdmServiceContext>(), nullptr, nullptr,
        std::unique_ptr<Renderer>(renderer_), TetherRendererService::InitiateSurfaceRequestCB(),
        tether::MakeRequest(&service_));
    EXPECT_CALL(*renderer_, GetMediaTime()).WillRepeatedly(Return(kTime));
  }

  ~TetherRendererServiceTest() override {
    service_.reset();
    RunUntilIdle();
  }

  void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  // Initialises without streams: the service's renderer answers |status|.
  bool Initialize(PipelineStatus status) {
    EXPECT_CALL(*renderer_, Initialize(_, _, _))
        .WillOnce(DoAll(SaveArg<1>(&renderer_client_), RunCallback<2>(status)));
    return SendInitialize();
  }

  bool SendInitialize() {
    tetherm::RendererClientAssociatedPtrInfo client_info;
    client_binding_.Bind(&client_info);
    bool success = false;
    service_->Initialize(std::move(client_info), std::vector<tetherm::DemuxerStreamPtr>(),
                         base::nullopt, base::nullopt,
                         base::Bind([](bool* out, bool s) { *out = s; }, &success));
    RunUntilIdle();
    return success;
  }

  // Runs the loop until the client has |count| time updates.
  void WaitForTimeUpdates(size_t count) {
    base::RunLoop run_loop;
    client_.on_time_update = base::Bind(
        [](RecordingClient* client, size_t count, const base::Closure& quit) {
          if (client->time_updates.size() >= count)
            quit.Run();
        },
        &client_, count, run_loop.QuitClosure());
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                                         base::TimeDelta::FromSeconds(30));
    run_loop.Run();
    client_.on_time_update.Reset();
    ASSERT_GE(client_.time_updates.size(), count);
  }

  base::MessageLoop loop_;
  RecordingClient client_;
  tether::AssociatedBinding<tetherm::RendererClient> client_binding_;
  tetherm::RendererPtr service_;
  StrictMock<MockRenderer>* renderer_ = nullptr;
  RendererClient* renderer_client_ = nullptr;
  base::WeakPtr<tether::StrongBinding<tetherm::Renderer>> binding_;
};

TEST_F(TetherRendererServiceTest, InitializeRepliesWhatTheRendererAnswers) {
  EXPECT_TRUE(Initialize(PIPELINE_OK));
}

TEST_F(TetherRendererServiceTest, FailedInitializationRepliesFalse) {
  EXPECT_FALSE(Initialize(PIPELINE_ERROR_DECODE));
  // In the error state rates still reach the renderer, and a flush is
  // answered without it.
  EXPECT_CALL(*renderer_, SetPlaybackRate(1.0));
  service_->SetPlaybackRate(1.0);
  bool flushed = false;
  service_->Flush(base::Bind([](bool* out) { *out = true; }, &flushed));
  RunUntilIdle();
  EXPECT_TRUE(flushed);
  EXPECT_TRUE(binding_);
}

// A request out of order is a bad message: the binding closes, destroying
// the service and its renderer, and the process goes on.
TEST_F(TetherRendererServiceTest, RequestsOutOfOrderCloseTheBinding) {
  tether::internal::ScopedSuppressValidationErrorLoggingForTests quiet;
  const struct {
    const char* name;
    bool initialize_first;
    void (*request)(tetherm::RendererPtr* service, TetherRendererServiceTest* test);
  } kCases[] = {
      {"Flush first", false,
       [](tetherm::RendererPtr* service, TetherRendererServiceTest*) {
         (*service)->Flush(base::Bind(&base::DoNothing));
       }},
      {"StartPlayingFrom with no client", false,
       [](tetherm::RendererPtr* service, TetherRendererServiceTest*) {
         (*service)->StartPlayingFrom(kTime);
       }},
      {"SetPlaybackRate first", false,
       [](tetherm::RendererPtr* service, TetherRendererServiceTest*) {
         (*service)->SetPlaybackRate(1.0);
       }},
      {"Initialize without streams or URL", false,
       [](tetherm::RendererPtr* service, TetherRendererServiceTest* test) {
         tetherm::RendererClientAssociatedPtrInfo client_info;
         test->client_binding_.Bind(&client_info);
         (*service)->Initialize(std::move(client_info), base::nullopt, base::nullopt,
                                base::nullopt, base::Bind([](bool) { ADD_FAILURE(); }));
       }},
      {"Initialize twice", true,
       [](tetherm::RendererPtr*, TetherRendererServiceTest* test) {
         test->client_binding_.Close();
         test->SendInitialize();
       }},
      {"StartPlayingFrom twice without Flush", true,
       [](tetherm::RendererPtr* service, TetherRendererServiceTest* test) {
         EXPECT_CALL(*test->renderer_, StartPlayingFrom(kTime));
         (*service)->StartPlayingFrom(kTime);
         (*service)->StartPlayingFrom(kTime);
       }},
      {"InitiateScopedSurfaceRequest without a callback", false,
       [](tetherm::RendererPtr* service, TetherRendererServiceTest*) {
         (*service)->InitiateScopedSurfaceRequest(
             base::Bind([](const base::UnguessableToken&) { ADD_FAILURE(); }));
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.initialize_first) {
      EXPECT_TRUE(Initialize(PIPELINE_OK));
    }
    bool connection_lost = false;
    service_.set_connection_error_handler(
        base::Bind([](bool* out) { *out = true; }, &connection_lost));
    c.request(&service_, this);
    RunUntilIdle();
    EXPECT_FALSE(binding_);
    EXPECT_TRUE(connection_lost);

    // A fresh service for the next case.
    service_.reset();
    client_binding_.Close();
    renderer_ = new StrictMock<MockRenderer>();
    EXPECT_CALL(*renderer_, GetMediaTime()).WillRepeatedly(Return(kTime));
    binding_ = TetherRendererService::Create(
        base::WeakPtr<TetherCdmServiceContext>(), nullptr, nullptr,
        std::unique_ptr<Renderer>(renderer_), TetherRendererService::InitiateSurfaceRequestCB(),
        tether::MakeRequest(&service_));
  }
}

TEST_F(TetherRendererServiceTest, SetCdmWithoutServiceContextRepliesFalse) {
  bool attached = true;
  service_->SetCdm(1, base::Bind([](bool* out, bool s) { *out = s; }, &attached));
  RunUntilIdle();
  EXPECT_FALSE(attached);
}

// StartPlayingFrom sends the time at once; while playing at a positive
// rate the updates carry headroom; once the time stands none follow; a
// flush sends a last one without headroom only if the time moved.
TEST_F(TetherRendererServiceTest, TimeUpdates) {
  ASSERT_TRUE(Initialize(PIPELINE_OK));
  EXPECT_CALL(*renderer_, SetPlaybackRate(1.0));
  service_->SetPlaybackRate(1.0);
  EXPECT_CALL(*renderer_, StartPlayingFrom(kTime));
  service_->StartPlayingFrom(kTime);
  RunUntilIdle();
  ASSERT_EQ(1u, client_.time_updates.size());
  EXPECT_EQ(kTime, client_.time_updates[0].time);
  EXPECT_EQ(kTime, client_.time_updates[0].max_time);

  base::TimeDelta media_time = kTime;
  EXPECT_CALL(*renderer_, GetMediaTime()).WillRepeatedly(testing::Invoke([&media_time] {
    media_time += base::TimeDelta::FromMilliseconds(50);
    return media_time;
  }));
  WaitForTimeUpdates(3);
  for (size_t i = 1; i < client_.time_updates.size(); ++i) {
    EXPECT_GT(client_.time_updates[i].time, client_.time_updates[i - 1].time);
    EXPECT_EQ(client_.time_updates[i].time + kHeadroom, client_.time_updates[i].max_time);
  }

  // The time stands: polls go on, updates stop, and the flush sends
  // nothing more.
  base::RunLoop run_loop;
  int polls = 0;
  EXPECT_CALL(*renderer_, GetMediaTime()).WillRepeatedly(testing::Invoke([&] {
    if (++polls == 3)
      run_loop.Quit();
    return media_time;
  }));
  const size_t moving_updates = client_.time_updates.size();
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                                       base::TimeDelta::FromSeconds(30));
  run_loop.Run();
  ASSERT_GE(polls, 3);
  RunUntilIdle();
  EXPECT_EQ(moving_updates, client_.time_updates.size());
  const size_t updates = client_.time_updates.size();
  EXPECT_CALL(*renderer_, Flush(_)).WillOnce(RunClosure<0>());
  service_->Flush(base::Bind(&base::DoNothing));
  RunUntilIdle();
  EXPECT_EQ(updates, client_.time_updates.size());
  EXPECT_EQ(client_.time_updates.back().time + kHeadroom, client_.time_updates.back().max_time);
}

// A renderer error while flushing stands once the flush completes.
// Each flush lets the renderer start once more.
TEST_F(TetherRendererServiceTest, StartPlayingFromAgainAfterFlush) {
  ASSERT_TRUE(Initialize(PIPELINE_OK));
  EXPECT_CALL(*renderer_, StartPlayingFrom(kTime)).Times(2);
  EXPECT_CALL(*renderer_, Flush(_)).WillOnce(RunCallback<0>());
  service_->StartPlayingFrom(kTime);
  bool flushed = false;
  service_->Flush(base::Bind([](bool* out) { *out = true; }, &flushed));
  RunUntilIdle();
  ASSERT_TRUE(flushed);
  service_->StartPlayingFrom(kTime);
  RunUntilIdle();
  EXPECT_TRUE(binding_);
}

TEST_F(TetherRendererServiceTest, ErrorWhileFlushingStands) {
  ASSERT_TRUE(Initialize(PIPELINE_OK));
  base::Closure flush_done;
  EXPECT_CALL(*renderer_, Flush(_)).WillOnce(SaveArg<0>(&flush_done));
  bool flushed = false;
  service_->Flush(base::Bind([](bool* out) { *out = true; }, &flushed));
  RunUntilIdle();
  renderer_client_->OnError(PIPELINE_ERROR_DECODE);
  flush_done.Run();
  RunUntilIdle();
  EXPECT_TRUE(flushed);
  EXPECT_EQ(1, client_.errors);

  // Still in error: the next flush is answered without the renderer.
  flushed = false;
  service_->Flush(base::Bind([](bool* out) { *out = true; }, &flushed));
  RunUntilIdle();
  EXPECT_TRUE(flushed);
}

// An Initialize sent to the client endpoint it carries itself can reach no
// one. It is dropped, and the service still goes with its pipe.
TEST_F(TetherRendererServiceTest, InitializeToTheEndpointItCarriesIsDropped) {
  // A real request with a stream, read off the wire.
  tether::MessagePipe wire;
  tetherm::RendererPtr writer;
  writer.Bind(tetherm::RendererPtrInfo(std::move(wire.handle0), 0u));
  tetherm::RendererClientAssociatedPtrInfo client_info;
  client_binding_.Bind(&client_info);
  std::vector<tetherm::DemuxerStreamPtr> streams(1);
  tether::InterfaceRequest<tetherm::DemuxerStream> stream_request =
      tether::MakeRequest(&streams[0]);
  writer->Initialize(std::move(client_info), std::move(streams), base::nullopt, base::nullopt,
                     base::Bind([](bool) { ADD_FAILURE(); }));
  RunUntilIdle();
  tether::Message message;
  ASSERT_EQ(TETHER_RESULT_OK, tether::ReadMessage(wire.handle1.get(), &message));
  ASSERT_EQ(1u, message.payload_num_interface_ids());
  ASSERT_EQ(1u, message.handles()->size());
  message.set_interface_id(message.payload_interface_ids()[0]);

  tether::MessagePipe pipe;
  base::WeakPtr<tether::StrongBinding<tetherm::Renderer>> binding = TetherRendererService::Create(
      base::WeakPtr<TetherCdmServiceContext>(), nullptr, nullptr,
      std::unique_ptr<Renderer>(new StrictMock<MockRenderer>()),
      TetherRendererService::InitiateSurfaceRequestCB(),
      tether::InterfaceRequest<tetherm::Renderer>(std::move(pipe.handle1)));
  ASSERT_EQ(TETHER_RESULT_OK,
            TetherWriteMessageNew(pipe.handle0.get().value(),
                                  message.TakeTetherMessage().release().value(),
                                  TETHER_WRITE_MESSAGE_FLAG_NONE));
  RunUntilIdle();
  EXPECT_TRUE(binding);
  pipe.handle0.reset();
  RunUntilIdle();
  EXPECT_FALSE(binding);
}

}  // namespace
}  // namespace media
