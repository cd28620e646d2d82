/*
 * Exercises the renderer client end to end: a call crosses a pipe to a service, which drives a
 * mock renderer, and the reply or event comes back the same way. Everything shares one thread, so
 * nothing crosses until the loop runs. The helpers therefore set an expectation, make the call and
 * then run the loop until idle. Tests raise events through the client pointer that the mock
 * renderer is given during initialisation, so initialisation has to come first. Two parameterised
 * suites cover failed initialisation and destruction with a call pending, and the closing tests
 * use handwritten services that break the protocol or hold back their replies.
 */
#include "media/tether/clients/tether_renderer.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/test/test_message_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/timer/elapsed_timer.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_url_demuxer.h"
#include "media/base/mock_filters.h"
#include "media/cdm/default_cdm_factory.h"
#include "media/renderers/video_overlay_factory.h"
#include "media/tether/media_type_converters.h"
#include "media/tether/services/tether_cdm_service.h"
#include "media/tether/services/tether_cdm_service_context.h"
#include "media/tether/services/tether_renderer_service.h"
#include "tether/public/cpp/bindings/associated_interface_ptr.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/bindings/strong_binding.h"

using testing::_;
using testing::AnyNumber;
using testing::DoAll;
using testing::Invoke;
using testing::InvokeWithoutArgs;
using testing::Return;
using testing::SaveArg;
using testing::StrictMock;

namespace media {
namespace {

// Not zero, so a time that was really set can be told from the zero that GetMediaTime() gives
// before playback.
const base::TimeDelta kStartTime = base::TimeDelta::FromMilliseconds(100);
const char kClearKey[] = "org.w3.clearkey";
const char kSecurityOrigin[] = "https://example.com";
// An id no CDM of the fixture's own registry holds, unless it made one.
const int kUnknownCdmId = 1;
// Bound of every wait for an event; reached only when the event never comes.
const base::TimeDelta kEventTimeout = base::TimeDelta::FromSeconds(30);

// The client against the real service over a pipe, one thread, with strict
// mocks for the renderer behind the service and for the client's client.
class TetherRendererTest : public testing::Test {
 public:
  // Targets of the callbacks handed to the renderer. They are bound unretained, which holds
  // because the destructor resets the renderer while the fixture is still whole.
  MOCK_METHOD(void, OnInitialized, (PipelineStatus));
  MOCK_METHOD(void, OnFlushed, ());
  MOCK_METHOD(void, OnCdmAttached, (bool));
  MOCK_METHOD(void, OnSurfaceRequestToken, (const base::UnguessableToken&));

  // Only the pipe end goes to the client here; it binds that end later, in Initialize or SetCdm.
  // The service and the CDM service made by CreateCdm() share one context, which is how a CDM id
  // from one can be found by the other.
  TetherRendererTest() {
    mock_renderer_ = new StrictMock<MockRenderer>();
    tetherm::RendererPtr remote_renderer;
    // Ownership of the mock moves into the service, so the raw pointer is good only while the
    // service lives. The empty surface request callback is what InitiateScopedSurfaceRequest
    // relies on.
    renderer_binding_ = TetherRendererService::Create(
        cdm_service_context_.GetWeakPtr(), nullptr, nullptr,
        std::unique_ptr<Renderer>(mock_renderer_), TetherRendererService::InitiateSurfaceRequestCB(),
        tether::MakeRequest(&remote_renderer));
    tether_renderer_.reset(new TetherRenderer(message_loop_.task_runner(), nullptr, nullptr,
                                              std::move(remote_renderer)));

    // Return() copies the vector as it is now, still empty. A stream added later is not seen until
    // the expectation is set again.
    EXPECT_CALL(demuxer_, GetAllStreams()).WillRepeatedly(Return(demuxer_streams_));
    // The service reads the time repeatedly during playback, and a strict mock would fail on each
    // read without this default.
    EXPECT_CALL(*mock_renderer_, GetMediaTime()).WillRepeatedly(Return(base::TimeDelta()));
  }

  // The reset is explicit because members go in reverse order: the renderer is declared before the
  // mocks it points to, so it would otherwise outlive them. The loop then runs while the message
  // loop and the CDM context still exist.
  ~TetherRendererTest() override {
    // The services notice their closed pipes and go.
    tether_renderer_.reset();
    cdm_ptr_.reset();
    RunUntilIdle();
  }

