/*
 * Tests AudioInputController from creation to close, through mock handler and writer calls, log
 * lines and histogram counts. AUDIO_FAKE parameters get the fake manager's own streams, while the
 * device formats get controlled streams whose buffers, errors and answers the test chooses. One
 * message loop serves the creator thread, both of the manager's task runners and the file task
 * runner, so a posted request takes effect once the test runs that loop. Time for level
 * measurements and start-up comes from a simulated clock that the test advances. Two table-driven
 * fixtures extend the base one, for level logging and for start-up results.
 */
#include "media/audio/audio_input_controller.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/test/test_message_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/audio_test_util.h"
#include "media/audio/fake_audio_log_factory.h"
#include "media/audio/fake_audio_manager.h"
#include "media/base/user_input_monitor.h"

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::AtLeast;
using ::testing::Exactly;
using ::testing::ElementsAreArray;
using ::testing::Invoke;
using ::testing::InvokeWithoutArgs;
using ::testing::NotNull;

namespace media {

namespace {

const int kSampleRate = 8000;
const int kFrames = 80;  // 10 ms buffers.

class MockEventHandler : public AudioInputController::EventHandler {
 public:
  MOCK_METHOD1(OnCreated, void(AudioInputController* controller));
  MOCK_METHOD2(OnError,
               void(AudioInputController* controller, AudioInputController::ErrorCode code));
  MOCK_METHOD2(OnLog, void(AudioInputController* controller, const std::string& message));
};

class MockSyncWriter : public AudioInputController::SyncWriter {
 public:
  MOCK_METHOD4(Write,
               void(const AudioBus* data, double volume, bool key_pressed,
                    uint32_t hardware_delay_bytes));
  MOCK_METHOD0(Close, void());
};

// Counts a key press at every read, so that every buffer sees one.
class TypingUserInputMonitor : public UserInputMonitor {
 public:
  // Returns 1, then 2, and so on, so two reads never give the same count. The counter is mutable
  // because this method is const, and atomic so that a read on another thread is well defined.
  size_t CurrentKeyPressCount() const override { return ++count_; }
  // Starts minus stops; 0 after the close shows that monitoring was switched off again.
  int users = 0;

 private:
  void StartKeyPressMonitoring() override { ++users; }
  void StopKeyPressMonitoring() override { --users; }
  mutable std::atomic<size_t> count_{0};
};

// What the next stream made for a device path does.
struct StreamBehaviour {
  bool opens = true;
  bool accepts_gain_control = true;
  bool muted = false;
  // A maximum of 0 describes a stream without volume control.
  double max_volume = 1.0;
};

// A device stream whose buffers, errors and controls the test drives; the
// test thread stands in for the capture thread.
class ControlledInputStream : public AudioInputStream {
 public:
  // Copies the behaviour, so later changes to the manager's settings affect the next stream and
  // not this one.
  ControlledInputStream(AudioManagerBase* manager, const StreamBehaviour& behaviour)
      : manager_(manager), behaviour_(behaviour) {}

  bool Open() override { return behaviour_.opens; }
  // Opens the window in which Capture and ReportError may be called; Stop ends it by clearing the
  // pointer.
  void Start(AudioInputCallback* callback) override { callback_ = callback; }
  void Stop() override { callback_ = nullptr; }
  void Close() override { manager_->ReleaseInputStream(this); }
  double GetMaxVolume() override {
    // Lets a test tell a cached maximum from one that is asked for again.
    ++max_volume_queries;
    return behaviour_.max_volume;
  }
  void SetVolume(double volume) override { volumes.push_back(volume); }
  double GetVolume() override { return volumes.empty() ? 0.0 : volumes.back(); }
  // Gives the same answer for switching on and off, because the tests vary just whether the stream
  // has gain control.
  bool SetAutomaticGainControl(bool /*enabled*/) override {
    return behaviour_.accepts_gain_control;
  }
  bool GetAutomaticGainControl() override { return behaviour_.accepts_gain_control; }
  bool IsMuted() override { return behaviour_.muted; }

  // Runs OnData synchronously with a delay of 0, so |bus| has to live for this call only. A failed
  // assertion leaves just this helper; the calling test goes on.
  void Capture(const AudioBus& bus, double volume) {
    ASSERT_TRUE(callback_);
    callback_->OnData(this, &bus, 0, volume);
  }
  void ReportError() {
    ASSERT_TRUE(callback_);
    callback_->OnError(this);
  }

