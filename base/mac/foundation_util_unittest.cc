/*
 * Tests the typed Core Foundation casts and dictionary lookups, the message for a mismatched type,
 * and the search for the user's cache directory. The directory test changes the process's
 * environment and puts XDG_CACHE_HOME back at its end. The strict cast is tested with a right
 * type, null and a wrong type, the last in a death test.
 */
#include "base/mac/foundation_util.h"

#include <stdlib.h>

#include "base/mac/scoped_cftyperef.h"
#include "gtest/gtest.h"

namespace base {
namespace mac {

TEST(FoundationUtilTest, GetValueFromDictionaryIsTyped) {
  int one = 1;
  ScopedCFTypeRef<CFNumberRef> number(
      CFNumberCreate(nullptr, kCFNumberIntType, &one));
  CFStringRef key = CFSTR("key");
  const void* keys[] = {key};
  const void* values[] = {number.get()};
  // The CFType callbacks make the dictionary retain its key and value and compare keys by content.
  ScopedCFTypeRef<CFDictionaryRef> dict(CFDictionaryCreate(
      nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
      &kCFTypeDictionaryValueCallBacks));

  EXPECT_EQ(number.get(), GetValueFromDictionary<CFNumberRef>(dict, key));
  // Another type, or no value, gives null.
  EXPECT_EQ(nullptr, GetValueFromDictionary<CFStringRef>(dict, key));
  // An absent key takes the path without a warning: there is no value whose type could be wrong.
  EXPECT_EQ(nullptr, GetValueFromDictionary<CFNumberRef>(dict, CFSTR("none")));
  EXPECT_EQ(nullptr, CFCast<CGColorRef>(number.get()));
  EXPECT_EQ(nullptr, CFCast<CFNumberRef>(nullptr));

  EXPECT_EQ("Expected value for key key to be CFString but it was CFNumber "
            "instead",
            GetValueFromDictionaryErrorMessage(key, "CFString", number.get()));
}

TEST(FoundationUtilTest, SearchPathDirectories) {
  const char* old_cache = getenv("XDG_CACHE_HOME");
  // Copied now because setenv() may invalidate the pointer; afterwards |old_cache| only tells
  // whether the variable was set.
  const std::string saved = old_cache ? old_cache : "";
  FilePath path;
  setenv("XDG_CACHE_HOME", "/example/cache", 1);
  EXPECT_TRUE(GetUserDirectory(NSCachesDirectory, &path));
  EXPECT_EQ("/example/cache", path.value());
  // A relative value is not trusted: the home directory's default is used.
  setenv("XDG_CACHE_HOME", "relative", 1);
  // With overwrite 0 an existing HOME stays, and getenv("HOME") below cannot be null.
  setenv("HOME", getenv("HOME") ? getenv("HOME") : "/example/home", 0);
  ASSERT_TRUE(GetUserDirectory(NSCachesDirectory, &path));
  EXPECT_EQ(std::string(getenv("HOME")) + "/.cache", path.value());

  // Domains other than the user's have no directories; |path| is untouched.
  FilePath untouched("/unchanged");
  EXPECT_FALSE(GetSearchPathDirectory(NSCachesDirectory, NSSystemDomainMask, &untouched));
  EXPECT_EQ("/unchanged", untouched.value());

  // Unset and empty are different states, so a variable that was absent is removed again.
  if (old_cache)
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

TEST(FoundationUtilDeathTest, CFCastStrictRejectsAnotherType) {
  ScopedCFTypeRef<CFDictionaryRef> attributes(CFDictionaryCreate(
      nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
      &kCFTypeDictionaryValueCallBacks));
  ScopedCFTypeRef<CTFontDescriptorRef> descriptor(
      CTFontDescriptorCreateWithAttributes(attributes));
  EXPECT_EQ(descriptor.get(), CFCastStrict<CTFontDescriptorRef>(descriptor.get()));
  EXPECT_EQ(nullptr, CFCastStrict<CTFontDescriptorRef>(nullptr));
  int one = 1;
  ScopedCFTypeRef<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &one));
  // The pattern is a regular expression, hence the escaped bars. It matches the text of the
  // DCHECK's condition, so renaming |cf_val| or |rv| there breaks this test.
  EXPECT_DEATH(CFCastStrict<CTFontDescriptorRef>(number.get()), "cf_val == NULL \\|\\| rv");
}

}  // namespace mac
}  // namespace base
