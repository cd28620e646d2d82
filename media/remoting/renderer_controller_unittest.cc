/*
 * Checks when a player's rendering moves to a remote sink and when it comes back, using sessions
 * built on a fake remoter that is told in advance whether a start succeeds. The first fixture is
 * itself the controller's client: tests feed it player, page and sink events, run the message loop
 * until it is idle, and read the flags the client calls left behind. Encrypted content needs a
 * second session, which a CDM controller starts and the renderer controller takes over once it is
 * given the CDM. The second fixture exercises that CDM side alone: who may start a session, who
 * hears the answer, and how the CDM's context and promises behave.
 */
#include "media/remoting/renderer_controller.h"

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/optional.h"
#include "base/run_loop.h"
#include "gtest/gtest.h"
#include "media/base/cdm_config.h"
#include "media/base/test_helpers.h"
#include "media/remoting/fake_remoter.h"
#include "media/remoting/remoting_cdm.h"
#include "media/remoting/remoting_cdm_controller.h"

namespace media {
namespace remoting {

namespace {

// The audio config is left default-constructed, and RendererController::has_audio() wants a valid
// config besides the flag. The video stream is therefore the one that makes this content fit for
// remoting.
PipelineMetadata DefaultMetadata() {
  PipelineMetadata data;
  data.has_audio = true;
  data.has_video = true;
  data.video_decoder_config = TestVideoConfig::Normal();
  return data;
}

// Differs from the default in the video config alone, so a different outcome in a test comes from
// the encryption.
PipelineMetadata EncryptedMetadata() {
  PipelineMetadata data = DefaultMetadata();
  data.video_decoder_config = TestVideoConfig::NormalEncrypted();
  return data;
}

using tetherm::RemotingSinkCapabilities;

// What the player, the page and the remoting service tell the controller.
enum class Event {
  kSinkDecrypts,
  kSinkNone,
  kSinkGone,
  kEnteredFullscreen,
  kExitedFullscreen,
  kMetadata,
  kEncryptedMetadata,
  kRemotePlaybackAllowed,
  kRemotePlaybackDisabled,
  kPlaying,
  // A remoting CDM is asked for and its session fails to start.
  kRemotingCdmFails,
};

// A step may leave out the last field: {Event::kMetadata, false} has an empty monitoring value, so
// only the renderer and the suspend flag are compared after it.
struct Step {
  Event event;
  // Whether playback is remote afterwards; the pipeline is kept from
  // suspending exactly then.
  bool remote;
  // Whether the player watches the viewport afterwards, where it matters.
  base::Optional<bool> monitoring = base::nullopt;
};

// One run on a new controller. The name goes into the failure trace, and start_will_fail decides
// how the fake remoter answers the start request.
struct SwitchCase {
  const char* name;
  bool start_will_fail;
  std::vector<Step> steps;
};

}  // namespace

class RendererControllerTest : public testing::Test, public MediaObserverClient {
 public:
  RendererControllerTest() = default;
  ~RendererControllerTest() override = default;

  // Runs tasks that are still queued while the controllers and the message loop exist; the members
  // are destroyed only after this.
  void TearDown() override { RunUntilIdle(); }

  static void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  // MediaObserverClient implementation.
  void SwitchRenderer(bool disable_pipeline_suspend) override {
    // The call carries only the suspend flag, so the renderer choice is read back from the
    // controller. This relies on controller_ being set and on the controller updating its state
    // before it calls its client.
    is_rendering_remotely_ = controller_->remote_rendering_started();
    disable_pipeline_suspend_ = disable_pipeline_suspend;
  }
  void ActivateViewportIntersectionMonitoring(bool activate) override {
    activate_viewport_intersection_monitoring_ = activate;
  }

  // Receives the answer to ShouldCreateRemotingCdm(). It only notes the answer; the CDM itself is
  // made by CreateRemotingCdm().
  void CreateCdm(bool is_remoting) { is_remoting_cdm_ = is_remoting; }