  void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  // Call this before the renderer is initialised. The expectation is repeated because the earlier
  // one holds a copy of the list without this stream; gmock tries the newest expectation first, so
  // this one wins.
  void CreateAudioStream() {
    audio_stream_.reset(new StrictMock<MockDemuxerStream>(DemuxerStream::AUDIO));
    demuxer_streams_.push_back(audio_stream_.get());
    EXPECT_CALL(demuxer_, GetAllStreams()).WillRepeatedly(Return(demuxer_streams_));
  }

  // Brings the client to its initialised state, with one audio stream. It also saves the client
  // pointer that the service passes to its renderer, through which tests raise events as that
  // renderer would.
  void Initialize() {
    CreateAudioStream();
    EXPECT_CALL(*mock_renderer_, Initialize(_, _, _))
        .WillOnce(DoAll(SaveArg<1>(&service_side_client_), RunCallback<2>(PIPELINE_OK)));
    InitializeAndExpect(PIPELINE_OK);
  }

  // A test that expects the request to reach the mock renderer must set that expectation first.
  // Where it must not get there, the strict mock fails the test if it does.
  void InitializeAndExpect(PipelineStatus status) {
    EXPECT_CALL(*this, OnInitialized(status));
    tether_renderer_->Initialize(
        &demuxer_, &renderer_client_,
        base::Bind(&TetherRendererTest::OnInitialized, base::Unretained(this)));
    RunUntilIdle();
  }

  // Expects only the callback. A test whose flush should reach the service adds its own
  // expectation on the mock renderer; without one, the flush has to complete on the client's side
  // alone.
  void Flush() {
    EXPECT_CALL(*this, OnFlushed());
    tether_renderer_->Flush(base::Bind(&TetherRendererTest::OnFlushed, base::Unretained(this)));
    RunUntilIdle();
  }

  // Uses whatever id the mock context holds at the moment, so CreateCdm() or set_cdm_id() comes
  // first.
  void SetCdmAndExpect(bool success) {
    EXPECT_CALL(*this, OnCdmAttached(success));
    tether_renderer_->SetCdm(&mock_cdm_context_, base::Bind(&TetherRendererTest::OnCdmAttached,
                                                            base::Unretained(this)));
    RunUntilIdle();
  }

  // Closing the service's binding destroys it and the mock renderer.
  void ConnectionError() {
    // The weak pointer turns null once the binding is gone, so a second call in the same test
    // stops here.
    ASSERT_TRUE(renderer_binding_);
    renderer_binding_->Close();
    RunUntilIdle();
  }

  // A Clear Key CDM made by a CDM service over a pipe of its own, found by
  // the renderer service under the id the CDM service gave it.
  void CreateCdm() {
    tether::MakeStrongBinding(std::unique_ptr<TetherCdmService>(new TetherCdmService(
                                  cdm_service_context_.GetWeakPtr(), &default_cdm_factory_)),
                              tether::MakeRequest(&cdm_ptr_));
    cdm_ptr_->Initialize(kClearKey, kSecurityOrigin,
                         tether::ConvertTo<tetherm::CdmConfigPtr>(CdmConfig()),
                         base::Bind(&TetherRendererTest::OnCdmCreated, base::Unretained(this)));
    // OnCdmCreated() runs inside this loop, so the context holds the new id by the time
    // CreateCdm() returns.
    RunUntilIdle();
  }

  // Checks the promise and the id before storing it; if either check fails, the context keeps its
  // old id and a later SetCdm would not name the new CDM.
  void OnCdmCreated(tetherm::CdmPromiseResultPtr result,
                    int32_t cdm_id,
                    tetherm::DecryptorPtr /* decryptor */) {
    ASSERT_TRUE(result->success);
    ASSERT_NE(CdmContext::kInvalidCdmId, cdm_id);
    mock_cdm_context_.set_cdm_id(cdm_id);
  }

  void StartPlayingFrom(base::TimeDelta start_time) {
    EXPECT_CALL(*mock_renderer_, StartPlayingFrom(start_time));
    tether_renderer_->StartPlayingFrom(start_time);
    // Checked before the loop runs, so the value can only come from the local interpolator and not
    // from an update sent by the service.
    EXPECT_EQ(start_time, tether_renderer_->GetMediaTime());
    RunUntilIdle();
  }

