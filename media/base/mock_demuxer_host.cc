/*
 * Keeps the mock's constructor and destructor, which gmock makes costly to compile, out of the
 * header.
 */
#include "media/base/mock_demuxer_host.h"

namespace media {

MockDemuxerHost::MockDemuxerHost() = default;
MockDemuxerHost::~MockDemuxerHost() = default;

}  // namespace media
