/*
 * Supplies the defaults a stream may keep: unknown liveness and an ignored converter request.
 */
#include "media/base/demuxer_stream.h"

namespace media {

DemuxerStream::~DemuxerStream() = default;

DemuxerStream::Liveness DemuxerStream::liveness() const {
  return DemuxerStream::LIVENESS_UNKNOWN;
}

void DemuxerStream::EnableBitstreamConverter() {}

}  // namespace media
