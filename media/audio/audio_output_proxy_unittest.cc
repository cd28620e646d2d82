/*
 * Checks how proxies share physical streams, first with the plain dispatcher and then with the
 * resampler in its place. A mock manager hands out mock streams whose Open() and Close() are
 * scripted, while Start() and Stop() are noted and passed on to a fake stream. The shared
 * scenarios are methods of the first fixture and take the dispatcher as an argument; the second
 * fixture overrides how a dispatcher is made and how long a started stream runs. The tests after
 * these cover the resampler's own fallback, conversion and histograms. Idle streams are closed by
 * a real timer, so the tests run the message loop until Close() arrives.
 */
#include "media/audio/audio_output_proxy.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/audio_manager_base.h"
#include "media/audio/audio_output_dispatcher_impl.h"
#include "media/audio/audio_output_resampler.h"
#include "media/audio/audio_test_util.h"
#include "media/audio/fake_audio_log_factory.h"
#include "media/audio/fake_audio_output_stream.h"

using ::testing::_;
using ::testing::Mock;
using ::testing::AllOf;
using ::testing::Ne;
using ::testing::Property;
using ::testing::Return;

namespace media {
namespace {

// Kept short because tests wait it out in real time. FallbackRecovery waits twice this delay,
// written there as 20 ms, so the two have to change together.
const int kCloseDelayMs = 10;

// Close() is a mock and deletes nothing, unlike a proxy's, so tests keep these streams on the
// stack and must see them closed before the scenario returns.
class MockAudioOutputStream : public AudioOutputStream {
 public:
  MockAudioOutputStream(AudioManagerBase* manager, const AudioParameters& params)
      : fake_output_stream_(FakeAudioOutputStream::MakeFakeStream(manager, params)) {}

  // The fake stream was never counted by the manager: delete it directly.
  ~MockAudioOutputStream() override { delete fake_output_stream_; }

  void Start(AudioSourceCallback* callback) override {
    // Start() and Stop() leave a flag instead of being mocked, so that a scenario can ask at its
    // end whether the stream was ever played.
    start_called_ = true;
    callback_ = callback;
    fake_output_stream_->Start(callback);
  }
  void Stop() override {
    stop_called_ = true;
    fake_output_stream_->Stop();
  }

  MOCK_METHOD0(Open, bool());
  MOCK_METHOD1(SetVolume, void(double volume));
  MOCK_METHOD1(GetVolume, void(double* volume));
  MOCK_METHOD0(Close, void());

  bool start_called() const { return start_called_; }
  bool stop_called() const { return stop_called_; }
  // What the dispatcher gave the physical stream to pull from.
  AudioSourceCallback* callback() const { return callback_; }

 private:
  bool start_called_ = false;
  bool stop_called_ = false;
  AudioSourceCallback* callback_ = nullptr;
  AudioOutputStream* fake_output_stream_;
};

class MockAudioManager : public AudioManagerBase {
 public:
  // Both runners are the current thread's, so the dispatchers' thread checks pass in the test body
  // and delayed work runs whenever a test runs the loop.
  MockAudioManager()
      : AudioManagerBase(base::ThreadTaskRunnerHandle::Get(), base::ThreadTaskRunnerHandle::Get(),
                         &fake_audio_log_factory_) {}
  // Shuts down in the destructor body, while the log factory member whose address the base was
  // given still exists.
  ~MockAudioManager() override { Shutdown(); }

  MOCK_METHOD0(HasAudioOutputDevices, bool());
  MOCK_METHOD0(HasAudioInputDevices, bool());
  MOCK_METHOD0(GetName, const char*());
  // The dispatchers ask for their physical streams here, so an expectation on this method counts
  // how many streams a scenario makes.
  MOCK_METHOD3(MakeAudioOutputStream,
               AudioOutputStream*(const AudioParameters&, const std::string&,
                                  const LogCallback&));
  MOCK_METHOD2(MakeLinearOutputStream,
               AudioOutputStream*(const AudioParameters&, const LogCallback&));
  MOCK_METHOD3(MakeLowLatencyOutputStream,
               AudioOutputStream*(const AudioParameters&, const std::string&,
                                  const LogCallback&));
  MOCK_METHOD3(MakeLinearInputStream,
               AudioInputStream*(const AudioParameters&, const std::string&,
                                 const LogCallback&));
  MOCK_METHOD3(MakeLowLatencyInputStream,
               AudioInputStream*(const AudioParameters&, const std::string&,
                                 const LogCallback&));
  MOCK_METHOD2(GetPreferredOutputStreamParameters,
               AudioParameters(const std::string&, const AudioParameters&));

