#ifndef UI_BASE_COCOA_CATEGORIES_NS_WORKSPACE_UTILS_H_
#define UI_BASE_COCOA_CATEGORIES_NS_WORKSPACE_UTILS_H_

#import <AppKit/AppKit.h>

// The system's default web browser and feed reader, by bundle identifier.
// Main thread only.
@interface NSWorkspace (DefaultBrowserUtils)

// The handlers of "https" (of "feed"), with the default one added when it
// is not among them; nil when there are none.
- (NSArray*)installedBrowserIdentifiers;
- (NSArray*)installedFeedViewerIdentifiers;

// The handler of "http", or "com.apple.safari" when there is none.
- (NSString*)defaultBrowserIdentifier;
// The handler of "feed", or nil.
- (NSString*)defaultFeedViewerIdentifier;
- (NSURL*)defaultBrowserURL;
- (NSURL*)defaultFeedViewerURL;

// Makes the application the handler of "http" and "https" and the viewer
// of HTML and URLs.
- (void)setDefaultBrowserWithIdentifier:(NSString*)bundleID;
- (void)setDefaultFeedViewerWithIdentifier:(NSString*)bundleID;

- (NSURL*)urlOfApplicationWithIdentifier:(NSString*)bundleID;
- (NSString*)identifierForBundle:(NSURL*)inBundleURL;
// The name the file is shown with, or nil when there is no such file.
- (NSString*)displayNameForFile:(NSURL*)inFileURL;

// The system's product version, or nil where the system does not say.
+ (NSString*)osVersionString;

@end

#endif  // UI_BASE_COCOA_CATEGORIES_NS_WORKSPACE_UTILS_H_
