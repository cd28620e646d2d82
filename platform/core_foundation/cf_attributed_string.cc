/*
 * Stores a string together with attribute dictionaries that each apply to a run of it. Edits go
 * through ChangeRange, which splits runs at the edges of the range, changes the dictionaries in
 * between and merges neighbours that have become equal. Lookups find the run by binary search. At
 * least one run starting at 0 exists even for an empty string, and the search and the merging both
 * rely on it.
 */
#include "platform/core_foundation/cf_attributed_string.h"

#include <stdlib.h>

#include <vector>

#include "platform/core_foundation/cf_string.h"
#include "platform/core_foundation/core_foundation_internal.h"

// Runs of equal attributes, in order, covering the string without gaps.
// Neighbouring runs never have equal attributes.
struct __CFAttributedString : __CFObject {
  // The end is not stored: a run reaches to the start of the next one, or to the end of the
  // string.
  struct Run {
    CFIndex start;
    CFMutableDictionaryRef attributes;  // owned
  };

  ~__CFAttributedString() override {
    for (const Run& run : runs)
      CFRelease(run.attributes);
    CFRelease(string);
  }

  CFTypeID type_id() const override { return CFAttributedStringGetTypeID(); }
  bool Equals(const __CFObject& other) const override {
    const auto& that = static_cast<const __CFAttributedString&>(other);
    if (!CFEqual(string, that.string) || runs.size() != that.runs.size())
      return false;
    // Neighbouring runs with equal attributes are merged, so equal content has the same run
    // boundaries and a pairwise comparison is enough.
    for (size_t i = 0; i < runs.size(); ++i) {
      if (runs[i].start != that.runs[i].start ||
          !CFEqual(runs[i].attributes, that.runs[i].attributes)) {
        return false;
      }
    }
    return true;
  }
  // Leaves the attributes out; equal objects have equal strings, so their hashes still agree.
  CFHashCode Hash() const override { return CFHash(string); }

  CFIndex length() const { return CFStringGetLength(string); }
  CFIndex RunEnd(size_t i) const {
    return i + 1 < runs.size() ? runs[i + 1].start : length();
  }
  // The run holding |location|.
  size_t RunAt(CFIndex location) const {
    size_t low = 0;
    size_t high = runs.size();
    // The run wanted stays in [low, high). With starts 0, 4, 9 and location 5, mid 1 moves low to
    // 1, then mid 2 moves high to 2, and run 1 is returned.
    while (high - low > 1) {
      size_t mid = (low + high) / 2;
      if (runs[mid].start <= location)
        low = mid;
      else
        high = mid;
    }
    return low;
  }
  // Makes a run start at |location| (inside the string) and returns it.
  size_t SplitAt(CFIndex location) {
    size_t i = RunAt(location);
    if (runs[i].start == location)
      return i;
    // Each half needs a dictionary of its own, or a change to one would show in the other. The two
    // are equal for now, so a Coalesce has to follow.
    CFMutableDictionaryRef copy =
        CFDictionaryCreateMutableCopy(nullptr, 0, runs[i].attributes);
    runs.insert(runs.begin() + i + 1, Run{location, copy});
    return i + 1;
  }
  // Compacts in place, |kept| being the last run that stays. For attributes A, A, B the second A
  // is released, B moves to index 1 and the size becomes 2. Entries cut off by the resize were
  // released or moved, so they are not released again.
  void Coalesce() {
    size_t kept = 0;
    for (size_t i = 1; i < runs.size(); ++i) {
      if (CFEqual(runs[kept].attributes, runs[i].attributes)) {
        CFRelease(runs[i].attributes);
      } else {
        runs[++kept] = runs[i];
      }
    }
    runs.resize(kept + 1);
  }

  CFStringRef string = nullptr;  // owned
  std::vector<Run> runs;
};