  int max_volume_queries = 0;
  std::vector<double> volumes;

 private:
  AudioManagerBase* const manager_;
  const StreamBehaviour behaviour_;
  // Not owned; set between Start and Stop, null otherwise.
  AudioInputCallback* callback_ = nullptr;
};

// Fake streams for AUDIO_FAKE; controlled streams for the device paths.
class ControlledAudioManager : public FakeAudioManager {
 public:
  using FakeAudioManager::FakeAudioManager;

  // Reached with AUDIO_PCM_LINEAR, and the next method with AUDIO_PCM_LOW_LATENCY. Both make the
  // same kind of stream, so differences between the two formats in the tests come from the
  // controller.
  AudioInputStream* MakeLinearInputStream(const AudioParameters& /*params*/,
                                          const std::string& /*device_id*/,
                                          const LogCallback& log_callback) override {
    return MakeControlledStream(log_callback);
  }
  AudioInputStream* MakeLowLatencyInputStream(const AudioParameters& /*params*/,
                                              const std::string& /*device_id*/,
                                              const LogCallback& log_callback) override {
    return MakeControlledStream(log_callback);
  }
  void ReleaseInputStream(AudioInputStream* stream) override {
    // Forget the pointer before the stream is handed on, so that stream() cannot return one that
    // has been released. Any other stream leaves it untouched.
    if (stream == stream_)
      stream_ = nullptr;
    FakeAudioManager::ReleaseInputStream(stream);
  }

  // Read when a stream is made, which happens in the posted creation task. Set it before the loop
  // runs that task.
  StreamBehaviour behaviour;
  // The open controlled stream, if any.
  ControlledInputStream* stream() const { return stream_; }
  // What the last stream was given to log with.
  LogCallback log_callback;

 private:
  // Keeps a plain pointer for the test to drive the stream with; the stream comes back through
  // ReleaseInputStream when the controller closes it.
  AudioInputStream* MakeControlledStream(const LogCallback& stream_log_callback) {
    log_callback = stream_log_callback;
    stream_ = new ControlledInputStream(this, behaviour);
    return stream_;
  }

  ControlledInputStream* stream_ = nullptr;
};

// One buffer of |frames| frames, every sample |amplitude|.
std::unique_ptr<AudioBus> MakeBuffer(float amplitude, int frames = kFrames) {
  // A wrapper bus starts with two channels and no frames, which gives an empty buffer without
  // allocating or filling samples.
  if (frames == 0)
    return AudioBus::CreateWrapper(2);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, frames);
  for (int ch = 0; ch < bus->channels(); ++ch)
    std::fill(bus->channel(ch), bus->channel(ch) + frames, amplitude);
  return bus;
}

}  // namespace

class AudioInputControllerTest : public testing::Test {
 public:
  AudioInputControllerTest()
      : audio_manager_(message_loop_.task_runner(), message_loop_.task_runner(),
                       &log_factory_),
        params_(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, kSampleRate, 16, kFrames) {
    // Permits log lines in tests that do not care about them. gMock tries newer expectations
    // first, so a test can still set a stricter one for a particular line.
    EXPECT_CALL(event_handler_, OnLog(_, _)).Times(AnyNumber());
  }

 protected:
  // Hands back null when the parameters are refused, and leaves that check to the caller. Creation
  // failures found later arrive through OnError instead, since the stream is made in a posted
  // task.
  scoped_refptr<AudioInputController> Create(const AudioParameters& params,
                                             const std::string& device_id,
                                             UserInputMonitor* monitor = nullptr,
                                             bool gain_control = false) {
    scoped_refptr<AudioInputController> controller = AudioInputController::Create(
        &audio_manager_, &event_handler_, &sync_writer_, monitor, params, device_id,
        gain_control, message_loop_.task_runner());
    // The creation task has not run yet: it waits for this thread's loop.
    if (controller)
      controller->set_tick_clock_for_testing(&clock_);
    return controller;
  }