 private:
  FakeAudioLogFactory fake_audio_log_factory_;
};

// Supplies full buffers of silence; only OnError() is mocked, so that failed starts can be
// counted.
class MockAudioSourceCallback : public AudioOutputStream::AudioSourceCallback {
 public:
  int OnMoreData(base::TimeDelta, base::TimeTicks, int, AudioBus* dest) override {
    dest->Zero();
    return dest->frames();
  }
  MOCK_METHOD1(OnError, void(AudioOutputStream* stream));
};

}  // namespace

// Each scenario takes the dispatcher under test, so the resampler's fixture
// runs the same ones.
class AudioOutputProxyTest : public ::testing::Test {
 protected:
  // The dispatcher is made here and not in a constructor, where the virtual call would not reach
  // the resampler fixture's override.
  void SetUp() override {
    params_ = AudioParameters(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 8000, 16,
                              2048);
    InitDispatcher(base::TimeDelta::FromMilliseconds(kCloseDelayMs));
  }

  // Runs what is still queued before the fixture's members are destroyed.
  void TearDown() override { base::RunLoop().RunUntilIdle(); }

  virtual void InitDispatcher(base::TimeDelta close_delay) {
    owned_dispatcher_.reset(
        new AudioOutputDispatcherImpl(&manager_, params_, std::string(), close_delay));
  }

  // Called by the scenarios after a start. The plain dispatcher needs no running time, so nothing
  // happens here.
  virtual void OnStart() {}

  MockAudioManager& manager() { return manager_; }

  // The loop ends only when Close() is called, so the stream must still be open on entry: a close
  // that came earlier would be missed and the loop would not end.
  void RunUntilStreamClosed(MockAudioOutputStream* stream) {
    base::RunLoop run_loop;
    EXPECT_CALL(*stream, Close()).WillOnce(::testing::Invoke([&] { run_loop.Quit(); }));
    run_loop.Run();
  }

