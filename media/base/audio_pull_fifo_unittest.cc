#include "media/base/audio_pull_fifo.h"

#include <memory>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

const int kMaxFramesInFifo = 2048;

// The producer writes a running frame counter into every channel.
class AudioPullFifoTest : public testing::Test {
 public:
  AudioPullFifoTest()
      : pull_fifo_(2, kMaxFramesInFifo,
                   base::Bind(&AudioPullFifoTest::ProvideInput, base::Unretained(this))),
        audio_bus_(AudioBus::Create(2, kMaxFramesInFifo)),
        next_sample_value_(0) {}

  void ProvideInput(int frame_delay, AudioBus* audio_bus) {
    delays_.push_back(frame_delay);
    EXPECT_EQ(audio_bus_->channels(), audio_bus->channels());
    EXPECT_EQ(pull_size_, audio_bus->frames());
    for (int i = 0; i < audio_bus->frames(); ++i) {
      for (int ch = 0; ch < audio_bus->channels(); ++ch)
        audio_bus->channel(ch)[i] = next_sample_value_;
      ++next_sample_value_;
    }
  }

  // Consumes |frames| and checks they continue the counter from |first|.
  void ConsumeAndVerify(int frames, int first) {
    SCOPED_TRACE(frames);
    pull_fifo_.Consume(audio_bus_.get(), frames);
    for (int ch = 0; ch < audio_bus_->channels(); ++ch) {
      for (int i = 0; i < frames; ++i)
        ASSERT_FLOAT_EQ(first + i, audio_bus_->channel(ch)[i]) << "i=" << i;
    }
  }

 protected:
  AudioPullFifo pull_fifo_;
  std::unique_ptr<AudioBus> audio_bus_;
  int next_sample_value_;
  // Every pull asks for a whole buffer of the FIFO's size.
  int pull_size_ = kMaxFramesInFifo;
  std::vector<int> delays_;
};

}  // namespace

// A fresh FIFO pulls once with delay 0 for any request up to its size.
TEST_F(AudioPullFifoTest, FirstConsumePullsOnce) {
  EXPECT_EQ(kMaxFramesInFifo, pull_fifo_.SizeInFrames());
  for (int frames : {544, 512, 441, 433, 2048}) {
    pull_fifo_.Clear();
    next_sample_value_ = 0;
    delays_.clear();
    ConsumeAndVerify(frames, 0);
    EXPECT_EQ((std::vector<int>{0}), delays_);
  }
}

TEST_F(AudioPullFifoTest, LeftoversComeFirst) {
  AudioPullFifo fifo(2, 128, base::Bind(&AudioPullFifoTest::ProvideInput, base::Unretained(this)));
  std::unique_ptr<AudioBus> dest = AudioBus::Create(2, 300);
  pull_size_ = 128;

  fifo.Consume(dest.get(), 28);  // 100 left over.
  delays_.clear();
  fifo.Consume(dest.get(), 300);
  EXPECT_EQ((std::vector<int>{100, 228}), delays_);
  for (int i = 0; i < 300; ++i)
    ASSERT_FLOAT_EQ(28 + i, dest->channel(1)[i]) << "i=" << i;

  // 56 frames are left: a request of 56 needs no pull.
  delays_.clear();
  fifo.Consume(dest.get(), 56);
  EXPECT_TRUE(delays_.empty());
  EXPECT_FLOAT_EQ(328, dest->channel(0)[0]);

  fifo.Consume(dest.get(), 0);
  fifo.Consume(dest.get(), -5);
  EXPECT_TRUE(delays_.empty());

  fifo.Clear();
  fifo.Consume(dest.get(), 1);
  EXPECT_EQ((std::vector<int>{0}), delays_);
}

TEST_F(AudioPullFifoTest, MisuseIsFatal) {
  std::unique_ptr<AudioBus> small = AudioBus::Create(2, 10);
  EXPECT_DEATH(pull_fifo_.Consume(small.get(), 11), "frames_to_consume <= destination->frames");
  std::unique_ptr<AudioBus> mono = AudioBus::Create(1, 10);
  EXPECT_DEATH(pull_fifo_.Consume(mono.get(), 10), "destination->channels\\(\\)");
}

}  // namespace media