  // Same layout, rate and buffer size as params_, but with a format that leads to a controlled
  // stream.
  static AudioParameters DeviceParams(AudioParameters::Format format) {
    return AudioParameters(format, CHANNEL_LAYOUT_STEREO, kSampleRate, 16, kFrames);
  }

  // Collects every log line from here on.
  void RecordLogs() {
    // Matches any line and is newer than the constructor's expectation, so it takes over all OnLog
    // calls. Call it before Create to catch the lines of the creation too.
    EXPECT_CALL(event_handler_, OnLog(_, _))
        .WillRepeatedly(
            Invoke([this](AudioInputController*, const std::string& line) { logs_.push_back(line); }));
  }
  // Keeps the order of arrival, which lets tests compare whole sequences.
  std::vector<std::string> LogsStartingWith(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : logs_) {
      // compare() limits the length to what the line has, so a line shorter than the prefix just
      // fails to match.
      if (line.compare(0, prefix.size(), prefix) == 0)
        lines.push_back(line);
    }
    return lines;
  }

  // Closes and waits for the closed task.
  void CloseAndWait(AudioInputController* controller) {
    base::RunLoop run_loop;
    controller->Close(run_loop.QuitClosure());
    // Returns only once the closed task has quit the loop, so a close that dropped its task would
    // hang here. Requests posted before the close run first.
    run_loop.Run();
  }

  // Declared first, hence destroyed last: the manager is built on this loop's task runner.
  base::TestMessageLoop message_loop_;
  FakeAudioLogFactory log_factory_;
  // Outlives the controllers that the manager's log callbacks keep.
  base::SimpleTestTickClock clock_;
  ControlledAudioManager audio_manager_;
  const AudioParameters params_;
  MockEventHandler event_handler_;
  MockSyncWriter sync_writer_;
  std::vector<std::string> logs_;
};

TEST_F(AudioInputControllerTest, CreateAndClose) {
  // Newer than the fixture's blanket expectation, so it claims this one line while other lines
  // still fall through to the blanket.
  EXPECT_CALL(event_handler_, OnLog(_, "AIC::DoCreate")).Times(Exactly(1));
  EXPECT_CALL(event_handler_, OnCreated(NotNull())).Times(Exactly(1));
  EXPECT_CALL(sync_writer_, Close()).Times(Exactly(1));
  scoped_refptr<AudioInputController> controller =
      Create(params_, AudioDeviceDescription::kDefaultDeviceId);
  ASSERT_TRUE(controller);
  CloseAndWait(controller.get());
  // A count of zero shows that the stream was given back to the manager and not just stopped.
  EXPECT_EQ(0, audio_manager_.input_stream_count());
}

TEST_F(AudioInputControllerTest, RefusesBadParameters) {
  // Each entry differs from params_ in one respect: the first has a four-channel layout, the
  // second asks for 80 * 55125 = 4,410,000 frames in one buffer.
  const AudioParameters kBad[] = {
      AudioParameters(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_4_0, kSampleRate, 16, kFrames),
      AudioParameters(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, kSampleRate, 16,
                      kFrames * 55125),
  };
  EXPECT_CALL(event_handler_, OnCreated(_)).Times(0);
  for (const AudioParameters& params : kBad)
    EXPECT_FALSE(Create(params, AudioDeviceDescription::kDefaultDeviceId));
  // Gives a creation task posted by mistake the chance to run; without this the expectation of no
  // OnCreated would prove little.
  base::RunLoop().RunUntilIdle();
}

TEST_F(AudioInputControllerTest, NoStreamReportsCreateFailed) {
  // The manager refuses an empty device id.
  EXPECT_CALL(event_handler_, OnError(NotNull(), AudioInputController::STREAM_CREATE_FAILED));
  // The writer is closed along with a stream, and here there has been none.
  EXPECT_CALL(sync_writer_, Close()).Times(0);
  // Still returns a controller: the missing stream is discovered in the creation task, after
  // Create has returned.
  scoped_refptr<AudioInputController> controller = Create(params_, std::string());
  ASSERT_TRUE(controller);
  // Nothing to close, but the closed task still runs.
  CloseAndWait(controller.get());
}

