/*
 * Gives its caller a file-like view of a DataSource, with a current position. Each read issues one
 * request there, then sleeps until either the request completes or the protocol is aborted. The
 * position moves only by bytes read or by an accepted seek. It has no lock, so reads and seeks
 * belong on one thread, while Abort touches just the shared events.
 */
#include "media/filters/blocking_url_protocol.h"

#include <errno.h>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/data_source.h"

extern "C" {
#include <libavutil/error.h>
}

namespace media {

// |aborted| resets manually, so once set it fails all later reads. |read_complete| resets itself
// when a wait consumes it, so the next read can't wake on an old answer.
BlockingUrlProtocol::ReadState::ReadState()
    : aborted(base::WaitableEvent::ResetPolicy::MANUAL,
              base::WaitableEvent::InitialState::NOT_SIGNALED),
      read_complete(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                    base::WaitableEvent::InitialState::NOT_SIGNALED),
      last_read_bytes(0) {}

BlockingUrlProtocol::ReadState::~ReadState() {}

void BlockingUrlProtocol::ReadState::SignalReadCompleted(int size) {
  last_read_bytes = size;
  read_complete.Signal();
}

BlockingUrlProtocol::BlockingUrlProtocol(DataSource* data_source, const base::Closure& error_cb)
    : data_source_(data_source), error_cb_(error_cb), state_(new ReadState()), read_position_(0) {}

BlockingUrlProtocol::~BlockingUrlProtocol() {}

void BlockingUrlProtocol::Abort() {
  state_->aborted.Signal();
}

int BlockingUrlProtocol::Read(int size, uint8_t* data) {
  if (state_->aborted.IsSignaled())
    return AVERROR(EIO);

  // Reads at or past the end never reach the data source.
  int64_t file_size;
  if (data_source_->GetSize(&file_size) && read_position_ >= file_size)
    return 0;

  data_source_->Read(read_position_, size, data,
                     base::Bind(&ReadState::SignalReadCompleted, state_));

  // The aborted event comes first, so it wins when both are signalled.
  base::WaitableEvent* events[] = {&state_->aborted, &state_->read_complete};
  if (base::WaitableEvent::WaitMany(events, 2) == 0)
    return AVERROR(EIO);

  const int result = state_->last_read_bytes;
  // Tested before the general error case: this result fails one read but leaves the protocol
  // usable, and |error_cb_| isn't run.
  if (result == DataSource::kAborted)
    return AVERROR(EIO);
  if (result < 0) {
    state_->aborted.Signal();
    error_cb_.Run();
    return AVERROR(EIO);
  }
  // A source never reports more than was asked for; clamp a broken one.
  const int bytes = result > size ? size : result;
  read_position_ += bytes;
  return bytes;
}

bool BlockingUrlProtocol::GetPosition(int64_t* position_out) {
  *position_out = read_position_;
  return true;
}

bool BlockingUrlProtocol::SetPosition(int64_t position) {
  int64_t file_size;
  // The end itself is a valid position. If the size is unknown, only negative positions are
  // refused.
  if ((data_source_->GetSize(&file_size) && position > file_size) || position < 0)
    return false;
  read_position_ = position;
  return true;
}

bool BlockingUrlProtocol::GetSize(int64_t* size_out) {
  return data_source_->GetSize(size_out);
}

bool BlockingUrlProtocol::IsStreaming() {
  return data_source_->IsStreaming();
}

}  // namespace media