  // Allows exactly one physical stream; a second request to the manager would fail the test. The
  // dispatcher sets the volume once per start, so set_volume_calls is the number of starts the
  // scenario makes on this stream.
  void ExpectStream(MockAudioOutputStream* stream, int set_volume_calls) {
    EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _)).WillOnce(Return(stream));
    EXPECT_CALL(*stream, Open()).WillOnce(Return(true));
    EXPECT_CALL(*stream, SetVolume(_)).Times(set_volume_calls);
  }

  // Closing the last idle proxy keeps one stream open for a quick reopen, so the stream's Close()
  // has to come from the timer. The expectations so far are verified first, and the one for
  // Close() is set only afterwards. The proxy has deleted itself and must not be used again.
  void CloseAndWaitForCloseTimer(AudioOutputProxy* proxy, MockAudioOutputStream* stream) {
    proxy->Close();
    Mock::VerifyAndClear(stream);
    RunUntilStreamClosed(stream);
  }

  // The volume is expected 0 times because it is set at a start, and this proxy is only opened.
  void OpenAndClose(AudioOutputDispatcher* dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    ExpectStream(&stream, 0);
    AudioOutputProxy* proxy = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy->Open());
    CloseAndWaitForCloseTimer(proxy, &stream);
  }

  // The timer closes the stream under a proxy that is still open. The proxy keeps its place in the
  // dispatcher's count, so its own Close() must work with no idle stream left.
  void CreateAndWait(AudioOutputDispatcher* dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    ExpectStream(&stream, 0);
    AudioOutputProxy* proxy = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy->Open());
    RunUntilStreamClosed(&stream);
    proxy->Close();
    EXPECT_FALSE(stream.stop_called());
    EXPECT_FALSE(stream.start_called());
  }

  void StartAndStop(AudioOutputDispatcher* dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    ExpectStream(&stream, 1);
    AudioOutputProxy* proxy = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy->Open());
    proxy->Start(&callback_);
    OnStart();
    proxy->Stop();
    CloseAndWaitForCloseTimer(proxy, &stream);
    EXPECT_TRUE(stream.stop_called());
    EXPECT_TRUE(stream.start_called());
  }

  // Differs from StartAndStop() in the order at the end: the stopped stream is closed by the timer
  // while the proxy is open, and the proxy is closed after that.
  void CloseAfterStop(AudioOutputDispatcher* dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    ExpectStream(&stream, 1);
    AudioOutputProxy* proxy = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy->Open());
    proxy->Start(&callback_);
    OnStart();
    proxy->Stop();
    RunUntilStreamClosed(&stream);
    proxy->Close();
    EXPECT_TRUE(stream.stop_called());
    EXPECT_TRUE(stream.start_called());
  }

  // Two opened proxies share one physical stream, since neither plays: the second open finds the
  // first one's stream idle and asks the manager for nothing.
  void TwoStreams(AudioOutputDispatcher* dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    ExpectStream(&stream, 0);
    AudioOutputProxy* proxy1 = dispatcher->CreateStreamProxy();
    AudioOutputProxy* proxy2 = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy1->Open());
    EXPECT_TRUE(proxy2->Open());
    proxy1->Close();
    CloseAndWaitForCloseTimer(proxy2, &stream);
    EXPECT_FALSE(stream.stop_called());
    EXPECT_FALSE(stream.start_called());
  }

  // The plays follow one another, so the stream that the first stop puts back is used again by the
  // second proxy. Hence one stream and two volume calls.
  void OneStream_TwoPlays(AudioOutputDispatcher* dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    ExpectStream(&stream, 2);
    AudioOutputProxy* proxy1 = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy1->Open());
    proxy1->Start(&callback_);
    OnStart();
    proxy1->Stop();

    AudioOutputProxy* proxy2 = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy2->Open());
    proxy2->Start(&callback_);
    OnStart();
    proxy2->Stop();

    proxy1->Close();
    CloseAndWaitForCloseTimer(proxy2, &stream);
    EXPECT_TRUE(stream.stop_called());
    EXPECT_TRUE(stream.start_called());
  }

  void TwoStreams_BothPlaying(AudioOutputDispatcher* dispatcher) {
    MockAudioOutputStream stream1(&manager_, params_);
    MockAudioOutputStream stream2(&manager_, params_);
    // The second stream is requested at the second start, not at the second open: both opens share
    // stream1, the first start takes it, and the second start finds no idle stream.
    EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _))
        .WillOnce(Return(&stream1))
        .WillOnce(Return(&stream2));
    EXPECT_CALL(stream1, Open()).WillOnce(Return(true));
    EXPECT_CALL(stream1, SetVolume(_)).Times(1);
    EXPECT_CALL(stream2, Open()).WillOnce(Return(true));
    EXPECT_CALL(stream2, SetVolume(_)).Times(1);

    AudioOutputProxy* proxy1 = dispatcher->CreateStreamProxy();
    AudioOutputProxy* proxy2 = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy1->Open());
    EXPECT_TRUE(proxy2->Open());
    proxy1->Start(&callback_);
    proxy2->Start(&callback_);
    OnStart();
    proxy1->Stop();
    // Only stream1 is idle here. The timer closes it while stream2 goes on playing for the other
    // proxy.
    CloseAndWaitForCloseTimer(proxy1, &stream1);

    proxy2->Stop();
    CloseAndWaitForCloseTimer(proxy2, &stream2);

    EXPECT_TRUE(stream1.stop_called());
    EXPECT_TRUE(stream1.start_called());
    EXPECT_TRUE(stream2.stop_called());
    EXPECT_TRUE(stream2.start_called());
  }

  void OpenFailed(AudioOutputDispatcher* dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _)).WillOnce(Return(&stream));
    EXPECT_CALL(stream, Open()).WillOnce(Return(false));
    // A stream that fails to open is closed by the dispatcher during the proxy's Open(). The proxy
    // was not counted, so its Close() does not reach the dispatcher.
    EXPECT_CALL(stream, Close()).Times(1);
    AudioOutputProxy* proxy = dispatcher->CreateStreamProxy();
    EXPECT_FALSE(proxy->Open());
    proxy->Close();
    EXPECT_FALSE(stream.stop_called());
    EXPECT_FALSE(stream.start_called());
  }

  void StartFailed(AudioOutputDispatcher* dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    ExpectStream(&stream, 0);
    AudioOutputProxy* proxy = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy->Open());
    // Once the timer has closed the opened stream, the starts below have to ask the manager for a
    // new one.
    RunUntilStreamClosed(&stream);

    // Two starts make two requests. This holds for the resampler as well, because after an earlier
    // successful open it does not follow a failure with a fallback request.
    EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _))
        .Times(2)
        .WillRepeatedly(Return(static_cast<AudioOutputStream*>(nullptr)));
    EXPECT_CALL(callback_, OnError(_)).Times(2);
    proxy->Start(&callback_);
    // Ignored, as the proxy is not playing; it stays in its start-error state, from which the
    // second start is allowed.
    proxy->Stop();
    proxy->Start(&callback_);
    Mock::VerifyAndClear(&callback_);
    proxy->Close();
  }

  // The proxy's weak pointer is null by the time of Open(), which fails without asking the
  // manager. The proxy outlives the dispatcher and still has to be closed by its holder.
  void DispatcherDestroyed_BeforeOpen(std::unique_ptr<AudioOutputDispatcher> dispatcher) {
    EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _)).Times(0);
    AudioOutputProxy* proxy = dispatcher->CreateStreamProxy();
    dispatcher.reset();
    EXPECT_FALSE(proxy->Open());
    proxy->Close();
  }

  void DispatcherDestroyed_BeforeStart(std::unique_ptr<AudioOutputDispatcher> dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    ExpectStream(&stream, 0);
    // Destroying the dispatcher closes the idle stream at once, with no wait for the timer.
    EXPECT_CALL(stream, Close()).Times(1);
    AudioOutputProxy* proxy = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy->Open());
    // With the dispatcher gone, the start finds nobody to ask and reports the error to the source
    // itself.
    EXPECT_CALL(callback_, OnError(_)).Times(1);
    dispatcher.reset();
    proxy->Start(&callback_);
    proxy->Stop();
    proxy->Close();
  }

  // The dispatcher goes while the stream plays, so its destructor must stop the stream before
  // closing it. The proxy is not told and still counts as playing; its later Stop() only changes
  // its own state.
  void DispatcherDestroyed_BeforeStop(std::unique_ptr<AudioOutputDispatcher> dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    ExpectStream(&stream, 1);
    EXPECT_CALL(stream, Close()).Times(1);
    AudioOutputProxy* proxy = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy->Open());
    proxy->Start(&callback_);
    dispatcher.reset();
    EXPECT_TRUE(stream.stop_called());
    proxy->Stop();
    proxy->Close();
  }

  // The stopped stream is waiting idle when the dispatcher goes, and its destructor closes it. The
  // proxy's Close() then has no dispatcher to inform.
  void DispatcherDestroyed_AfterStop(std::unique_ptr<AudioOutputDispatcher> dispatcher) {
    MockAudioOutputStream stream(&manager_, params_);
    ExpectStream(&stream, 1);
    EXPECT_CALL(stream, Close()).Times(1);
    AudioOutputProxy* proxy = dispatcher->CreateStreamProxy();
    EXPECT_TRUE(proxy->Open());
    proxy->Start(&callback_);
    proxy->Stop();
    dispatcher.reset();
    proxy->Close();
  }

  // Declared first, so that it exists before the manager, whose constructor asks for the current
  // thread's task runner.
  base::MessageLoop message_loop_;
  // Null in the resampler's fixture, which overrides InitDispatcher(), and after a scenario has
  // taken it over.
  std::unique_ptr<AudioOutputDispatcherImpl> owned_dispatcher_;
  MockAudioManager manager_;
  MockAudioSourceCallback callback_;
  AudioParameters params_;
};