TEST_F(AudioInputControllerTest, RecordWritesEveryBufferUntilClosed) {
  TypingUserInputMonitor monitor;
  base::RunLoop got_buffers;
  int writes = 0;
  EXPECT_CALL(event_handler_, OnCreated(NotNull()));
  // The monitor's count rises at each read, so each buffer must report a key press. AtLeast is
  // needed because buffers may keep arriving between the quit and the close.
  EXPECT_CALL(sync_writer_, Write(NotNull(), 1.0, true, 0u))
      .Times(AtLeast(3))
      .WillRepeatedly(InvokeWithoutArgs([&] {
        if (++writes == 3)
          got_buffers.Quit();
      }));
  EXPECT_CALL(sync_writer_, Close()).Times(Exactly(1));

  scoped_refptr<AudioInputController> controller =
      Create(params_, AudioDeviceDescription::kDefaultDeviceId, &monitor);
  ASSERT_TRUE(controller);
  controller->Record();
  controller->Record();  // Ignored: already recording.
  got_buffers.Run();
  EXPECT_EQ(1, monitor.users);

  CloseAndWait(controller.get());
  EXPECT_EQ(0, monitor.users);
  // A second close has nothing left to close.
  CloseAndWait(controller.get());
}

TEST_F(AudioInputControllerTest, DebugRecordingWritesCapturedAudio) {
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  const base::FilePath path = temp_dir.GetPath().Append("capture.wav");
  base::RunLoop got_buffers;
  int writes = 0;
  EXPECT_CALL(event_handler_, OnCreated(NotNull()));
  // No monitor is passed in this test, so no buffer may report a key press.
  EXPECT_CALL(sync_writer_, Write(NotNull(), _, false, _))
      .WillRepeatedly(InvokeWithoutArgs([&] {
        if (++writes == 3)
          got_buffers.Quit();
      }));
  EXPECT_CALL(sync_writer_, Close());

  scoped_refptr<AudioInputController> controller =
      Create(params_, AudioDeviceDescription::kDefaultDeviceId);
  ASSERT_TRUE(controller);
  // Enabled ahead of Record, so that the first captured buffer is already written to the file.
  controller->EnableDebugRecording(path);
  controller->Record();
  got_buffers.Run();
  CloseAndWait(controller.get());
  // File work may still be queued on this loop when the closed task runs; drain it before the size
  // is read.
  base::RunLoop().RunUntilIdle();

  // A header and at least the buffers seen before the close began.
  int64_t size = 0;
  ASSERT_TRUE(base::GetFileSize(path, &size));
  // Two channels of 16-bit samples make a buffer of 80 * 2 * 2 = 320 bytes, so the header and
  // three buffers need at least 44 + 960 = 1004 bytes.
  EXPECT_GE(size, 44 + 3 * kFrames * 2 * 2);
  // Audio must be written in complete buffers: 1324 bytes would pass, as 1280 is four times 320,
  // while a partly written buffer leaves a remainder.
  EXPECT_EQ(0, (size - 44) % (kFrames * 2 * 2));
}

TEST_F(AudioInputControllerTest, VolumeRequestsNeverEndTheProcess) {
  EXPECT_CALL(event_handler_, OnCreated(NotNull()));
  EXPECT_CALL(sync_writer_, Close());
  scoped_refptr<AudioInputController> controller =
      Create(params_, AudioDeviceDescription::kDefaultDeviceId);
  ASSERT_TRUE(controller);
  // The fake stream takes any volume; values outside [0, 1] are refused.
  for (double volume : {0.0, 0.5, 1.0, -0.5, 1.5})
    controller->SetVolume(volume);
  // The close is queued behind the five volume requests, so all of them have been handled when
  // this returns.
  CloseAndWait(controller.get());
}

