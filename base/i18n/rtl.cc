/*
 * Works out text direction at two levels: for a locale, from its language code, and for UTF-16
 * text, from the ICU bidi class of its characters. The default locale's answer is kept in
 * g_icu_text_direction, where UNKNOWN_DIRECTION means not yet computed. SetICUDefaultLocale()
 * empties that cache and IsRTL() refills it, so change the default locale through the former if
 * IsRTL() is to follow.
 */
#include "base/i18n/rtl.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>

#include "base/base_switches.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace base {
namespace i18n {

namespace {

// Sorted, for binary search.
const char* const kRTLLanguageCodes[] = {"ar", "fa", "he", "iw", "ur"};

// The cached direction of the default locale.
TextDirection g_icu_text_direction = UNKNOWN_DIRECTION;

// Digits, spaces and punctuation have other bidi classes and give UNKNOWN_DIRECTION, which the
// scans below take as "keep looking". The embedding and override controls count as strong, like
// letters.
TextDirection GetCharacterDirection(UChar32 character) {
  switch (u_getIntPropertyValue(character, UCHAR_BIDI_CLASS)) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
      return RIGHT_TO_LEFT;
    case U_LEFT_TO_RIGHT:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
      return LEFT_TO_RIGHT;
  }
  return UNKNOWN_DIRECTION;
}

bool IsLead(char16 c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsTrail(char16 c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The constant is (0xD800 << 10) + 0xDC00 - 0x10000, removing both surrogate bases and adding the
// supplementary offset in one step. For 0xD802 and 0xDC00: 0x3600800 + 0xDC00 - 0x35FDC00 =
// 0x10800.
UChar32 Combine(char16 lead, char16 trail) {
  return (static_cast<UChar32>(lead) << 10) + trail - 0x35FDC00;
}

}  // namespace

std::string ICULocaleName(const std::string& locale_string) {
  // Only a quick filter: a different language such as "est" also gets past it and reaches the last
  // return unchanged.
  if (locale_string.substr(0, 2) != "es")
    return locale_string;
  if (CompareCaseInsensitiveASCII(locale_string, "es") == 0)
    return "es-ES";
  // "es-419": the default locale's Spanish variant, else Mexican Spanish.
  if (CompareCaseInsensitiveASCII(locale_string, "es-419") == 0) {
    const icu::Locale& locale = icu::Locale::getDefault();
    std::string language = locale.getLanguage();
    const char* country = locale.getCountry();
    // A default of "es_AR" gives "es-AR"; "es_ES" or "fr_FR" falls through to "es-MX".
    if (CompareCaseInsensitiveASCII(language, "es") == 0 &&
        CompareCaseInsensitiveASCII(country, "es") != 0) {
      language += '-';
      language += country;
      return language;
    }
    return "es-MX";
  }
  // Any other Spanish name is already specific.
  return locale_string;
}

void SetICUDefaultLocale(const std::string& locale_string) {
  icu::Locale locale(ICULocaleName(locale_string).c_str());
  UErrorCode error_code = U_ZERO_ERROR;
  icu::Locale::setDefault(locale, error_code);
  DCHECK(U_SUCCESS(error_code));
  // Without this reset IsRTL() would go on answering for the previous locale.
  g_icu_text_direction = UNKNOWN_DIRECTION;
}

bool IsRTL() {
  if (g_icu_text_direction == UNKNOWN_DIRECTION) {
    const icu::Locale& locale = icu::Locale::getDefault();
    // The result is never UNKNOWN_DIRECTION, so one call fills the cache, and a forced direction
    // is cached with it.
    g_icu_text_direction = GetTextDirectionForLocaleInStartUp(locale.getName());
  }
  return g_icu_text_direction == RIGHT_TO_LEFT;
}

TextDirection GetTextDirectionForLocaleInStartUp(const char* locale_name) {
  // The switch wins over the locale.
  if (CommandLine::InitializedForCurrentProcess()) {
    const CommandLine* command_line = CommandLine::ForCurrentProcess();
    if (command_line->HasSwitch(switches::kForceUIDirection)) {
      std::string force_flag = command_line->GetSwitchValueASCII(switches::kForceUIDirection);
      // Any value other than "ltr" and "rtl" is ignored and the locale decides.
      if (force_flag == "ltr")
        return LEFT_TO_RIGHT;
      if (force_flag == "rtl")
        return RIGHT_TO_LEFT;
    }
  }
  // ICU names use '_' and others '-', so "he_IL" and "he-IL" both yield "he". The whole first
  // piece must match a code, in lower case.
  std::vector<StringPiece> locale_split =
      SplitStringPiece(locale_name ? locale_name : "", "-_", kKeepWhitespace, kSplitAll);
  const StringPiece language_code = locale_split.empty() ? StringPiece() : locale_split[0];
  if (std::binary_search(std::begin(kRTLLanguageCodes), std::end(kRTLLanguageCodes), language_code,
                         [](const StringPiece& a, const StringPiece& b) { return a < b; }))
    return RIGHT_TO_LEFT;
  return LEFT_TO_RIGHT;
}

// Digits "12", a space, U+05D0 and then "b" give RIGHT_TO_LEFT here, but LEFT_TO_RIGHT from
// GetLastStrongCharacterDirection().
TextDirection GetFirstStrongCharacterDirection(const string16& text) {
  const size_t length = text.length();
  size_t position = 0;
  while (position < length) {
    UChar32 character = text[position++];
    // A pair is looked up as one character; the bounds check keeps a lead at the very end from
    // reading past the text.
    if (IsLead(static_cast<char16>(character)) && position < length && IsTrail(text[position]))
      character = Combine(static_cast<char16>(character), text[position++]);
    TextDirection direction = GetCharacterDirection(character);
    if (direction != UNKNOWN_DIRECTION)
      return direction;
  }
  return LEFT_TO_RIGHT;
}

TextDirection GetLastStrongCharacterDirection(const string16& text) {
  size_t position = text.length();
  while (position > 0) {
    UChar32 character = text[--position];
    // Walking backwards meets the trail first, so the lead is sought before it and consumed too.
    if (IsTrail(static_cast<char16>(character)) && position > 0 && IsLead(text[position - 1]))
      character = Combine(text[--position], static_cast<char16>(character));
    TextDirection direction = GetCharacterDirection(character);
    if (direction != UNKNOWN_DIRECTION)
      return direction;
  }
  return LEFT_TO_RIGHT;
}

}  // namespace i18n
}  // namespace base
