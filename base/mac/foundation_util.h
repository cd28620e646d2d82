#ifndef BASE_MAC_FOUNDATION_UTIL_H_
#define BASE_MAC_FOUNDATION_UTIL_H_

#include <string>

#include "base/files/file_path.h"
#include "base/logging.h"
#include "platform/app_kit/ns_font.h"
#include "platform/core_foundation/cf_array.h"
#include "platform/core_foundation/cf_dictionary.h"
#include "platform/core_foundation/cf_number.h"
#include "platform/core_foundation/cf_string.h"
#include "platform/core_graphics/cg_color.h"
#include "platform/foundation/ns_path_utilities.h"

namespace base {
namespace mac {

// The identifier that names this program's hidden temporary files.
const char* BaseBundleID();

// Whether the process runs from an application bundle. Never here:
// executables sit directly in their build directory. The first answer is
// kept; a later, different one is a programming error.
bool AmIBundled();

// A resource of the program: the file |name| beside the executable, or an
// empty path when there is none.
FilePath PathForFrameworkBundleResource(const char* name);

// The first directory the system reports for |directory| in |domain_mask|.
// False, leaving |result| alone, when it reports none.
bool GetSearchPathDirectory(NSSearchPathDirectory directory,
                            NSSearchPathDomainMask domain_mask,
                            FilePath* result);
// The same in the user's domain.
bool GetUserDirectory(NSSearchPathDirectory directory, FilePath* result);

// Toll-free casts between AppKit and Core Text fonts; neither retains. A
// value of another type is a fatal error.
CTFontRef NSToCFCast(NSFont* font);
NSFont* CFToNSCast(CTFontRef font);

// The type id and name of the Core Foundation types that CFCast knows.
template <typename T>
struct CFTypeTraits;

#define BASE_MAC_CF_TYPE_TRAITS(TypeRef, type_id, name) \
  template <>                                          \
  struct CFTypeTraits<TypeRef> {                       \
    static CFTypeID TypeID() { return type_id(); }     \
    static const char* Name() { return name; }         \
  }

BASE_MAC_CF_TYPE_TRAITS(CFArrayRef, CFArrayGetTypeID, "CFArray");
BASE_MAC_CF_TYPE_TRAITS(CFDictionaryRef, CFDictionaryGetTypeID, "CFDictionary");
BASE_MAC_CF_TYPE_TRAITS(CFNumberRef, CFNumberGetTypeID, "CFNumber");
BASE_MAC_CF_TYPE_TRAITS(CFStringRef, CFStringGetTypeID, "CFString");
BASE_MAC_CF_TYPE_TRAITS(CGColorRef, CGColorGetTypeID, "CGColor");
BASE_MAC_CF_TYPE_TRAITS(CTFontRef, CTFontGetTypeID, "CTFont");
BASE_MAC_CF_TYPE_TRAITS(CTFontDescriptorRef, CTFontDescriptorGetTypeID, "CTFontDescriptor");

#undef BASE_MAC_CF_TYPE_TRAITS

// |value| as a T when it is one, else null.
template <typename T>
T CFCast(CFTypeRef value) {
  if (!value || CFGetTypeID(value) != CFTypeTraits<T>::TypeID())
    return nullptr;
  return static_cast<T>(value);
}

// Like CFCast, for values whose type the caller knows: a value of another
// type is a programming error.
template <typename T>
T CFCastStrict(CFTypeRef cf_val) {
  T rv = CFCast<T>(cf_val);
  DCHECK(cf_val == NULL || rv);
  return rv;
}

template <typename T>
const char* TypeNameForCFType(T) {
  return CFTypeTraits<T>::Name();
}

// "Expected value for key <key> to be <expected_type> but it was <type of
// value> instead".
std::string GetValueFromDictionaryErrorMessage(CFStringRef key,
                                               const std::string& expected_type,
                                               CFTypeRef value);

// The value of |key| as a T; null when it is missing or, with a warning,
// of another type.
template <typename T>
T GetValueFromDictionary(CFDictionaryRef dict, CFStringRef key) {
  CFTypeRef value = CFDictionaryGetValue(dict, key);
  T typed = CFCast<T>(value);
  if (value && !typed) {
    LOG(WARNING) << GetValueFromDictionaryErrorMessage(
        key, TypeNameForCFType(typed), value);
  }
  return typed;
}

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_FOUNDATION_UTIL_H_
