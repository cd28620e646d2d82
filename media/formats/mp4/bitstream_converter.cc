#include "media/formats/mp4/bitstream_converter.h"

namespace media {
namespace mp4 {

BitstreamConverter::~BitstreamConverter() {}

}  // namespace mp4
}  // namespace media
