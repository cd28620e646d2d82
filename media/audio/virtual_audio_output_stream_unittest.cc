/*
 * Checks the output stream alone, against an input stream whose attach and detach methods are
 * mocked. The tests count those calls across start, stop and close, and call ProvideInput()
 * directly to look at the samples and the volume it returns. Nothing is pumped, so everything runs
 * on the test's thread.
 */
#include "media/audio/virtual_audio_output_stream.h"

#include <memory>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/message_loop/message_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/virtual_audio_input_stream.h"
#include "media/base/audio_bus.h"

using ::testing::_;

namespace media {

namespace {

const AudioParameters kParams(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                              CHANNEL_LAYOUT_MONO, 8000, 8, 128);

// The mocked methods never reach the base class, so its count of attached outputs stays 0 and its
// destructor checks hold although outputs start against it.
class MockVirtualAudioInputStream : public VirtualAudioInputStream {
 public:
  explicit MockVirtualAudioInputStream(
      const scoped_refptr<base::SingleThreadTaskRunner>& worker_task_runner)
      : VirtualAudioInputStream(kParams, worker_task_runner, AfterCloseCallback()) {}

  MOCK_METHOD2(AddInputProvider,
               void(AudioConverter::InputCallback* input, const AudioParameters& params));
  MOCK_METHOD2(RemoveInputProvider,
               void(AudioConverter::InputCallback* input, const AudioParameters& params));
};

// Writes |frames_| frames of 0.5 and reports that many.
class ShortSource : public AudioOutputStream::AudioSourceCallback {
 public:
  explicit ShortSource(int frames) : frames_(frames) {}
  int OnMoreData(base::TimeDelta /*delay*/, base::TimeTicks /*delay_timestamp*/,
                 int /*prior_frames_skipped*/, AudioBus* dest) override {
    // Leaves the frames after |frames_| untouched, so the test can see whether the stream zeroes
    // them.
    std::fill(dest->channel(0), dest->channel(0) + frames_, 0.5f);
    return frames_;
  }
  void OnError(AudioOutputStream* /*stream*/) override {}

 private:
  const int frames_;
};

}  // namespace

class VirtualAudioOutputStreamTest : public testing::Test {
 protected:
  // Must be declared before input_stream_, whose initializer takes the task runner from it.
  base::MessageLoop message_loop_;
  MockVirtualAudioInputStream input_stream_{message_loop_.task_runner()};
};

TEST_F(VirtualAudioOutputStreamTest, StartStopStartStop) {
  ShortSource source(kParams.frames_per_buffer());
  VirtualAudioOutputStream* output = new VirtualAudioOutputStream(
      kParams, &input_stream_, base::Bind(&base::DeletePointer<VirtualAudioOutputStream>));
  // The target knows the output by its InputCallback base, whose address can differ from that of
  // the whole object, so the expectation uses the converted pointer.
  AudioConverter::InputCallback* as_input = output;
  EXPECT_CALL(input_stream_, AddInputProvider(as_input, _)).Times(3);
  EXPECT_CALL(input_stream_, RemoveInputProvider(as_input, _)).Times(3);

  EXPECT_TRUE(output->Open());
  // A stop without a start does not reach the target.
  output->Stop();
  for (int i = 0; i < 3; ++i) {
    output->Start(&source);
    output->Stop();
  }
  // Close() stops once more, but the stream is already detached, so the number of detach calls
  // stays at three. It also deletes the output.
  output->Close();
}

TEST_F(VirtualAudioOutputStreamTest, CloseDetachesAStartedStream) {
  ShortSource source(kParams.frames_per_buffer());
  bool closed = false;
  VirtualAudioOutputStream* output = new VirtualAudioOutputStream(
      kParams, &input_stream_, base::Bind(
                                   [](bool* closed, VirtualAudioOutputStream* stream) {
                                     *closed = true;
                                     // Deleting here is allowed because Close() has already
                                     // detached the stream and cleared its callback, which the
                                     // destructor checks.
                                     delete stream;
                                   },
                                   &closed));
  EXPECT_CALL(input_stream_, AddInputProvider(_, _));
  EXPECT_CALL(input_stream_, RemoveInputProvider(_, _));
  output->Start(&source);
  // There is no Stop() before this, so the single expected detach must come from Close() itself.
  output->Close();
  EXPECT_TRUE(closed);
}

TEST_F(VirtualAudioOutputStreamTest, ProvideInputZeroesWhatTheSourceLeftOut) {
  // |expected_volume| is what ProvideInput() returns. It equals the set volume unless no frame was
  // rendered.
  const struct {
    int frames;
    double volume;
    double expected_volume;
  } kCases[] = {
      {kParams.frames_per_buffer(), 0.5, 0.5},
      {10, 2.0, 2.0},
      {0, 1.0, 0.0},  // Nothing rendered: left out of the mix.
  };
  EXPECT_CALL(input_stream_, AddInputProvider(_, _)).Times(3);
  EXPECT_CALL(input_stream_, RemoveInputProvider(_, _)).Times(3);
  for (const auto& c : kCases) {
    ShortSource source(c.frames);
    VirtualAudioOutputStream output(kParams, &input_stream_,
                                    VirtualAudioOutputStream::AfterCloseCallback());
    output.SetVolume(c.volume);
    double volume = 0;
    output.GetVolume(&volume);
    EXPECT_EQ(c.volume, volume);
    output.Start(&source);

    std::unique_ptr<AudioBus> bus = AudioBus::Create(kParams);
    // Filled with 1.0, a value that neither the source nor the zeroing writes, so a frame left
    // untouched would be noticed.
    std::fill(bus->channel(0), bus->channel(0) + bus->frames(), 1.0f);
    // ProvideInput() is private in the output stream and is reached through the base interface, as
    // a converter would do.
    AudioConverter::InputCallback* as_input = &output;
    EXPECT_EQ(c.expected_volume, as_input->ProvideInput(bus.get(), 0)) << c.frames;
    // With 10 frames at volume 2.0, samples 0 to 9 stay 0.5 and samples 10 to 127 are 0. The
    // volume is only returned, never applied to the samples.
    for (int f = 0; f < bus->frames(); ++f)
      ASSERT_EQ(f < c.frames ? 0.5f : 0.0f, bus->channel(0)[f]) << c.frames << " " << f;
    // The output lives on the stack and is never closed, so it must be stopped before its
    // destructor checks callback_.
    output.Stop();
  }
}

}  // namespace media
