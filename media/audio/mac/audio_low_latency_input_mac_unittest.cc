/*
 * Checks the macOS low-latency capture stream against simulated audio hardware, from opening and
 * closing through volume, reblocking, glitches, errors, restarts and device notifications. Nothing
 * is captured by itself: a test opens a stream, starts it with a sink and then runs I/O cycles by
 * hand, each of which hands frames to the stream, which passes blocks on to the sink. The fixtures
 * own the hardware, the message loop and the audio manager, and their order of construction and
 * teardown matters. Posted work, such as property notifications and quit closures, takes effect
 * when the message loop runs. Time-dependent checks use a fake clock that moves when a test
 * advances it.
 */
#include "media/audio/mac/audio_low_latency_input_mac.h"

#include <stdio.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/power_monitor/power_observer.h"
#include "base/run_loop.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/test/test_timeouts.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/audio_io.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_test_util.h"
#include "media/audio/mac/allocation_counter_test_util.h"
#include "media/audio/mac/audio_manager_mac.h"
#include "media/audio/simple_sources.h"
#include "media/base/audio_bus.h"
#include "media/base/seekable_buffer.h"
#include "platform/core_audio/sim_audio_hardware.h"

using testing::_;
using testing::AnyNumber;
using testing::AtLeast;
using testing::NotNull;

namespace media {

namespace {

// Both fields must be flagged as valid: the sample time is what reveals gaps between callbacks,
// and the host time is what the capture delay is worked out from.
const UInt32 kValid = kAudioTimeStampSampleTimeValid | kAudioTimeStampHostTimeValid;

// Counts through a pointer, so the total outlives the action. From the call that reaches the limit
// on, it posts the closure instead of running it, so that it is handled by the message loop and
// not inside the audio callback.
ACTION_P4(CheckCountAndPostQuitTask, count, limit, loop, closure) {
  if (++*count >= limit)
    loop->task_runner()->PostTask(FROM_HERE, closure);
}

// As a plain mock, an unexpected call just prints a warning. Tests that want it to fail wrap the
// class in StrictMock, and those that only install a default action use NiceMock.
class MockAudioInputCallback : public AudioInputStream::AudioInputCallback {
 public:
  MOCK_METHOD4(OnData, void(AudioInputStream* stream, const AudioBus* src, uint32_t hardware_delay_bytes,
                            double volume));
  MOCK_METHOD1(OnError, void(AudioInputStream* stream));
};

// Collects 16-bit interleaved capture in memory and writes it to a file at
// destruction.
class WriteToFileAudioSink : public AudioInputStream::AudioInputCallback {
 public:
  // The forward capacity of 1920000 bytes holds 10 seconds of 48 kHz stereo: 48000 frames * 4
  // bytes * 10. If the file can't be opened, file_ is null and the destructor writes nothing.
  explicit WriteToFileAudioSink(const char* file_name)
      : buffer_(0, 1920000), file_(fopen(file_name, "wb")) {}

  ~WriteToFileAudioSink() override {
    size_t bytes_written = 0;
    // Stops at the number of bytes that were accepted, when the buffer runs out of chunks, or at
    // once without a file.
    while (file_ && bytes_written < bytes_to_write_) {
      const uint8_t* chunk;
      int chunk_size;
      if (!buffer_.GetCurrentChunk(&chunk, &chunk_size))
        break;
      fwrite(chunk, 1, chunk_size, file_);
      // Reading a chunk does not consume it. Without this seek the next pass would write the same
      // chunk again.
      buffer_.Seek(chunk_size);
      bytes_written += chunk_size;
    }
    if (file_)
      fclose(file_);
  }

  void OnData(AudioInputStream*, const AudioBus* src, uint32_t, double) override {
    // Counts samples over all channels: 480 stereo frames are 960 samples, or 1920 bytes once
    // converted to 16 bits.
    const int num_samples = src->frames() * src->channels();
    std::unique_ptr<int16_t[]> interleaved(new int16_t[num_samples]);
    src->ToInterleaved(src->frames(), 2, interleaved.get());
    const int size = num_samples * 2;
    // Appending returns false once the buffer has reached its capacity, and such data is left out
    // of the byte count that the destructor works to.
    if (buffer_.Append(reinterpret_cast<const uint8_t*>(interleaved.get()), size))
      bytes_to_write_ += size;
  }
  void OnError(AudioInputStream*) override {}

