/*
 * Pins down ownership, equality and conversion rules of the arrays, dictionaries and numbers. Most
 * tests create objects holding one reference, put them into containers and read CFGetRetainCount
 * to see who keeps what. That makes the order of releases part of the checks: a container has to
 * go before the count of its contents is expected to drop back to 1. Equality is tested along with
 * hashing, because equal objects must hash alike to work as keys.
 */
#include <stdint.h>

#include <limits>

#include "gtest/gtest.h"
#include "platform/core_foundation/cf_array.h"
#include "platform/core_foundation/cf_dictionary.h"
#include "platform/core_foundation/cf_number.h"
#include "platform/core_foundation/cf_string.h"

namespace {

CFStringRef MakeString(const char* text) {
  return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
}

// Follows the count of |a|: 1 when created, 2 in the array, 3 with the copy, 2 once removed from
// the array, and 1 after both containers are gone.
TEST(CFArrayTest, TypeCallbacksRetainWhatTheArrayHolds) {
  CFStringRef a = MakeString("a");
  CFStringRef b = MakeString("b");
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFArrayAppendValue(array, a);
  // Inserting at 0 pushes |a| to index 1, the index removed later on.
  CFArrayInsertValueAtIndex(array, 0, b);
  EXPECT_EQ(2, CFGetRetainCount(a));
  ASSERT_EQ(2, CFArrayGetCount(array));
  EXPECT_EQ(b, CFArrayGetValueAtIndex(array, 0));
  EXPECT_EQ(a, CFArrayGetValueAtIndex(array, 1));

  CFArrayRef copy = CFArrayCreateCopy(nullptr, array);
  EXPECT_TRUE(CFEqual(array, copy));
  EXPECT_EQ(3, CFGetRetainCount(a));
  CFArrayRemoveValueAtIndex(array, 1);
  EXPECT_EQ(2, CFGetRetainCount(a));
  EXPECT_FALSE(CFEqual(array, copy));
  EXPECT_EQ(2, CFArrayGetCount(copy));

  CFRelease(copy);
  CFRelease(array);
  EXPECT_EQ(1, CFGetRetainCount(a));
  EXPECT_EQ(1, CFGetRetainCount(b));
  CFRelease(a);
  CFRelease(b);
}

// The items are plain ints and not CF objects, so any attempt to retain, release or compare them
// as such would read invalid memory.
TEST(CFArrayTest, NullCallbacksKeepPlainPointers) {
  static int values[3] = {1, 2, 3};
  const void* items[] = {&values[0], &values[1], &values[2]};
  CFArrayRef array = CFArrayCreate(nullptr, items, 3, nullptr);
  ASSERT_EQ(3, CFArrayGetCount(array));
  EXPECT_EQ(&values[2], CFArrayGetValueAtIndex(array, 2));
  CFRelease(array);
}

TEST(CFArrayDeathTest, IndexOutOfBoundsCrashes) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  EXPECT_DEATH(CFArrayGetValueAtIndex(array, 0), "");
  // Index 0 would be a valid place to insert into an empty array; 1 is the first one past the
  // count.
  EXPECT_DEATH(CFArrayInsertValueAtIndex(array, 1, CFSTR("x")), "");
  CFRelease(array);
}

// The dictionary is built with a CFSTR key and searched with a string created at run time, so the
// match has to come from the text and not from the pointer.
TEST(CFDictionaryTest, KeysMatchByValue) {
  CFStringRef key = MakeString("NSFontFamilyAttribute");
  CFStringRef value = MakeString("DejaVu Sans");
  const void* keys[] = {CFSTR("NSFontFamilyAttribute")};
  const void* values[] = {value};
  CFDictionaryRef dict = CFDictionaryCreate(nullptr, keys, values, 1,
                                            &kCFTypeDictionaryKeyCallBacks,
                                            &kCFTypeDictionaryValueCallBacks);
  EXPECT_EQ(2, CFGetRetainCount(value));
  EXPECT_EQ(value, CFDictionaryGetValue(dict, key));
  EXPECT_FALSE(CFDictionaryGetValue(dict, CFSTR("other")));
  const void* found = nullptr;
  EXPECT_TRUE(CFDictionaryGetValueIfPresent(dict, key, &found));
  EXPECT_EQ(value, found);

  CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(nullptr, 0, dict);
  EXPECT_TRUE(CFEqual(dict, copy));
  CFDictionarySetValue(copy, key, CFSTR("Other"));  // replaces, releasing the old value
  // The count was 3 with the test, |dict| and |copy| each holding |value|. Replacing it in |copy|
  // takes one away and leaves |dict| unaffected.
  EXPECT_EQ(2, CFGetRetainCount(value));
  EXPECT_EQ(1, CFDictionaryGetCount(copy));
  EXPECT_FALSE(CFEqual(dict, copy));
  CFDictionaryAddValue(copy, key, value);  // present: no change
  EXPECT_TRUE(CFEqual(CFSTR("Other"), CFDictionaryGetValue(copy, key)));
  CFDictionaryRemoveValue(copy, key);
  EXPECT_EQ(0, CFDictionaryGetCount(copy));
  CFRelease(copy);

  CFRelease(dict);
  EXPECT_EQ(1, CFGetRetainCount(value));
  CFRelease(value);
  CFRelease(key);
}

