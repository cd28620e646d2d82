#ifndef MEDIA_BASE_MEDIA_CLIENT_H_
#define MEDIA_BASE_MEDIA_CLIENT_H_

#include <memory>
#include <string>
#include <vector>

#include "media/base/video_codecs.h"

class VURL;

namespace media {

class KeySystemProperties;

// A key system and the name it is reported under in metrics.
struct KeySystemInfoForUMA {
  KeySystemInfoForUMA(const std::string& key_system, const std::string& key_system_name_for_uma);
  ~KeySystemInfoForUMA();

  std::string key_system;
  std::string key_system_name_for_uma;
};

// How the embedder answers the media library's key-system and codec
// questions.
class MediaClient {
 public:
  MediaClient();
  virtual ~MediaClient();

  // Appends the embedder's key systems with their metrics names.
  virtual void AddKeySystemsInfoForUMA(
      std::vector<KeySystemInfoForUMA>* key_systems_info_for_uma) = 0;

  // Whether the key systems need to be asked for again.
  virtual bool IsKeySystemsUpdateNeeded() = 0;

  // Appends the embedder's key systems.
  virtual void AddSupportedKeySystems(
      std::vector<std::unique_ptr<KeySystemProperties>>* key_systems_properties) = 0;

  // Records |url| under |metric|.
  virtual void RecordPrivacyMetricURL(const std::string& metric, const VURL& url) = 0;

  virtual bool IsSupportedVideoConfig(VideoCodec codec, VideoCodecProfile profile, int level) = 0;
};

// The process-wide client, not owned; null until set.
void SetMediaClient(MediaClient* media_client);
MediaClient* GetMediaClient();

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_CLIENT_H_
