#ifndef MEDIA_FORMATS_MP4_ES_DESCRIPTOR_H_
#define MEDIA_FORMATS_MP4_ES_DESCRIPTOR_H_

#include <stdint.h>

#include <vector>

namespace media {

class BitReader;

namespace mp4 {

// The object type indications this reader knows.
enum ObjectType {
  kForbidden = 0,
  kISO_14496_3 = 0x40,     // MPEG-4 AAC
  kISO_13818_7_LC = 0x67,  // MPEG-2 AAC low complexity
};

// The elementary stream descriptor of an 'esds' box (ISO/IEC 14496-1), as far
// as audio playback needs it: the object type and the decoder-specific
// information (an AudioSpecificConfig for AAC).
class ESDescriptor {
 public:
  // Whether |object_type| is one of the AAC types.
  static bool IsAAC(uint8_t object_type);

  ESDescriptor();
  ~ESDescriptor();

  bool Parse(const std::vector<uint8_t>& data);

  uint8_t object_type() const { return object_type_; }
  const std::vector<uint8_t>& decoder_specific_info() const { return decoder_specific_info_; }

 private:
  enum Tag {
    kESDescrTag = 0x03,
    kDecoderConfigDescrTag = 0x04,
    kDecoderSpecificInfoTag = 0x05,
  };

  bool ParseDecoderConfigDescriptor(BitReader* reader);
  bool ParseDecoderSpecificInfo(BitReader* reader);

  uint8_t object_type_;
  std::vector<uint8_t> decoder_specific_info_;
};

}  // namespace mp4
}  // namespace media

#endif  // MEDIA_FORMATS_MP4_ES_DESCRIPTOR_H_
