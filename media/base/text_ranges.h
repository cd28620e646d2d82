#ifndef MEDIA_BASE_TEXT_RANGES_H_
#define MEDIA_BASE_TEXT_RANGES_H_

#include <stddef.h>
#include <stdint.h>

#include <map>

#include "base/macros.h"
#include "base/time/time.h"

namespace media {

// Remembers which cue start times of one text track were already delivered,
// so that cues read again after a seek are recognised. Start times must
// arrive in non-decreasing order between calls to Reset().
class TextRanges {
 public:
  TextRanges();
  ~TextRanges();

  // Forgets the current position; the recorded ranges stay. Called when the
  // cue stream restarts at an arbitrary time.
  void Reset();

  // Records one cue; true when no earlier pass delivered it.
  bool AddCue(base::TimeDelta start_time);

  size_t RangeCountForTesting() const;

 private:
  // The start times from its key to last_time(), both inclusive.
  class Range {
   public:
    explicit Range(base::TimeDelta start_time);

    // Resets the pass count for a pass that enters the range at |start_time|.
    void ResetCount(base::TimeDelta start_time);

    // Extends the range to a later cue.
    void SetLastTime(base::TimeDelta last_time);

    // Takes over the end of a range this one has grown into.
    void Merge(const Range& next, base::TimeDelta start_time);

    // |start_time| is at most last_time(); true for one cue more at
    // last_time() than any earlier pass delivered.
    bool AddCue(base::TimeDelta start_time);

    base::TimeDelta last_time() const { return last_time_; }

   private:
    base::TimeDelta last_time_;

    // The most cues at last_time_ that one pass delivered.
    int32_t peak_count_;

    // Cues at last_time_ delivered in the current pass.
    int32_t count_;
  };

  typedef std::map<base::TimeDelta, Range> RangeMap;

  void NewRange(base::TimeDelta start_time);

  RangeMap ranges_by_start_;

  // The range the cue stream is inside or extending; end() for none.
  RangeMap::iterator curr_range_itr_;

  DISALLOW_COPY_AND_ASSIGN(TextRanges);
};

}  // namespace media

#endif  // MEDIA_BASE_TEXT_RANGES_H_