 protected:
  // A controller on a new session whose fake remoter starts, or fails to.
  void SetUpController(bool start_will_fail) {
    // A test that sets up more than one controller has to clear this flag first, because it
    // belongs to the fixture and outlives the controller.
    EXPECT_FALSE(is_rendering_remotely_);
    controller_.reset(
        new RendererController(FakeRemoterFactory::CreateSharedSession(start_will_fail)));
    // The client is set before the loop runs and before a test sends its first event, so no switch
    // or monitoring request goes unrecorded.
    controller_->SetClient(this);
    RunUntilIdle();
  }

  // A CDM controller on a new session with a decrypting sink, asked whether
  // a remoting CDM should be made.
  std::unique_ptr<RemotingCdmController> CheckRemotingCdm(bool start_will_fail) {
    // This session is separate from the one controller_ holds. The two meet only when a test
    // passes the resulting CDM to OnSetCdm().
    scoped_refptr<SharedSession> cdm_session =
        FakeRemoterFactory::CreateSharedSession(start_will_fail);
    std::unique_ptr<RemotingCdmController> cdm_controller(
        new RemotingCdmController(cdm_session));
    // The sink has to be reported before the question is asked: without a decrypting sink the
    // answer is an immediate false and no start is attempted.
    cdm_session->OnSinkAvailable(RemotingSinkCapabilities::CONTENT_DECRYPTION_AND_RENDERING);
    cdm_controller->ShouldCreateRemotingCdm(
        base::Bind(&RendererControllerTest::CreateCdm, base::Unretained(this)));
    // The start is answered through the message loop, so is_remoting_cdm_ holds the result only
    // after this.
    RunUntilIdle();
    return cdm_controller;
  }

  // Takes over the CDM controller, leaving the caller's pointer null; whatever a test needs from
  // it must be read beforehand. The callbacks are null, as these tests run no CDM session.
  static scoped_refptr<RemotingCdm> CreateRemotingCdm(
      std::unique_ptr<RemotingCdmController> cdm_controller) {
    return new RemotingCdm(std::string(), VURL(), CdmConfig(), SessionMessageCB(),
                           SessionClosedCB(), SessionKeysChangeCB(),
                           SessionExpirationUpdateCB(), CdmCreatedCB(),
                           std::move(cdm_controller));
  }

  // Sink, fullscreen, supported metadata, page permission and playing: the
  // controller is remote once the start is answered.
  void StartRemotingClearContent() {
    SetUpController(false);
    // A sink that only renders is enough here, since clear content needs no decryption on the
    // remote side.
    controller_->session()->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
    controller_->OnEnteredFullscreen();
    controller_->OnMetadataChanged(DefaultMetadata());
    controller_->OnRemotePlaybackDisabled(false);
    controller_->OnPlaying();
    RunUntilIdle();
    ASSERT_TRUE(is_rendering_remotely_);
  }

  // Delivers one event to the controller or its session. Apart from kRemotingCdmFails, whose
  // helper drains the message loop itself, the caller has to run the loop before looking at the
  // result.
  void Apply(Event event) {
    SharedSession* session = controller_->session();
    switch (event) {
      case Event::kSinkDecrypts:
        session->OnSinkAvailable(RemotingSinkCapabilities::CONTENT_DECRYPTION_AND_RENDERING);
        break;
      case Event::kSinkNone:
        session->OnSinkAvailable(RemotingSinkCapabilities::NONE);
        break;
      case Event::kSinkGone:
        session->OnSinkGone();
        break;
      case Event::kEnteredFullscreen:
        controller_->OnEnteredFullscreen();
        break;
      case Event::kExitedFullscreen:
        controller_->OnExitedFullscreen();
        break;
      case Event::kMetadata:
        controller_->OnMetadataChanged(DefaultMetadata());
        break;
      case Event::kEncryptedMetadata:
        controller_->OnMetadataChanged(EncryptedMetadata());
        break;
      case Event::kRemotePlaybackAllowed:
        controller_->OnRemotePlaybackDisabled(false);
        break;
      case Event::kRemotePlaybackDisabled:
        controller_->OnRemotePlaybackDisabled(true);
        break;
      case Event::kPlaying:
        controller_->OnPlaying();
        break;
      case Event::kRemotingCdmFails:
        // Kept in a member so that the CDM controller lives on while the step is checked; the loop
        // over the cases drops it before the next one.
        cdm_controller_ = CheckRemotingCdm(true);
        EXPECT_FALSE(is_remoting_cdm_);
        break;
    }
  }

