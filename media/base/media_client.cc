/*
 * Stores the embedder's client as a bare process-wide pointer. Replacing it neither deletes the
 * old client nor takes a lock, so the caller keeps the object alive while it may still be fetched.
 */
#include "media/base/media_client.h"

namespace media {

namespace {

MediaClient* g_media_client = nullptr;

}  // namespace

void SetMediaClient(MediaClient* media_client) {
  g_media_client = media_client;
}

MediaClient* GetMediaClient() {
  return g_media_client;
}

KeySystemInfoForUMA::KeySystemInfoForUMA(const std::string& key_system,
                                         const std::string& key_system_name_for_uma)
    : key_system(key_system), key_system_name_for_uma(key_system_name_for_uma) {}

KeySystemInfoForUMA::~KeySystemInfoForUMA() = default;

MediaClient::MediaClient() = default;

MediaClient::~MediaClient() = default;

}  // namespace media