  // Runs the loop until the service has read the renderer's media time
  // |count| more times (it does every 50 ms while playing).
  void WaitForMediaTimePolls(int count) {
    // The target counts from the polls already made: with 4 seen and a count of 10, the wait ends
    // at the 14th.
    polls_wanted_ = polls_ + count;
    base::RunLoop run_loop;
    quit_polling_ = run_loop.QuitClosure();
    // A second way out of the loop, so that a service which stops polling fails the check below
    // instead of hanging the test.
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                                         kEventTimeout);
    run_loop.Run();
    // Later polls must not run a closure that belongs to a loop already finished.
    quit_polling_.Reset();
    ASSERT_GE(polls_, polls_wanted_);
    // The loop was quit from inside the service's read of the time, before an update built from
    // that read could arrive. This run delivers it to the client.
    RunUntilIdle();
  }

  // Stands in for the mock's GetMediaTime() and hands the given time back unchanged. Polls can
  // come before or between waits, when no closure is set, hence the null check.
  base::TimeDelta CountPoll(base::TimeDelta media_time) {
    if (++polls_ >= polls_wanted_ && !quit_polling_.is_null())
      quit_polling_.Run();
    return media_time;
  }

  base::TestMessageLoop message_loop_;
  std::unique_ptr<TetherRenderer> tether_renderer_;
  // Strict, so an OnError that a test did not announce fails it. Many tests rely on this to show
  // that the client was told nothing, or told once.
  StrictMock<MockRendererClient> renderer_client_;
  StrictMock<MockCdmContext> mock_cdm_context_;
  tetherm::ContentDecryptionModulePtr cdm_ptr_;
  StrictMock<MockDemuxer> demuxer_;
  std::unique_ptr<StrictMock<MockDemuxerStream>> audio_stream_;
  // Raw pointers to streams owned elsewhere in the fixture; here only to be copied into the
  // demuxer's expectation.
  std::vector<DemuxerStream*> demuxer_streams_;
  // Owned by the service.
  StrictMock<MockRenderer>* mock_renderer_ = nullptr;
  TetherCdmServiceContext cdm_service_context_;
  // Null until Initialize() has run, and not to be used once ConnectionError() has destroyed the
  // service.
  RendererClient* service_side_client_ = nullptr;
  DefaultCdmFactory default_cdm_factory_;
  // Weak because the binding owns itself and goes away when closed. Tests read it as a sign of
  // whether the service is still there.
  base::WeakPtr<tether::StrongBinding<tetherm::Renderer>> renderer_binding_;
  // Kept unrun until the client has gone.
  CdmAttachedCB unanswered_cdm_attached_cb_;
  int polls_ = 0;
  int polls_wanted_ = 0;
  base::Closure quit_polling_;
};

TEST_F(TetherRendererTest, Initialize_Success) {
  Initialize();
}

// However initialisation fails behind the pipe, one callback reports
// PIPELINE_ERROR_INITIALIZATION_FAILED and the client hears no OnError.
enum class InitFailure {
  kRendererFails,
  kConnectionErrorWhilePending,
  kConnectionErrorBefore,
  kRendererErrorWhileInitializing,
};

struct InitFailureCase {
  const char* name;
  InitFailure failure;
};

class TetherRendererInitFailureTest : public TetherRendererTest,
                                      public testing::WithParamInterface<InitFailureCase> {};

// The audio stream is added after the switch, which is early enough since the client asks for
// streams only when initialised. The cases differ in what the service's side does; the expected
// outcome is the same for all four.
TEST_P(TetherRendererInitFailureTest, ReportsInitializationFailed) {
  switch (GetParam().failure) {
    case InitFailure::kRendererFails:
      // Only a success flag crosses the pipe, so the abort status given here is not the one the
      // client reports.
      EXPECT_CALL(*mock_renderer_, Initialize(_, _, _))
          .WillOnce(RunCallback<2>(PIPELINE_ERROR_ABORT));
      break;
    case InitFailure::kConnectionErrorWhilePending:
      // The pipe closes from within the service's own call, before any reply, so the client has to
      // fail the waiting callback itself.
      EXPECT_CALL(*mock_renderer_, Initialize(_, _, _))
          .WillOnce(InvokeWithoutArgs(this, &TetherRendererTest::ConnectionError));
      break;
    case InitFailure::kConnectionErrorBefore:
      // The mock renderer is destroyed here, so no expectation is set on it. The client has not
      // bound its end yet and meets the closed pipe only when Initialize binds it.
      ConnectionError();
      break;
    case InitFailure::kRendererErrorWhileInitializing:
      // The renderer reports an error and then, wrongly, success.
      EXPECT_CALL(*mock_renderer_, Initialize(_, _, _))
          .WillOnce(Invoke([](MediaResource*, RendererClient* client, const PipelineStatusCB& cb) {
            // The error travels on the associated client, which shares the renderer pipe and keeps
            // its order. It therefore arrives ahead of the reply, and the success that follows
            // must not be believed.
            client->OnError(PIPELINE_ERROR_DECODE);
            cb.Run(PIPELINE_OK);
          }));
      break;
  }
  CreateAudioStream();
  InitializeAndExpect(PIPELINE_ERROR_INITIALIZATION_FAILED);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    TetherRendererInitFailureTest,
    testing::Values(InitFailureCase{"Initialize_Failure", InitFailure::kRendererFails},
                    InitFailureCase{"Initialize_BeforeConnectionError",
                                    InitFailure::kConnectionErrorWhilePending},
                    InitFailureCase{"Initialize_AfterConnectionError",
                                    InitFailure::kConnectionErrorBefore},
                    InitFailureCase{"Initialize_RendererErrorWhileInitializing",
                                    InitFailure::kRendererErrorWhileInitializing}),
    [](const testing::TestParamInfo<InitFailureCase>& info) { return info.param.name; });

TEST_F(TetherRendererTest, Flush_Success) {
  Initialize();
  EXPECT_CALL(*mock_renderer_, Flush(_)).WillOnce(RunClosure<0>());
  Flush();
}

TEST_F(TetherRendererTest, Flush_ConnectionError) {
  Initialize();
  // Opened after Initialize() so that only the three expectations below are ordered against each
  // other.
  testing::InSequence sequence;
  EXPECT_CALL(*mock_renderer_, Flush(_))
      .WillOnce(InvokeWithoutArgs(this, &TetherRendererTest::ConnectionError));
  // The pending flush completes before the client hears of the error.
  EXPECT_CALL(*this, OnFlushed());
  EXPECT_CALL(renderer_client_, OnError(PIPELINE_ERROR_DECODE));
  // Made by hand because the Flush() helper would add its callback expectation at the end of the
  // sequence, after the error.
  tether_renderer_->Flush(base::Bind(&TetherRendererTest::OnFlushed, base::Unretained(this)));
  RunUntilIdle();
}

TEST_F(TetherRendererTest, Flush_AfterConnectionError) {
  Initialize();
  // The client hears of the loss because a successful initialisation recorded it. The flush that
  // follows has no service left to answer it and still has to complete.
  EXPECT_CALL(renderer_client_, OnError(PIPELINE_ERROR_DECODE));
  ConnectionError();
  Flush();
}

// The service asks its renderer and replies with the renderer's answer.
TEST_F(TetherRendererTest, SetCdm_SuccessAndFailure) {
  Initialize();
  CreateCdm();
  // Each pass runs the loop to idle, so the first attachment is answered before the next one
  // starts and the two never overlap.
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    EXPECT_CALL(*mock_renderer_, SetCdm(_, _)).WillOnce(RunCallback<1>(answer));
    SetCdmAndExpect(answer);
  }
}

