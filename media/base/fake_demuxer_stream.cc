/*
 * Answers reads from a few counters instead of a real demuxer. Read stores the callback and either
 * leaves it pending, when its number is the one to hold, or goes to DoRead, which picks a buffer,
 * a config change or end of stream. The Satisfy methods enter DoRead later for a held read, and
 * Reset answers it as aborted. Reads are numbered from 0, and a number is used up just when DoRead
 * serves it. At most one read may be outstanding.
 */
#include "media/base/fake_demuxer_stream.h"

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/base/encryption_scheme.h"
#include "media/base/media_util.h"
#include "media/base/test_helpers.h"
#include "media/base/video_frame.h"
#include "ui/gfx/geometry/rect.h"

namespace media {

namespace {

const int kStartTimestampMs = 0;
const int kDurationMs = 30;
const int kStartWidth = 320;
const int kStartHeight = 240;
const int kWidthDelta = 4;
const int kHeightDelta = 3;
const uint8_t kKeyId[] = {0x00, 0x01, 0x02, 0x03};
const uint8_t kIv[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

}  // namespace

FakeDemuxerStream::FakeDemuxerStream(int num_configs,
                                     int num_buffers_in_one_config,
                                     bool is_encrypted)
    : task_runner_(base::ThreadTaskRunnerHandle::Get()),
      num_configs_(num_configs),
      num_buffers_in_one_config_(num_buffers_in_one_config),
      config_changes_(num_configs > 1),
      is_encrypted_(is_encrypted),
      read_to_hold_(-1) {
  DCHECK_GT(num_configs, 0);
  DCHECK_GT(num_buffers_in_one_config, 0);
  // The start state, as SeekToStart() restores it.
  num_configs_left_ = num_configs_;
  num_buffers_left_in_current_config_ = num_buffers_in_one_config_;
  num_buffers_returned_ = 0;
  current_timestamp_ = base::TimeDelta::FromMilliseconds(kStartTimestampMs);
  duration_ = base::TimeDelta::FromMilliseconds(kDurationMs);
  next_coded_size_ = gfx::Size(kStartWidth, kStartHeight);
  next_read_num_ = 0;
  // Consumes 320x240 for the first config and leaves 324x243 for the next, so the size must be set
  // above.
  UpdateVideoDecoderConfig();
}

FakeDemuxerStream::~FakeDemuxerStream() {}

void FakeDemuxerStream::Read(const ReadCB& read_cb) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(read_cb_.is_null());

  // The wrapper posts the answer to this thread's loop, so the callback never runs inside Read,
  // SatisfyRead or Reset.
  read_cb_ = BindToCurrentLoop(read_cb);

  if (read_to_hold_ == next_read_num_)
    return;

  // A held number already passed could never match again, and the hold would be lost.
  DCHECK(read_to_hold_ == -1 || read_to_hold_ > next_read_num_);
  DoRead();
}

AudioDecoderConfig FakeDemuxerStream::audio_decoder_config() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  NOTREACHED();
  return AudioDecoderConfig();
}

VideoDecoderConfig FakeDemuxerStream::video_decoder_config() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  return video_decoder_config_;
}

DemuxerStream::Type FakeDemuxerStream::type() const {
  DCHECK(task_runner_->BelongsToCurrentThread());
  return VIDEO;
}

bool FakeDemuxerStream::SupportsConfigChanges() {
  return config_changes_;
}

VideoRotation FakeDemuxerStream::video_rotation() {
  return VIDEO_ROTATION_0;
}

void FakeDemuxerStream::HoldNextRead() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  read_to_hold_ = next_read_num_;
}

// With 9 buffers per config and 5 reads served, 5 + 9 - 5 % 10 gives 9, the read after the ninth
// buffer; from 10 it gives 19. After the last config that read is end of stream, not a change.
void FakeDemuxerStream::HoldNextConfigChangeRead() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Config changes fall on the reads whose number leaves the remainder
  // |num_buffers_in_one_config_| when divided by one more than that.
  read_to_hold_ = next_read_num_ + num_buffers_in_one_config_ -
                  next_read_num_ % (num_buffers_in_one_config_ + 1);
}

