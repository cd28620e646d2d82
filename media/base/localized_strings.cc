/*
 * Forwards each lookup to one process-wide provider function and converts its UTF-16 answer to
 * UTF-8. Setting null removes the provider, so lookups turn empty again.
 */
#include "media/base/localized_strings.h"

#include "base/strings/utf_string_conversions.h"

namespace media {

namespace {

LocalizedStringProvider g_localized_string_provider = nullptr;

}  // namespace

void SetLocalizedStringProvider(LocalizedStringProvider func) {
  g_localized_string_provider = func;
}

std::string GetLocalizedStringUTF8(MessageId message_id) {
  return g_localized_string_provider
             ? base::UTF16ToUTF8(g_localized_string_provider(message_id))
             : std::string();
}

}  // namespace media
