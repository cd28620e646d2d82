#ifndef MEDIA_FILTERS_BLOCKING_URL_PROTOCOL_H_
#define MEDIA_FILTERS_BLOCKING_URL_PROTOCOL_H_

#include <stdint.h>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/waitable_event.h"
#include "media/filters/ffmpeg_glue.h"

namespace media {

class DataSource;

// Turns the asynchronous DataSource into the blocking reads FFmpeg expects.
// Reads block the calling thread, which must not be the one that answers the
// data source's callbacks when those are asynchronous.
class BlockingUrlProtocol : public FFmpegURLProtocol {
 public:
  // |data_source| must outlive the protocol; |error_cb| runs once, on the
  // reading thread, when the data source reports a read error.
  BlockingUrlProtocol(DataSource* data_source, const base::Closure& error_cb);
  ~BlockingUrlProtocol() override;

  // Releases a blocked read and fails every later one; final. May be called
  // from any thread.
  void Abort();

  int Read(int size, uint8_t* data) override;
  bool GetPosition(int64_t* position_out) override;
  bool SetPosition(int64_t position) override;
  bool GetSize(int64_t* size_out) override;
  bool IsStreaming() override;

 private:
  // The events outlive the protocol as long as a read callback holds them,
  // so a data source that answers an abandoned read late touches nothing
  // freed.
  struct ReadState : public base::RefCountedThreadSafe<ReadState> {
    ReadState();
    void SignalReadCompleted(int size);

    base::WaitableEvent aborted;
    base::WaitableEvent read_complete;
    // Written before |read_complete| is signalled, read after the wait.
    int last_read_bytes;

   private:
    friend class base::RefCountedThreadSafe<ReadState>;
    ~ReadState();
  };

  DataSource* data_source_;
  base::Closure error_cb_;
  const scoped_refptr<ReadState> state_;
  int64_t read_position_;

  DISALLOW_COPY_AND_ASSIGN(BlockingUrlProtocol);
};

}  // namespace media

#endif  // MEDIA_FILTERS_BLOCKING_URL_PROTOCOL_H_