// With a maximum of 2.0, a request of 0.5 must reach the stream as 1.0 and one of 0.25 as 0.5. The
// query count shows that a usable maximum is asked for once per stream, while a maximum of 0 is
// not kept.
TEST_F(AudioInputControllerTest, VolumeIsScaledToTheStreamMaximum) {
  struct {
    double max_volume;
    std::vector<double> requests;
    std::vector<double> stream_volumes;
    int max_volume_queries;
  } const kCases[] = {
      {2.0, {0.5, 0.25}, {1.0, 0.5}, 1},
      // Values outside [0, 1] never reach the stream.
      {2.0, {-0.5, 1.5, std::nan(""), 1.0}, {2.0}, 1},
      // No volume control: the volume is left alone and the maximum asked
      // again next time.
      {0.0, {0.5, 0.5}, {}, 2},
  };
  EXPECT_CALL(event_handler_, OnCreated(NotNull())).Times(std::size(kCases));
  EXPECT_CALL(sync_writer_, Close()).Times(std::size(kCases));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.max_volume);
    audio_manager_.behaviour.max_volume = c.max_volume;
    scoped_refptr<AudioInputController> controller =
        Create(DeviceParams(AudioParameters::AUDIO_PCM_LOW_LATENCY),
               AudioDeviceDescription::kDefaultDeviceId);
    ASSERT_TRUE(controller);
    for (double volume : c.requests)
      controller->SetVolume(volume);
    // Runs the queued creation and volume requests. The stream has to be inspected before the
    // close, which clears the manager's pointer to it.
    base::RunLoop().RunUntilIdle();
    ASSERT_TRUE(audio_manager_.stream());
    EXPECT_EQ(c.stream_volumes, audio_manager_.stream()->volumes);
    EXPECT_EQ(c.max_volume_queries, audio_manager_.stream()->max_volume_queries);
    CloseAndWait(controller.get());
  }
}

TEST_F(AudioInputControllerTest, StreamLogLinesReachTheHandler) {
  EXPECT_CALL(event_handler_, OnCreated(NotNull()));
  EXPECT_CALL(sync_writer_, Close());
  scoped_refptr<AudioInputController> controller =
      Create(DeviceParams(AudioParameters::AUDIO_PCM_LOW_LATENCY),
             AudioDeviceDescription::kDefaultDeviceId);
  ASSERT_TRUE(controller);
  base::RunLoop().RunUntilIdle();
  ASSERT_FALSE(audio_manager_.log_callback.is_null());
  // Set after creation has run and before the line is sent, for this controller and this exact
  // text. A line delivered through a posted task still arrives while CloseAndWait runs the loop.
  EXPECT_CALL(event_handler_, OnLog(controller.get(), "device note"));
  audio_manager_.log_callback.Run("device note");
  CloseAndWait(controller.get());
}

TEST_F(AudioInputControllerTest, StreamErrorQueuedBehindTheCloseIsDropped) {
  EXPECT_CALL(event_handler_, OnCreated(NotNull()));
  EXPECT_CALL(event_handler_, OnError(_, _)).Times(0);
  EXPECT_CALL(sync_writer_, Close());
  scoped_refptr<AudioInputController> controller =
      Create(DeviceParams(AudioParameters::AUDIO_PCM_LOW_LATENCY),
             AudioDeviceDescription::kDefaultDeviceId);
  ASSERT_TRUE(controller);
  controller->Record();
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(audio_manager_.stream());

  base::RunLoop run_loop;
  controller->Close(run_loop.QuitClosure());
  // The loop has not run since Close was posted, so the stream is still started and accepts the
  // error. The error's task is queued second and finds the stream already closed.
  audio_manager_.stream()->ReportError();
  run_loop.Run();
  // The closed task can end the first loop with the error still queued; this runs it, so that the
  // ban on OnError covers it.
  base::RunLoop().RunUntilIdle();
}

namespace {

const AudioParameters::Format kLowLatency = AudioParameters::AUDIO_PCM_LOW_LATENCY;

// One buffer handed to the controller |after_ms| after the previous step.
struct Capture {
  // Added to the simulated clock before the buffer is delivered; the first entry counts from the
  // start of recording.
  int after_ms;
  float amplitude;
  double volume;
  int frames;
};

// One recording session: how the stream is set up, the buffers it delivers, and the log lines and
// silence state that must result.
struct LevelCase {
  const char* name;
  AudioParameters::Format format;
  bool gain_control_requested;
  bool stream_accepts_gain_control;
  bool muted;
  std::vector<Capture> captures;
  // In order of arrival: two lines per measured buffer, one when the stream is muted, none when
  // level logging is off.
  std::vector<std::string> level_logs;
  int silence_report;  // The state recorded at close; -1 when none is.
};

// gtest finds this by argument type and prints the name in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.name;
}

