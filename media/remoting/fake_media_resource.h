#ifndef MEDIA_REMOTING_FAKE_MEDIA_RESOURCE_H_
#define MEDIA_REMOTING_FAKE_MEDIA_RESOURCE_H_

#include <stdint.h>

#include <deque>
#include <memory>
#include <vector>

#include "base/macros.h"
#include "gmock/gmock.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_resource.h"
#include "media/base/video_decoder_config.h"

namespace media {

class DecoderBuffer;

namespace remoting {

// A stream whose buffers the test makes one at a time. Read is a mock whose
// default action is FakeRead, so a test can count reads and still be served.
class FakeDemuxerStream : public DemuxerStream {
 public:
  // An AAC audio stream when |is_audio|, else a 640x480 H.264 video stream.
  explicit FakeDemuxerStream(bool is_audio);
  ~FakeDemuxerStream() override;

  MOCK_METHOD1(Read, void(const ReadCB& read_cb));
  AudioDecoderConfig audio_decoder_config() override;
  VideoDecoderConfig video_decoder_config() override;
  Type type() const override;
  Liveness liveness() const override;
  void EnableBitstreamConverter() override;
  bool SupportsConfigChanges() override;
  VideoRotation video_rotation() override;

  // Answers at once with the oldest made buffer, or holds |read_cb| (in
  // place of any held one) until the next buffer is made.
  void FakeRead(const ReadCB& read_cb);

  // A |size|-byte buffer whose byte i is i modulo 256, stamped |pts_ms|;
  // a held read gets it at once, else it joins the queue.
  void CreateFakeFrame(size_t size, bool key_frame, int pts_ms);

 private:
  std::deque<scoped_refptr<DecoderBuffer>> buffer_queue_;
  ReadCB pending_read_cb_;
  const Type stream_type_;
  AudioDecoderConfig audio_config_;
  VideoDecoderConfig video_config_;

  DISALLOW_COPY_AND_ASSIGN(FakeDemuxerStream);
};

// A media resource of exactly one fake audio stream.
class FakeMediaResource : public MediaResource {
 public:
  FakeMediaResource();
  ~FakeMediaResource() override;

  std::vector<DemuxerStream*> GetAllStreams() override;
  void SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) override;

 private:
  std::unique_ptr<FakeDemuxerStream> demuxer_stream_;

  DISALLOW_COPY_AND_ASSIGN(FakeMediaResource);
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_FAKE_MEDIA_RESOURCE_H_