 private:
  SeekableBuffer buffer_;
  // Owned by the sink and closed in the destructor; null if opening failed.
  FILE* file_;
  size_t bytes_to_write_ = 0;
};

// A sink without gmock, whose bookkeeping would allocate.
class CountingSink : public AudioInputStream::AudioInputCallback {
 public:
  void OnData(AudioInputStream*, const AudioBus*, uint32_t delay, double) override {
    ++buffers;
    last_delay = delay;
  }
  void OnError(AudioInputStream*) override { ++errors; }

  int buffers = 0;
  int errors = 0;
  // In bytes, and from the latest buffer alone, so a test must look at it before it runs another
  // cycle.
  uint32_t last_delay = 0;
};

void IgnoreLog(const std::string&) {}

}  // namespace

class MacAudioInputTest : public testing::Test {
 protected:
  // Runs the tasks that creating the manager may have posted, so that a test starts with an idle
  // loop.
  MacAudioInputTest()
      : message_loop_(base::MessageLoop::TYPE_UI),
        audio_manager_(AudioManager::CreateForTesting(message_loop_.task_runner())) {
    base::RunLoop().RunUntilIdle();
  }

  // The manager goes first, while the message loop still exists, and the loop then runs whatever
  // the shutdown posted. Leaving this to the member destructors would drop those tasks.
  ~MacAudioInputTest() override {
    audio_manager_.reset();
    base::RunLoop().RunUntilIdle();
  }

  bool InputDevicesAvailable() { return audio_manager_->HasAudioInputDevices(); }

  AudioInputStream* CreateDefaultAudioInputStream() {
    return CreateAudioInputStream(CHANNEL_LAYOUT_STEREO);
  }

  // Asks for 10 ms packets at the hardware rate: 48000 / 100 = 480 frames, or 441 at 44100. The
  // caller must end with Close(), which releases the stream. The log callback holds an unretained
  // pointer to the fixture, so no stream may outlive the test.
  AudioInputStream* CreateAudioInputStream(ChannelLayout channel_layout) {
    const int fs = AUAudioInputStream::HardwareSampleRate();
    const int samples_per_packet = fs / 100;
    AudioInputStream* ais = audio_manager_->MakeAudioInputStream(
        AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, channel_layout, fs, 16,
                        samples_per_packet),
        AudioDeviceDescription::kDefaultDeviceId,
        base::Bind(&MacAudioInputTest::OnLogMessage, base::Unretained(this)));
    EXPECT_TRUE(ais);
    return ais;
  }

  // Keeps just the latest message, so a test that compares the text must do so before another call
  // can log something else.
  void OnLogMessage(const std::string& message) { log_message_ = message; }

  // Drives capture cycles of 10 ms until the run loop is told to quit.
  void Capture(AudioInputStream* ais, base::RunLoop* run_loop, int cycles) {
    // The cast relies on the manager creating this class for low-latency parameters on macOS.
    AudioUnit unit = static_cast<AUAudioInputStream*>(ais)->audio_unit();
    const UInt32 frames = AUAudioInputStream::HardwareSampleRate() / 100;
    // Sample times run 480, 960, 1440 and so on at 48 kHz, each one packet after the last, so the
    // stream sees no gap.
    for (int i = 0; i < cycles; ++i)
      EXPECT_EQ(noErr, RunIoCycle(unit, frames, frames * (i + 1.0), kValid));
    // The cycles have already run by now, so they must have been enough to make the sink post the
    // quit closure. With too few of them this call would not return.
    run_loop->Run();
  }

  // Declared first, so that the simulated devices exist before the manager looks for them and are
  // still there while it shuts down. The message loop likewise has to precede the manager, which
  // is built with its task runner.
  ScopedSimAudioHardware hardware_;
  base::MessageLoop message_loop_;
  ScopedAudioManagerPtr audio_manager_;
  std::string log_message_;
};

TEST_F(MacAudioInputTest, AUAudioInputStreamCreateAndClose) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  CreateDefaultAudioInputStream()->Close();
}

TEST_F(MacAudioInputTest, AUAudioInputStreamOpenAndClose) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  AudioInputStream* ais = CreateDefaultAudioInputStream();
  EXPECT_TRUE(ais->Open());
  ais->Close();
}

// Leaves out Stop() on purpose: closing a running stream has to work as well.
TEST_F(MacAudioInputTest, AUAudioInputStreamOpenStartAndClose) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  AudioInputStream* ais = CreateDefaultAudioInputStream();
  EXPECT_TRUE(ais->Open());
  MockAudioInputCallback sink;
  ais->Start(&sink);
  ais->Close();
}

