// A manual measurement of the full-duplex delay: captured audio is played
// back at once and the input, buffer and output delays are written to
// "audio_delay_values_ms.txt" beside the executable. Needs real devices;
// run with --gtest_also_run_disabled_tests.

#include <stdio.h>

#include <memory>

#include "base/bind.h"
#include "base/files/file_path.h"
#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/test/test_timeouts.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "media/audio/audio_io.h"
#include "media/audio/audio_test_util.h"
#include "media/audio/fake_audio_log_factory.h"
#include "media/audio/mac/audio_manager_mac.h"
#include "media/base/audio_bus.h"
#include "media/base/seekable_buffer.h"

namespace media {

namespace {

// Limits each direction separately. Later callbacks still move audio but are not recorded; with 10
// ms packets the table is full after 10 seconds.
const int kMaxDelayMeasurements = 1000;
const char kDelayValuesFileName[] = "audio_delay_values_ms.txt";

// The platform manager on the current thread, with a log factory of its own.
class MockAudioManager : public AudioManagerMac {
 public:
  // Uses the current thread for both task runners, so a message loop must already exist on it.
  MockAudioManager()
      : AudioManagerMac(base::ThreadTaskRunnerHandle::Get(), base::ThreadTaskRunnerHandle::Get(),
                        &fake_audio_log_factory_) {}
  ~MockAudioManager() override {}

