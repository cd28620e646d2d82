/*
 * A gmock double for the host that a demuxer reports to, so that buffered ranges, duration, errors
 * and text streams can be checked without a pipeline. It keeps no state and forwards nothing.
 */
#ifndef MEDIA_BASE_MOCK_DEMUXER_HOST_H_
#define MEDIA_BASE_MOCK_DEMUXER_HOST_H_

#include "base/macros.h"
#include "gmock/gmock.h"
#include "media/base/demuxer.h"
#include "media/base/ranges.h"
#include "media/base/text_track_config.h"

namespace media {

class MockDemuxerHost : public DemuxerHost {
 public:
  MockDemuxerHost();
  ~MockDemuxerHost() override;

  MOCK_METHOD(void, OnBufferedTimeRangesChanged, (const Ranges<base::TimeDelta>&), (override));
  MOCK_METHOD(void, SetDuration, (base::TimeDelta), (override));
  MOCK_METHOD(void, OnDemuxerError, (PipelineStatus), (override));
  // The stream is a borrowed pointer that the mock neither keeps nor frees.
  MOCK_METHOD(void, AddTextStream, (DemuxerStream*, const TextTrackConfig&), (override));
  MOCK_METHOD(void, RemoveTextStream, (DemuxerStream*), (override));

 private:
  DISALLOW_COPY_AND_ASSIGN(MockDemuxerHost);
};

}  // namespace media

#endif  // MEDIA_BASE_MOCK_DEMUXER_HOST_H_