// An id of no remote CDM is refused before the service's renderer sees it:
// the invalid id by the client, an unregistered one by the service.
TEST_F(TetherRendererTest, SetCdm_InvalidAndNonExistCdmId) {
  Initialize();
  // No expectation is set on the mock renderer's SetCdm, so the strict mock fails the test if
  // either id gets that far.
  for (int cdm_id : {CdmContext::kInvalidCdmId, kUnknownCdmId}) {
    SCOPED_TRACE(cdm_id);
    mock_cdm_context_.set_cdm_id(cdm_id);
    SetCdmAndExpect(false);
  }
}

// SetCdm binds the pipe by itself, so a CDM can be attached before there is any stream.
TEST_F(TetherRendererTest, SetCdm_BeforeInitialize) {
  CreateCdm();
  EXPECT_CALL(*mock_renderer_, SetCdm(_, _)).WillOnce(RunCallback<1>(true));
  SetCdmAndExpect(true);
}

TEST_F(TetherRendererTest, SetCdm_AfterInitializeAndConnectionError) {
  CreateCdm();
  Initialize();
  EXPECT_CALL(renderer_client_, OnError(PIPELINE_ERROR_DECODE));
  ConnectionError();
  SetCdmAndExpect(false);
}

TEST_F(TetherRendererTest, SetCdm_AfterConnectionErrorAndBeforeInitialize) {
  CreateCdm();
  ConnectionError();
  // No OnError is expected in this test: the client object becomes known only through a successful
  // initialisation, which never happens. The failures arrive through the callbacks alone.
  SetCdmAndExpect(false);
  InitializeAndExpect(PIPELINE_ERROR_INITIALIZATION_FAILED);
}

