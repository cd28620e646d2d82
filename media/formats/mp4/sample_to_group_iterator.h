#ifndef MEDIA_FORMATS_MP4_SAMPLE_TO_GROUP_ITERATOR_H_
#define MEDIA_FORMATS_MP4_SAMPLE_TO_GROUP_ITERATOR_H_

#include <stdint.h>

#include <vector>

#include "base/macros.h"
#include "media/formats/mp4/box_definitions.h"

namespace media {
namespace mp4 {

// Walks the run-length table of an 'sbgp' box one sample at a time. The box
// must outlive the iterator.
class SampleToGroupIterator {
 public:
  explicit SampleToGroupIterator(const SampleToGroup& sample_to_group);
  ~SampleToGroupIterator();

  // Moves to the next sample; false once past the last one.
  bool Advance();

  bool IsValid() const { return samples_left_ > 0; }

  // Only meaningful while valid.
  uint32_t group_description_index() const { return position_->group_description_index; }

 private:
  const std::vector<SampleToGroupEntry>& table_;
  std::vector<SampleToGroupEntry>::const_iterator position_;
  // Samples left in the current entry, the current one included.
  uint32_t samples_left_;

  DISALLOW_COPY_AND_ASSIGN(SampleToGroupIterator);
};

}  // namespace mp4
}  // namespace media

#endif  // MEDIA_FORMATS_MP4_SAMPLE_TO_GROUP_ITERATOR_H_
