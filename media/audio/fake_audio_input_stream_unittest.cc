/*
 * Tests the fake capture stream through the manager's stream factory, with one message loop
 * serving as both the control and the worker runner. Capture() makes a stream, runs the loop until
 * a collecting callback has enough buffers, then stops and closes it, so each call begins with a
 * new source. UseFile() writes the given bytes to a temporary directory and points the
 * process-wide command line at them. The fixture saves that command line and restores it after
 * each test.
 */
#include "media/audio/fake_audio_input_stream.h"

#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "gtest/gtest.h"
#include "media/audio/fake_audio_log_factory.h"
#include "media/audio/fake_audio_manager.h"
#include "media/base/media_switches.h"

namespace media {

namespace {

// Shorter than the six-sample files below, so that a file ends in the middle of the second buffer.
const int kFrames = 4;

// Low byte first: 8000, or 0x1F40, becomes the bytes 40 1F. The braces make a list of two chars,
// so zero bytes are kept.
std::string LE16(uint16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Low half first, so 8000 becomes 40 1F 00 00.
std::string LE32(uint32_t v) {
  return LE16(v & 0xFFFF) + LE16(v >> 16);
}

// 8000 Hz 16-bit PCM of the given interleaved samples.
std::string Wav(const std::vector<int16_t>& samples, uint16_t channels) {
  std::string data;
  // The cast keeps the two's complement bits: -32768 is written as 00 80.
  for (int16_t s : samples)
    data += LE16(static_cast<uint16_t>(s));
  // The first size counts what follows it: 36 bytes of tags, format fields and data size, plus the
  // samples. Six mono samples are 12 bytes, which gives 48 here and 12 in the data size.
  return "RIFF" + LE32(static_cast<uint32_t>(36 + data.size())) + "WAVEfmt " + LE32(16) +
         LE16(1) + LE16(channels) + LE32(8000) + LE32(16000 * channels) + LE16(2 * channels) +
         LE16(16) + "data" +
         LE32(static_cast<uint32_t>(data.size())) + data;
}

std::string MonoWav(const std::vector<int16_t>& samples) {
  return Wav(samples, 1);
}

// Keeps channel 0 of the first |wanted| buffers.
class CollectingCallback : public AudioInputStream::AudioInputCallback {
 public:
  CollectingCallback(size_t wanted, int frames, const base::Closure& done)
      : wanted_(wanted), frames_(frames), done_(done) {}

  void OnData(AudioInputStream* /*stream*/, const AudioBus* source, uint32_t delay_bytes,
              double volume) override {
    EXPECT_EQ(0u, delay_bytes);
    EXPECT_EQ(1.0, volume);
    EXPECT_EQ(frames_, source->frames());
    // Buffers may still arrive after the last one wanted; dropping them keeps done_ to a single
    // run.
    if (buffers.size() == wanted_)
      return;
    // The samples are copied because the stream fills the same bus again at the next tick.
    buffers.emplace_back(source->channel(0), source->channel(0) + source->frames());
    if (buffers.size() == wanted_)
      done_.Run();
  }
  void OnError(AudioInputStream* /*stream*/) override { ADD_FAILURE(); }

  std::vector<std::vector<float>> buffers;

 private:
  const size_t wanted_;
  const int frames_;
  const base::Closure done_;
};

}  // namespace

class FakeAudioInputStreamTest : public testing::Test {
 public:
  FakeAudioInputStreamTest()
      : saved_command_line_(*base::CommandLine::ForCurrentProcess()),
        manager_(message_loop_.task_runner(), message_loop_.task_runner(), &log_factory_) {}
  ~FakeAudioInputStreamTest() override {
    *base::CommandLine::ForCurrentProcess() = saved_command_line_;
  }

 protected:
  void UseFile(const std::string& contents, const std::string& suffix) {
    // A failed ASSERT leaves only this function; the test that called it goes on.
    ASSERT_TRUE(temp_dir_->CreateUniqueTempDir());
    const base::FilePath path = temp_dir_->GetPath().Append("capture.wav");
    ASSERT_EQ(static_cast<int>(contents.size()),
              base::WriteFile(path, contents.data(), static_cast<int>(contents.size())));
    // The added spaces exercise the trimming: with "% noloop " the value is " <path> % noloop ",
    // which must still give the bare path and "noloop".
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        switches::kUseFileForFakeAudioCapture, " " + path.value() + " " + suffix);
  }

  // Captures |count| buffers from a fresh stream.
  std::vector<std::vector<float>> Capture(size_t count, int frames = kFrames) {
    const AudioParameters params(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_MONO, 8000, 16,
                                 frames);
    AudioInputStream* stream = manager_.MakeAudioInputStream(
        params, AudioDeviceDescription::kDefaultDeviceId, AudioManager::LogCallback());
    EXPECT_TRUE(stream);
    if (!stream)
      return {};
    EXPECT_TRUE(stream->Open());
    base::RunLoop run_loop;
    // Lives on this stack frame, so Stop() has to detach it before the function returns.
    CollectingCallback callback(count, frames, run_loop.QuitClosure());
    stream->Start(&callback);
    run_loop.Run();
    stream->Stop();
    stream->Close();
    EXPECT_EQ(0, manager_.input_stream_count());
    return callback.buffers;
  }

