#import "ui/base/cocoa/categories/ns_url_file_utils.h"

#include <string>

#include "base/strings/sys_string_conversions_ns.h"
#include "ui/base/cocoa/categories/url_text_utils.h"

namespace {

// The file type codes of saved web locations, FTP locations and Internet
// Shortcuts.
constexpr OSType kWebLocationType = 0x696C6874;  // 'ilht'
constexpr OSType kFTPLocationType = 0x696C6674;  // 'ilft'
constexpr OSType kShortcutType = 0x4C494E4B;     // 'LINK'

OSType FileTypeCode(NSString* path) {
  NSDictionary* attributes = [[NSFileManager defaultManager] attributesOfItemAtPath:path
                                                                              error:NULL];
  return attributes ? [attributes fileHFSTypeCode] : 0;
}

}  // namespace

namespace ui {

bool IsInternetLocationFile(NSString* path) {
  NSString* extension = [[path pathExtension] lowercaseString];
  if ([extension isEqualToString:@"webloc"] || [extension isEqualToString:@"ftploc"])
    return true;
  const OSType type = FileTypeCode(path);
  return type == kWebLocationType || type == kFTPLocationType;
}

bool IsInternetShortcutFile(NSString* path) {
  return [[[path pathExtension] lowercaseString] isEqualToString:@"url"] ||
         FileTypeCode(path) == kShortcutType;
}

}  // namespace ui

@implementation NSURL (URLFileUtils)

+ (NSURL*)decodeLocalFileURL:(NSURL*)url {
  NSString* path = [url path];
  if (ui::IsInternetShortcutFile(path))
    return [NSURL URLFromIEURLFile:path];
  if (ui::IsInternetLocationFile(path))
    return [NSURL URLFromInetloc:path];
  return url;
}

+ (NSURL*)URLFromInetloc:(NSString*)inFile {
  if (!inFile)
    return nil;
  id location = [[NSDictionary dictionaryWithContentsOfFile:inFile] objectForKey:@"URL"];
  // The file comes from anywhere: only a string is a URL.
  if (![location isKindOfClass:[NSString class]])
    return nil;
  return [NSURL URLWithString:location];
}

+ (NSURL*)URLFromIEURLFile:(NSString*)inFile {
  if (!inFile)
    return nil;
  NSString* text = [NSString stringWithContentsOfFile:inFile
                                             encoding:NSWindowsCP1252StringEncoding
                                                error:NULL];
  std::string url;
  if (!text || !ui::FindInternetShortcutURL(base::SysNSStringToUTF8(text), &url))
    return nil;
  NSString* string = base::SysUTF8ToNSString(url);
  return string ? [NSURL URLWithString:string] : nil;
}

@end
