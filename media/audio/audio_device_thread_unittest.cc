/*
 * Tests the audio device thread and the two functions that read segment heads. The thread tests
 * play the host through TestStreamHost: it sends a word over the socket and waits for the count
 * that ThreadMain returns, so a finished Exchange also means that Process has run. The protocol
 * tests need no thread; they pass layouts and heads with extreme values straight to the checking
 * functions.
 */
#include "media/audio/audio_device_thread.h"

#include <string.h>

#include <atomic>
#include <limits>
#include <vector>

#include "gtest/gtest.h"
#include "media/audio/audio_test_util.h"

namespace media {
namespace {

const AudioParameters kParams(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_MONO, 48000,
                              16, 128);

// Uses the whole region as one segment, so the constructor's check that the length divides evenly
// holds for any length.
class RecordingCallback : public AudioDeviceThread::Callback {
 public:
  RecordingCallback(base::SharedMemoryHandle handle, int length)
      : AudioDeviceThread::Callback(kParams, handle, length, 1) {}

  // A failed assertion returns from here with the memory unmapped; InitializeOnAudioThread then
  // returns false and the thread ends without serving a word.
  void MapSharedMemory() override { ASSERT_TRUE(shared_memory_.Map(memory_length_)); }
  void Process(uint32_t pending_data) override {
    words.push_back(pending_data);
    ++calls;
  }

  // Written on the audio thread, read after the host saw the answer.
  std::vector<uint32_t> words;
  std::atomic<int> calls{0};
};

class AudioDeviceThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.Init(kLength));
    callback_.reset(new RecordingCallback(host_.ClientMemory(), kLength));
  }

  void StartThread() {
    thread_.reset(new AudioDeviceThread(callback_.get(), host_.ClientSocket(), "AudioTest"));
  }

  uint32_t Exchange(uint32_t word) { return host_.Exchange(word); }

  static const int kLength = 1024;
  TestStreamHost host_;
  std::unique_ptr<RecordingCallback> callback_;
  // Declared last and so destroyed first: its destructor joins the thread before the callback and
  // the host, which the thread uses, go away.
  std::unique_ptr<AudioDeviceThread> thread_;
};

// The answer counts all words, while Process sees just 5 and 7: four exchanges return 1 to 4 but
// leave two recorded words.
TEST_F(AudioDeviceThreadTest, AnswersEveryWordWithTheRunningCount) {
  StartThread();
  EXPECT_EQ(1u, Exchange(kNoProcessingWord));
  EXPECT_EQ(0, callback_->calls);
  EXPECT_EQ(2u, Exchange(5));
  EXPECT_EQ(3u, Exchange(kNoProcessingWord));
  EXPECT_EQ(4u, Exchange(7));
  EXPECT_EQ((std::vector<uint32_t>{5, 7}), callback_->words);
  thread_.reset();
}

TEST_F(AudioDeviceThreadTest, EndsWhenTheHostCloses) {
  StartThread();
  EXPECT_EQ(1u, Exchange(0));
  // With the host's end closed the thread's next Receive comes up short, which ends its loop; the
  // reset then joins it.
  host_.socket().Close();
  thread_.reset();
  EXPECT_EQ(1, callback_->calls);
}

TEST_F(AudioDeviceThreadTest, DestructionWakesAWaitingThread) {
  StartThread();
  // Shutdown in the destructor makes the pending Receive return; without it the join would wait
  // forever.
  thread_.reset();
  EXPECT_EQ(0, callback_->calls);
}

TEST(AudioDeviceProtocolTest, LayoutChecks) {
  // Zero segments are refused before the division. 321 bytes leave a remainder of 1 over 10
  // segments, and 320 / 10 = 32 is under a minimum of 48.
  const struct {
    int length;
    int segments;
    int min_segment;
    bool valid;
  } cases[] = {
      {320, 10, 32, true},  {320, 0, 32, false},  {321, 10, 32, false}, {320, 10, 48, false},
      {240, 10, 16, false},  // 24-byte segments misalign the next data area.
      {-32, 1, 0, false},   {0, 1, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.valid, AudioDeviceThread::Callback::IsValidLayout(c.length, c.segments,
                                                                  c.min_segment))
        << c.length << " / " << c.segments;
  }
}

TEST(AudioDeviceProtocolTest, OutputHeadIsReadSafelyAndItsSkipCountCleared) {
  AudioOutputBufferParameters head = {};
  OutputRenderRequest request;
  // One byte short of a head is already refused.
  EXPECT_FALSE(ReadOutputBufferParameters(&head, sizeof(head) - 1, &request));

  head.frames_skipped = 3;
  head.delay = 20000;
  head.delay_timestamp = 123456;
  ASSERT_TRUE(ReadOutputBufferParameters(&head, sizeof(head), &request));
  EXPECT_EQ(3, request.frames_skipped);
  EXPECT_EQ(0u, head.frames_skipped);
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(20), request.delay);
  EXPECT_EQ(123456, (request.delay_timestamp - base::TimeTicks()).InMicroseconds());

  // Values no renderer can take are brought into range.
  head.frames_skipped = std::numeric_limits<uint32_t>::max();
  // A negative delay becomes zero, and the skip count above is capped at the largest int.
  head.delay = -5;
  head.delay_timestamp = std::numeric_limits<int64_t>::max();
  ASSERT_TRUE(ReadOutputBufferParameters(&head, sizeof(head), &request));
  EXPECT_EQ(std::numeric_limits<int>::max(), request.frames_skipped);
  EXPECT_EQ(base::TimeDelta(), request.delay);
}

TEST(AudioDeviceProtocolTest, InputHeadIsReadSafely) {
  InputCaptureInfo info;
  AudioInputBufferParameters head = {0.25, 0, 0, 7, false, {}};
  EXPECT_FALSE(ReadInputBufferParameters(&head, sizeof(head) - 1, 192, &info));

  // 1920 / 192 is 10 ms, and 1919 / 192 = 9.99 rounds down to 9. Rates of zero or less give 0
  // without dividing; at 0.001 bytes a millisecond the quotient is about 4.3e12 and is capped.
  const struct {
    uint32_t delay_bytes;
    double bytes_per_ms;
    int delay_ms;
  } kCases[] = {
      // 48000 Hz stereo 16-bit.
      {1920, 192, 10},
      {1919, 192, 9},
      // A format without a whole byte rate, or a rate that would overflow.
      {0xFFFFFFFFu, 0, 0},
      {0xFFFFFFFFu, -1, 0},
      {0xFFFFFFFFu, 0.001, std::numeric_limits<int>::max()},
  };
  for (const auto& c : kCases) {
    head.hardware_delay_bytes = c.delay_bytes;
    ASSERT_TRUE(ReadInputBufferParameters(&head, sizeof(head), c.bytes_per_ms, &info));
    EXPECT_EQ(c.delay_ms, info.delay_milliseconds) << c.delay_bytes << " / " << c.bytes_per_ms;
    EXPECT_EQ(7u, info.id);
    EXPECT_EQ(0.25, info.volume);
  }

  // Any non-zero key byte is a key press.
  for (uint8_t key : {0, 1, 0xFF}) {
    // The byte is copied in raw because assigning to the bool field would turn 0xFF into true,
    // stored as 1.
    memcpy(reinterpret_cast<uint8_t*>(&head) + offsetof(AudioInputBufferParameters, key_pressed),
           &key, 1);
    ASSERT_TRUE(ReadInputBufferParameters(&head, sizeof(head), 192, &info));
    EXPECT_EQ(key != 0, info.key_pressed) << int{key};
  }
}

}  // namespace
}  // namespace media
