/*
 * Tells new cues from repeated ones by keeping separate ranges of covered start times, keyed by
 * their first time. After Reset(), the next AddCue() finds or creates the range to work in; later
 * calls extend it, count cues at its end or merge it with the range that follows.
 */
#include "media/base/text_ranges.h"

#include "base/logging.h"

namespace media {

TextRanges::TextRanges() : curr_range_itr_(ranges_by_start_.end()) {}

TextRanges::~TextRanges() = default;

void TextRanges::Reset() {
  curr_range_itr_ = ranges_by_start_.end();
}

bool TextRanges::AddCue(base::TimeDelta start_time) {
  if (curr_range_itr_ == ranges_by_start_.end()) {
    if (ranges_by_start_.empty() ||
        start_time < ranges_by_start_.begin()->first) {
      NewRange(start_time);
      return true;
    }

    // The range with the greatest key not above |start_time|.
    RangeMap::iterator itr = ranges_by_start_.upper_bound(start_time);
    // The first key is not above |start_time|, so stepping back is valid. With keys 0 and 10, time
    // 4 finds 10 and steps back to 0.
    --itr;
    DCHECK(start_time >= itr->first);

    Range& range = itr->second;
    if (start_time > range.last_time()) {
      NewRange(start_time);
      return true;
    }

    range.ResetCount(start_time);
    curr_range_itr_ = itr;
    return false;
  }

  DCHECK(start_time >= curr_range_itr_->first);

  Range& curr_range = curr_range_itr_->second;
  if (start_time <= curr_range.last_time())
    return curr_range.AddCue(start_time);

  RangeMap::iterator next_range_itr = std::next(curr_range_itr_);
  if (next_range_itr == ranges_by_start_.end() ||
      start_time < next_range_itr->first) {
    DCHECK(next_range_itr == ranges_by_start_.end() ||
           next_range_itr->first > curr_range.last_time());
    curr_range.SetLastTime(start_time);
    return true;
  }

  // The pass has reached the next range: the two become one, and the cue
  // at its key was delivered before.
  DCHECK(next_range_itr->first > curr_range.last_time());
  DCHECK(start_time <= next_range_itr->first);
  // Merge() reads the next range, so it must come before the erase. Erasing from a map leaves
  // |curr_range_itr_| valid.
  curr_range.Merge(next_range_itr->second, start_time);
  ranges_by_start_.erase(next_range_itr);
  return false;
}

size_t TextRanges::RangeCountForTesting() const {
  return ranges_by_start_.size();
}

void TextRanges::NewRange(base::TimeDelta start_time) {
  auto result = ranges_by_start_.insert(std::make_pair(start_time, Range(start_time)));
  DCHECK(result.second);
  curr_range_itr_ = result.first;
}

TextRanges::Range::Range(base::TimeDelta start_time)
    : last_time_(start_time), peak_count_(1), count_(1) {}

void TextRanges::Range::ResetCount(base::TimeDelta start_time) {
  // Entering at the last time already counts as one cue there; entering earlier counts none.
  count_ = (start_time < last_time_) ? 0 : 1;
}

void TextRanges::Range::SetLastTime(base::TimeDelta last_time) {
  last_time_ = last_time;
  // The old counts belonged to the previous last time, so both restart with this cue.
  peak_count_ = 1;
  count_ = 1;
}

void TextRanges::Range::Merge(const Range& next, base::TimeDelta start_time) {
  last_time_ = next.last_time_;
  peak_count_ = next.peak_count_;
  ResetCount(start_time);
}

bool TextRanges::Range::AddCue(base::TimeDelta start_time) {
  if (start_time < last_time_) {
    DCHECK(count_ == 0);
    return false;
  }

  DCHECK(start_time == last_time_);
  ++count_;
  // With a peak of 2, the first two cues at this time are repeats; the third is new and raises the
  // peak to 3.
  if (count_ <= peak_count_)
    return false;

  ++peak_count_;
  return true;
}

}  // namespace media
