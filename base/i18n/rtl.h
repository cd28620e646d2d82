#ifndef BASE_I18N_RTL_H_
#define BASE_I18N_RTL_H_

#include <string>

#include "base/strings/string16.h"

namespace base {
namespace i18n {

enum TextDirection {
  UNKNOWN_DIRECTION = 0,
  RIGHT_TO_LEFT = 1,
  LEFT_TO_RIGHT = 2,
  TEXT_DIRECTION_MAX = LEFT_TO_RIGHT,
};

// The ICU name for a locale name: "es" becomes "es-ES", and "es-419" the
// default locale's Spanish variant or "es-MX"; others are unchanged.
std::string ICULocaleName(const std::string& locale_string);

// Sets ICU's default locale and forgets the cached text direction.
void SetICUDefaultLocale(const std::string& locale_string);

// Whether the default locale is written right to left (or the switch
// "force-ui-direction" says "rtl").
bool IsRTL();

// The direction of |locale_name|, unless "force-ui-direction" is "ltr" or
// "rtl". Null counts as empty.
TextDirection GetTextDirectionForLocaleInStartUp(const char* locale_name);

// The direction of the first (or last) strongly directional character;
// LEFT_TO_RIGHT when there is none.
TextDirection GetFirstStrongCharacterDirection(const string16& text);
TextDirection GetLastStrongCharacterDirection(const string16& text);

}  // namespace i18n
}  // namespace base

#endif  // BASE_I18N_RTL_H_
