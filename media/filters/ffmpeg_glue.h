#ifndef MEDIA_FILTERS_FFMPEG_GLUE_H_
#define MEDIA_FILTERS_FFMPEG_GLUE_H_

#include <stddef.h>
#include <stdint.h>

#include "base/macros.h"

struct AVFormatContext;
struct AVIOContext;

namespace media {

// The byte source behind FFmpeg's custom I/O.
class FFmpegURLProtocol {
 public:
  // Copies up to |size| bytes into |data|; returns the count (0 at the end)
  // or a negative value on failure.
  virtual int Read(int size, uint8_t* data) = 0;

  virtual bool GetPosition(int64_t* position_out) = 0;

  // False when |position| is refused.
  virtual bool SetPosition(int64_t position) = 0;

  // False when the size is unknown.
  virtual bool GetSize(int64_t* size_out) = 0;

  // True when the source cannot seek.
  virtual bool IsStreaming() = 0;

 protected:
  virtual ~FFmpegURLProtocol() {}
};

// One FFmpeg format context that reads through an FFmpegURLProtocol.
class FFmpegGlue {
 public:
  // The most FFmpeg may allocate at once: five times a raw 4K frame of 16-bit
  // 4:4:4 (about 50 MB), the largest single buffer a legitimate file needs.
  static const size_t kMaxFFmpegAllocation = 256 * 1024 * 1024;

  // One-time, thread-safe FFmpeg set-up; any number of calls.
  static void InitializeFFmpeg();

  // |protocol| must outlive the glue.
  explicit FFmpegGlue(FFmpegURLProtocol* protocol);
  ~FFmpegGlue();

  // Opens the container; at most once per object.
  bool OpenContext();

  AVFormatContext* format_context() { return format_context_; }

 private:
  bool open_called_;
  AVFormatContext* format_context_;
  AVIOContext* avio_context_;

  DISALLOW_COPY_AND_ASSIGN(FFmpegGlue);
};

}  // namespace media

#endif  // MEDIA_FILTERS_FFMPEG_GLUE_H_
