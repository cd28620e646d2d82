#ifndef UI_BASE_COCOA_CATEGORIES_NS_PASTEBOARD_UTILS_H_
#define UI_BASE_COCOA_CATEGORIES_NS_PASTEBOARD_UTILS_H_

#import <AppKit/AppKit.h>

// The pasteboard types a list of URLs with titles travels in, beside
// NSURLPboardType, NSStringPboardType and NSFilenamesPboardType.
extern NSString* const kWebURLsWithTitlesPboardType;
extern NSString* const kCorePasteboardFlavorTypeURL;  // The first URL.
extern NSString* const kCorePasteboardFlavorTypeURLName;  // Its title.
// A description of the URL; only read.
extern NSString* const kCorePasteboardFlavorTypeURLDescription;

@interface NSPasteboard (PasteboardURLUtils)

// Declares |additionalTypes| followed by the types of a URL list; answers
// the pasteboard's change count.
- (int)declareURLPasteboardWithAdditionalTypes:(NSArray*)additionalTypes owner:(id)newOwner;
// One URL with its title (nil: the URL itself).
- (void)setDataForURL:(NSString*)url title:(NSString*)title;
// Writes |urls| with their |titles| (nil: the URLs themselves) in every
// flavour at once; files that exist also go as file names.
- (void)setURLs:(NSArray*)inUrls withTitles:(NSArray*)inTitles;
// Reads URLs and their titles from the richest flavour present. Files
// holding a URL give that URL; with |convertFilenames| other files give
// their file URLs. With |convertTextToURL| text that is a valid URI gives
// itself. Both outputs are empty arrays when nothing matches.
- (void)getURLs:(NSArray**)outUrls
              andTitles:(NSArray**)outTitles
    convertingFilenames:(BOOL)convertFilenames
    convertingTextToURL:(BOOL)convertTextToURL;
- (BOOL)containsURLDataConvertingTextToURL:(BOOL)convertTextToURL;

@end

@interface NSPasteboard (OrbelleHTMLUtils)

// The pasteboard's rich text as HTML; empty when it holds none.
- (NSString*)htmlFromRtf;

@end

#endif  // UI_BASE_COCOA_CATEGORIES_NS_PASTEBOARD_UTILS_H_
