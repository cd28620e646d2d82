#import "ui/base/cocoa/categories/ns_workspace_utils.h"

#include <string>
#include <vector>

#include "base/strings/sys_string_conversions_ns.h"
#include "platform/launch_services/launch_services.h"

namespace {

NSString* const kFallbackBrowserIdentifier = @"com.apple.safari";
NSString* const kSystemVersionFile = @"/System/Library/CoreServices/SystemVersion.plist";

NSString* DefaultHandler(const char* scheme) {
  const std::string handler = platform::CopyDefaultHandlerForURLScheme(scheme);
  return handler.empty() ? nil : base::SysUTF8ToNSString(handler);
}

// The handlers of |scheme| with |default_handler| added, or nil when there
// are none.
NSArray* HandlersWithDefault(const char* scheme, NSString* default_handler) {
  const std::vector<std::string> handlers = platform::CopyAllHandlersForURLScheme(scheme);
  if (handlers.empty())
    return nil;
  NSMutableArray* result = [NSMutableArray arrayWithCapacity:handlers.size() + 1];
  for (const std::string& handler : handlers) {
    NSString* identifier = base::SysUTF8ToNSString(handler);
    if (identifier)
      [result addObject:identifier];
  }
  if (default_handler && ![result containsObject:default_handler])
    [result addObject:default_handler];
  return result;
}

}  // namespace

@implementation NSWorkspace (DefaultBrowserUtils)

- (NSArray*)installedBrowserIdentifiers {
  return HandlersWithDefault("https", [self defaultBrowserIdentifier]);
}

- (NSArray*)installedFeedViewerIdentifiers {
  return HandlersWithDefault("feed", [self defaultFeedViewerIdentifier]);
}

- (NSString*)defaultBrowserIdentifier {
  NSString* identifier = DefaultHandler("http");
  if (!identifier)
    identifier = kFallbackBrowserIdentifier;
  return identifier;
}

- (NSString*)defaultFeedViewerIdentifier {
  return DefaultHandler("feed");
}

- (NSURL*)defaultBrowserURL {
  return [self urlOfApplicationWithIdentifier:[self defaultBrowserIdentifier]];
}

- (NSURL*)defaultFeedViewerURL {
  return [self urlOfApplicationWithIdentifier:[self defaultFeedViewerIdentifier]];
}

- (void)setDefaultBrowserWithIdentifier:(NSString*)bundleID {
  const std::string identifier = base::SysNSStringToUTF8(bundleID);
  platform::SetDefaultHandlerForURLScheme("http", identifier);
  platform::SetDefaultHandlerForURLScheme("https", identifier);
  platform::SetDefaultRoleHandlerForContentType(platform::kUTTypeHTML, platform::kLSRolesViewer,
                                                identifier);
  platform::SetDefaultRoleHandlerForContentType(platform::kUTTypeURL, platform::kLSRolesViewer,
                                                identifier);
}

- (void)setDefaultFeedViewerWithIdentifier:(NSString*)bundleID {
  platform::SetDefaultHandlerForURLScheme("feed", base::SysNSStringToUTF8(bundleID));
}

- (NSURL*)urlOfApplicationWithIdentifier:(NSString*)bundleID {
  if (!bundleID)
    return nil;
  std::string path;
  if (!platform::FindApplicationForBundleIdentifier(base::SysNSStringToUTF8(bundleID), &path))
    return nil;
  NSString* application = base::SysUTF8ToNSString(path);
  return application ? [NSURL fileURLWithPath:application] : nil;
}

- (NSString*)identifierForBundle:(NSURL*)inBundleURL {
  if (!inBundleURL)
    return nil;
  NSBundle* bundle = [NSBundle bundleWithPath:[[inBundleURL path] stringByStandardizingPath]];
  NSString* identifier = [bundle bundleIdentifier];
  return [identifier length] ? identifier : nil;
}

- (NSString*)displayNameForFile:(NSURL*)inFileURL {
  NSString* path = [inFileURL path];
  NSFileManager* files = [NSFileManager defaultManager];
  if (!path || ![files fileExistsAtPath:path])
    return nil;
  return [files displayNameAtPath:path];
}

+ (NSString*)osVersionString {
  id version = [[NSDictionary dictionaryWithContentsOfFile:kSystemVersionFile]
      objectForKey:@"ProductVersion"];
  return [version isKindOfClass:[NSString class]] ? version : nil;
}

@end