const char kLevel[] = "AIC::OnData: average audio level=";
const char kVolume[] = "AIC::OnData: microphone volume=";
// Includes the unit, so cases append it directly to the number, while levels that are not low
// spell out " dBFS" themselves.
const char kLow[] = " dBFS <=> low audio input level!";
const char kLowVolume[] = "% <=> low microphone level!";
// 2^-12, the loudest amplitude the silence threshold still calls sound.
const float kThresholdAmplitude = 1.0f / 4096;

// A constant amplitude of 0.5 has a level of 20 * log10(0.5) = -6.02 dBFS, and 2^-12 gives -72.25.
// Volumes are cut to whole percent: 0.095 becomes 9, which is logged as low, while 0.1 becomes 10,
// which is not. Level logging needs the low-latency format and gain control that is both requested
// and accepted; otherwise there are no lines and no silence report.
std::vector<LevelCase> LevelCases() {
  // Copies as std::string so that the cases can join them with +. In the sixteen-second case the
  // buffers come at 15.9, 16.0 and 31.9 seconds; the last is skipped because only 15.9 seconds
  // have passed since the measurement at 16.0.
  const std::string level = kLevel, volume = kVolume;
  return {
      {"ZerosAreSilence", kLowLatency, true, true, false,
       {{16000, 0.0f, 0.095, kFrames}},
       {level + "-inf" + kLow, volume + "9" + kLowVolume},
       AudioInputController::SILENCE_STATE_ONLY_SILENCE},
      {"SoundOnly", kLowLatency, true, true, false,
       {{16000, 0.5f, 0.1, kFrames}},
       {level + "-6.02 dBFS", volume + "10%"},
       AudioInputController::SILENCE_STATE_ONLY_AUDIO},
      {"SilenceSoundSilence", kLowLatency, true, true, false,
       {{16000, 0.0f, 1.0, kFrames}, {16000, 0.5f, 1.0, kFrames}, {16000, 0.0f, 1.0, kFrames}},
       {level + "-inf" + kLow, volume + "100%", level + "-6.02 dBFS", volume + "100%",
        level + "-inf" + kLow, volume + "100%"},
       AudioInputController::SILENCE_STATE_AUDIO_AND_SILENCE},
      {"ThresholdIsNotLow", kLowLatency, true, true, false,
       {{16000, kThresholdAmplitude, 1.0, kFrames}},
       {level + "-72.25 dBFS", volume + "100%"},
       AudioInputController::SILENCE_STATE_ONLY_AUDIO},
      {"EmptyBufferIsFullScale", kLowLatency, true, true, false,
       {{16000, 0.0f, 1.0, 0}},
       {level + "0.00 dBFS", volume + "100%"},
       AudioInputController::SILENCE_STATE_ONLY_AUDIO},
      // Only the buffer at 16 whole seconds is measured.
      {"MeasuresAfterSixteenSeconds", kLowLatency, true, true, false,
       {{15900, 0.0f, 1.0, kFrames}, {100, 0.5f, 1.0, kFrames}, {15900, 0.0f, 1.0, kFrames}},
       {level + "-6.02 dBFS", volume + "100%"},
       AudioInputController::SILENCE_STATE_ONLY_AUDIO},
      {"MutedLeavesTheStateUnmeasured", kLowLatency, true, true, true,
       {{16000, 0.0f, 1.0, kFrames}},
       {"AIC::OnData: microphone is muted!"},
       AudioInputController::SILENCE_STATE_NOT_MEASURED},
      {"GainControlNotRequested", kLowLatency, false, true, false,
       {{16000, 0.0f, 1.0, kFrames}}, {}, -1},
      {"GainControlRefused", kLowLatency, true, false, false,
       {{16000, 0.0f, 1.0, kFrames}}, {}, -1},
      {"HighLatency", AudioParameters::AUDIO_PCM_LINEAR, true, true, false,
       {{16000, 0.0f, 1.0, kFrames}}, {}, -1},
  };
}

class AudioInputControllerLevelTest : public AudioInputControllerTest,
                                      public testing::WithParamInterface<LevelCase> {};

