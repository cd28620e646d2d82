/*
 * Feeds buses of various sizes through the push FIFO and checks the size, content and delay of
 * what comes out. The parameterised tests push a running count in one channel; the receiving
 * callback verifies the count within each chunk and stores a summary, and CheckResultsAndFlush()
 * compares the summaries with the number of frames pushed. The remaining tests use small buses for
 * pass-through, a channel change and fatal misuse.
 */
#include "media/base/audio_push_fifo.h"

#include <stdint.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

// Summary of one delivery, kept because the bus itself is valid only during the callback.
struct DeliveredChunk {
  int frame_count;
  float first_sample_value;
  float last_sample_value;
  int frame_delay;
};

// Pushes mono buses that count 0, 1, 2, ... and checks every delivered bus
// continues the count, or ends in the silence of a flush.
class AudioPushFifoTest : public testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    // Unretained is enough because the fixture owns the FIFO and outlives its callback.
    fifo_.reset(new AudioPushFifo(
        base::Bind(&AudioPushFifoTest::ReceiveAndCheckNextChunk, base::Unretained(this))));
    fifo_->Reset(output_chunk_size());
    ASSERT_EQ(output_chunk_size(), fifo_->frames_per_buffer());
  }

  int output_chunk_size() const { return GetParam().first; }
  int input_chunk_size() const { return GetParam().second; }

  size_t GetExpectedOutputChunks(int frames_pushed) const {
    return static_cast<size_t>(frames_pushed / output_chunk_size());
  }

  // The count continues over all pushes, so a lost or repeated frame shifts the later samples.
  // Floats hold these integers exactly, as they stay far below 2^24.
  void PushCounting(int frames) {
    std::unique_ptr<AudioBus> bus = AudioBus::Create(1, frames);
    for (int i = 0; i < frames; ++i)
      bus->channel(0)[i] = static_cast<float>(next_value_++);
    fifo_->Push(*bus);
  }

  void ReceiveAndCheckNextChunk(const AudioBus& audio_bus, int frame_delay) {
    DeliveredChunk chunk = {audio_bus.frames(), audio_bus.channel(0)[0],
                            audio_bus.channel(0)[audio_bus.frames() - 1], frame_delay};
    // Starts at 1 because the first sample of the whole count is a genuine 0. A later 0 can only
    // be the padding of a flush, whose delay is negative, and the rest of the bus must then be
    // silent too.
    for (int i = 1; i < audio_bus.frames(); ++i) {
      const float expected_value = chunk.first_sample_value + i;
      const float actual_value = audio_bus.channel(0)[i];
      if (actual_value == 0.0f) {
        ASSERT_GT(0, frame_delay);
        for (int j = i; j < audio_bus.frames(); ++j)
          ASSERT_EQ(0.0f, audio_bus.channel(0)[j]);
        break;
      }
      ASSERT_EQ(expected_value, actual_value) << "Sample at offset " << i << " is incorrect.";
    }
    results_.push_back(chunk);
  }

  // The checks common to every push pattern, after |frames_pushed| frames.
  void CheckResultsAndFlush(int frames_pushed) {
    EXPECT_EQ(GetExpectedOutputChunks(frames_pushed), results_.size());
    ASSERT_FALSE(results_.empty());
    EXPECT_EQ(0.0f, results_.front().first_sample_value);
    // For sizes 480 and 128, FixedInputSize pushes 9 * 128 = 1152 frames: 2 chunks, a last value
    // of 959, and 192 frames for the flush, which reports -192.
    const float last_value_in_last_chunk =
        GetExpectedOutputChunks(frames_pushed) * output_chunk_size() - 1;
    EXPECT_EQ(last_value_in_last_chunk, results_.back().last_sample_value);

    const size_t before_flush = results_.size();
    fifo_->Flush();
    if (frames_pushed % output_chunk_size()) {
      ASSERT_EQ(before_flush + 1, results_.size());
      EXPECT_EQ(-(frames_pushed % output_chunk_size()), results_.back().frame_delay);
    } else {
      EXPECT_EQ(before_flush, results_.size());
    }
    fifo_->Flush();
    EXPECT_EQ(GetExpectedOutputChunks(frames_pushed) + (frames_pushed % output_chunk_size() != 0),
              results_.size());
  }

  std::unique_ptr<AudioPushFifo> fifo_;
  std::vector<DeliveredChunk> results_;
  int next_value_ = 0;
};

}  // namespace

