#ifndef MEDIA_BASE_FAKE_DEMUXER_STREAM_H_
#define MEDIA_BASE_FAKE_DEMUXER_STREAM_H_

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/demuxer_stream.h"
#include "media/base/video_decoder_config.h"
#include "ui/gfx/geometry/size.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

// A scripted video stream for tests: |num_configs| configs, each followed by
// |num_buffers_in_one_config| fake buffers, then end of stream. A chosen read
// can be held and released later. Answers are posted.
class FakeDemuxerStream : public DemuxerStream {
 public:
  FakeDemuxerStream(int num_configs, int num_buffers_in_one_config, bool is_encrypted);
  ~FakeDemuxerStream() override;

  // DemuxerStream implementation.
  void Read(const ReadCB& read_cb) override;
  AudioDecoderConfig audio_decoder_config() override;
  VideoDecoderConfig video_decoder_config() override;
  Type type() const override;
  bool SupportsConfigChanges() override;
  VideoRotation video_rotation() override;

  int num_buffers_returned() const { return num_buffers_returned_; }

  // The next read to arrive stays pending until SatisfyRead().
  void HoldNextRead();

  // The next read that would announce a config change stays pending.
  void HoldNextConfigChangeRead();

  // Serves the held read.
  void SatisfyRead();

  // Serves the held read and holds the one after it.
  void SatisfyReadAndHoldNext();

  // Cancels any hold and aborts a pending read.
  void Reset();

  // Reset(), then back to the first buffer; the current config stays.
  void SeekToStart();

  // The next read served is end of stream.
  void SeekToEndOfStream();

 private:
  void UpdateVideoDecoderConfig();
  void DoRead();

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  const int num_configs_;
  const int num_buffers_in_one_config_;
  const bool config_changes_;
  const bool is_encrypted_;

  int num_configs_left_;

  // Buffers before the next config change or end of stream.
  int num_buffers_left_in_current_config_;

  int num_buffers_returned_;

  base::TimeDelta current_timestamp_;
  base::TimeDelta duration_;

  gfx::Size next_coded_size_;
  VideoDecoderConfig video_decoder_config_;

  ReadCB read_cb_;

  int next_read_num_;
  // The number of the read to hold; -1 for none.
  int read_to_hold_;

  DISALLOW_COPY_AND_ASSIGN(FakeDemuxerStream);
};

}  // namespace media

#endif  // MEDIA_BASE_FAKE_DEMUXER_STREAM_H_