TEST_P(AudioInputControllerLevelTest, LogsLevelsAndReportsSilenceAtClose) {
  const LevelCase& c = GetParam();
  // Set up before the controller exists, so that the sample recorded at close falls within it.
  HistogramDelta silence_report("Media.AudioInputControllerSessionSilenceReport");
  audio_manager_.behaviour.accepts_gain_control = c.stream_accepts_gain_control;
  audio_manager_.behaviour.muted = c.muted;
  RecordLogs();
  EXPECT_CALL(event_handler_, OnCreated(NotNull()));
  // Measuring must not hold audio back: silent, muted and empty buffers are all written too.
  EXPECT_CALL(sync_writer_, Write(NotNull(), _, false, 0u)).Times(c.captures.size());
  EXPECT_CALL(sync_writer_, Close());

  scoped_refptr<AudioInputController> controller =
      Create(DeviceParams(c.format), AudioDeviceDescription::kDefaultDeviceId, nullptr,
             c.gain_control_requested);
  ASSERT_TRUE(controller);
  controller->Record();
  // Runs the creation and the recording request, so that recording starts at the clock's present
  // time and the stream is there to drive.
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(audio_manager_.stream());
  for (const Capture& capture : c.captures) {
    // Move the clock first, because the controller compares the time at delivery with that of the
    // last measurement.
    clock_.Advance(base::TimeDelta::FromMilliseconds(capture.after_ms));
    audio_manager_.stream()->Capture(*MakeBuffer(capture.amplitude, capture.frames),
                                     capture.volume);
    // Log lines reach the handler on this loop, so run it before the next buffer is sent.
    base::RunLoop().RunUntilIdle();
  }
  CloseAndWait(controller.get());

  EXPECT_THAT(LogsStartingWith("AIC::OnData"), ElementsAreArray(c.level_logs));
  // A session without level logging records nothing, which differs from a muted one: that records
  // SILENCE_STATE_NOT_MEASURED.
  if (c.silence_report < 0) {
    EXPECT_EQ(0, silence_report.Total());
  } else {
    EXPECT_EQ(1, silence_report.Total());
    EXPECT_EQ(1, silence_report.Count(c.silence_report));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioInputControllerLevelTest, testing::ValuesIn(LevelCases()),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                           // gtest needs these names to be unique and made of letters, digits or
                           // underscores, so the case names contain no spaces or dashes.
                           return std::string(info.param.name);
                         });

struct StartupCase {
  const char* name;
  AudioParameters::Format format;
  const char* device_id;
  bool stream_opens;
  // Whether one buffer is delivered before the close.
  bool data;
  bool stream_error;
  // Simulated time from the start of recording to the close.
  int recording_ms;
  int create_error;  // The ErrorCode of a failed creation; 0 when it succeeds.
  AudioInputController::CaptureStartupResult result;
  // 0 when the stream reported no error, 1 when it did.
  int callback_error;              // -1 when not recorded.
  const char* duration_histogram;  // Null when no duration is recorded.
  const char* close_log;           // Null when none is sent.
};

void PrintTo(const StartupCase& c, std::ostream* os) {
  *os << c.name;
}

const char kWithData[] = "Media.InputStreamDuration";
const char kWithoutData[] = "Media.InputStreamDurationWithoutCallback";

// Without data, 500 ms is the boundary: a close at 499 counts as early, one at 500 as no data.
// With data the result is success even after 10 ms, and the logged duration drops fractions, so
// 2999 ms gives 2 seconds. Durations are recorded for the low-latency format alone, and a failed
// creation leaves both the duration and the callback error unrecorded.
const StartupCase kStartupCases[] = {
    {"ClosedAt499msWithoutData", kLowLatency, "default", true, false, false, 499, 0,
     AudioInputController::STARTUP_NO_DATA_CLOSED_EARLY, 0, kWithoutData, nullptr},
    {"ClosedAt500msWithoutData", kLowLatency, "default", true, false, false, 500, 0,
     AudioInputController::STARTUP_NO_DATA, 0, kWithoutData, nullptr},
    {"DataArrived", kLowLatency, "default", true, true, false, 2999, 0,
     AudioInputController::STARTUP_SUCCESS, 0, kWithData,
     "AIC::DoClose: stream duration=2 seconds"},
    {"DataAndStreamError", kLowLatency, "default", true, true, true, 10, 0,
     AudioInputController::STARTUP_SUCCESS, 1, kWithData,
     "AIC::DoClose: stream duration=0 seconds"},
    {"HighLatencyWithoutData", AudioParameters::AUDIO_PCM_LINEAR, "default", true, false, false,
     500, 0, AudioInputController::STARTUP_NO_DATA, 0, nullptr, nullptr},
    // The manager makes no stream for an empty device id.
    {"NoStream", kLowLatency, "", true, false, false, 0,
     AudioInputController::STREAM_CREATE_FAILED, AudioInputController::STARTUP_CREATE_FAILED, -1,
     nullptr, nullptr},
    {"OpenFails", kLowLatency, "default", false, false, false, 0,
     AudioInputController::STREAM_OPEN_FAILED, AudioInputController::STARTUP_OPEN_FAILED, -1,
     nullptr, nullptr},
};

