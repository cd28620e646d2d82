#ifndef MEDIA_BASE_MEDIA_FILE_CHECKER_H_
#define MEDIA_BASE_MEDIA_FILE_CHECKER_H_

#include "base/files/file.h"
#include "base/macros.h"
#include "base/time/time.h"

namespace base {
class TickClock;
class TimeDelta;
}

namespace media {

// Judges whether an opened file is decodable media by decoding its audio and
// video streams for a bounded time.
class MediaFileChecker {
 public:
  explicit MediaFileChecker(base::File file);
  ~MediaFileChecker();

  // Decodes for at most |check_time| (never more than 5 seconds, measured
  // between packets); true when the container opens, some stream has a
  // decoder and decoding runs without error until the time is up or the
  // file ends. The file is used up: later calls fail.
  bool Start(base::TimeDelta check_time);

  // The clock the check time is measured on; not owned. Null for the
  // system's.
  void set_tick_clock_for_testing(base::TickClock* clock) { tick_clock_ = clock; }

 private:
  base::TimeTicks NowTicks() const;

  base::File file_;
  base::TickClock* tick_clock_;

  DISALLOW_COPY_AND_ASSIGN(MediaFileChecker);
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_FILE_CHECKER_H_
