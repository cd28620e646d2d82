#ifndef MEDIA_BASE_LOCALIZED_STRINGS_H_
#define MEDIA_BASE_LOCALIZED_STRINGS_H_

#include <string>

#include "base/strings/string16.h"

namespace media {

// The user-visible strings of the media code.
enum MessageId {
  DEFAULT_AUDIO_DEVICE_NAME,
  MEDIA_REMOTING_CAST_ERROR_TEXT,
  MEDIA_REMOTING_CASTING_VIDEO_TEXT,
};

// Supplied by the embedder.
typedef base::string16 (*LocalizedStringProvider)(MessageId message_id);

// A later call replaces the provider.
void SetLocalizedStringProvider(LocalizedStringProvider func);

// The provider's string for |message_id|, or "" when there is no provider.
std::string GetLocalizedStringUTF8(MessageId message_id);

}  // namespace media

#endif  // MEDIA_BASE_LOCALIZED_STRINGS_H_
