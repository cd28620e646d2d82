/*
 * Takes a fake output stream from creation to release on one message loop and checks the size,
 * delay and skipped frame count of each read, and that it runs on the loop's thread.
 */
#include "media/audio/fake_audio_output_stream.h"

#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/fake_audio_log_factory.h"
#include "media/audio/fake_audio_manager.h"
#include "media/audio/mock_audio_source_callback.h"

using ::testing::_;
using ::testing::Eq;

namespace media {

TEST(FakeAudioOutputStreamTest, PullsBuffersOnTheWorkerWithZeroDelay) {
  base::TestMessageLoop message_loop;
  FakeAudioLogFactory log_factory;
  FakeAudioManager manager(message_loop.task_runner(), message_loop.task_runner(),
                           &log_factory);
  const AudioParameters params(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, 44100, 16,
                               128);
  AudioOutputStream* stream =
      manager.MakeAudioOutputStream(params, std::string(), AudioManager::LogCallback());
  ASSERT_TRUE(stream);
  ASSERT_TRUE(stream->Open());

  MockAudioSourceCallback source;
  base::RunLoop run_loop;
  int calls = 0;
  // A fourth call would fail the test, so the loop quits from within the third, and Stop() follows
  // before the loop could run again.
  EXPECT_CALL(source, OnMoreData(Eq(base::TimeDelta()), _, 0, _))
      .Times(3)
      .WillRepeatedly(::testing::Invoke([&](base::TimeDelta, base::TimeTicks, int, AudioBus* bus) {
        EXPECT_TRUE(message_loop.task_runner()->BelongsToCurrentThread());
        EXPECT_EQ(128, bus->frames());
        if (++calls == 3)
          run_loop.Quit();
        return bus->frames();
      }));
  stream->Start(&source);
  run_loop.Run();
  stream->Stop();
  stream->Close();
  // Close() has handed the stream back, so the manager counts none.
  EXPECT_EQ(0, manager.output_stream_count());
}

}  // namespace media