  // Declared first and so destroyed last: the controllers below are gone before the loop they post
  // to.
  base::MessageLoop message_loop_;
  std::unique_ptr<RendererController> controller_;
  std::unique_ptr<RemotingCdmController> cdm_controller_;
  bool is_rendering_remotely_ = false;
  bool is_remoting_cdm_ = false;
  bool activate_viewport_intersection_monitoring_ = false;
  bool disable_pipeline_suspend_ = false;
};

// Remote only once every condition holds, in whatever order they come, and
// local again as soon as one goes.
TEST_F(RendererControllerTest, SwitchesWhenTheConditionsChange) {
  // In the first case the sink alone turns viewport monitoring on, while remote playback waits for
  // kPlaying, the last of five conditions. Leaving fullscreen then turns both off. StartFailed
  // goes through the same five steps, but the refused start keeps the last one local.
  const SwitchCase kCases[] = {
      {"ToggleRendererOnFullscreenChange",
       false,
       {{Event::kSinkDecrypts, false, true},
        {Event::kEnteredFullscreen, false},
        {Event::kMetadata, false},
        {Event::kRemotePlaybackAllowed, false},
        {Event::kPlaying, true},
        // Fullscreen content was dominant; leaving drops both.
        {Event::kExitedFullscreen, false, false}}},
      {"ToggleRendererOnSinkCapabilities",
       false,
       {{Event::kMetadata, false},
        {Event::kRemotePlaybackAllowed, false},
        {Event::kPlaying, false},
        {Event::kEnteredFullscreen, false, false},
        {Event::kSinkNone, false},
        {Event::kSinkGone, false, false},
        // Nothing else needs to happen once a sink comes.
        {Event::kSinkDecrypts, true, true},
        {Event::kExitedFullscreen, false, false}}},
      {"ToggleRendererOnDisableChange",
       false,
       {{Event::kRemotePlaybackDisabled, false},
        {Event::kSinkDecrypts, false, true},
        {Event::kMetadata, false},
        {Event::kEnteredFullscreen, false},
        // Still paused.
        {Event::kRemotePlaybackAllowed, false},
        {Event::kPlaying, true, true},
        {Event::kRemotePlaybackDisabled, false, false}}},
      {"StartFailed",
       true,
       {{Event::kSinkDecrypts, false, true},
        {Event::kEnteredFullscreen, false},
        {Event::kMetadata, false},
        {Event::kRemotePlaybackAllowed, false},
        {Event::kPlaying, false}}},
      // Encrypted content without a remoting CDM stays local.
      {"EncryptedWithLocalCdm",
       false,
       {{Event::kSinkDecrypts, false},
        {Event::kEnteredFullscreen, false},
        {Event::kEncryptedMetadata, false},
        {Event::kRemotePlaybackAllowed, false},
        {Event::kPlaying, false},
        {Event::kRemotingCdmFails, false}}},
  };
  for (const SwitchCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // One fixture serves all cases, so state is cleared by hand. The old controllers go first, and
    // is_rendering_remotely_ must be false again before SetUpController(), which expects it.
    controller_.reset();
    cdm_controller_.reset();
    is_rendering_remotely_ = false;
    is_remoting_cdm_ = false;
    disable_pipeline_suspend_ = false;
    activate_viewport_intersection_monitoring_ = false;
    SetUpController(c.start_will_fail);
    // A new controller neither switches nor watches the viewport.
    EXPECT_FALSE(is_rendering_remotely_);
    EXPECT_FALSE(disable_pipeline_suspend_);
    EXPECT_FALSE(activate_viewport_intersection_monitoring_);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // Together with the case name this puts the failing step's index, counted from 0, into the
      // message.
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      Apply(step.event);
      // The session start is answered asynchronously. Without this, a step such as kPlaying would
      // be compared before the switch had happened.
      RunUntilIdle();
      EXPECT_EQ(step.remote, is_rendering_remotely_);
      // Both flags are written by the same SwitchRenderer() call, so a remote renderer with a
      // pipeline that may still suspend would fail here.
      EXPECT_EQ(step.remote, disable_pipeline_suspend_);
      if (step.monitoring) {
        EXPECT_EQ(*step.monitoring, activate_viewport_intersection_monitoring_);
      }
    }
  }
}

TEST_F(RendererControllerTest, EncryptedWithRemotingCdm) {
  SetUpController(false);
  EXPECT_FALSE(is_rendering_remotely_);
  // This controller's own session never hears of a sink and the element is not fullscreen. What
  // makes playback remote further down is the CDM's session alone.
  controller_->OnMetadataChanged(EncryptedMetadata());
  controller_->OnRemotePlaybackDisabled(false);
  controller_->OnPlaying();
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);

