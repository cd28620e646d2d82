/*
 * Replaces localized text with two fixed ASCII strings, so that code which looks up messages gets
 * a predictable answer for any id.
 */
#include "media/base/fake_localized_strings.h"

#include "base/strings/utf_string_conversions.h"

namespace media {

base::string16 FakeLocalizedStringProvider(MessageId message_id) {
  if (message_id == DEFAULT_AUDIO_DEVICE_NAME)
    return base::ASCIIToUTF16("Default");
  return base::ASCIIToUTF16("FakeString");
}

void SetUpFakeLocalizedStrings() {
  SetLocalizedStringProvider(&FakeLocalizedStringProvider);
}

}  // namespace media