void FakeDemuxerStream::SatisfyRead() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(read_to_hold_, next_read_num_);
  DCHECK(!read_cb_.is_null());

  read_to_hold_ = -1;
  DoRead();
}

void FakeDemuxerStream::SatisfyReadAndHoldNext() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(read_to_hold_, next_read_num_);
  DCHECK(!read_cb_.is_null());

  // DoRead adds one to next_read_num_ as well, so the two are equal again when the next Read
  // arrives.
  ++read_to_hold_;
  DoRead();
}

// The read number stays, so an aborted read uses up nothing: the same buffer or config change
// answers the next Read.
void FakeDemuxerStream::Reset() {
  read_to_hold_ = -1;

  if (!read_cb_.is_null())
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
}

void FakeDemuxerStream::SeekToStart() {
  Reset();
  DCHECK_EQ(-1, read_to_hold_);
  num_configs_left_ = num_configs_;
  num_buffers_left_in_current_config_ = num_buffers_in_one_config_;
  num_buffers_returned_ = 0;
  current_timestamp_ = base::TimeDelta::FromMilliseconds(kStartTimestampMs);
  duration_ = base::TimeDelta::FromMilliseconds(kDurationMs);
  next_coded_size_ = gfx::Size(kStartWidth, kStartHeight);
  // Back in step with the refilled counters, which HoldNextConfigChangeRead relies on.
  next_read_num_ = 0;
}

void FakeDemuxerStream::SeekToEndOfStream() {
  // Both must be zero: with buffers left DoRead would serve them first, and with configs left it
  // would announce a change.
  num_configs_left_ = 0;
  num_buffers_left_in_current_config_ = 0;
}

// Moves on by one size step per call. The visible area stays 320x240 and fits in each coded size,
// as none is smaller.
void FakeDemuxerStream::UpdateVideoDecoderConfig() {
  const gfx::Rect kVisibleRect(kStartWidth, kStartHeight);
  video_decoder_config_.Initialize(kCodecVP8, VIDEO_CODEC_PROFILE_UNKNOWN, PIXEL_FORMAT_YV12,
                                   COLOR_SPACE_UNSPECIFIED, next_coded_size_, kVisibleRect,
                                   next_coded_size_, EmptyExtraData(),
                                   is_encrypted_ ? AesCtrEncryptionScheme() : Unencrypted());
  next_coded_size_.Enlarge(kWidthDelta, kHeightDelta);
}

void FakeDemuxerStream::DoRead() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(!read_cb_.is_null());

  next_read_num_++;

  if (num_buffers_left_in_current_config_ == 0) {
    // End of stream, for good.
    if (num_configs_left_ == 0) {
      base::ResetAndReturn(&read_cb_).Run(kOk, DecoderBuffer::CreateEOSBuffer());
      return;
    }

    // The new config is in place when the answer arrives.
    num_buffers_left_in_current_config_ = num_buffers_in_one_config_;
    UpdateVideoDecoderConfig();
    base::ResetAndReturn(&read_cb_).Run(kConfigChanged, nullptr);
    return;
  }

  scoped_refptr<DecoderBuffer> buffer =
      CreateFakeVideoBufferForTest(video_decoder_config_, current_timestamp_, duration_);

  if (is_encrypted_) {
    buffer->set_decrypt_config(std::unique_ptr<DecryptConfig>(
        new DecryptConfig(std::string(reinterpret_cast<const char*>(kKeyId), sizeof(kKeyId)),
                          std::string(reinterpret_cast<const char*>(kIv), sizeof(kIv)),
                          std::vector<SubsampleEntry>())));
  }
  buffer->set_timestamp(current_timestamp_);
  buffer->set_duration(duration_);
  // Not touched by config changes, so timestamps run on: 0, 30, 60 ms.
  current_timestamp_ += duration_;

  num_buffers_left_in_current_config_--;
  // A config counts as done with its last buffer, not at the change. For 3 configs of 1 buffer the
  // count goes 2, 1, 0, with a change after 2 and after 1 and end of stream after 0.
  if (num_buffers_left_in_current_config_ == 0)
    num_configs_left_--;

  num_buffers_returned_++;
  base::ResetAndReturn(&read_cb_).Run(kOk, buffer);
}

}  // namespace media