  std::unique_ptr<RemotingCdmController> cdm_controller = CheckRemotingCdm(false);
  EXPECT_FALSE(is_rendering_remotely_);
  EXPECT_TRUE(is_remoting_cdm_);
  // Fetched now because the move below empties cdm_controller.
  SharedSession* cdm_session = cdm_controller->session();

  scoped_refptr<RemotingCdm> cdm = CreateRemotingCdm(std::move(cdm_controller));
  RemotingCdmContext cdm_context(cdm.get());
  // Hands the controller the CDM's session in place of its own. The checks at the end depend on
  // this: the sink is lost on cdm_session, and the new state is read through
  // controller_->session().
  controller_->OnSetCdm(&cdm_context);
  RunUntilIdle();
  EXPECT_TRUE(is_rendering_remotely_);

  // Fullscreen starts and stops remoting of clear content, but here entering and leaving it must
  // change nothing, as encrypted content stays with its CDM's session.
  controller_->OnEnteredFullscreen();
  RunUntilIdle();
  EXPECT_TRUE(is_rendering_remotely_);
  controller_->OnExitedFullscreen();
  RunUntilIdle();
  EXPECT_TRUE(is_rendering_remotely_);
  EXPECT_NE(SharedSession::SESSION_PERMANENTLY_STOPPED, controller_->session()->state());

  // The CDM controller started this session, so a lost sink stops it for good. A session that no
  // CDM controller has taken goes to SESSION_STOPPING instead, as StartByAnotherClientIsIgnored
  // shows.
  cdm_session->OnSinkGone();
  RunUntilIdle();
  EXPECT_EQ(SharedSession::SESSION_PERMANENTLY_STOPPED, controller_->session()->state());
  // Stays remote, showing the permanent error.
  EXPECT_TRUE(is_rendering_remotely_);
}

TEST_F(RendererControllerTest, EncryptedWithFailedRemotingCdm) {
  SetUpController(false);
  EXPECT_FALSE(is_rendering_remotely_);
  controller_->OnEnteredFullscreen();
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);
  controller_->OnMetadataChanged(EncryptedMetadata());
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);
  controller_->OnRemotePlaybackDisabled(false);
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);
  controller_->OnPlaying();
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);

  std::unique_ptr<RemotingCdmController> cdm_controller = CheckRemotingCdm(false);
  EXPECT_FALSE(is_rendering_remotely_);
  EXPECT_TRUE(is_remoting_cdm_);

  // The session had started, as the true answer above shows, and ends before the renderer
  // controller is given the CDM. Until OnSetCdm() the controller still holds its own session, so
  // neither its renderer nor its state may change here.
  cdm_controller->session()->OnSinkGone();
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);
  EXPECT_NE(SharedSession::SESSION_PERMANENTLY_STOPPED, controller_->session()->state());

  scoped_refptr<RemotingCdm> cdm = CreateRemotingCdm(std::move(cdm_controller));
  RemotingCdmContext cdm_context(cdm.get());
  controller_->OnSetCdm(&cdm_context);
  RunUntilIdle();
  // The switch goes to a permanently stopped session.
  EXPECT_TRUE(is_rendering_remotely_);
  // The state now comes from the CDM's session, which shows that the controller took it over
  // although it had already ended.
  EXPECT_EQ(SharedSession::SESSION_PERMANENTLY_STOPPED, controller_->session()->state());
}