// |x| and |y| receive the same pairs in opposite order. They are then nested as values, so that
// comparing the outer dictionaries has to go through CFEqual on the inner ones.
TEST(CFDictionaryTest, EqualityIgnoresOrderAndNests) {
  int32_t one = 1;
  CFNumberRef n = CFNumberCreate(nullptr, kCFNumberSInt32Type, &one);
  CFMutableDictionaryRef x = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                       &kCFTypeDictionaryValueCallBacks);
  CFMutableDictionaryRef y = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                       &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(x, CFSTR("a"), n);
  CFDictionarySetValue(x, CFSTR("b"), CFSTR("v"));
  CFDictionarySetValue(y, CFSTR("b"), CFSTR("v"));
  CFDictionarySetValue(y, CFSTR("a"), n);
  EXPECT_TRUE(CFEqual(x, y));
  EXPECT_EQ(CFHash(x), CFHash(y));

  const void* keys[] = {CFSTR("traits")};
  const void* xs[] = {x};
  const void* ys[] = {y};
  CFDictionaryRef outer_x = CFDictionaryCreate(nullptr, keys, xs, 1, &kCFTypeDictionaryKeyCallBacks,
                                               &kCFTypeDictionaryValueCallBacks);
  CFDictionaryRef outer_y = CFDictionaryCreate(nullptr, keys, ys, 1, &kCFTypeDictionaryKeyCallBacks,
                                               &kCFTypeDictionaryValueCallBacks);
  EXPECT_TRUE(CFEqual(outer_x, outer_y));
  EXPECT_EQ(CFHash(outer_x), CFHash(outer_y));
  CFDictionarySetValue(y, CFSTR("b"), CFSTR("w"));
  EXPECT_FALSE(CFEqual(x, y));
  EXPECT_NE(CFHash(x), CFHash(y));  // values count in the hash, not only keys
  // |outer_y| holds |y| itself and not a copy of it, so emptying |y| changes what the outer
  // comparison sees.
  CFDictionaryRemoveAllValues(y);
  EXPECT_FALSE(CFEqual(outer_x, outer_y));
  CFRelease(outer_x);
  CFRelease(outer_y);
  CFRelease(x);
  CFRelease(y);
  // Both dictionaries had retained |n|; |y| gave up its reference when it was emptied, |x| when it
  // was released.
  EXPECT_EQ(1, CFGetRetainCount(n));
  CFRelease(n);
}

// A false result from CFNumberGetValue reports that the value did not fit exactly, as with 300 in
// eight signed bits, whose maximum is 127.
TEST(CFNumberTest, ConversionsReportLoss) {
  int32_t big = 300;
  double half = 2.5;
  double whole = 7.0;
  int64_t traits = 3;
  CFNumberRef n300 = CFNumberCreate(nullptr, kCFNumberSInt32Type, &big);
  CFNumberRef n25 = CFNumberCreate(nullptr, kCFNumberDoubleType, &half);
  // Reads |whole| as a CGFloat, which relies on CGFloat being a double.
  CFNumberRef n7 = CFNumberCreate(nullptr, kCFNumberCGFloatType, &whole);
  CFNumberRef n3 = CFNumberCreate(nullptr, kCFNumberSInt64Type, &traits);

  int8_t i8 = 0;
  EXPECT_FALSE(CFNumberGetValue(n300, kCFNumberSInt8Type, &i8));
  int16_t i16 = 0;
  EXPECT_TRUE(CFNumberGetValue(n300, kCFNumberSInt16Type, &i16));
  EXPECT_EQ(300, i16);
  int i = 0;
  EXPECT_FALSE(CFNumberGetValue(n25, kCFNumberIntType, &i));
  // The truncated value is stored even though the call returned false, so callers can use the
  // result as a rounded one.
  EXPECT_EQ(2, i);
  EXPECT_TRUE(CFNumberGetValue(n7, kCFNumberIntType, &i));
  EXPECT_EQ(7, i);
  double d = 0;
  EXPECT_TRUE(CFNumberGetValue(n300, kCFNumberDoubleType, &d));
  EXPECT_EQ(300.0, d);
  float f = 0;
  EXPECT_TRUE(CFNumberGetValue(n25, kCFNumberFloatType, &f));
  // 2.5 has an exact binary form, so narrowing it to float loses nothing.
  EXPECT_EQ(2.5f, f);
  int32_t t = 0;
  EXPECT_TRUE(CFNumberGetValue(n3, kCFNumberSInt32Type, &t));
  EXPECT_EQ(3, t);

  EXPECT_TRUE(CFNumberIsFloatType(n7));
  EXPECT_FALSE(CFNumberIsFloatType(n300));
  EXPECT_EQ(kCFNumberCGFloatType, CFNumberGetType(n7));
  EXPECT_FALSE(CFNumberCreate(nullptr, 99, &big));

  // Equal values are equal whatever their types.
  int32_t seven = 7;
  CFNumberRef i7 = CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven);
  // An integer 7 and a floating 7.0 must match in both equality and hash, or one could not find an
  // entry keyed by the other.
  EXPECT_TRUE(CFEqual(i7, n7));
  EXPECT_EQ(CFHash(i7), CFHash(n7));
  EXPECT_FALSE(CFEqual(i7, n3));

  for (CFNumberRef n : {n300, n25, n7, n3, i7})
    CFRelease(n);
}

}  // namespace