// A proxy that was not opened is unknown to the dispatcher's count, so closing it needs neither a
// stream nor the dispatcher.
TEST_F(AudioOutputProxyTest, CreateAndClose) {
  EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _)).Times(0);
  owned_dispatcher_->CreateStreamProxy()->Close();
}

TEST_F(AudioOutputProxyTest, OpenAndClose) { OpenAndClose(owned_dispatcher_.get()); }
TEST_F(AudioOutputProxyTest, CreateAndWait) { CreateAndWait(owned_dispatcher_.get()); }
TEST_F(AudioOutputProxyTest, StartAndStop) { StartAndStop(owned_dispatcher_.get()); }
TEST_F(AudioOutputProxyTest, CloseAfterStop) { CloseAfterStop(owned_dispatcher_.get()); }
TEST_F(AudioOutputProxyTest, TwoStreams) { TwoStreams(owned_dispatcher_.get()); }
TEST_F(AudioOutputProxyTest, OneStream_TwoPlays) { OneStream_TwoPlays(owned_dispatcher_.get()); }
TEST_F(AudioOutputProxyTest, TwoStreams_BothPlaying) {
  TwoStreams_BothPlaying(owned_dispatcher_.get());
}
TEST_F(AudioOutputProxyTest, OpenFailed) { OpenFailed(owned_dispatcher_.get()); }
TEST_F(AudioOutputProxyTest, StartFailed) { StartFailed(owned_dispatcher_.get()); }
// The scenario destroys the dispatcher halfway through, so it takes ownership instead of a bare
// pointer.
TEST_F(AudioOutputProxyTest, DispatcherDestroyed_BeforeOpen) {
  DispatcherDestroyed_BeforeOpen(std::move(owned_dispatcher_));
}
TEST_F(AudioOutputProxyTest, DispatcherDestroyed_BeforeStart) {
  DispatcherDestroyed_BeforeStart(std::move(owned_dispatcher_));
}
TEST_F(AudioOutputProxyTest, DispatcherDestroyed_BeforeStop) {
  DispatcherDestroyed_BeforeStop(std::move(owned_dispatcher_));
}
TEST_F(AudioOutputProxyTest, DispatcherDestroyed_AfterStop) {
  DispatcherDestroyed_AfterStop(std::move(owned_dispatcher_));
}

}  // namespace media