TEST_F(MacAudioInputTest, AUAudioInputStreamOpenStartStopAndClose) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  AudioInputStream* ais = CreateDefaultAudioInputStream();
  EXPECT_TRUE(ais->Open());
  MockAudioInputCallback sink;
  ais->Start(&sink);
  ais->Stop();
  ais->Close();
}

TEST_F(MacAudioInputTest, AUAudioInputStreamVerifyMonoRecording) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  int count = 0;
  AudioInputStream* ais = CreateAudioInputStream(CHANNEL_LAYOUT_MONO);
  EXPECT_TRUE(ais->Open());
  MockAudioInputCallback sink;
  base::RunLoop run_loop;
  // Set before Start(), as gmock requires expectations to be in place before the mock is called.
  // The tenth buffer posts the quit closure, which matches the ten cycles driven below.
  EXPECT_CALL(sink, OnData(ais, NotNull(), _, _))
      .Times(AtLeast(10))
      .WillRepeatedly(
          CheckCountAndPostQuitTask(&count, 10, &message_loop_, run_loop.QuitClosure()));
  ais->Start(&sink);
  Capture(ais, &run_loop, 10);
  ais->Stop();
  ais->Close();
  // Checked after Close(), so a message logged at any point in the stream's life satisfies it.
  EXPECT_FALSE(log_message_.empty());
}

TEST_F(MacAudioInputTest, AUAudioInputStreamVerifyStereoRecording) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  int count = 0;
  AudioInputStream* ais = CreateAudioInputStream(CHANNEL_LAYOUT_STEREO);
  EXPECT_TRUE(ais->Open());
  MockAudioInputCallback sink;
  base::RunLoop run_loop;
  // Same scheme as for mono: ten cycles of one packet each give the ten buffers that end the run
  // loop.
  EXPECT_CALL(sink, OnData(ais, NotNull(), _, _))
      .Times(AtLeast(10))
      .WillRepeatedly(
          CheckCountAndPostQuitTask(&count, 10, &message_loop_, run_loop.QuitClosure()));
  ais->Start(&sink);
  Capture(ais, &run_loop, 10);
  ais->Stop();
  ais->Close();
  EXPECT_FALSE(log_message_.empty());
}

// Disabled by default because it wants somebody to speak and leaves a file behind.
TEST_F(MacAudioInputTest, DISABLED_AUAudioInputStreamRecordToFile) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  const char* file_name = "out_stereo_10sec.pcm";
  const int fs = AUAudioInputStream::HardwareSampleRate();
  AudioInputStream* ais = CreateDefaultAudioInputStream();
  EXPECT_TRUE(ais->Open());
  fprintf(stderr, "               File name  : %s\n", file_name);
  fprintf(stderr, "               Sample rate: %d\n", fs);
  // The file is opened here but filled when the sink is destroyed at the end of the test, by which
  // time the stream has been stopped and closed.
  WriteToFileAudioSink file_sink(file_name);
  fprintf(stderr, "               >> Speak into the mic while recording...\n");
  ais->Start(&file_sink);
  base::PlatformThread::Sleep(TestTimeouts::action_timeout());
  ais->Stop();
  fprintf(stderr, "               >> Recording has stopped.\n");
  ais->Close();
}

TEST_F(MacAudioInputTest, AudioOutputTest) {
  const AudioParameters params = audio_manager_->GetDefaultOutputStreamParameters();
  LOG(ERROR) << "Params: " << params.AsHumanReadableString();
  // Declared before the stream is started and alive until after Close(), since the stream pulls
  // its audio from this object.
  SineWaveAudioSource source(params.channels(), 440.0, params.sample_rate());
  AudioOutputStream* stream = audio_manager_->MakeAudioOutputStreamProxy(params, std::string());
  ASSERT_TRUE(stream->Open());
  stream->Start(&source);
  // The simulated unit plays nothing by itself: a start and stop is the test.
  base::RunLoop().RunUntilIdle();
  stream->Stop();
  stream->Close();
}