TEST_P(AudioPushFifoTest, FixedInputSize) {
  // Three times the whole inputs that fit in one chunk, and at least 3 pushes, so that each size
  // pair yields output.
  const int num_iterations = std::max(1, output_chunk_size() / input_chunk_size()) * 3;
  for (int i = 0; i < num_iterations; ++i) {
    EXPECT_EQ(GetExpectedOutputChunks(i * input_chunk_size()), results_.size());
    PushCounting(input_chunk_size());
  }
  ASSERT_FALSE(results_.empty());

  if (input_chunk_size() < output_chunk_size()) {
    // The - 1 leaves out the push that completes the chunk: 16 and 1 give 15 queued frames, 480
    // and 128 give 3 * 128 = 384.
    const int num_queued_before_first_output =
        ((output_chunk_size() - 1) / input_chunk_size()) * input_chunk_size();
    EXPECT_EQ(-num_queued_before_first_output, results_.front().frame_delay);
  } else {
    EXPECT_EQ(0, results_[0].frame_delay);
    if (results_.size() > 1) {
      // An input of 48 fills several chunks of 16 in one push, so the second starts at 16. An
      // input of 512 leaves 71 frames after a chunk of 441, so the second starts at -71.
      if (input_chunk_size() >= 2 * output_chunk_size())
        EXPECT_EQ(output_chunk_size(), results_[1].frame_delay);
      else
        EXPECT_EQ(-(input_chunk_size() - output_chunk_size()), results_[1].frame_delay);
    }
  }
  CheckResultsAndFlush(num_iterations * input_chunk_size());
}

TEST_P(AudioPushFifoTest, ArbitraryInputSizes) {
  // The fixed seed gives the same sizes, from 1 to 1919, on every run. The loop goes past 30
  // rounds if fewer than 3 chunks have come out.
  uint32_t seed = 516368;
  int frames_pushed = 0;
  for (int round = 0; round < 30 || results_.size() < 3; ++round) {
    EXPECT_EQ(GetExpectedOutputChunks(frames_pushed), results_.size());
    seed = (seed * 1103515245u + 12345u) % (1u << 31);
    const int size = static_cast<int>(seed % 1919) + 1;
    PushCounting(size);
    frames_pushed += size;
  }
  CheckResultsAndFlush(frames_pushed);
}

// (output size, input size): smaller, equal, larger and much larger inputs,
// at sizes that do and do not divide each other.
INSTANTIATE_TEST_SUITE_P(, AudioPushFifoTest,
                         testing::Values(std::make_pair(16, 1), std::make_pair(480, 128),
                                         std::make_pair(480, 441), std::make_pair(480, 480),
                                         std::make_pair(441, 512), std::make_pair(160, 441),
                                         std::make_pair(16, 48), std::make_pair(2880, 512)));

namespace {

// Delays pile up over deliveries, while samples keeps only the latest bus, and of that only the
// last channel.
void Record(std::vector<int>* delays, std::vector<float>* samples, const AudioBus& bus,
            int frame_delay) {
  delays->push_back(frame_delay);
  samples->assign(bus.channel(bus.channels() - 1), bus.channel(bus.channels() - 1) + bus.frames());
}

}  // namespace

TEST(AudioPushFifoBehaviorTest, EqualSizeIsPassedThrough) {
  const AudioBus* delivered = nullptr;
  AudioPushFifo fifo(base::Bind(
      [](const AudioBus** out, const AudioBus& bus, int delay) {
        *out = &bus;
        EXPECT_EQ(0, delay);
      },
      &delivered));
  fifo.Reset(64);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 64);
  fifo.Push(*bus);
  // Comparing addresses shows that no copy was made.
  EXPECT_EQ(bus.get(), delivered);
}

// Frames queued before a channel-count change cannot be carried over; they
// must come out as silence, not as uninitialised memory.
TEST(AudioPushFifoBehaviorTest, ChannelChangeZeroesQueuedFrames) {
  std::vector<int> delays;
  std::vector<float> samples;
  AudioPushFifo fifo(base::Bind(&Record, &delays, &samples));
  fifo.Reset(8);
  std::unique_ptr<AudioBus> mono = AudioBus::Create(1, 3);
  for (int i = 0; i < 3; ++i)
    mono->channel(0)[i] = 1.0f;
  fifo.Push(*mono);

  std::unique_ptr<AudioBus> stereo = AudioBus::Create(2, 5);
  for (int ch = 0; ch < 2; ++ch)
    std::fill(stereo->channel(ch), stereo->channel(ch) + 5, 0.5f);
  // 3 queued and 5 new frames fill the 8-frame bus, which is now stereo and begins 3 frames before
  // this push.
  fifo.Push(*stereo);

  ASSERT_EQ((std::vector<int>{-3}), delays);
  EXPECT_EQ((std::vector<float>{0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}), samples);
}

TEST(AudioPushFifoBehaviorTest, MisuseIsFatal) {
  std::vector<int> delays;
  std::vector<float> samples;
  AudioPushFifo fifo(base::Bind(&Record, &delays, &samples));
  std::unique_ptr<AudioBus> bus = AudioBus::Create(1, 4);
  EXPECT_DEATH(fifo.Push(*bus), "frames_per_buffer_ > 0");
  EXPECT_DEATH(fifo.Reset(0), "frames_per_buffer > 0");
  // The extra parentheses keep this from being parsed as a function declaration.
  EXPECT_DEATH({ AudioPushFifo null_fifo((AudioPushFifo::OutputCallback())); },
               "!callback_.is_null\\(\\)");
}

}  // namespace media