// The service reports a stop of the session that remotes encrypted content
// without passing through SESSION_STOPPING: playback switches back to local
// instead of failing a check.
TEST_F(RendererControllerTest, EncryptedSessionStoppedByTheServiceSwitchesBack) {
  SetUpController(false);
  controller_->OnMetadataChanged(EncryptedMetadata());
  controller_->OnRemotePlaybackDisabled(false);
  controller_->OnPlaying();
  std::unique_ptr<RemotingCdmController> cdm_controller = CheckRemotingCdm(false);
  scoped_refptr<RemotingCdm> cdm = CreateRemotingCdm(std::move(cdm_controller));
  controller_->OnSetCdm(cdm->GetCdmContext());
  RunUntilIdle();
  ASSERT_TRUE(is_rendering_remotely_);

  // Unlike a lost sink, this stop leaves the session in SESSION_UNAVAILABLE and not permanently
  // stopped, so there is no lasting error to show and playback returns to local.
  controller_->session()->OnStopped(tetherm::RemotingStopReason::ROUTE_TERMINATED);
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);
  EXPECT_FALSE(disable_pipeline_suspend_);
  EXPECT_EQ(SharedSession::SESSION_UNAVAILABLE, controller_->session()->state());
}

TEST_F(RendererControllerTest, DominanceCountsOnlyOutsideFullscreen) {
  SetUpController(false);
  controller_->session()->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  controller_->OnMetadataChanged(DefaultMetadata());
  controller_->OnRemotePlaybackDisabled(false);
  controller_->OnPlaying();
  // Takes the place of OnEnteredFullscreen() as the last condition; the element is not fullscreen
  // in this half of the test.
  controller_->OnBecameDominantVisibleContent(true);
  RunUntilIdle();
  EXPECT_TRUE(is_rendering_remotely_);
  controller_->OnBecameDominantVisibleContent(false);
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);

  // The stopped session needs the sink reported again.
  controller_->session()->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  controller_->OnEnteredFullscreen();
  RunUntilIdle();
  EXPECT_TRUE(is_rendering_remotely_);
  // The same call that ended remoting above must have no effect now, because the element is
  // fullscreen.
  controller_->OnBecameDominantVisibleContent(false);
  RunUntilIdle();
  EXPECT_TRUE(is_rendering_remotely_);
}

TEST_F(RendererControllerTest, PausingKeepsRemotingAndOnlyPlayingStartsIt) {
  StartRemotingClearContent();
  // Playing is needed to start remoting but not to keep it, so a paused element stays remote until
  // another condition goes, here fullscreen.
  controller_->OnPaused();
  RunUntilIdle();
  EXPECT_TRUE(is_rendering_remotely_);
  controller_->OnExitedFullscreen();
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);
  // Paused: the decision turns, but nothing starts until playing.
  controller_->session()->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  controller_->OnEnteredFullscreen();
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);
  controller_->OnPlaying();
  RunUntilIdle();
  EXPECT_TRUE(is_rendering_remotely_);
}

TEST_F(RendererControllerTest, RendererFatalErrorEndsRemotingOfClearContentForGood) {
  SetUpController(false);
  // While local it does nothing.
  controller_->OnRendererFatalError(RECEIVER_PIPELINE_ERROR);
  controller_->session()->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  controller_->OnEnteredFullscreen();
  controller_->OnMetadataChanged(DefaultMetadata());
  controller_->OnRemotePlaybackDisabled(false);
  controller_->OnPlaying();
  RunUntilIdle();
  // Reaching the remote state also proves that the earlier error, reported while playback was
  // local, was not remembered.
  ASSERT_TRUE(is_rendering_remotely_);

  controller_->OnRendererFatalError(RECEIVER_PIPELINE_ERROR);
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);
  // Renews the fullscreen and sink triggers while the other conditions still hold. Without the
  // remembered error this would start remoting again, as it does in the tests above.
  controller_->OnExitedFullscreen();
  controller_->OnEnteredFullscreen();
  controller_->session()->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);
}

