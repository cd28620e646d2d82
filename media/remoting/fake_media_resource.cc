#include "media/remoting/fake_media_resource.h"

#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_util.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

using testing::_;
using testing::Invoke;

namespace media {
namespace remoting {

FakeDemuxerStream::FakeDemuxerStream(bool is_audio)
    : stream_type_(is_audio ? AUDIO : VIDEO) {
  if (is_audio) {
    audio_config_.Initialize(kCodecAAC, kSampleFormatS16, CHANNEL_LAYOUT_STEREO, 38400,
                             EmptyExtraData(), Unencrypted(), base::TimeDelta(), 0);
  } else {
    const gfx::Size size(640, 480);
    video_config_.Initialize(kCodecH264, H264PROFILE_BASELINE, PIXEL_FORMAT_I420,
                             COLOR_SPACE_SD_REC601, size, gfx::Rect(size), size,
                             EmptyExtraData(), Unencrypted());
  }
  ON_CALL(*this, Read(_)).WillByDefault(Invoke(this, &FakeDemuxerStream::FakeRead));
}

FakeDemuxerStream::~FakeDemuxerStream() = default;

AudioDecoderConfig FakeDemuxerStream::audio_decoder_config() {
  return audio_config_;
}

VideoDecoderConfig FakeDemuxerStream::video_decoder_config() {
  return video_config_;
}

DemuxerStream::Type FakeDemuxerStream::type() const {
  return stream_type_;
}

DemuxerStream::Liveness FakeDemuxerStream::liveness() const {
  return LIVENESS_UNKNOWN;
}

void FakeDemuxerStream::EnableBitstreamConverter() {}

bool FakeDemuxerStream::SupportsConfigChanges() {
  return false;
}

VideoRotation FakeDemuxerStream::video_rotation() {
  return VIDEO_ROTATION_0;
}

void FakeDemuxerStream::FakeRead(const ReadCB& read_cb) {
  if (buffer_queue_.empty()) {
    pending_read_cb_ = read_cb;
    return;
  }
  scoped_refptr<DecoderBuffer> buffer = std::move(buffer_queue_.front());
  buffer_queue_.pop_front();
  read_cb.Run(kOk, buffer);
}

void FakeDemuxerStream::CreateFakeFrame(size_t size, bool key_frame, int pts_ms) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i)
    data[i] = static_cast<uint8_t>(i & 0xFF);
  // A null pointer would make an end-of-stream buffer.
  static const uint8_t kNoData = 0;
  scoped_refptr<DecoderBuffer> buffer =
      DecoderBuffer::CopyFrom(size ? data.data() : &kNoData, size);
  buffer->set_timestamp(base::TimeDelta::FromMilliseconds(pts_ms));
  buffer->set_is_key_frame(key_frame);

  if (!pending_read_cb_.is_null()) {
    ReadCB read_cb = std::move(pending_read_cb_);
    pending_read_cb_.Reset();
    read_cb.Run(kOk, buffer);
    return;
  }
  buffer_queue_.push_back(std::move(buffer));
}

FakeMediaResource::FakeMediaResource() : demuxer_stream_(new FakeDemuxerStream(true)) {}

FakeMediaResource::~FakeMediaResource() = default;

std::vector<DemuxerStream*> FakeMediaResource::GetAllStreams() {
  return {demuxer_stream_.get()};
}

void FakeMediaResource::SetStreamStatusChangeCB(const StreamStatusChangeCB& /* cb */) {
  NOTIMPLEMENTED();
}

}  // namespace remoting
}  // namespace media