// The stream's own behaviour, driven cycle by cycle.
class AUAudioInputStreamTest : public MacAudioInputTest {
 protected:
  AUAudioInputStreamTest() {
    // A zero TimeTicks counts as null. Starting at 1000 seconds keeps the fake time distinct from
    // a time that was never set.
    clock_.Advance(base::TimeDelta::FromSeconds(1000));
    mac()->SetTickClockForTesting(&clock_);
  }
  // Members of this class are destroyed before those of the base fixture, so the manager outlives
  // clock_. Taking the clock away here keeps it from holding a dangling pointer during its own
  // shutdown.
  ~AUAudioInputStreamTest() override { mac()->SetTickClockForTesting(nullptr); }

  AudioManagerMac* mac() { return static_cast<AudioManagerMac*>(audio_manager_.get()); }

  // Constructs the stream directly, which lets a test choose any device id and rate. The manager
  // did not create it, so the caller owns it and must end with Destroy() instead of Close().
  AUAudioInputStream* Make(int rate, int frames, AudioDeviceID device) {
    return new AUAudioInputStream(
        mac(), AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                               rate, 16, frames),
        device, base::Bind(&AUAudioInputStreamTest::OnLogMessage, base::Unretained(this)));
  }

  // Goes through the manager, so Close() is what releases the stream. The default of 480 frames is
  // 10 ms at 48 kHz.
  AUAudioInputStream* MakeDefault(int frames = 480) {
    return static_cast<AUAudioInputStream*>(audio_manager_->MakeAudioInputStream(
        AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO, 48000,
                        16, frames),
        "default", base::Bind(&AUAudioInputStreamTest::OnLogMessage, base::Unretained(this))));
  }

  // Runs one callback and returns its status, which is the render error if one was injected. The
  // sample time is that of the first frame, so a call continues without a gap when it is the
  // previous time plus the previous frame count.
  OSStatus Cycle(AUAudioInputStream* stream, UInt32 frames, Float64 sample_time) {
    return RunIoCycle(stream->audio_unit(), frames, sample_time, kValid);
  }

  // Destroys a stream made with Make() and opened or not.
  void Destroy(AUAudioInputStream* stream) {
    // The order matters: capture ends before its audio unit goes away, and the listener is removed
    // before the object it would notify is deleted.
    stream->Stop();
    stream->CloseAudioUnit();
    stream->DeRegisterDeviceChangeListener();
    delete stream;
  }

  // TEST_F bodies are subclasses of this fixture, and friendship is not inherited, so the stream's
  // internals are reached through these helpers. Calling a check directly also lets a test choose
  // the moment, after moving clock_ as far as it needs.
  static void CheckAlive(AUAudioInputStream* s) { s->CheckIfInputStreamIsAlive(); }
  static void StartupCheck(AUAudioInputStream* s) { s->CheckInputStartupSuccess(); }
  static size_t RestartAttempts(AUAudioInputStream* s) {
    return s->total_number_of_restart_attempts_;
  }
  // A cancelable callback that was never set also reports itself as cancelled, so this is true
  // just while a start is waiting.
  static bool DeferredStartPending(AUAudioInputStream* s) {
    return !s->deferred_start_cb_.IsCancelled();
  }
  // Refers to the stream's own map, from property selector to number of changes, so it must not be
  // used after the stream is closed.
  static const std::map<UInt32, int>& PropertyChanges(AUAudioInputStream* s) {
    return s->device_property_changes_map_;
  }
  // Calls the stream's input callback with a timestamp of the test's choosing, which Cycle() does
  // not allow for the host time. Bus 1 is the input side of the audio unit. An input callback gets
  // no buffer list and has to fetch the data itself, hence the null.
  static OSStatus Deliver(AUAudioInputStream* s, const AudioTimeStamp& ts, UInt32 frames) {
    AudioUnitRenderActionFlags flags = 0;
    return AUAudioInputStream::DataIsAvailable(s, &flags, &ts, 1, frames, nullptr);
  }

  AudioDeviceID input() const { return hardware_.devices().input; }

  base::SimpleTestTickClock clock_;
};

TEST_F(AUAudioInputStreamTest, OpenFailsForAnUnknownDeviceOrAnotherRate) {
  HistogramDelta errors("Media.InputErrorMac");
  AUAudioInputStream* unknown = Make(48000, 480, kAudioObjectUnknown);
  EXPECT_FALSE(unknown->Open());
  // Core Audio errors are negative and the histogram holds them negated, so the expected sample is
  // positive.
  EXPECT_EQ(1, errors.Count(10877));
  // Without a usable device the volume calls must fall back to zero and unmuted, and setting a
  // volume must do no harm.
  EXPECT_EQ(0.0, unknown->GetMaxVolume());
  EXPECT_EQ(0.0, unknown->GetVolume());
  EXPECT_FALSE(unknown->IsMuted());
  unknown->SetVolume(0.5);
  Destroy(unknown);

  AUAudioInputStream* other_rate = Make(44100, 441, input());
  EXPECT_FALSE(other_rate->Open());
  EXPECT_EQ(1, errors.Count(-kAudioUnitErr_FormatNotSupported));
  Destroy(other_rate);
  // Neither failed open may leave an audio unit behind.
  EXPECT_EQ(0, SimAudioUnitCount());
}

