#ifndef MEDIA_BASE_FAKE_TEXT_TRACK_STREAM_H_
#define MEDIA_BASE_FAKE_TEXT_TRACK_STREAM_H_

#include <string>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "gmock/gmock.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/demuxer_stream.h"
#include "media/base/video_decoder_config.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

// A text stream whose one outstanding read waits until the test answers it
// with a cue, end of stream or an abort. Tests expect reads with OnRead().
class FakeTextTrackStream : public DemuxerStream {
 public:
  FakeTextTrackStream();
  ~FakeTextTrackStream() override;

  // DemuxerStream implementation.
  void Read(const ReadCB& read_cb) override;
  MOCK_METHOD(AudioDecoderConfig, audio_decoder_config, (), (override));
  MOCK_METHOD(VideoDecoderConfig, video_decoder_config, (), (override));
  Type type() const override;
  MOCK_METHOD(void, EnableBitstreamConverter, (), (override));
  bool SupportsConfigChanges() override;
  VideoRotation video_rotation() override;

  MOCK_METHOD(void, OnRead, ());

  void SatisfyPendingRead(const base::TimeDelta& start,
                          const base::TimeDelta& duration,
                          const std::string& id,
                          const std::string& content,
                          const std::string& settings);
  void AbortPendingRead();
  void SendEosNotification();

  // Aborts the outstanding read, and every later one from a posted task.
  void Stop();

 private:
  // Takes the read out first, so that the reader may read again from it.
  void RunReadCB(Status status, const scoped_refptr<DecoderBuffer>& buffer);

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  ReadCB read_cb_;
  bool stopping_;

  DISALLOW_COPY_AND_ASSIGN(FakeTextTrackStream);
};

}  // namespace media

#endif  // MEDIA_BASE_FAKE_TEXT_TRACK_STREAM_H_