  // Declared ahead of manager_, which is built from its task runner and shuts down in its
  // destructor while the loop still exists.
  base::TestMessageLoop message_loop_;
  base::CommandLine saved_command_line_;
  FakeAudioLogFactory log_factory_;
  FakeAudioManager manager_;
  // Held by pointer so that a test calling UseFile() several times can put in a new directory for
  // each call.
  std::unique_ptr<base::ScopedTempDir> temp_dir_{new base::ScopedTempDir};
};

TEST_F(FakeAudioInputStreamTest, BeepsWithoutTheSwitch) {
  // A beep starts once more than 500 ms have passed; 10 ms buffers arrive no
  // faster than real time, so 70 of them hold at least one.
  const std::vector<std::vector<float>> buffers = Capture(70, 80);
  ASSERT_EQ(70u, buffers.size());
  bool beeped = false;
  for (const auto& buffer : buffers) {
    for (float sample : buffer)
      beeped |= sample != 0.0f;
  }
  EXPECT_TRUE(beeped);
}

TEST_F(FakeAudioInputStreamTest, PlaysTheFileInALoop) {
  UseFile(MonoWav({32767, 0, -32768, 0, 32767, 32767}), "");
  const std::vector<std::vector<float>> buffers = Capture(3);
  ASSERT_EQ(3u, buffers.size());
  EXPECT_EQ((std::vector<float>{1, 0, -1, 0}), buffers[0]);
  // Samples 4 and 5 end the file. Zeros fill the rest of the buffer, and the file begins again
  // only with the next one.
  EXPECT_EQ((std::vector<float>{1, 1, 0, 0}), buffers[1]);
  EXPECT_EQ(buffers[0], buffers[2]);
}

TEST_F(FakeAudioInputStreamTest, NoLoopStopsAtTheEnd) {
  UseFile(MonoWav({32767, 0, -32768, 0, 32767, 32767}), "% noloop ");
  const std::vector<std::vector<float>> buffers = Capture(4);
  ASSERT_EQ(4u, buffers.size());
  EXPECT_EQ((std::vector<float>{1, 1, 0, 0}), buffers[1]);
  // The source stops filling; the last buffer it filled goes on.
  EXPECT_EQ(buffers[1], buffers[2]);
  EXPECT_EQ(buffers[1], buffers[3]);
}

TEST_F(FakeAudioInputStreamTest, UnusableFileGivesSilence) {
  const struct {
    const char* name;
    std::string contents;
  } kCases[] = {
      {"damaged tag", "RIFX and nothing more"},
      {"empty", ""},
      // More channels than a converter takes.
      {"40 channels", Wav(std::vector<int16_t>(40, 1000), 40)},
  };
  // Each case starts from the saved command line and its own directory, so the file of the case
  // before plays no part.
  for (const auto& c : kCases) {
    *base::CommandLine::ForCurrentProcess() = saved_command_line_;
    temp_dir_.reset(new base::ScopedTempDir);
    UseFile(c.contents, "");
    const std::vector<std::vector<float>> buffers = Capture(2);
    ASSERT_EQ(2u, buffers.size()) << c.name;
    // Holds whether the source zeroes the bus or leaves it untouched, since Open() cleared it.
    EXPECT_EQ(std::vector<float>(kFrames, 0.0f), buffers[1]) << c.name;
  }
}

TEST_F(FakeAudioInputStreamTest, FixedVolumeAndNoGainControl) {
  const AudioParameters params(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_MONO, 8000, 16,
                               kFrames);
  AudioInputStream* stream = manager_.MakeAudioInputStream(
      params, AudioDeviceDescription::kDefaultDeviceId, AudioManager::LogCallback());
  ASSERT_TRUE(stream);
  stream->SetVolume(0.25);
  EXPECT_EQ(1.0, stream->GetVolume());
  EXPECT_EQ(1.0, stream->GetMaxVolume());
  EXPECT_FALSE(stream->SetAutomaticGainControl(true));
  EXPECT_FALSE(stream->GetAutomaticGainControl());
  EXPECT_FALSE(stream->IsMuted());
  // Closing is allowed without Open() or Start(), because callback_ is still null.
  stream->Close();
}

using FakeAudioInputStreamDeathTest = FakeAudioInputStreamTest;

// The DeathTest suffix makes gtest run this suite ahead of the ordinary ones. The CHECK sits in
// ChooseSource(), so Capture() has to reach the first tick for it to fire.
TEST_F(FakeAudioInputStreamDeathTest, UnknownSwitchParameterIsFatal) {
  UseFile(MonoWav({0}), "% loop");
  EXPECT_DEATH(Capture(1), "Unknown parameter loop to use-file-for-fake-audio-capture.");
}

}  // namespace media
