#ifndef MEDIA_BASE_TEXT_TRACK_H_
#define MEDIA_BASE_TEXT_TRACK_H_

#include <memory>
#include <string>

#include "base/callback.h"
#include "base/time/time.h"

namespace media {

class TextTrackConfig;

// The embedder's sink for the cues of one text track.
class TextTrack {
 public:
  virtual ~TextTrack() {}
  virtual void addWebVTTCue(const base::TimeDelta& start,
                            const base::TimeDelta& end,
                            const std::string& id,
                            const std::string& content,
                            const std::string& settings) = 0;
};

// Hands the track the client created back to whoever asked for it.
typedef base::Callback<void(std::unique_ptr<TextTrack>)> AddTextTrackDoneCB;

// Asks the client to create a track for a config.
typedef base::Callback<void(const TextTrackConfig& config, const AddTextTrackDoneCB& done_cb)>
    AddTextTrackCB;

}  // namespace media

#endif  // MEDIA_BASE_TEXT_TRACK_H_
