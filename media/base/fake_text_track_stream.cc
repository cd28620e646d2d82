/*
 * Parks one read callback until the test answers it: Read() stores it, and SatisfyPendingRead(),
 * SendEosNotification() and AbortPendingRead() each finish it through RunReadCB(). A read made
 * after Stop() is still stored, then aborted by a task on the thread that created the stream, so
 * that thread needs a task runner at construction.
 */
#include "media/base/fake_text_track_stream.h"

#include <stdint.h>

#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/decoder_buffer.h"
#include "media/base/text_cue.h"

namespace media {

FakeTextTrackStream::FakeTextTrackStream()
    : task_runner_(base::ThreadTaskRunnerHandle::Get()), stopping_(false) {}

FakeTextTrackStream::~FakeTextTrackStream() {
  DCHECK(read_cb_.is_null());
}

void FakeTextTrackStream::Read(const ReadCB& read_cb) {
  DCHECK(!read_cb.is_null());
  DCHECK(read_cb_.is_null());
  OnRead();
  // Stored only after OnRead() returns, so an action on OnRead() cannot answer the read directly;
  // it has to post a task that does.
  read_cb_ = read_cb;

  // Posted rather than called, so that Read() returns before its callback runs.
  if (stopping_) {
    // Unretained: the stream outlives the loop run that answers.
    task_runner_->PostTask(FROM_HERE, base::Bind(&FakeTextTrackStream::AbortPendingRead,
                                                 base::Unretained(this)));
  }
}

DemuxerStream::Type FakeTextTrackStream::type() const {
  return DemuxerStream::TEXT;
}

bool FakeTextTrackStream::SupportsConfigChanges() {
  return false;
}

VideoRotation FakeTextTrackStream::video_rotation() {
  return VIDEO_ROTATION_0;
}

void FakeTextTrackStream::SatisfyPendingRead(const base::TimeDelta& start,
                                             const base::TimeDelta& duration,
                                             const std::string& id,
                                             const std::string& content,
                                             const std::string& settings) {
  DCHECK(!read_cb_.is_null());

  std::vector<uint8_t> side_data;
  // The cue text becomes the buffer's payload; id and settings ride in its side data.
  MakeSideData(id.begin(), id.end(), settings.begin(), settings.end(), &side_data);

  scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(
      reinterpret_cast<const uint8_t*>(content.data()), content.size(), side_data.data(),
      side_data.size());
  buffer->set_timestamp(start);
  buffer->set_duration(duration);
  buffer->set_is_key_frame(true);

  RunReadCB(kOk, buffer);
}

void FakeTextTrackStream::AbortPendingRead() {
  DCHECK(!read_cb_.is_null());
  RunReadCB(kAborted, nullptr);
}

void FakeTextTrackStream::SendEosNotification() {
  DCHECK(!read_cb_.is_null());
  // Also kOk: the buffer, not the status, marks the end of the stream.
  RunReadCB(kOk, DecoderBuffer::CreateEOSBuffer());
}

void FakeTextTrackStream::Stop() {
  // Set before the abort, so that a reader reading again from the aborted callback gets a posted
  // abort instead of waiting.
  stopping_ = true;
  if (!read_cb_.is_null())
    AbortPendingRead();
}

void FakeTextTrackStream::RunReadCB(Status status, const scoped_refptr<DecoderBuffer>& buffer) {
  ReadCB read_cb = read_cb_;
  read_cb_.Reset();
  read_cb.Run(status, buffer);
}

}  // namespace media