namespace media {

// Runs the same scenarios with a converter between client and device. The client side has 2048
// frames at 8000 Hz, or 256 ms; the device side has 1024 frames at 16000 Hz, or 64 ms, so one
// client buffer covers four device buffers.
class AudioOutputResamplerTest : public AudioOutputProxyTest {
 protected:
  void InitDispatcher(base::TimeDelta close_delay) override {
    resampler_params_ = AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                        CHANNEL_LAYOUT_STEREO, 16000, 16, 1024);
    resampler_.reset(new AudioOutputResampler(&manager(), params_, resampler_params_,
                                              std::string(), close_delay));
  }

  // Lets started streams pull through the converter for a while.
  void OnStart() override {
    // The 100 ms are ten close delays, so a playing stream must also outlast the idle timer.
    base::RunLoop run_loop;
    message_loop_.task_runner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                                 base::TimeDelta::FromMilliseconds(100));
    run_loop.Run();
  }

  // Matches the fallback request at the client's own parameters.
  auto FakeRequest() {
    // With the fixture's values this is 8000 Hz and 2048 frames, while the request for the device
    // carries 16000 Hz and 1024 frames.
    return AllOf(Property(&AudioParameters::format, AudioParameters::AUDIO_FAKE),
                 Property(&AudioParameters::sample_rate, params_.sample_rate()),
                 Property(&AudioParameters::frames_per_buffer, params_.frames_per_buffer()));
  }

  AudioParameters resampler_params_;
  std::unique_ptr<AudioOutputResampler> resampler_;
};

TEST_F(AudioOutputResamplerTest, CreateAndClose) {
  EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _)).Times(0);
  resampler_->CreateStreamProxy()->Close();
}

TEST_F(AudioOutputResamplerTest, OpenAndClose) { OpenAndClose(resampler_.get()); }
TEST_F(AudioOutputResamplerTest, CreateAndWait) { CreateAndWait(resampler_.get()); }
TEST_F(AudioOutputResamplerTest, StartAndStop) { StartAndStop(resampler_.get()); }
TEST_F(AudioOutputResamplerTest, CloseAfterStop) { CloseAfterStop(resampler_.get()); }
TEST_F(AudioOutputResamplerTest, TwoStreams) { TwoStreams(resampler_.get()); }
TEST_F(AudioOutputResamplerTest, OneStream_TwoPlays) { OneStream_TwoPlays(resampler_.get()); }
TEST_F(AudioOutputResamplerTest, TwoStreams_BothPlaying) {
  TwoStreams_BothPlaying(resampler_.get());
}
// OpenFailed is not run for the resampler: a first open that fails makes it request a second
// stream, which that scenario does not allow.
TEST_F(AudioOutputResamplerTest, StartFailed) { StartFailed(resampler_.get()); }
TEST_F(AudioOutputResamplerTest, DispatcherDestroyed_BeforeOpen) {
  DispatcherDestroyed_BeforeOpen(std::move(resampler_));
}
TEST_F(AudioOutputResamplerTest, DispatcherDestroyed_BeforeStart) {
  DispatcherDestroyed_BeforeStart(std::move(resampler_));
}
TEST_F(AudioOutputResamplerTest, DispatcherDestroyed_BeforeStop) {
  DispatcherDestroyed_BeforeStop(std::move(resampler_));
}
TEST_F(AudioOutputResamplerTest, DispatcherDestroyed_AfterStop) {
  DispatcherDestroyed_AfterStop(std::move(resampler_));
}

// The first request gets no stream at all, and the resampler makes a second one within the same
// Open(), so the proxy does not notice the failure.
TEST_F(AudioOutputResamplerTest, LowLatencyCreateFailedFallback) {
  MockAudioOutputStream stream(&manager(), params_);
  EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _))
      .Times(2)
      .WillOnce(Return(static_cast<AudioOutputStream*>(nullptr)))
      .WillRepeatedly(Return(&stream));
  EXPECT_CALL(stream, Open()).WillOnce(Return(true));
  AudioOutputProxy* proxy = resampler_->CreateStreamProxy();
  EXPECT_TRUE(proxy->Open());
  CloseAndWaitForCloseTimer(proxy, &stream);
}

