#import "ui/base/cocoa/categories/ns_workspace_utils.h"

#include "base/files/scoped_temp_dir.h"
#include "base/strings/sys_string_conversions_ns.h"
#include "gtest/gtest.h"
#include "platform/launch_services/launch_services.h"

namespace {

class DefaultBrowserUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    pool_ = [[NSAutoreleasePool alloc] init];
    platform::ResetLaunchServicesDatabase();
    workspace_ = [NSWorkspace sharedWorkspace];
  }
  void TearDown() override {
    platform::ResetLaunchServicesDatabase();
    [pool_ drain];
  }

  NSAutoreleasePool* pool_ = nil;
  NSWorkspace* workspace_ = nil;
};

TEST_F(DefaultBrowserUtilsTest, InstalledBrowsersIncludeTheDefault) {
  EXPECT_TRUE([@"com.apple.safari" isEqualToString:[workspace_ defaultBrowserIdentifier]]);
  EXPECT_FALSE([workspace_ defaultFeedViewerIdentifier]);
  // No handler of "https" at all.
  EXPECT_FALSE([workspace_ installedBrowserIdentifiers]);
  EXPECT_FALSE([workspace_ installedFeedViewerIdentifiers]);

  platform::RegisterApplication("org.example.one", "/Applications/One.app", {"https", "feed"});
  platform::RegisterApplication("org.example.two", "/Applications/Two.app", {"https"});
  NSArray* browsers = [workspace_ installedBrowserIdentifiers];
  ASSERT_EQ(3u, [browsers count]);
  EXPECT_TRUE([@"org.example.one" isEqualToString:[browsers objectAtIndex:0]]);
  EXPECT_TRUE([@"org.example.two" isEqualToString:[browsers objectAtIndex:1]]);
  EXPECT_TRUE([@"com.apple.safari" isEqualToString:[browsers objectAtIndex:2]]);
  EXPECT_FALSE([workspace_ defaultBrowserURL]);  // Not installed.

  [workspace_ setDefaultBrowserWithIdentifier:@"org.example.two"];
  EXPECT_EQ(2u, [[workspace_ installedBrowserIdentifiers] count]);
  EXPECT_TRUE([@"org.example.two" isEqualToString:[workspace_ defaultBrowserIdentifier]]);
  EXPECT_EQ("org.example.two", platform::CopyDefaultHandlerForURLScheme("https"));
  EXPECT_EQ("org.example.two", platform::CopyDefaultRoleHandlerForContentType(
                                   platform::kUTTypeHTML, platform::kLSRolesViewer));
  EXPECT_EQ("org.example.two", platform::CopyDefaultRoleHandlerForContentType(
                                   platform::kUTTypeURL, platform::kLSRolesViewer));
  EXPECT_TRUE([@"/Applications/Two.app" isEqualToString:[[workspace_ defaultBrowserURL] path]]);

  [workspace_ setDefaultFeedViewerWithIdentifier:@"org.example.three"];
  NSArray* viewers = [workspace_ installedFeedViewerIdentifiers];
  ASSERT_EQ(2u, [viewers count]);
  EXPECT_TRUE([@"org.example.three" isEqualToString:[viewers objectAtIndex:1]]);
  EXPECT_FALSE([workspace_ defaultFeedViewerURL]);
  EXPECT_FALSE([workspace_ urlOfApplicationWithIdentifier:nil]);
}

TEST_F(DefaultBrowserUtilsTest, BundleIdentifiersAndDisplayNames) {
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  NSString* root = base::SysUTF8ToNSString(temp_dir.GetPath().value());
  NSString* bundle = [root stringByAppendingPathComponent:@"Viewer.app"];
  NSString* resources = [bundle stringByAppendingPathComponent:@"Resources"];
  ASSERT_TRUE([[NSFileManager defaultManager] createDirectoryAtPath:resources
                                        withIntermediateDirectories:YES
                                                         attributes:nil
                                                              error:NULL]);
  NSDictionary* info = [NSDictionary dictionaryWithObject:@"org.example.viewer"
                                                   forKey:@"CFBundleIdentifier"];
  ASSERT_TRUE([info writeToFile:[resources stringByAppendingPathComponent:@"Info-gnustep.plist"]
                     atomically:NO]);

  // The path is standardised first.
  NSURL* url = [NSURL fileURLWithPath:[root stringByAppendingPathComponent:@"x/../Viewer.app"]];
  EXPECT_TRUE([@"org.example.viewer" isEqualToString:[workspace_ identifierForBundle:url]]);
  EXPECT_FALSE([workspace_ identifierForBundle:[NSURL fileURLWithPath:root]]);
  EXPECT_FALSE([workspace_ identifierForBundle:nil]);

  EXPECT_TRUE([@"Viewer.app" isEqualToString:[workspace_ displayNameForFile:
                                                             [NSURL fileURLWithPath:bundle]]]);
  EXPECT_FALSE([workspace_ displayNameForFile:
                               [NSURL fileURLWithPath:[root stringByAppendingPathComponent:@"no"]]]);
}

}  // namespace
