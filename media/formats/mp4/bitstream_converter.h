#ifndef MEDIA_FORMATS_MP4_BITSTREAM_CONVERTER_H_
#define MEDIA_FORMATS_MP4_BITSTREAM_CONVERTER_H_

#include <stdint.h>

#include <vector>

#include "base/memory/ref_counted.h"
#include "media/base/subsample_entry.h"

namespace media {
namespace mp4 {

// Rewrites one frame of a track into the form its decoder expects, keeping
// the frame's subsample map in step with the bytes it changes. Shared by the
// sample entry and every copy of it.
class BitstreamConverter : public base::RefCountedThreadSafe<BitstreamConverter> {
 public:
  virtual bool ConvertFrame(std::vector<uint8_t>* frame_buf, bool is_keyframe,
                            std::vector<SubsampleEntry>* subsamples) const = 0;

 protected:
  friend class base::RefCountedThreadSafe<BitstreamConverter>;
  virtual ~BitstreamConverter();
};

}  // namespace mp4
}  // namespace media

#endif  // MEDIA_FORMATS_MP4_BITSTREAM_CONVERTER_H_