// Here the first stream exists but does not open. It must be closed before the test ends, and the
// open then succeeds with the second stream.
TEST_F(AudioOutputResamplerTest, LowLatencyOpenFailedFallback) {
  MockAudioOutputStream failed_stream(&manager(), params_);
  MockAudioOutputStream okay_stream(&manager(), params_);
  EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _))
      .Times(2)
      .WillOnce(Return(&failed_stream))
      .WillRepeatedly(Return(&okay_stream));
  EXPECT_CALL(failed_stream, Open()).WillOnce(Return(false));
  EXPECT_CALL(failed_stream, Close());
  EXPECT_CALL(okay_stream, Open()).WillOnce(Return(true));
  AudioOutputProxy* proxy = resampler_->CreateStreamProxy();
  EXPECT_TRUE(proxy->Open());
  CloseAndWaitForCloseTimer(proxy, &okay_stream);
}

TEST_F(AudioOutputResamplerTest, HighLatencyFallbackFailed) {
  MockAudioOutputStream okay_stream(&manager(), params_);
  EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _))
      .WillOnce(Return(static_cast<AudioOutputStream*>(nullptr)));
  // gMock tries the newest expectation first. The device request does not match this one and falls
  // through to the older, general one, which returns null; the fake request that follows is
  // answered here.
  EXPECT_CALL(manager(), MakeAudioOutputStream(FakeRequest(), _, _))
      .WillOnce(Return(&okay_stream));
  EXPECT_CALL(okay_stream, Open()).WillOnce(Return(true));
  AudioOutputProxy* proxy = resampler_->CreateStreamProxy();
  EXPECT_TRUE(proxy->Open());
  CloseAndWaitForCloseTimer(proxy, &okay_stream);
}

// Two requests are made, one for the device and one for the fallback. When both give null, the
// open fails.
TEST_F(AudioOutputResamplerTest, AllFallbackFailed) {
  EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _))
      .Times(2)
      .WillRepeatedly(Return(static_cast<AudioOutputStream*>(nullptr)));
  AudioOutputProxy* proxy = resampler_->CreateStreamProxy();
  EXPECT_FALSE(proxy->Open());
  proxy->Close();
}

TEST_F(AudioOutputResamplerTest, LowLatencyOpenEventuallyFails) {
  MockAudioOutputStream stream1(&manager(), params_);
  MockAudioOutputStream stream2(&manager(), params_);
  EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _))
      .WillOnce(Return(&stream1))
      .WillOnce(Return(&stream2))
      .WillRepeatedly(Return(static_cast<AudioOutputStream*>(nullptr)));
  EXPECT_CALL(stream1, Open()).WillOnce(Return(true));
  EXPECT_CALL(stream1, SetVolume(_));
  EXPECT_CALL(stream2, Open()).WillOnce(Return(true));
  EXPECT_CALL(stream2, SetVolume(_));

  AudioOutputProxy* proxy1 = resampler_->CreateStreamProxy();
  EXPECT_TRUE(proxy1->Open());
  proxy1->Start(&callback_);
  OnStart();
  // The first stream is playing and not idle, so this open needs a second physical stream. The
  // same holds for the third proxy, whose request gets null.
  AudioOutputProxy* proxy2 = resampler_->CreateStreamProxy();
  EXPECT_TRUE(proxy2->Open());
  proxy2->Start(&callback_);
  OnStart();

  // After earlier successes a failing open does not fall back.
  AudioOutputProxy* proxy3 = resampler_->CreateStreamProxy();
  EXPECT_FALSE(proxy3->Open());
  proxy3->Close();

  proxy2->Stop();
  CloseAndWaitForCloseTimer(proxy2, &stream2);
  proxy1->Stop();
  CloseAndWaitForCloseTimer(proxy1, &stream1);
  EXPECT_TRUE(stream1.start_called());
  EXPECT_TRUE(stream1.stop_called());
  EXPECT_TRUE(stream2.start_called());
  EXPECT_TRUE(stream2.stop_called());
}

