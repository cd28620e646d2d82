/*
 * Steps through the run-length entries by counting down the samples left in the current one; a
 * count of zero marks the walk as finished.
 */
#include "media/formats/mp4/sample_to_group_iterator.h"

#include "base/logging.h"

namespace media {
namespace mp4 {

SampleToGroupIterator::SampleToGroupIterator(const SampleToGroup& sample_to_group)
    : table_(sample_to_group.entries), position_(table_.begin()), samples_left_(0) {
  // Entries of no samples are skipped.
  for (; position_ != table_.end(); ++position_) {
    samples_left_ = position_->sample_count;
    if (samples_left_ > 0)
      break;
  }
}

SampleToGroupIterator::~SampleToGroupIterator() {}

bool SampleToGroupIterator::Advance() {
  CHECK(IsValid());

  --samples_left_;
  // A loop, not a single test, so that entries of no samples are passed over too.
  while (samples_left_ == 0) {
    ++position_;
    if (position_ == table_.end())
      return false;
    samples_left_ = position_->sample_count;
  }
  return true;
}

}  // namespace mp4
}  // namespace media