namespace {

__CFAttributedString* ToAttributedString(CFAttributedStringRef string) {
  if (!string || CFGetTypeID(string) != CFAttributedStringGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return const_cast<__CFAttributedString*>(string);
}

// The caller owns the result, a separate mutable dictionary even when |from| is given; null gives
// an empty one.
CFMutableDictionaryRef NewAttributes(CFDictionaryRef from) {
  if (from)
    return CFDictionaryCreateMutableCopy(nullptr, 0, from);
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

// Ranges outside the string are programming errors, fatal as in the
// framework.
void CheckRange(const __CFAttributedString* string, CFRange range) {
  // Subtracting instead of adding location and length avoids overflow with huge values. For a
  // length of 10, {4, 6} passes and {5, 6} aborts.
  if (range.location < 0 || range.length < 0 ||
      range.location > string->length() - range.length) {
    abort();
  }
}

template <typename Change>
void ChangeRange(CFMutableAttributedStringRef string, CFRange range,
                 Change change) {
  __CFAttributedString* s = ToAttributedString(string);
  CheckRange(s, range);
  // An empty range at the end of the string would otherwise ask for a split outside it.
  if (range.length == 0)
    return;
  // The front edge is split first: the second split inserts behind it, so |first| stays valid.
  // With one run over 10 characters and the range {3, 4}, the starts become 0, 3, 7 and only run 1
  // is changed. A range reaching the end needs no second split.
  size_t first = s->SplitAt(range.location);
  size_t end = range.location + range.length < s->length()
                   ? s->SplitAt(range.location + range.length)
                   : s->runs.size();
  for (size_t i = first; i < end; ++i)
    change(s->runs[i].attributes);
  s->Coalesce();
}

}  // namespace

CFTypeID CFAttributedStringGetTypeID() {
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef,
                                               CFStringRef string,
                                               CFDictionaryRef attributes) {
  if (!string)
    return nullptr;
  auto* s = new __CFAttributedString;
  // A copy, so later edits of the caller's string do not shift the text under the runs.
  s->string = CFStringCreateCopy(nullptr, string);
  s->runs.push_back({0, NewAttributes(attributes)});
  return s;
}

CFMutableAttributedStringRef CFAttributedStringCreateMutable(CFAllocatorRef,
                                                             CFIndex) {
  auto* s = new __CFAttributedString;
  s->string = CFStringCreateWithCharacters(nullptr, nullptr, 0);
  s->runs.push_back({0, NewAttributes(nullptr)});
  return s;
}

CFMutableAttributedStringRef CFAttributedStringCreateMutableCopy(
    CFAllocatorRef, CFIndex, CFAttributedStringRef string) {
  const __CFAttributedString* from = ToAttributedString(string);
  auto* s = new __CFAttributedString;
  s->string = CFStringCreateCopy(nullptr, from->string);
  // Dictionaries are copied run by run, so the copy can be edited on its own. The source runs are
  // already merged and need no Coalesce.
  for (const auto& run : from->runs)
    s->runs.push_back({run.start, NewAttributes(run.attributes)});
  return s;
}

CFIndex CFAttributedStringGetLength(CFAttributedStringRef string) {
  return ToAttributedString(string)->length();
}

// The string still belongs to the attributed string; a caller that keeps it longer must retain it.
CFStringRef CFAttributedStringGetString(CFAttributedStringRef string) {
  return ToAttributedString(string)->string;
}

CFDictionaryRef CFAttributedStringGetAttributes(CFAttributedStringRef string,
                                                CFIndex location,
                                                CFRange* effective_range) {
  const __CFAttributedString* s = ToAttributedString(string);
  // The location just past the end is refused too, so an empty string has no valid location.
  if (location < 0 || location >= s->length())
    abort();
  size_t i = s->RunAt(location);
  if (effective_range) {
    *effective_range =
        CFRangeMake(s->runs[i].start, s->RunEnd(i) - s->runs[i].start);
  }
  // This is the run's own dictionary, not a copy: later edits may change it, or release it when
  // runs merge.
  return s->runs[i].attributes;
}

CFTypeRef CFAttributedStringGetAttribute(CFAttributedStringRef string,
                                         CFIndex location, CFStringRef name,
                                         CFRange* effective_range) {
  // The effective range is that of the whole run. The same value of |name| may continue beyond it
  // where another attribute differs.
  return CFDictionaryGetValue(
      CFAttributedStringGetAttributes(string, location, effective_range),
      name);
}

void CFAttributedStringSetAttribute(CFMutableAttributedStringRef string,
                                    CFRange range, CFStringRef name,
                                    CFTypeRef value) {
  // Checked before the range, so a null name or value aborts even when the range is empty.
  if (!name || !value)
    abort();
  ChangeRange(string, range, [&](CFMutableDictionaryRef attributes) {
    CFDictionarySetValue(attributes, name, value);
  });
}

void CFAttributedStringRemoveAttribute(CFMutableAttributedStringRef string,
                                       CFRange range, CFStringRef name) {
  // Runs that differed only in this attribute become equal here and are merged by ChangeRange.
  ChangeRange(string, range, [&](CFMutableDictionaryRef attributes) {
    CFDictionaryRemoveValue(attributes, name);
  });
}
