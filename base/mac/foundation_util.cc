/*
 * Answers questions about the running program and the system's directories, converts between
 * AppKit and Core Text fonts, and words the message for a dictionary value of the wrong type.
 * GetUserDirectory() is GetSearchPathDirectory() with the domain fixed, while program resources
 * are looked up beside the executable. AmIBundled() keeps its first answer in two globals that
 * live as long as the process.
 */
#include "base/mac/foundation_util.h"

#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/strings/sys_string_conversions.h"

namespace base {
namespace mac {

namespace {

// A flag of its own, because false is a real answer and could not also mean "not asked yet".
bool g_cached_am_i_bundled_called = false;
bool g_cached_am_i_bundled_value = false;

bool UncachedAmIBundled() {
  return false;
}

}  // namespace

const char* BaseBundleID() {
  return "org.orbelle.Orbelle";
}

bool AmIBundled() {
  // Answered once; tests rely on the answer not changing.
  if (!g_cached_am_i_bundled_called) {
    g_cached_am_i_bundled_called = true;
    g_cached_am_i_bundled_value = UncachedAmIBundled();
  }
  // Where DCHECKs are on, every call works out the answer again and compares it with the kept one.
  DCHECK_EQ(g_cached_am_i_bundled_value, UncachedAmIBundled())
      << "The return value of AmIBundled() changed. This will confuse tests. "
      << "Call SetAmIBundled() override manually if your test binary "
      << "delay-loads the framework.";
  return g_cached_am_i_bundled_value;
}

bool GetSearchPathDirectory(NSSearchPathDirectory directory,
                            NSSearchPathDomainMask domain_mask,
                            FilePath* result) {
  DCHECK(result);
  CFArrayRef dirs = NSSearchPathForDirectoriesInDomains(directory, domain_mask, true);
  const bool found = dirs && CFArrayGetCount(dirs) > 0;
  // The array owns its strings, so the path is copied out before the array is released.
  if (found) {
    const std::string path =
        SysCFStringRefToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(dirs, 0)));
    *result = FilePath(path);
  }
  // CFRelease() must not be given null, so a null array is skipped.
  if (dirs)
    CFRelease(dirs);
  return found;
}

bool GetUserDirectory(NSSearchPathDirectory directory, FilePath* result) {
  return GetSearchPathDirectory(directory, NSUserDomainMask, result);
}

FilePath PathForFrameworkBundleResource(const char* name) {
  FilePath exe_dir;
  // An unknown executable directory and a missing file both give an empty path; callers cannot
  // tell them apart.
  if (!PathService::Get(DIR_EXE, &exe_dir))
    return FilePath();
  FilePath resource = exe_dir.Append(name);
  return PathExists(resource) ? resource : FilePath();
}

CTFontRef NSToCFCast(NSFont* font) {
  return NSFontToCTFont(font);
}

NSFont* CFToNSCast(CTFontRef font) {
  // Null is let through first, since CFGetTypeID() needs an object.
  CHECK(!font || CFGetTypeID(font) == CTFontGetTypeID());
  return CTFontToNSFont(font);
}

namespace {

// The name of a value's type, for messages.
std::string TypeDescription(CFTypeRef value) {
  // |value| must not be null; GetValueFromDictionary() asks for a message only when it found a
  // value.
  const CFTypeID id = CFGetTypeID(value);
  const struct {
    CFTypeID id;
    const char* name;
  } kKnown[] = {
      {CFArrayGetTypeID(), "CFArray"},   {CFDictionaryGetTypeID(), "CFDictionary"},
      {CFNumberGetTypeID(), "CFNumber"}, {CFStringGetTypeID(), "CFString"},
      {CGColorGetTypeID(), "CGColor"},   {CTFontGetTypeID(), "CTFont"},
  };
  for (const auto& known : kKnown) {
    if (known.id == id)
      return known.name;
  }
  // A type outside the table, such as CTFontDescriptor, gets this general name.
  return "CFType";
}

}  // namespace

std::string GetValueFromDictionaryErrorMessage(CFStringRef key,
                                               const std::string& expected_type,
                                               CFTypeRef value) {
  return "Expected value for key " + SysCFStringRefToUTF8(key) + " to be " +
         expected_type + " but it was " + TypeDescription(value) + " instead";
}

}  // namespace mac
}  // namespace base