// Metadata whose codec the sink cannot take switches back; the audio
// codecs count only when their stream is valid.
TEST_F(RendererControllerTest, UnsupportedCodecSwitchesBack) {
  StartRemotingClearContent();
  PipelineMetadata metadata = DefaultMetadata();
  // The has_video flag stays true and only the config changes. RendererController::has_video()
  // looks at both, so the flag alone does not keep the content remote.
  metadata.video_decoder_config = TestVideoConfig::Invalid();
  controller_->OnMetadataChanged(metadata);
  RunUntilIdle();
  EXPECT_FALSE(is_rendering_remotely_);
  // The earlier switch back stopped the session, so a sink must be reported before good metadata
  // can help. Fullscreen, page permission and playing are still remembered and need no repeat.
  controller_->session()->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  controller_->OnMetadataChanged(DefaultMetadata());
  RunUntilIdle();
  EXPECT_TRUE(is_rendering_remotely_);
}

TEST_F(RendererControllerTest, InterstitialFollowsSessionSizeAndPoster) {
  struct Shown {
    int width;  // Of the background.
    gfx::Size natural_size;
    InterstitialType type;
  };
  std::vector<Shown> shown;
  // Holds the answer callback of the latest download request, so the test decides when, and in
  // which order, downloads finish.
  base::Callback<void(const SkBitmap&)> pending_download;
  SetUpController(false);
  controller_->SetDownloadPosterCallback(base::Bind(
      [](base::Callback<void(const SkBitmap&)>* pending, const VURL&,
         const base::Callback<void(const SkBitmap&)>& done) { *pending = done; },
      &pending_download));
  // Each call appends one entry, so the size of the vector counts how often the interstitial was
  // updated.
  controller_->SetShowInterstitialCallback(base::Bind(
      [](std::vector<Shown>* shown, const SkBitmap& background, const gfx::Size& natural_size,
         InterstitialType type) { shown->push_back({background.width(), natural_size, type}); },
      &shown));
  // At once, with an empty background.
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(0, shown[0].width);
  EXPECT_EQ(BETWEEN_SESSIONS, shown[0].type);

  PipelineMetadata metadata = DefaultMetadata();
  metadata.natural_size = gfx::Size(640, 360);
  controller_->OnMetadataChanged(metadata);
  ASSERT_EQ(2u, shown.size());
  EXPECT_EQ(gfx::Size(640, 360), shown[1].natural_size);

  controller_->OnSetPoster(VURL("https://example.com/poster.png"));
  // A callback is present only if OnSetPoster() asked the downloader straight away.
  ASSERT_FALSE(pending_download.is_null());
  SkBitmap poster;
  // The width of 16 serves as the poster's mark: the empty background has width 0, so the recorded
  // width tells which image was shown.
  poster.allocN32Pixels(16, 9);
  pending_download.Run(poster);
  ASSERT_EQ(3u, shown.size());
  EXPECT_EQ(16, shown[2].width);

  // A download for a poster that changed meanwhile is not shown.
  controller_->OnSetPoster(VURL("https://example.com/other.png"));
  // Copied before the next OnSetPoster() overwrites pending_download. The answer for other.png
  // then arrives while third.png is the current poster, and the count stays at 3.
  base::Callback<void(const SkBitmap&)> stale = pending_download;
  controller_->OnSetPoster(VURL("https://example.com/third.png"));
  stale.Run(poster);
  EXPECT_EQ(3u, shown.size());

  controller_->session()->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  controller_->OnEnteredFullscreen();
  controller_->OnRemotePlaybackDisabled(false);
  controller_->OnPlaying();
  RunUntilIdle();
  ASSERT_TRUE(is_rendering_remotely_);
  // The session's move to started is silent; the next update shows it.
  metadata.natural_size = gfx::Size(1280, 720);
  controller_->OnMetadataChanged(metadata);
  // Read from the last entry, because the number of updates made while the session started is not
  // fixed by this test.
  EXPECT_EQ(IN_SESSION, shown.back().type);
  EXPECT_EQ(gfx::Size(1280, 720), shown.back().natural_size);
  // The download of third.png is never answered, so the background is still the first poster.
  EXPECT_EQ(16, shown.back().width);
}

