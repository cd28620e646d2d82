/*
 * Checks how attribute runs split, merge and compare, and what happens at positions outside the
 * string. Number makes the CFNumber values that the tests attach, and IntAt reads one back
 * together with the range it holds over. The first test edits a mutable copy and compares it with
 * its source at the end, so both must stay alive until then. Retain counts are read last, after
 * the strings and the dictionary have been released.
 */
#include "platform/core_foundation/cf_attributed_string.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/core_foundation/cf_number.h"
#include "platform/core_foundation/cf_string.h"

namespace {

CFNumberRef Number(int value) {
  return CFNumberCreate(nullptr, kCFNumberIntType, &value);
}

// Returns -1 when the attribute is not set, so test values must differ from -1. |range| goes
// straight through and may be null.
int IntAt(CFAttributedStringRef string, CFIndex location, CFStringRef key,
          CFRange* range) {
  auto number = static_cast<CFNumberRef>(
      CFAttributedStringGetAttribute(string, location, key, range));
  int value = -1;
  if (number)
    CFNumberGetValue(number, kCFNumberIntType, &value);
  return value;
}

}  // namespace

TEST(CFAttributedStringTest, AttributesByRange) {
  CFStringRef key = CFSTR("weight");
  CFStringRef other = CFSTR("other");
  CFNumberRef one = Number(1);
  CFNumberRef two = Number(2);
  const void* keys[] = {key};
  const void* values[] = {one};
  CFDictionaryRef base = CFDictionaryCreate(nullptr, keys, values, 1,
                                            &kCFTypeDictionaryKeyCallBacks,
                                            &kCFTypeDictionaryValueCallBacks);
  CFStringRef text = CFStringCreateWithCString(nullptr, "abcdefghij",
                                               kCFStringEncodingUTF8);
  // |fixed| holds weight 1 over all ten units and serves as the reference that the edited copy is
  // later compared with.
  CFAttributedStringRef fixed = CFAttributedStringCreate(nullptr, text, base);
  CFMutableAttributedStringRef s =
      CFAttributedStringCreateMutableCopy(nullptr, 0, fixed);
  EXPECT_EQ(10, CFAttributedStringGetLength(s));
  EXPECT_TRUE(CFEqual(text, CFAttributedStringGetString(s)));

  // This edit covers [2, 5) and the next one [4, 8). They overlap at unit 4 alone, which gives a
  // run carrying both changes.
  CFAttributedStringSetAttribute(s, CFRangeMake(2, 3), key, two);
  CFAttributedStringSetAttribute(s, CFRangeMake(4, 4), other, one);
  // Expected runs after the two edits, as {start, length}: [0, 2) weight 1, [2, 4) weight 2, [4,
  // 5) weight 2 and other 1, [5, 8) weight 1 and other 1, [8, 10) weight 1. One location is probed
  // in each run, and -1 means that the attribute is not set there.
  const struct {
    CFIndex location;
    int weight;
    int other;
    CFRange range;
  } kCases[] = {
      {0, 1, -1, {0, 2}}, {3, 2, -1, {2, 2}}, {4, 2, 1, {4, 1}},
      {6, 1, 1, {5, 3}},  {9, 1, -1, {8, 2}},
  };
  for (const auto& c : kCases) {
    CFRange range;
    EXPECT_EQ(c.weight, IntAt(s, c.location, key, &range)) << c.location;
    EXPECT_EQ(c.range.location, range.location) << c.location;
    EXPECT_EQ(c.range.length, range.length) << c.location;
    EXPECT_EQ(c.other, IntAt(s, c.location, other, nullptr)) << c.location;
  }

  // Removing what was set merges the runs back; the source is untouched.
  CFAttributedStringSetAttribute(s, CFRangeMake(2, 3), key, one);
  // The range also takes in units where |other| was never set, so removal has to accept those.
  // Weight is 1 everywhere again by now, and unit 5 must therefore report the whole string, {0,
  // 10}, instead of its former run {5, 3}.
  CFAttributedStringRemoveAttribute(s, CFRangeMake(0, 10), other);
  CFRange range;
  CFAttributedStringGetAttributes(s, 5, &range);
  EXPECT_EQ(0, range.location);
  EXPECT_EQ(10, range.length);
  EXPECT_TRUE(CFEqual(s, fixed));
  // Unit 3 lay inside the range edited in |s|. Reading 1 here shows that the copy does not share
  // its attributes with the source.
  EXPECT_EQ(1, IntAt(fixed, 3, key, nullptr));

  // |one| is left out of this list because its count is read afterwards; the count of 1 left then
  // is the reference that Number returned.
  for (CFTypeRef o : {static_cast<CFTypeRef>(s), static_cast<CFTypeRef>(fixed),
                      static_cast<CFTypeRef>(text), static_cast<CFTypeRef>(base),
                      static_cast<CFTypeRef>(two)}) {
    CFRelease(o);
  }
  // The string let go of its values.
  EXPECT_EQ(1, CFGetRetainCount(one));
  CFRelease(one);
}

TEST(CFAttributedStringTest, EmptyAndOutOfRange) {
  CFMutableAttributedStringRef s = CFAttributedStringCreateMutable(nullptr, 0);
  EXPECT_EQ(0, CFAttributedStringGetLength(s));
  EXPECT_EQ(0, CFStringGetLength(CFAttributedStringGetString(s)));
  // With a length of 0 even location 0 is outside. The death checks run their statement in a child
  // process, so |s| is still valid for the release below.
  EXPECT_DEATH(CFAttributedStringGetAttributes(s, 0, nullptr), "");
  EXPECT_DEATH(CFAttributedStringSetAttribute(s, CFRangeMake(0, 1),
                                              CFSTR("k"), CFSTR("v")),
               "");
  CFRelease(s);
}