TEST_F(TetherRendererTest, SetCdm_BeforeInitializeAndConnectionError) {
  CreateCdm();
  EXPECT_CALL(*mock_renderer_, SetCdm(_, _)).WillOnce(RunCallback<1>(true));
  SetCdmAndExpect(true);
  // The pipe is bound but no client is recorded, so the loss is only remembered. The error is
  // never cleared, which is why the later Initialize fails.
  ConnectionError();
  CreateAudioStream();
  InitializeAndExpect(PIPELINE_ERROR_INITIALIZATION_FAILED);
}

TEST_F(TetherRendererTest, StartPlayingFrom) {
  Initialize();
  StartPlayingFrom(kStartTime);
}

TEST_F(TetherRendererTest, GetMediaTime) {
  Initialize();
  EXPECT_EQ(base::TimeDelta(), tether_renderer_->GetMediaTime());

  // Expected before the call because the strict mock sees the rate as soon as the loop turns.
  EXPECT_CALL(*mock_renderer_, SetPlaybackRate(0.0));
  EXPECT_CALL(*mock_renderer_, GetMediaTime())
      .WillRepeatedly(InvokeWithoutArgs([this] { return CountPoll(kStartTime); }));
  tether_renderer_->SetPlaybackRate(0.0);
  StartPlayingFrom(kStartTime);
  // At rate 0 the time stands while the service keeps reporting it.
  WaitForMediaTimePolls(10);
  EXPECT_EQ(kStartTime, tether_renderer_->GetMediaTime());

  // From here the mock's time runs with the real clock, starting at 100 ms. Three polls 50 ms
  // apart put it at roughly 250 ms, well past the start.
  base::ElapsedTimer elapsed;
  EXPECT_CALL(*mock_renderer_, SetPlaybackRate(1.0));
  EXPECT_CALL(*mock_renderer_, GetMediaTime()).WillRepeatedly(InvokeWithoutArgs([this, &elapsed] {
    return CountPoll(kStartTime + elapsed.Elapsed());
  }));
  tether_renderer_->SetPlaybackRate(1.0);
  WaitForMediaTimePolls(3);
  EXPECT_GT(tether_renderer_->GetMediaTime(), kStartTime);

  EXPECT_CALL(*mock_renderer_, Flush(_)).WillOnce(RunClosure<0>());
  Flush();
  // Taken after the flush has completed, when interpolation should have stopped.
  const base::TimeDelta pause_time = tether_renderer_->GetMediaTime();
  EXPECT_GT(pause_time, kStartTime);
  // The clock moves on by a second at once; the time stands.
  base::SimpleTestTickClock clock;
  // A test clock starts at zero, so it is first moved to the present. Without this the swap itself
  // would make time jump backwards, and the check would not isolate the one-second step.
  clock.Advance(base::TimeTicks::Now() - base::TimeTicks());
  tether_renderer_->SetTickClockForTesting(&clock);
  // If the interpolator were still running at rate 1, the time would now read about a second past
  // the pause.
  clock.Advance(base::TimeDelta::FromSeconds(1));
  RunUntilIdle();
  EXPECT_EQ(pause_time, tether_renderer_->GetMediaTime());

  // The mock's action refers to the local timer and the renderer reads the local clock. Both end
  // with this function, before the fixture's destructor, so the renderer and service have to be
  // gone by then.
  tether_renderer_.reset();
  RunUntilIdle();
}

// A service made without a surface-request callback takes the request as a
// bad message and closes its binding; the token callback never runs.
TEST_F(TetherRendererTest, InitiateScopedSurfaceRequest) {
  Initialize();
  ASSERT_TRUE(renderer_binding_);
  // Closing the binding looks like any other lost connection to the client, so it reports the
  // usual decode error.
  EXPECT_CALL(renderer_client_, OnError(PIPELINE_ERROR_DECODE));
  tether_renderer_->InitiateScopedSurfaceRequest(
      base::Bind(&TetherRendererTest::OnSurfaceRequestToken, base::Unretained(this)));
  RunUntilIdle();
  // Null only if the service really closed the connection; an ignored request would leave the
  // binding alive.
  EXPECT_FALSE(renderer_binding_);
}