TEST_F(AUAudioInputStreamTest, OpensWithTheDevicesBestBufferSize) {
  SimAudioHardware::EditDevice(input(),
                               [](SimAudioDevice* d) { d->buffer_frame_size_range = {256, 4096}; });
  // Asks for 128 frames, below the device's range of 256 to 4096, so the device ends up at the
  // lower bound of 256.
  AUAudioInputStream* stream = MakeDefault(128);
  EXPECT_TRUE(stream->Open());
  SimAudioDevice device;
  SimAudioHardware::GetDevice(input(), &device);
  EXPECT_EQ(256u, device.buffer_frame_size);
  stream->Close();
}

TEST_F(AUAudioInputStreamTest, VolumeFollowsMasterOrChannels) {
  // Controls are keyed by scope and element, where element 0 is the master and 1 and 2 are the
  // channels; the value is the level and whether it can be set. Without a master the channels are
  // averaged: (0.25 + 0.75) / 2 = 0.5. A control that can't be set still reports its level, but
  // the maximum volume is then 0.
  struct {
    const char* name;
    std::map<std::pair<AudioObjectPropertyScope, AudioObjectPropertyElement>, SimVolumeControl>
        volumes;
    double max_volume;
    double volume;
  } cases[] = {
      {"master", {{{kAudioDevicePropertyScopeInput, 0}, {0.8f, true}}}, 1.0, 0.8f},
      {"channels",
       {{{kAudioDevicePropertyScopeInput, 1}, {0.25f, true}},
        {{kAudioDevicePropertyScopeInput, 2}, {0.75f, true}}},
       1.0,
       0.5},
      {"fixed", {{{kAudioDevicePropertyScopeInput, 0}, {0.5f, false}}}, 0.0, 0.5},
      {"none", {}, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SimAudioHardware::EditDevice(input(), [&](SimAudioDevice* d) { d->volumes = c.volumes; });
    AUAudioInputStream* stream = MakeDefault();
    ASSERT_TRUE(stream->Open());
    EXPECT_EQ(c.max_volume, stream->GetMaxVolume()) << c.name;
    EXPECT_FLOAT_EQ(c.volume, stream->GetVolume()) << c.name;
    stream->Close();
  }
}

TEST_F(AUAudioInputStreamTest, SetVolumeClampsAndRefreshesGainControlOnlyThroughChannels) {
  struct {
    const char* name;
    AudioObjectPropertyElement first;
    AudioObjectPropertyElement last;
    // The level starts at 0.5 and ends at 0.25. Through the master control the sink still gets the
    // 0.5 read earlier, while the per-channel path already reports 0.25.
    double seen_by_sink;
  } cases[] = {{"master", 0, 0, 0.5}, {"channels", 1, 2, 0.25}};
  for (const auto& c : cases) {
    SimAudioHardware::EditDevice(input(), [&](SimAudioDevice* d) {
      d->volumes.clear();
      // Creates element 0 alone for the master case, or elements 1 and 2 for the channel case,
      // each settable and at 0.5.
      for (AudioObjectPropertyElement e = c.first; e <= c.last; ++e)
        d->volumes[{kAudioDevicePropertyScopeInput, e}] = {0.5f, true};
    });
    AUAudioInputStream* stream = MakeDefault();
    ASSERT_TRUE(stream->Open());
    stream->SetAutomaticGainControl(true);
    testing::NiceMock<MockAudioInputCallback> sink;
    std::vector<double> volumes;
    ON_CALL(sink, OnData(_, _, _, _))
        .WillByDefault(testing::Invoke([&](AudioInputStream*, const AudioBus*, uint32_t,
                                           double volume) { volumes.push_back(volume); }));
    stream->Start(&sink);
    // Values outside 0 to 1 are pulled to the nearer end. NaN needs its own case because it
    // compares false with everything, so simple range checks would let it through; it has to end
    // up as 0.
    const struct {
      double set;
      double got;
    } volumes_set[] = {{2.0, 1.0}, {-1.0, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const auto& v : volumes_set) {
      stream->SetVolume(v.set);
      EXPECT_FLOAT_EQ(v.got, stream->GetVolume()) << c.name << " " << v.set;
    }
    // Gain control polls once a second; only the per-channel path
    // refreshes it at once.
    stream->SetVolume(0.25);
    EXPECT_FLOAT_EQ(0.25, stream->GetVolume());
    EXPECT_EQ(noErr, Cycle(stream, 480, 480));
    ASSERT_EQ(1u, volumes.size());
    EXPECT_FLOAT_EQ(c.seen_by_sink, volumes[0]) << c.name;
    stream->Close();
  }
}

TEST_F(AUAudioInputStreamTest, ReblocksCallbacksOfAnotherSizeAndGrowsTheFifo) {
  // The device must run at the stream's rate before Open(), which refuses any other.
  SimAudioHardware::SetNominalSampleRate(input(), 44100);
  AUAudioInputStream* stream = static_cast<AUAudioInputStream*>(
      audio_manager_->MakeAudioInputStream(
          AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO, 44100,
                          16, 441),
          "default", base::Bind(&IgnoreLog)));
  ASSERT_TRUE(stream->Open());
  std::vector<uint32_t> delays;
  // Strict, so that a call to OnError() fails the test.
  testing::StrictMock<MockAudioInputCallback> sink;
  EXPECT_CALL(sink, OnData(stream, NotNull(), _, _))
      .WillRepeatedly(testing::Invoke([&](AudioInputStream*, const AudioBus* bus,
                                          uint32_t delay, double) {
        EXPECT_EQ(441, bus->frames());
        delays.push_back(delay);
      }));
  HistogramDelta provided("Media.Audio.Capture.FramesProvided");
  stream->Start(&sink);
  // 512 frames give one block of 441 and leave 71. The next callback brings 1024, and 71 + 1024 =
  // 1095 gives two more blocks and leaves 213, hence three delays in total.
  EXPECT_EQ(noErr, Cycle(stream, 512, 512));
  EXPECT_EQ(1u, delays.size());
  // Two full blocks in one callback: the second delay adds the first's rest.
  EXPECT_EQ(noErr, Cycle(stream, 1024, 1024));
  ASSERT_EQ(3u, delays.size());
  EXPECT_GT(delays[2], delays[1]);
  stream->Stop();
  EXPECT_EQ(1, provided.Count(512));
  stream->Close();
}

TEST_F(AUAudioInputStreamTest, ACaptureTimeAfterNowIsNoDelay) {
  AUAudioInputStream* stream = MakeDefault();
  ASSERT_TRUE(stream->Open());
  CountingSink sink;
  stream->Start(&sink);
  AudioTimeStamp ts = {};
  // Puts the capture time far ahead of the present. The delay is unsigned, so a negative
  // difference that was not held at zero would show up as a huge value and break the bound below.
  ts.mHostTime = AudioGetCurrentHostTime() + 3600ull * 1000000000ull;
  ts.mSampleTime = 480;
  ts.mFlags = kValid;
  EXPECT_EQ(noErr, Deliver(stream, ts, 480));
  ASSERT_EQ(1, sink.buffers);
  // Only the device latency (32 frames of 4 bytes) and rounding remain.
  EXPECT_LE(sink.last_delay, 33u * 4);
  stream->Close();
}

TEST_F(AUAudioInputStreamTest, SampleTimesGoingBackAreAGlitchNotACrash) {
  AUAudioInputStream* stream = MakeDefault();
  ASSERT_TRUE(stream->Open());
  CountingSink sink;
  stream->Start(&sink);
  // After 4800 the stream expects 5280 and gets 480: one glitch, but no frames counted as lost.
  // 960 follows on correctly. Then 1440 is expected and 2400 arrives: a second glitch with 960
  // frames lost, which is 20 ms at 48 kHz.
  for (Float64 sample_time : {4800.0, 480.0, 960.0, 2400.0})
    EXPECT_EQ(noErr, Cycle(stream, 480, sample_time));
  stream->Stop();
  // Compared before Close(), since any later message would replace this one.
  EXPECT_EQ("AU in: Total glitches=2. Total frames lost=960 (20 ms).", log_message_);
  stream->Close();
}

TEST_F(AUAudioInputStreamTest, ShortRunsOfContextErrorsAreTolerated) {
  AUAudioInputStream* stream = MakeDefault();
  ASSERT_TRUE(stream->Open());
  CountingSink sink;
  stream->Start(&sink);
  SimAudioHardware::InjectError(kSimAudioUnitObject, kSimCallRender,
                                kAudioUnitErr_CannotDoInCurrentContext);
  // Half a second after the start the error is still passed over: the cycle returns it, but the
  // sink hears nothing. At 1.5 seconds without a good buffer it is reported.
  clock_.Advance(base::TimeDelta::FromMilliseconds(500));
  EXPECT_EQ(kAudioUnitErr_CannotDoInCurrentContext, Cycle(stream, 480, 480));
  EXPECT_EQ(0, sink.errors);
  clock_.Advance(base::TimeDelta::FromMilliseconds(1000));
  EXPECT_EQ(kAudioUnitErr_CannotDoInCurrentContext, Cycle(stream, 480, 960));
  EXPECT_EQ(1, sink.errors);
  // Any grace period is for the context error: this other status reaches the sink at once,
  // although the clock has not moved.
  SimAudioHardware::InjectError(kSimAudioUnitObject, kSimCallRender, -50);
  EXPECT_EQ(-50, Cycle(stream, 480, 1440));
  EXPECT_EQ(2, sink.errors);
  SimAudioHardware::ClearErrors();
  EXPECT_EQ(noErr, Cycle(stream, 480, 1920));
  // None of the failing cycles may have handed data to the sink, so this is the first buffer.
  EXPECT_EQ(1, sink.buffers);
  stream->Close();
}

TEST_F(AUAudioInputStreamTest, AStalledGainControlledStreamRestartsOnce) {
  // Gain control decides whether a stall leads to a restart. With it on, a stream restarts whether
  // or not it ever got a callback; with it off, it is left alone.
  struct {
    bool agc;
    bool callbacks_before_stall;
    size_t restarts;
  } cases[] = {{true, true, 1}, {true, false, 1}, {false, true, 0}};
  for (const auto& c : cases) {
    // Created anew for each case, because two of them expect exactly one sample in the same
    // bucket.
    HistogramDelta attempts("Media.Audio.InputRestartAttemptsMac");
    AUAudioInputStream* stream = MakeDefault();
    ASSERT_TRUE(stream->Open());
    stream->SetAutomaticGainControl(c.agc);
    CountingSink sink;
    stream->Start(&sink);
    if (c.callbacks_before_stall) {
      EXPECT_EQ(noErr, Cycle(stream, 480, 480));
    }
    // Four checks cover 20 seconds without a callback, yet just one restart is allowed in that
    // time.
    for (int check = 0; check < 4; ++check) {
      clock_.Advance(base::TimeDelta::FromSeconds(5));
      CheckAlive(stream);
    }
    EXPECT_EQ(c.restarts, RestartAttempts(stream)) << c.agc << c.callbacks_before_stall;
    // The restarted stream captures for the same sink.
    EXPECT_EQ(noErr, Cycle(stream, 480, 960));
    // In the case without earlier callbacks this buffer is the only one, which proves that the
    // restarted stream still has its sink.
    EXPECT_GE(sink.buffers, 1);
    stream->Close();
    // Closing records the number of restarts if gain control was on. Without it no sample is
    // recorded, not even in the bucket for zero.
    EXPECT_EQ(c.agc ? 1 : 0, attempts.Count(static_cast<int>(c.restarts)));
  }
}

TEST_F(AUAudioInputStreamTest, AFailedReopenStopsTheStreamAndTellsTheSink) {
  AUAudioInputStream* stream = MakeDefault();
  ASSERT_TRUE(stream->Open());
  stream->SetAutomaticGainControl(true);
  CountingSink sink;
  stream->Start(&sink);
  // Makes the creation of a new audio unit fail, so the stalled stream is torn down but can't be
  // opened again. It must then end up stopped and tell the sink once.
  SimAudioHardware::InjectError(kSimAudioUnitObject, kSimCallNew, -1);
  clock_.Advance(base::TimeDelta::FromSeconds(5));
  CheckAlive(stream);
  SimAudioHardware::ClearErrors();
  EXPECT_EQ(1, sink.errors);
  EXPECT_FALSE(stream->IsRunning());
  stream->Close();
}

TEST_F(AUAudioInputStreamTest, AStartWithoutCallbacksRecordsTheStartupFailure) {
  HistogramDelta success("Media.Audio.InputStartupSuccessMac");
  HistogramDelta processors("Media.Audio.PhysicalProcessorsMac");
  HistogramDelta outputs("Media.Audio.NumberOfOutputStreamsMac");
  AUAudioInputStream* stream = MakeDefault();
  ASSERT_TRUE(stream->Open());
  stream->SetAutomaticGainControl(true);
  CountingSink sink;
  stream->Start(&sink);
  // No cycle has run, so the check finds a stream without callbacks and records a failure, which
  // is the sample 0. It also records the processor count and the number of output streams, here
  // none.
  StartupCheck(stream);
  EXPECT_EQ(1, success.Count(0));
  EXPECT_EQ(1, processors.Count(NumberOfPhysicalProcessors()));
  EXPECT_EQ(1, outputs.Count(0));
  stream->Close();
  EXPECT_GE(NumberOfPhysicalProcessors(), 1);
}

TEST_F(AUAudioInputStreamTest, StartOutOfOrderKeepsTheFirstSink) {
  AUAudioInputStream* stream = MakeDefault();
  CountingSink first;
  CountingSink second;
  // A start before Open() and the stop after it must leave the stream in a state that can still be
  // opened.
  stream->Start(&first);  // before Open
  stream->Stop();
  ASSERT_TRUE(stream->Open());
  stream->Start(nullptr);
  EXPECT_FALSE(stream->IsRunning());
  stream->Start(&first);
  // The stream is already running, so this call is ignored and the first sink goes on receiving
  // the data.
  stream->Start(&second);
  EXPECT_EQ(noErr, Cycle(stream, 480, 480));
  EXPECT_EQ(1, first.buffers);
  EXPECT_EQ(0, second.buffers);
  stream->Close();
}

TEST_F(AUAudioInputStreamTest, StopCancelsADeferredStart) {
  // Tells the manager that the system has just woken up. Start() then schedules the real start for
  // later instead of running the unit at once, which is why this comes before it.
  mac()->power_observer_for_testing()->OnResume();
  AUAudioInputStream* stream = MakeDefault();
  ASSERT_TRUE(stream->Open());
  CountingSink sink;
  stream->Start(&sink);
  EXPECT_TRUE(DeferredStartPending(stream));
  EXPECT_FALSE(stream->IsRunning());
  stream->Stop();
  EXPECT_FALSE(DeferredStartPending(stream));
  stream->Close();
}

TEST_F(AUAudioInputStreamTest, DevicePropertyChangesAreCountedWhileListening) {
  AUAudioInputStream* stream = MakeDefault();
  ASSERT_TRUE(stream->Open());
  // Setting the rate to the value it already has still sends a notification, so these two calls
  // count as two changes.
  SimAudioHardware::SetNominalSampleRate(input(), 48000);
  SimAudioHardware::SetNominalSampleRate(input(), 48000);
  // Notifications are posted to the message loop, so the counts are not up to date until it has
  // run.
  base::RunLoop().RunUntilIdle();
  // Open itself set the buffer size.
  const std::map<UInt32, int> expected = {{kAudioDevicePropertyBufferFrameSize, 1},
                                          {kAudioDevicePropertyNominalSampleRate, 2}};
  EXPECT_EQ(expected, PropertyChanges(stream));
  // A change posted after the stream is gone does nothing.
  SimAudioHardware::SetNominalSampleRate(input(), 48000);
  stream->Close();
  base::RunLoop().RunUntilIdle();
}

TEST_F(AUAudioInputStreamTest, CapturingAllocatesNothing) {
  AUAudioInputStream* stream = MakeDefault();
  ASSERT_TRUE(stream->Open());
  stream->SetAutomaticGainControl(true);
  CountingSink sink;
  stream->Start(&sink);
  // Runs once before counting starts, so that one-time allocations on the first callback don't
  // matter. Frames of 512 against blocks of 480 keep the reblocking path in use.
  ASSERT_EQ(noErr, Cycle(stream, 512, 512));
  ScopedAllocationCounter allocations;
  for (int i = 0; i < 1000; ++i)
    Cycle(stream, 512, 1024 + 512.0 * i);
  EXPECT_EQ(0, allocations.count());
  // 1001 cycles of 512 frames are 512512 frames, enough for 1067 blocks of 480.
  EXPECT_GT(sink.buffers, 1000);
  stream->Close();
}

}  // namespace media