// The fallback is not permanent: after the fake stream has closed and the resampler has been left
// without proxies for a while, the next open asks for the real device again.
TEST_F(AudioOutputResamplerTest, FallbackRecovery) {
  MockAudioOutputStream fake_stream(&manager(), params_);
  EXPECT_CALL(manager(), MakeAudioOutputStream(_, _, _))
      .WillOnce(Return(static_cast<AudioOutputStream*>(nullptr)));
  EXPECT_CALL(manager(), MakeAudioOutputStream(FakeRequest(), _, _))
      .WillOnce(Return(&fake_stream));
  EXPECT_CALL(fake_stream, Open()).WillOnce(Return(true));
  AudioOutputProxy* proxy = resampler_->CreateStreamProxy();
  EXPECT_TRUE(proxy->Open());
  CloseAndWaitForCloseTimer(proxy, &fake_stream);

  // Twice the close delay with no proxy: the device is tried again.
  base::RunLoop run_loop;
  message_loop_.task_runner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                               base::TimeDelta::FromMilliseconds(20));
  run_loop.Run();

  MockAudioOutputStream real_stream(&manager(), params_);
  // A resampler still in fallback would send a fake request, which matches the older FakeRequest()
  // expectation; that one has had its single call, so the test would fail.
  EXPECT_CALL(manager(), MakeAudioOutputStream(
                             Property(&AudioParameters::format, Ne(AudioParameters::AUDIO_FAKE)),
                             _, _))
      .WillOnce(Return(&real_stream));
  EXPECT_CALL(real_stream, Open()).WillOnce(Return(true));
  proxy = resampler_->CreateStreamProxy();
  EXPECT_TRUE(proxy->Open());
  CloseAndWaitForCloseTimer(proxy, &real_stream);
}

// Renders a scripted frame count of 0.5 per pull, filling the whole bus
// first so that what the converter zeroes shows.
class ScriptedSource : public AudioOutputStream::AudioSourceCallback {
 public:
  // Takes one entry per pull: the frame count OnMoreData() will claim, whatever it wrote. A pull
  // beyond the end of the script fails the test and returns 0.
  explicit ScriptedSource(std::vector<int> frames) : frames_(std::move(frames)) {}

  int OnMoreData(base::TimeDelta delay, base::TimeTicks delay_timestamp, int prior_frames_skipped,
                 AudioBus* dest) override {
    delays.push_back(delay);
    timestamps.push_back(delay_timestamp);
    EXPECT_EQ(0, prior_frames_skipped);
    for (int ch = 0; ch < dest->channels(); ++ch)
      std::fill(dest->channel(ch), dest->channel(ch) + dest->frames(), 0.5f);
    EXPECT_LT(pulls_, frames_.size());
    return pulls_ < frames_.size() ? frames_[pulls_++] : 0;
  }
  void OnError(AudioOutputStream* /*stream*/) override {}

  std::vector<base::TimeDelta> delays;
  std::vector<base::TimeTicks> timestamps;

 private:
  const std::vector<int> frames_;
  size_t pulls_ = 0;
};

TEST_F(AudioOutputResamplerTest, ConverterReportsItsBufferingAndSilencesWhatTheSourceLeftOut) {
  // Same rate, twice the buffer: the converter pulls the client twice per
  // device buffer, the second time with one client buffer held ahead.
  const AudioParameters input(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO, 44100,
                              16, 441);
  const AudioParameters output(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                               44100, 16, 882);
  // A local resampler, because the buffer sizes matter here: at 44100 Hz, 441 frames last 10 ms
  // and 882 frames 20 ms.
  AudioOutputResampler resampler(&manager(), input, output, std::string(),
                                 base::TimeDelta::FromMilliseconds(kCloseDelayMs));
  MockAudioOutputStream stream(&manager(), output);
  ExpectStream(&stream, 1);
  AudioOutputProxy* proxy = resampler.CreateStreamProxy();
  ASSERT_TRUE(proxy->Open());
  // Whole, partial, then none (with the bus written all the same), whole.
  ScriptedSource source({441, 100, 0, 441});
  proxy->Start(&source);
  // This is the converter and not the source. The test calls it directly, in the device's place,
  // to control delay and timestamp.
  ASSERT_TRUE(stream.callback());

  const base::TimeTicks timestamp = base::TimeTicks() + base::TimeDelta::FromSeconds(7);
  std::unique_ptr<AudioBus> dest = AudioBus::Create(output);
  struct Range {
    int begin;
    int end;
    float value;
  };
  // Per device buffer: a partial pull ends in silence; a pull of nothing is
  // silence even though the source wrote into the bus.
  const std::vector<std::vector<Range>> kBuffers = {{{0, 541, 0.5f}, {541, 882, 0.0f}},
                                                    {{0, 441, 0.0f}, {441, 882, 0.5f}}};
  // The first device buffer takes pulls of 441 and 100 frames, so sound ends at frame 541 and the
  // other 341 are silent. The second takes 0 and 441, so its first half is silent. In both cases
  // the device is told it got all 882 frames.
  for (const auto& expected : kBuffers) {
    EXPECT_EQ(882, stream.callback()->OnMoreData(base::TimeDelta::FromMilliseconds(20), timestamp,
                                                 0, dest.get()));
    for (const auto& range : expected) {
      for (int ch = 0; ch < dest->channels(); ++ch) {
        for (int i = range.begin; i < range.end; ++i)
          ASSERT_EQ(range.value, dest->channel(ch)[i]) << "frame " << i;
      }
    }
  }
  // 441 frames held ahead at 44100 Hz add 10 ms to the device's 20 ms.
  const base::TimeDelta ms20 = base::TimeDelta::FromMilliseconds(20);
  const base::TimeDelta ms30 = base::TimeDelta::FromMilliseconds(30);
  // Two device buffers make four pulls. The added 10 ms apply only to the second pull of each pair
  // and do not build up from one device buffer to the next.
  EXPECT_EQ((std::vector<base::TimeDelta>{ms20, ms30, ms20, ms30}), source.delays);
  // The buffering is expressed in the delay alone; the device's timestamp is handed on unchanged.
  EXPECT_EQ(std::vector<base::TimeTicks>(4, timestamp), source.timestamps);

  proxy->Stop();
  CloseAndWaitForCloseTimer(proxy, &stream);
}

