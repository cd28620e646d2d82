#ifndef UI_BASE_COCOA_CATEGORIES_NS_URL_FILE_UTILS_H_
#define UI_BASE_COCOA_CATEGORIES_NS_URL_FILE_UTILS_H_

#import <Foundation/Foundation.h>

// The URLs saved in internet-location files (".webloc", ".ftploc": a
// property list whose "URL" entry holds the URL) and Windows Internet
// Shortcut files (".url").
@interface NSURL (URLFileUtils)

// The URL a local internet-location or Internet Shortcut file points to;
// any other URL itself.
+ (NSURL*)decodeLocalFileURL:(NSURL*)url;
+ (NSURL*)URLFromInetloc:(NSString*)inFile;
+ (NSURL*)URLFromIEURLFile:(NSString*)inFile;

@end

namespace ui {

// By extension (in any letter case) or by file type code.
bool IsInternetLocationFile(NSString* path);
bool IsInternetShortcutFile(NSString* path);

}  // namespace ui

#endif  // UI_BASE_COCOA_CATEGORIES_NS_URL_FILE_UTILS_H_
