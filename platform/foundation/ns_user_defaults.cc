#include "platform/foundation/ns_user_defaults.h"

#include <stdlib.h>

#include <string>
#include <vector>

namespace {

// "en_US.UTF-8@euro" -> "en-US"; "C" and "POSIX" mean no preference.
std::string TagOfLocale(std::string locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX")
    return std::string();
  for (char& c : locale) {
    if (c == '_')
      c = '-';
  }
  return locale;
}

void AddTag(const std::string& tag, std::vector<std::string>* tags) {
  if (tag.empty())
    return;
  for (const std::string& t : *tags) {
    if (t == tag)
      return;
  }
  tags->push_back(tag);
}

}  // namespace

namespace platform_internal {

CFArrayRef CreateLanguagesFromEnvironment(const char* language, const char* lc_all,
                                          const char* lc_messages, const char* lang) {
  std::vector<std::string> tags;
  // The first locale variable that is set decides the locale; LANGUAGE
  // lists preferences ahead of it.
  const char* locale = nullptr;
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (value && *value) {
      locale = value;
      break;
    }
  }
  std::string locale_tag = locale ? TagOfLocale(locale) : std::string();
  // LANGUAGE is ignored under the C locale, as gettext does.
  if (language && *language && !locale_tag.empty()) {
    std::string list = language;
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos)
        end = list.size();
      AddTag(TagOfLocale(list.substr(start, end - start)), &tags);
      start = end + 1;
    }
  }
  AddTag(locale_tag, &tags);
  if (tags.empty())
    tags.push_back("en");
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, tags.size(), &kCFTypeArrayCallBacks);
  for (const std::string& tag : tags) {
    CFStringRef s = CFStringCreateWithCString(nullptr, tag.c_str(), kCFStringEncodingUTF8);
    if (s) {
      CFArrayAppendValue(array, s);
      CFRelease(s);
    }
  }
  return array;
}

}  // namespace platform_internal

NSUserDefaults* NSUserDefaults::standardUserDefaults() {
  static NSUserDefaults* defaults = new NSUserDefaults;
  return defaults;
}

CFArrayRef NSUserDefaults::stringArrayForKey(CFStringRef key) {
  if (!key || !CFEqual(key, CFSTR("AppleLanguages")))
    return nullptr;
  // Read once; kept for the process.
  static CFArrayRef languages = platform_internal::CreateLanguagesFromEnvironment(
      getenv("LANGUAGE"), getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG"));
  return languages;
}
