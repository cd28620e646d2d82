#include "platform/launch_services/launch_services.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace platform {

const char kUTTypeHTML[] = "public.html";
const char kUTTypeURL[] = "public.url";

namespace {

struct Database {
  std::map<std::string, std::string> application_paths;
  std::map<std::string, std::vector<std::string>> scheme_handlers;
  std::map<std::string, std::string> scheme_defaults;
  std::map<std::pair<std::string, int>, std::string> role_defaults;
};

std::mutex& DatabaseLock() {
  static std::mutex lock;
  return lock;
}

Database& GetDatabase() {
  static auto* database = new Database();
  return *database;
}

}  // namespace

void RegisterApplication(const std::string& bundle_id, const std::string& path,
                         const std::vector<std::string>& schemes) {
  std::lock_guard<std::mutex> hold(DatabaseLock());
  Database& database = GetDatabase();
  database.application_paths[bundle_id] = path;
  for (const std::string& scheme : schemes) {
    std::vector<std::string>& handlers = database.scheme_handlers[scheme];
    if (std::find(handlers.begin(), handlers.end(), bundle_id) == handlers.end())
      handlers.push_back(bundle_id);
  }
}

void ResetLaunchServicesDatabase() {
  std::lock_guard<std::mutex> hold(DatabaseLock());
  GetDatabase() = Database();
}

std::vector<std::string> CopyAllHandlersForURLScheme(const std::string& scheme) {
  std::lock_guard<std::mutex> hold(DatabaseLock());
  auto found = GetDatabase().scheme_handlers.find(scheme);
  return found == GetDatabase().scheme_handlers.end() ? std::vector<std::string>()
                                                      : found->second;
}

std::string CopyDefaultHandlerForURLScheme(const std::string& scheme) {
  std::lock_guard<std::mutex> hold(DatabaseLock());
  auto found = GetDatabase().scheme_defaults.find(scheme);
  return found == GetDatabase().scheme_defaults.end() ? std::string() : found->second;
}

void SetDefaultHandlerForURLScheme(const std::string& scheme, const std::string& bundle_id) {
  std::lock_guard<std::mutex> hold(DatabaseLock());
  GetDatabase().scheme_defaults[scheme] = bundle_id;
}

std::string CopyDefaultRoleHandlerForContentType(const std::string& content_type, int role) {
  std::lock_guard<std::mutex> hold(DatabaseLock());
  auto found = GetDatabase().role_defaults.find(std::make_pair(content_type, role));
  return found == GetDatabase().role_defaults.end() ? std::string() : found->second;
}

void SetDefaultRoleHandlerForContentType(const std::string& content_type, int role,
                                         const std::string& bundle_id) {
  std::lock_guard<std::mutex> hold(DatabaseLock());
  GetDatabase().role_defaults[std::make_pair(content_type, role)] = bundle_id;
}

bool FindApplicationForBundleIdentifier(const std::string& bundle_id, std::string* path) {
  std::lock_guard<std::mutex> hold(DatabaseLock());
  auto found = GetDatabase().application_paths.find(bundle_id);
  if (found == GetDatabase().application_paths.end())
    return false;
  *path = found->second;
  return true;
}

}  // namespace platform
