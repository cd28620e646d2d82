#ifndef MEDIA_BASE_FAKE_LOCALIZED_STRINGS_H_
#define MEDIA_BASE_FAKE_LOCALIZED_STRINGS_H_

#include "base/strings/string16.h"
#include "media/base/localized_strings.h"

namespace media {

// "Default" for the default audio device's name, "FakeString" for the rest.
base::string16 FakeLocalizedStringProvider(MessageId message_id);

// Installs FakeLocalizedStringProvider.
void SetUpFakeLocalizedStrings();

}  // namespace media

#endif  // MEDIA_BASE_FAKE_LOCALIZED_STRINGS_H_