TEST_F(RendererControllerTest, SecondOrNullClientIsRefused) {
  SetUpController(false);
  // SetUpController() has already set this fixture as the client. Neither a null client nor a
  // repeated one may disturb that, which the monitoring request below confirms by still arriving.
  controller_->SetClient(nullptr);
  controller_->SetClient(this);
  controller_->session()->OnSinkAvailable(RemotingSinkCapabilities::RENDERING_ONLY);
  EXPECT_TRUE(activate_viewport_intersection_monitoring_);
}

// Records its rejection.
template <typename Base, typename... T>
class RecordingPromise : public Base {
 public:
  // The list is not owned and has to outlive the promise.
  explicit RecordingPromise(std::vector<CdmPromise::Exception>* rejections)
      : rejections_(rejections) {}
  ~RecordingPromise() override {
    // Rejecting must happen in this destructor, while the reject() override can still be called;
    // in the base destructor it would be too late. The "this->" is needed because the base class
    // depends on a template parameter.
    if (!this->IsPromiseSettled())
      this->RejectPromiseOnDestruction();
  }
  // T is empty for a promise without a result and std::string for one that yields a session ID, so
  // the signature matches the base method in both cases.
  void resolve(const T&...) override {
    // Has to come in both outcomes, or the destructor would take the promise for unsettled and
    // reject it again.
    this->MarkPromiseSettled();
    ADD_FAILURE() << "resolved";
  }
  void reject(CdmPromise::Exception exception, uint32_t, const std::string&) override {
    this->MarkPromiseSettled();
    rejections_->push_back(exception);
  }

 private:
  std::vector<CdmPromise::Exception>* const rejections_;
};

// Declared without a body: a promise type that has no specialization below fails to link.
template <typename Promise>
std::unique_ptr<Promise> MakePromise(std::vector<CdmPromise::Exception>* rejections);
template <>
std::unique_ptr<SimpleCdmPromise> MakePromise(std::vector<CdmPromise::Exception>* rejections) {
  return std::unique_ptr<SimpleCdmPromise>(new RecordingPromise<SimpleCdmPromise>(rejections));
}
template <>
std::unique_ptr<NewSessionCdmPromise> MakePromise(std::vector<CdmPromise::Exception>* rejections) {
  return std::unique_ptr<NewSessionCdmPromise>(
      new RecordingPromise<NewSessionCdmPromise, std::string>(rejections));
}

// The remoting CDM, its context and its controller.
class RemotingCdmTest : public testing::Test {
 protected:
  void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  // Each answer is appended, so a callback that runs twice or not at all shows up in the length of
  // the list. The callback points into the fixture and must not run after it is gone.
  base::Callback<void(bool)> Record() {
    return base::Bind([](std::vector<bool>* answers, bool answer) { answers->push_back(answer); },
                      &answers_);
  }

  base::MessageLoop message_loop_;
  std::vector<bool> answers_;
};

TEST_F(RemotingCdmTest, CheckNeedsADecryptingSink) {
  const RemotingSinkCapabilities capabilities[] = {
      RemotingSinkCapabilities::NONE, RemotingSinkCapabilities::RENDERING_ONLY};
  for (RemotingSinkCapabilities c : capabilities) {
    scoped_refptr<SharedSession> session = FakeRemoterFactory::CreateSharedSession(false);
    RemotingCdmController controller(session);
    session->OnSinkAvailable(c);
    answers_.clear();
    controller.ShouldCreateRemotingCdm(Record());
    // At once, without a start.
    EXPECT_EQ(std::vector<bool>{false}, answers_);
    EXPECT_NE(SharedSession::SESSION_STARTING, session->state());
  }
}

TEST_F(RemotingCdmTest, CheckStartsTheSession) {
  for (bool start_will_fail : {false, true}) {
    SCOPED_TRACE(start_will_fail);
    scoped_refptr<SharedSession> session = FakeRemoterFactory::CreateSharedSession(start_will_fail);
    RemotingCdmController controller(session);
    session->OnSinkAvailable(RemotingSinkCapabilities::CONTENT_DECRYPTION_AND_RENDERING);
    answers_.clear();
    controller.ShouldCreateRemotingCdm(Record());
    // A second check while the first waits hears the same answer.
    controller.ShouldCreateRemotingCdm(Record());
    // Neither check is answered inside its call, which shows that the answer depends on the start.
    EXPECT_TRUE(answers_.empty());
    RunUntilIdle();
    // Two equal answers: {true, true} when the start succeeds, {false, false} when it fails.
    EXPECT_EQ(std::vector<bool>(2, !start_will_fail), answers_);
    // Once remoting, a check is answered at once.
    controller.ShouldCreateRemotingCdm(Record());
    // The loop is not run again, so the third answer came inside the call. Only the count is
    // compared, which lets the check hold after a failed start as well.
    EXPECT_EQ(3u, answers_.size());
  }
}