class AudioInputControllerStartupTest : public AudioInputControllerTest,
                                        public testing::WithParamInterface<StartupCase> {};

TEST_P(AudioInputControllerStartupTest, RecordsTheStartupResultOnce) {
  const StartupCase& c = GetParam();
  // The table uses two formats, and the histogram names differ by this word.
  const std::string latency = c.format == kLowLatency ? "LowLatency" : "HighLatency";
  HistogramDelta startup("Media." + latency + "AudioCaptureStartupSuccess");
  HistogramDelta callback_error("Media.Audio.Capture." + latency + "CallbackError");
  HistogramDelta with_data(kWithData);
  HistogramDelta without_data(kWithoutData);
  audio_manager_.behaviour.opens = c.stream_opens;
  RecordLogs();
  const bool created = c.create_error == 0;
  EXPECT_CALL(event_handler_, OnCreated(NotNull())).Times(created ? 1 : 0);
  if (!created) {
    EXPECT_CALL(event_handler_,
                OnError(NotNull(), static_cast<AudioInputController::ErrorCode>(c.create_error)));
  }
  if (c.stream_error)
    EXPECT_CALL(event_handler_, OnError(NotNull(), AudioInputController::STREAM_RUNTIME_ERROR));
  EXPECT_CALL(sync_writer_, Write(NotNull(), _, _, _)).Times(c.data ? 1 : 0);
  EXPECT_CALL(sync_writer_, Close()).Times(created ? 1 : 0);

  scoped_refptr<AudioInputController> controller = Create(DeviceParams(c.format), c.device_id);
  ASSERT_TRUE(controller);
  // Also called when creation fails; it must then add no second start-up result.
  controller->Record();
  base::RunLoop().RunUntilIdle();
  if (created) {
    ASSERT_TRUE(audio_manager_.stream());
    if (c.data)
      audio_manager_.stream()->Capture(*MakeBuffer(0.5f), 1.0);
    if (c.stream_error)
      audio_manager_.stream()->ReportError();
    base::RunLoop().RunUntilIdle();
  }
  // Advanced after the loop has started the recording and before the close is posted, so the
  // controller sees exactly this duration.
  clock_.Advance(base::TimeDelta::FromMilliseconds(c.recording_ms));
  CloseAndWait(controller.get());
  // A second close records nothing more.
  CloseAndWait(controller.get());

  EXPECT_EQ(1, startup.Total());
  // Together with the total of 1, this shows that the single sample has the expected value, even
  // after two closes.
  EXPECT_EQ(1, startup.Count(c.result));
  if (c.callback_error < 0) {
    EXPECT_EQ(0, callback_error.Total());
  } else {
    EXPECT_EQ(1, callback_error.Total());
    EXPECT_EQ(1, callback_error.Count(c.callback_error));
  }
  // Where the case names no histogram, neither comparison below holds and both totals must be
  // zero.
  const std::string duration = c.duration_histogram ? c.duration_histogram : "";
  EXPECT_EQ(duration == kWithData ? 1 : 0, with_data.Total());
  EXPECT_EQ(duration == kWithoutData ? 1 : 0, without_data.Total());
  std::vector<std::string> close_logs;
  if (c.close_log)
    close_logs.push_back(c.close_log);
  // Compares complete lists, so an unexpected close line fails just as a missing one does.
  EXPECT_EQ(close_logs, LogsStartingWith("AIC::DoClose"));
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioInputControllerStartupTest, testing::ValuesIn(kStartupCases),
                         [](const testing::TestParamInfo<StartupCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

}  // namespace media