 private:
  FakeAudioLogFactory fake_audio_log_factory_;
};

// One line of the output file. The input side fills the first three values and the output side the
// last, each at its own index, so a row pairs the nth callback of either direction and not the
// same piece of audio.
struct AudioDelayState {
  int delta_time_ms = 0;
  int buffer_delay_ms = 0;
  int input_delay_ms = 0;
  int output_delay_ms = 0;
};

// Records what it captures and plays it back, noting the delays of both
// directions.
class FullDuplexAudioSinkSource : public AudioInputStream::AudioInputCallback,
                                  public AudioOutputStream::AudioSourceCallback {
 public:
  // Samples are 16 bits, so a stereo frame is 4 bytes. The first time difference is measured from
  // this construction, as there is no earlier callback.
  FullDuplexAudioSinkSource(int sample_rate, int samples_per_packet, int channels)
      : samples_per_packet_(samples_per_packet),
        channels_(channels),
        frame_size_(2 * channels),
        frames_to_ms_(1000.0 / sample_rate),
        previous_write_time_(base::TimeTicks::Now()) {
    // Created in the body because buffer_ is declared before the sizes it depends on, which would
    // not be set yet in the initializer list. The capacity is one packet, for example 480 * 4 =
    // 1920 bytes.
    buffer_.reset(new SeekableBuffer(0, samples_per_packet_ * frame_size_));
  }

  // Reads the measurements without taking the lock, so both streams must have been stopped before
  // this object goes away.
  ~FullDuplexAudioSinkSource() override {
    base::FilePath file_name;
    EXPECT_TRUE(base::PathService::Get(base::DIR_EXE, &file_name));
    file_name = file_name.AppendASCII(kDelayValuesFileName);
    FILE* text_file = fopen(file_name.value().c_str(), "wt");
    if (!text_file) {
      LOG(ERROR) << "Failed to open log file.";
      return;
    }
    LOG(INFO) << ">> Output file " << file_name.value() << " has been created.";
    // Past the shorter count a row would be only half filled. With 900 input and 880 output
    // callbacks, 880 rows are written.
    const int elements = std::min(input_elements_to_write_, output_elements_to_write_);
    for (int i = 0; i < elements; ++i) {
      fprintf(text_file, "%d %d %d %d\n", delay_states_[i].delta_time_ms,
              delay_states_[i].buffer_delay_ms, delay_states_[i].input_delay_ms,
              delay_states_[i].output_delay_ms);
    }
    fclose(text_file);
  }

  void OnData(AudioInputStream*, const AudioBus* src, uint32_t hardware_delay_bytes,
              double) override {
    // The two directions may call in from different threads, and they share the buffer and the
    // table.
    base::AutoLock lock(lock_);
    const base::TimeTicks now = base::TimeTicks::Now();
    const int diff = static_cast<int>((now - previous_write_time_).InMilliseconds());
    // Updated even when the table is full, so a difference covers exactly one interval between
    // callbacks.
    previous_write_time_ = now;
    if (input_elements_to_write_ < kMaxDelayMeasurements) {
      AudioDelayState& state = delay_states_[input_elements_to_write_];
      state.delta_time_ms = diff;
      // Read before the new packet is appended, so it is the backlog that the output side has not
      // played yet.
      state.buffer_delay_ms = BytesToMilliseconds(buffer_->forward_bytes());
      state.input_delay_ms = BytesToMilliseconds(hardware_delay_bytes);
      ++input_elements_to_write_;
    }
    // Keep what was captured, so that the output side plays it back.
    const int samples = src->frames() * src->channels();
    std::unique_ptr<int16_t[]> interleaved(new int16_t[samples]);
    src->ToInterleaved(src->frames(), 2, interleaved.get());
    buffer_->Append(reinterpret_cast<const uint8_t*>(interleaved.get()), samples * 2);
  }

  void OnError(AudioInputStream*) override {}

  // Plays at most one chunk of the captured data and returns the number of frames written. With
  // nothing captured yet it returns 0, but the delay is recorded all the same.
  int OnMoreData(base::TimeDelta delay, base::TimeTicks, int, AudioBus* dest) override {
    base::AutoLock lock(lock_);
    if (output_elements_to_write_ < kMaxDelayMeasurements) {
      delay_states_[output_elements_to_write_].output_delay_ms =
          static_cast<int>(delay.InMilliseconds());
      ++output_elements_to_write_;
    }
    int size;
    const uint8_t* source;
    if (buffer_->GetCurrentChunk(&source, &size) && size > 0) {
      EXPECT_EQ(channels_, dest->channels());
      // Takes no more than the destination can hold: 480 stereo frames are 1920 bytes. Whatever is
      // left of the chunk stays in the buffer for the next call.
      size = std::min(dest->frames() * frame_size_, size);
      EXPECT_EQ(static_cast<size_t>(size) % sizeof(*dest->channel(0)), 0U);
      // The last argument is the number of bytes per sample, 4 / 2 = 2 for stereo.
      dest->FromInterleaved(source, size / frame_size_, frame_size_ / channels_);
      // Drops just what was played. Without it the same audio would repeat and the backlog would
      // keep growing.
      buffer_->Seek(size);
      return size / frame_size_;
    }
    return 0;
  }

  void OnError(AudioOutputStream*) override {}

 private:
  // Rounds to the nearest millisecond and ignores an incomplete frame. At 48 kHz stereo, 1920
  // bytes are 480 frames or 10 ms, and 100 bytes are 25 frames or 0.52 ms, which becomes 1.
  int BytesToMilliseconds(int bytes) const {
    const int frames = bytes / frame_size_;
    return static_cast<int>(frames_to_ms_ * frames + 0.5);
  }

  // Guards the buffer, the table, both counters and the previous write time while the streams are
  // running.
  base::Lock lock_;
  std::unique_ptr<SeekableBuffer> buffer_;
  const int samples_per_packet_;
  const int channels_;
  const int frame_size_;
  const double frames_to_ms_;
  AudioDelayState delay_states_[kMaxDelayMeasurements];
  // Serves both as the next free index and as the number of entries filled, and stops at
  // kMaxDelayMeasurements.
  int input_elements_to_write_ = 0;
  int output_elements_to_write_ = 0;
  base::TimeTicks previous_write_time_;
};

void OnLogMessage(const std::string&) {}

// Gives the input calls of the audio manager the same names as the output calls have in
// AudioOutputStreamTraits, so that StreamWrapper can be written once for both.
class AudioInputStreamTraits {
 public:
  typedef AudioInputStream StreamType;
  static AudioParameters GetDefaultAudioStreamParameters(AudioManager* audio_manager) {
    return audio_manager->GetInputStreamParameters(AudioDeviceDescription::kDefaultDeviceId);
  }
  static StreamType* CreateStream(AudioManager* audio_manager, const AudioParameters& params) {
    return audio_manager->MakeAudioInputStream(params, AudioDeviceDescription::kDefaultDeviceId,
                                               base::Bind(&OnLogMessage));
  }
};

class AudioOutputStreamTraits {
 public:
  typedef AudioOutputStream StreamType;
  static AudioParameters GetDefaultAudioStreamParameters(AudioManager* audio_manager) {
    return audio_manager->GetDefaultOutputStreamParameters();
  }
  static StreamType* CreateStream(AudioManager* audio_manager, const AudioParameters& params) {
    return audio_manager->MakeAudioOutputStream(params, std::string(),
                                                base::Bind(&OnLogMessage));
  }
};

// Takes the sample rate and buffer size from the default device's parameters but fixes the format
// at 16-bit stereo, whatever the device prefers. It does not own the manager, which must outlive
// it.
template <typename StreamTraits>
class StreamWrapper {
 public:
  typedef typename StreamTraits::StreamType StreamType;