TEST_F(TetherRendererTest, OnBufferingStateChange) {
  Initialize();
  StartPlayingFrom(kStartTime);
  // The two states must arrive in the order they were raised; swapped, they would fail the
  // sequence.
  testing::InSequence sequence;
  EXPECT_CALL(renderer_client_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  EXPECT_CALL(renderer_client_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  service_side_client_->OnBufferingStateChange(BUFFERING_HAVE_ENOUGH);
  service_side_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
  RunUntilIdle();
}

TEST_F(TetherRendererTest, OnEnded) {
  Initialize();
  StartPlayingFrom(kStartTime);
  EXPECT_CALL(renderer_client_, OnEnded());
  service_side_client_->OnEnded();
  RunUntilIdle();
}

// Destroying the client answers what it leaves pending, once.
enum class Pending { kInitialize, kSetCdm, kFlush };

struct DestroyCase {
  const char* name;
  Pending pending;
};

class TetherRendererDestroyTest : public TetherRendererTest,
                                  public testing::WithParamInterface<DestroyCase> {};

// Each callback expectation allows exactly one call. The loop runs again after the reset so that a
// late reply from the service would show up as a second one.
TEST_P(TetherRendererDestroyTest, RunsThePendingCallbackOnce) {
  switch (GetParam().pending) {
    case Pending::kInitialize:
      CreateAudioStream();
      // The loop has not run when the renderer is destroyed, so the request may or may not reach
      // the service; any number of calls is accepted. The status expected below comes from the
      // destructor, not from this abort.
      EXPECT_CALL(*mock_renderer_, Initialize(_, _, _))
          .Times(AnyNumber())
          .WillRepeatedly(RunCallback<2>(PIPELINE_ERROR_ABORT));
      EXPECT_CALL(*this, OnInitialized(PIPELINE_ERROR_INITIALIZATION_FAILED));
      tether_renderer_->Initialize(
          &demuxer_, &renderer_client_,
          base::Bind(&TetherRendererTest::OnInitialized, base::Unretained(this)));
      break;
    case Pending::kSetCdm:
      // The service's renderer never answers.
      CreateCdm();
      EXPECT_CALL(*mock_renderer_, SetCdm(_, _))
          .Times(AnyNumber())
          .WillRepeatedly(SaveArg<1>(&unanswered_cdm_attached_cb_));
      EXPECT_CALL(*this, OnCdmAttached(false));
      tether_renderer_->SetCdm(&mock_cdm_context_, base::Bind(&TetherRendererTest::OnCdmAttached,
                                                              base::Unretained(this)));
      // Unlike the other two cases, the loop runs first, so the request can reach the service and
      // is still unanswered when the renderer goes.
      RunUntilIdle();
      break;
    case Pending::kFlush:
      Initialize();
      EXPECT_CALL(*mock_renderer_, Flush(_)).Times(AnyNumber()).WillRepeatedly(RunClosure<0>());
      EXPECT_CALL(*this, OnFlushed());
      tether_renderer_->Flush(base::Bind(&TetherRendererTest::OnFlushed, base::Unretained(this)));
      break;
  }
  tether_renderer_.reset();
  RunUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    TetherRendererDestroyTest,
    testing::Values(DestroyCase{"Destroy_PendingInitialize", Pending::kInitialize},
                    DestroyCase{"Destroy_PendingSetCdm", Pending::kSetCdm},
                    DestroyCase{"Destroy_PendingFlush", Pending::kFlush}),
    [](const testing::TestParamInfo<DestroyCase>& info) { return info.param.name; });

// After a remote error a rate change still reaches the service's renderer,
// while a flush completes locally.
TEST_F(TetherRendererTest, ErrorDuringPlayback) {
  Initialize();
  EXPECT_CALL(renderer_client_, OnError(PIPELINE_ERROR_DECODE));
  StartPlayingFrom(kStartTime);
  // Raised on the service's side while the pipe stays open, so this is an error without a lost
  // connection.
  service_side_client_->OnError(PIPELINE_ERROR_DECODE);
  RunUntilIdle();

  EXPECT_CALL(*mock_renderer_, SetPlaybackRate(0.0));
  tether_renderer_->SetPlaybackRate(0.0);
  // With no Flush expectation on the strict mock, this passes only if the request stays on the
  // client's side.
  Flush();

  // The pipe lost afterwards reports no second error.
  ConnectionError();
}

// A URL resource crosses as its two URLs; the service's renderer reads them
// from a URL resource of its own.
TEST_F(TetherRendererTest, InitializeFromUrl) {
  const VURL media_url("https://example.com/media.webm");
  const VURL first_party("https://example.org/");
  MediaUrlDemuxer url_resource(message_loop_.task_runner(), media_url, first_party);
  EXPECT_CALL(*mock_renderer_, Initialize(_, _, _))
      .WillOnce(Invoke([&](MediaResource* resource, RendererClient*, const PipelineStatusCB& cb) {
        // A failed assertion returns before the callback runs, so the missing initialisation
        // result would fail the test as well.
        ASSERT_EQ(MediaResource::URL, resource->GetType());
        EXPECT_EQ(media_url, resource->GetMediaUrlParams().media_url);
        EXPECT_EQ(first_party, resource->GetMediaUrlParams().first_party_for_cookies);
        cb.Run(PIPELINE_OK);
      }));
  EXPECT_CALL(*this, OnInitialized(PIPELINE_OK));
  tether_renderer_->Initialize(
      &url_resource, &renderer_client_,
      base::Bind(&TetherRendererTest::OnInitialized, base::Unretained(this)));
  RunUntilIdle();
}

// Calls out of order or with values no clock takes are refused without
// reaching the service.
TEST_F(TetherRendererTest, RefusesCallsOutOfOrder) {
  // Before Initialize nothing is bound: these go nowhere.
  tether_renderer_->StartPlayingFrom(kStartTime);
  // No expectation covers this or the volume change, so either one reaching the mock renderer
  // would fail the test.
  tether_renderer_->SetPlaybackRate(1.0);
  tether_renderer_->SetVolume(1.0f);
  Flush();
  // Still zero and not 100 ms: the refused start left the local interpolator alone as well.
  EXPECT_EQ(base::TimeDelta(), tether_renderer_->GetMediaTime());

  Initialize();
  // A second initialisation is turned down. The mock's expectation from the first is already used
  // up, so a request that crossed the pipe would fail there.
  InitializeAndExpect(PIPELINE_ERROR_INITIALIZATION_FAILED);
  // Negative, not a number and infinite: one of each kind of rate that cannot drive the
  // interpolator.
  for (double rate : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()}) {
    tether_renderer_->SetPlaybackRate(rate);
  }
  RunUntilIdle();
}

// A service that replies and then sends a time update below its own lower
// bound is treated as lost: the client hears OnError once.
class BrokenRendererService : public tetherm::Renderer {
 public:
  void Initialize(tetherm::RendererClientAssociatedPtrInfo client,
                  base::Optional<std::vector<tetherm::DemuxerStreamPtr>>,
                  const base::Optional<VURL>&,
                  const base::Optional<VURL>&,
                  const InitializeCallback& callback) override {
    client_.Bind(std::move(client));
    // The reply goes first so that initialisation succeeds and the client is recorded; only then
    // is there someone to tell about the bad update.
    callback.Run(true);
    // The time of 2 s lies above its own maximum of 1 s.
    client_->OnTimeUpdate(base::TimeDelta::FromSeconds(2), base::TimeDelta::FromSeconds(1),
                          base::TimeTicks::Now());
  }
  // Never replies, so a flush that completes against this service was completed by the client.
  void Flush(const FlushCallback&) override {}
  void StartPlayingFrom(base::TimeDelta) override {}
  void SetPlaybackRate(double) override {}
  void SetVolume(float) override {}
  void SetCdm(int32_t, const SetCdmCallback& callback) override { callback.Run(false); }
  void InitiateScopedSurfaceRequest(const InitiateScopedSurfaceRequestCallback&) override {}

 private:
  tetherm::RendererClientAssociatedPtr client_;
};

// A renderer initialised through a service of the test's own.
class TetherRendererBrokenServiceTest : public testing::Test {
 protected:
  // Returns the service so that a test can drive it directly; the fixture keeps ownership. A
  // service that misbehaves on initialisation does so within this call, so expectations about that
  // must be set beforehand.
  template <typename Service>
  Service* Initialize() {
    Service* service = new Service;
    service_.reset(service);
    tetherm::RendererPtr remote_renderer;
    binding_.reset(
        new tether::Binding<tetherm::Renderer>(service, tether::MakeRequest(&remote_renderer)));
    renderer_.reset(new TetherRenderer(message_loop_.task_runner(), nullptr, nullptr,
                                       std::move(remote_renderer)));
    EXPECT_CALL(demuxer_, GetAllStreams()).WillRepeatedly(Return(std::vector<DemuxerStream*>()));
    // Starts as an error so that a callback that never runs cannot pass for success.
    PipelineStatus status = PIPELINE_ERROR_ABORT;
    renderer_->Initialize(
        &demuxer_, &client_,
        base::Bind([](PipelineStatus* out, PipelineStatus s) { *out = s; }, &status));
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(PIPELINE_OK, status);
    return service;
  }

  base::TestMessageLoop message_loop_;
  StrictMock<MockDemuxer> demuxer_;
  StrictMock<MockRendererClient> client_;
  // The binding holds only a pointer to the service. Declared in this order, the renderer is
  // destroyed first, then the binding, then the service.
  std::unique_ptr<tetherm::Renderer> service_;
  std::unique_ptr<tether::Binding<tetherm::Renderer>> binding_;
  std::unique_ptr<TetherRenderer> renderer_;
};

TEST_F(TetherRendererBrokenServiceTest, TimeUpdateAboveItsBoundEndsTheConnection) {
  // Set ahead of Initialize() because the bad update is delivered in the same run of the loop as
  // the reply.
  EXPECT_CALL(client_, OnError(PIPELINE_ERROR_DECODE));
  Initialize<BrokenRendererService>();
  // The refused update must leave no trace: neither 2 s nor 1 s reaches the interpolator.
  EXPECT_EQ(base::TimeDelta(), renderer_->GetMediaTime());

  bool flushed = false;
  renderer_->Flush(base::Bind([](bool* flushed) { *flushed = true; }, &flushed));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(flushed);
}

// Holds the Flush and SetCdm replies until the test sends them, right
// behind a time update the client refuses.
class HoldingRendererService : public BrokenRendererService {
 public:
  void Initialize(tetherm::RendererClientAssociatedPtrInfo client,
                  base::Optional<std::vector<tetherm::DemuxerStreamPtr>>,
                  const base::Optional<VURL>&,
                  const base::Optional<VURL>&,
                  const InitializeCallback& callback) override {
    // Binds a pointer of its own, since the one in the base class is private, and sends no update
    // of its own accord.
    client_ptr.Bind(std::move(client));
    callback.Run(true);
  }
  void Flush(const FlushCallback& callback) override { flush_cb = callback; }
  void SetCdm(int32_t, const SetCdmCallback& callback) override { set_cdm_cb = callback; }

  FlushCallback flush_cb;
  SetCdmCallback set_cdm_cb;
  tetherm::RendererClientAssociatedPtr client_ptr;
};

// Replies read in the same batch as a refused message are not dispatched:
// each pending call is answered once, as failed.
TEST_F(TetherRendererBrokenServiceTest, RepliesBehindARefusedMessageAreDropped) {
  HoldingRendererService* service = Initialize<HoldingRendererService>();

  int flushes = 0;
  std::vector<bool> cdm_answers;
  MockCdmContext cdm_context;
  // This service ignores the id; it only has to be one that the client does not refuse by itself.
  cdm_context.set_cdm_id(1);
  renderer_->SetCdm(
      &cdm_context,
      base::Bind([](std::vector<bool>* out, bool s) { out->push_back(s); }, &cdm_answers));
  renderer_->Flush(base::Bind([](int* flushes) { ++*flushes; }, &flushes));
  base::RunLoop().RunUntilIdle();
  // Both requests must have arrived and be held before the bad update is sent, or there would be
  // no replies to queue behind it.
  ASSERT_FALSE(service->flush_cb.is_null());
  ASSERT_FALSE(service->set_cdm_cb.is_null());

  EXPECT_CALL(client_, OnError(PIPELINE_ERROR_DECODE));
  // The loop does not run between this and the two replies below, so all three messages wait
  // together, with the refused one in front.
  service->client_ptr->OnTimeUpdate(base::TimeDelta::FromSeconds(2), base::TimeDelta::FromSeconds(1),
                                    base::TimeTicks::Now());
  service->flush_cb.Run();
  service->set_cdm_cb.Run(true);
  base::RunLoop().RunUntilIdle();
  // One flush and a single false both come from the failed connection. The held replies would have
  // added a second flush or a true.
  EXPECT_EQ(1, flushes);
  EXPECT_EQ(std::vector<bool>({false}), cdm_answers);
}

}  // namespace
}  // namespace media