// Another client of the session starts it: the CDM controller, which did
// not ask, ignores the outcome.
TEST_F(RemotingCdmTest, StartByAnotherClientIsIgnored) {
  scoped_refptr<SharedSession> session = FakeRemoterFactory::CreateSharedSession(false);
  RemotingCdmController controller(session);
  struct Other : SharedSession::Client {
    void OnStarted(bool) override {}
    void OnSessionStateChanged() override {}
  } other;
  session->AddClient(&other);
  session->OnSinkAvailable(RemotingSinkCapabilities::CONTENT_DECRYPTION_AND_RENDERING);
  // The start is requested in the other client's name, and the CDM controller is merely a further
  // client of the same session.
  session->StartRemoting(&other);
  RunUntilIdle();
  EXPECT_EQ(SharedSession::SESSION_STARTED, session->state());
  // It never took the session, so losing the sink does not end it for good.
  session->OnSinkGone();
  EXPECT_EQ(SharedSession::SESSION_STOPPING, session->state());
  // The session was given a plain pointer to a local object that is destroyed before the session
  // is, so it has to be taken off the list here.
  session->RemoveClient(&other);
}

TEST_F(RemotingCdmTest, ContextIsRecognisedAndOperationsAreRefused) {
  scoped_refptr<SharedSession> session = FakeRemoterFactory::CreateSharedSession(false);
  scoped_refptr<RemotingCdm> cdm = new RemotingCdm(
      std::string(), VURL(), CdmConfig(), SessionMessageCB(), SessionClosedCB(),
      SessionKeysChangeCB(), SessionExpirationUpdateCB(), CdmCreatedCB(),
      std::unique_ptr<RemotingCdmController>(new RemotingCdmController(session)));
  CdmContext* context = cdm->GetCdmContext();
  EXPECT_EQ(context, RemotingCdmContext::From(context));
  EXPECT_EQ(session.get(), RemotingCdmContext::From(context)->GetSharedSession());
  EXPECT_EQ(nullptr, RemotingCdmContext::From(nullptr));
  // Also returns a null decryptor, as the remoting context does, so From() cannot tell the two
  // apart by that.
  struct OtherContext : CdmContext {
    Decryptor* GetDecryptor() override { return nullptr; }
    int GetCdmId() const override { return 7; }
  } other;
  EXPECT_EQ(nullptr, RemotingCdmContext::From(&other));
  EXPECT_EQ(0, context->GetCdmId());
  EXPECT_EQ(nullptr, context->GetDecryptor());

  // Every session operation is refused, never left unsettled.
  std::vector<CdmPromise::Exception> rejections;
  cdm->SetServerCertificate({1}, MakePromise<SimpleCdmPromise>(&rejections));
  cdm->CreateSessionAndGenerateRequest(TEMPORARY_SESSION, EmeInitDataType::CENC, {1},
                                       MakePromise<NewSessionCdmPromise>(&rejections));
  cdm->LoadSession(PERSISTENT_LICENSE_SESSION, "session",
                   MakePromise<NewSessionCdmPromise>(&rejections));
  cdm->UpdateSession("session", {1}, MakePromise<SimpleCdmPromise>(&rejections));
  cdm->CloseSession("session", MakePromise<SimpleCdmPromise>(&rejections));
  cdm->RemoveSession("session", MakePromise<SimpleCdmPromise>(&rejections));
  // Six calls, six entries: a promise left unsettled or refused with another error would make the
  // lists differ. The loop is not run, so the refusals happen inside the calls.
  EXPECT_EQ(std::vector<CdmPromise::Exception>(6, CdmPromise::NOT_SUPPORTED_ERROR), rejections);
}

}  // namespace remoting
}  // namespace media