  explicit StreamWrapper(AudioManager* audio_manager)
      : audio_manager_(audio_manager),
        format_(AudioParameters::AUDIO_PCM_LOW_LATENCY),
        channel_layout_(CHANNEL_LAYOUT_STEREO),
        bits_per_sample_(16) {
    const AudioParameters params = StreamTraits::GetDefaultAudioStreamParameters(audio_manager_);
    sample_rate_ = params.sample_rate();
    samples_per_packet_ = params.frames_per_buffer();
  }

  // Makes a new stream on every call and keeps no reference to it, so the caller has to close it.
  StreamType* Create() {
    StreamType* stream = StreamTraits::CreateStream(
        audio_manager_, AudioParameters(format_, channel_layout_, sample_rate_,
                                        bits_per_sample_, samples_per_packet_));
    EXPECT_TRUE(stream);
    return stream;
  }

  int channels() const { return ChannelLayoutToChannelCount(channel_layout_); }
  int bits_per_sample() const { return bits_per_sample_; }
  int sample_rate() const { return sample_rate_; }
  int samples_per_packet() const { return samples_per_packet_; }

 private:
  AudioManager* audio_manager_;
  AudioParameters::Format format_;
  ChannelLayout channel_layout_;
  int bits_per_sample_;
  int sample_rate_;
  int samples_per_packet_;
};

typedef StreamWrapper<AudioInputStreamTraits> AudioInputStreamWrapper;
typedef StreamWrapper<AudioOutputStreamTraits> AudioOutputStreamWrapper;

}  // namespace

class AudioLowLatencyInputOutputTest : public testing::Test {
 protected:
  AudioLowLatencyInputOutputTest() { base::RunLoop().RunUntilIdle(); }

  base::MessageLoopForUI* message_loop() { return &message_loop_; }
  AudioManager* audio_manager() { return &mock_audio_manager_; }

 private:
  // Must come before the manager, whose constructor asks for the current thread's task runner, and
  // must outlive it.
  base::MessageLoopForUI message_loop_;
  MockAudioManager mock_audio_manager_;
};

TEST_F(AudioLowLatencyInputOutputTest, DISABLED_FullDuplexDelayMeasurement) {
  ABORT_AUDIO_TEST_IF_NOT(audio_manager()->HasAudioInputDevices() &&
                          audio_manager()->HasAudioOutputDevices());

  AudioInputStreamWrapper aisw(audio_manager());
  AudioInputStream* ais = aisw.Create();
  EXPECT_TRUE(ais);
  AudioOutputStreamWrapper aosw(audio_manager());
  AudioOutputStream* aos = aosw.Create();
  EXPECT_TRUE(aos);
  if (!ais || !aos)
    return;

  // The sink uses one frame size and one sample rate for both directions and replays the captured
  // bytes as they are, so the two formats have to agree. Channels and sample size are fixed by the
  // wrapper; in practice the rate or the packet size is what can differ.
  if (aisw.sample_rate() != aosw.sample_rate() ||
      aisw.samples_per_packet() != aosw.samples_per_packet() ||
      aisw.channels() != aosw.channels() || aisw.bits_per_sample() != aosw.bits_per_sample()) {
    LOG(ERROR) << "This test requires symmetric input and output parameters. "
                  "Ensure that sample rate and number of channels are identical in "
                  "both directions";
    // Streams that were never opened still have to be closed to be released.
    aos->Close();
    ais->Close();
    return;
  }

  EXPECT_TRUE(ais->Open());
  EXPECT_TRUE(aos->Open());
  // Built after both streams are open, so the time spent opening them does not count in the first
  // time difference.
  FullDuplexAudioSinkSource full_duplex(aisw.sample_rate(), aisw.samples_per_packet(),
                                        aisw.channels());
  LOG(INFO) << ">> You should now be able to hear yourself in loopback...";
  LOG(INFO) << "   sample_rate       : " << aisw.sample_rate();
  LOG(INFO) << "   samples_per_packet: " << aisw.samples_per_packet();
  LOG(INFO) << "   channels          : " << aisw.channels();

  // Capture starts first to give the output something to play. If the output asks before any data
  // has arrived, it gets 0 frames.
  ais->Start(&full_duplex);
  aos->Start(&full_duplex);
  base::RunLoop run_loop;
  // The callbacks don't end the run; this delayed task does.
  message_loop()->task_runner()->PostDelayedTask(FROM_HERE, run_loop.QuitWhenIdleClosure(),
                                                 TestTimeouts::action_timeout());
  run_loop.Run();
  // Both directions are stopped and closed before full_duplex is destroyed, since its destructor
  // writes the results without the lock.
  aos->Stop();
  ais->Stop();
  aos->Close();
  ais->Close();
}

}  // namespace media