TEST_F(AudioOutputResamplerTest, RecordsTheHardwareRateAndTheCallbackRegularity) {
  const base::TimeDelta close_delay = base::TimeDelta::FromMilliseconds(kCloseDelayMs);
  {
    // A listed rate is recorded by its number, any other in Hz.
    HistogramDelta listed("Media.HardwareAudioSamplesPerSecond");
    HistogramDelta unexpected("Media.HardwareAudioSamplesPerSecondUnexpected");
    // Building the resampler is enough to record the rate; no proxy is needed. Of the two rates,
    // 48000 counts as listed and goes to the first histogram as 3, while 12000 goes to the second
    // as 12000.
    for (int rate : {48000, 12000}) {
      AudioOutputResampler resampler(
          &manager(), params_,
          AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO, rate, 16,
                          1024),
          std::string(), close_delay);
    }
    EXPECT_EQ(1, listed.Count(3));
    EXPECT_EQ(1, listed.Total());
    EXPECT_EQ(1, unexpected.Count(12000));
    EXPECT_EQ(1, unexpected.Total());
  }

  // How evenly the client's buffers fill the device's: 2 x (O / I) - 2, plus
  // one when O is no multiple of I; 0 or -1 when I >= O; at most 63.
  const struct {
    int input_frames;
    int output_frames;
    int value;
  } kCases[] = {
      {2048, 1024, 0}, {1024, 2048, 2}, {441, 512, 1}, {512, 441, -1}, {128, 8192, 63},
  };
  // Traced by the formula: 1024 into 2048 gives 2 x 2 - 2 = 2. For 441 into 512 the whole quotient
  // is 1, so 0, plus 1 for the remainder. 128 into 8192 gives 2 x 64 - 2 = 126, which is held to
  // 63. With the larger buffer on the client's side, 2048 into 1024 divides evenly and gives 0,
  // and 512 into 441 does not and gives -1.
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.input_frames << " into " << c.output_frames);
    // Made anew for each case before the resampler, so a total of 1 does not include the samples
    // of earlier cases.
    HistogramDelta regularity("Media.Audio.Render.BrowserCallbackRegularity.LatencyPlayback");
    AudioParameters input(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 44100, 16,
                          c.input_frames);
    // The tag goes with the ending of the histogram's name; with another tag the sample would not
    // be expected under LatencyPlayback.
    input.set_latency_tag(AudioLatency::LATENCY_PLAYBACK);
    const AudioParameters output(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                                 44100, 16, c.output_frames);
    AudioOutputResampler resampler(&manager(), input, output, std::string(), close_delay);
    MockAudioOutputStream stream(&manager(), output);
    ExpectStream(&stream, 1);
    AudioOutputProxy* proxy = resampler.CreateStreamProxy();
    ASSERT_TRUE(proxy->Open());
    // The converter, made at the first start, records the value.
    proxy->Start(&callback_);
    proxy->Stop();
    EXPECT_EQ(1, regularity.Count(c.value));
    EXPECT_EQ(1, regularity.Total());
    CloseAndWaitForCloseTimer(proxy, &stream);
  }
}

}  // namespace media
