/*
 * Holds the out-of-line constructor and destructors of the two demuxer interfaces.
 */
#include "media/base/demuxer.h"

namespace media {

DemuxerHost::~DemuxerHost() = default;

Demuxer::Demuxer() = default;

Demuxer::~Demuxer() = default;

}  // namespace media
