// Stand-in for LaunchServices' application database: which installed
// applications handle which URL schemes, the default handler of each scheme
// and of each content type and role, and where an application is. There is
// no system-wide database here: it is the process's own, filled by
// RegisterApplication (what installing an application does).

#ifndef PLATFORM_LAUNCH_SERVICES_LAUNCH_SERVICES_H_
#define PLATFORM_LAUNCH_SERVICES_LAUNCH_SERVICES_H_

#include <string>
#include <vector>

namespace platform {

// The role of an application that views a content type.
constexpr int kLSRolesViewer = 2;

extern const char kUTTypeHTML[];
extern const char kUTTypeURL[];

// Records the application |bundle_id| at |path| as a handler of |schemes|.
void RegisterApplication(const std::string& bundle_id, const std::string& path,
                         const std::vector<std::string>& schemes);
// Forgets every application and default handler.
void ResetLaunchServicesDatabase();

// The bundle identifiers of the handlers of |scheme|, in registration order.
std::vector<std::string> CopyAllHandlersForURLScheme(const std::string& scheme);
// Empty when none was set.
std::string CopyDefaultHandlerForURLScheme(const std::string& scheme);
void SetDefaultHandlerForURLScheme(const std::string& scheme, const std::string& bundle_id);
std::string CopyDefaultRoleHandlerForContentType(const std::string& content_type, int role);
void SetDefaultRoleHandlerForContentType(const std::string& content_type, int role,
                                         const std::string& bundle_id);
// The path of the application |bundle_id|; false when it is not known.
bool FindApplicationForBundleIdentifier(const std::string& bundle_id, std::string* path);

}  // namespace platform

#endif  // PLATFORM_LAUNCH_SERVICES_LAUNCH_SERVICES_H_
