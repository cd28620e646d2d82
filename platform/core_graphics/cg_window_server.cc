/*
 * Records the alpha, warp mesh and transform last set for each window and hands them back as a
 * snapshot. Each setter validates its arguments, takes the one lock and writes into the window's
 * map entry, which starts with default values on first use. The getter copies the entry out under
 * the same lock.
 */
#include "platform/core_graphics/cg_window_server.h"

#include <map>
#include <mutex>

namespace {

constexpr CGSConnection kDefaultConnection = 1;

std::mutex& StateLock() {
  static std::mutex lock;
  return lock;
}

// Callers hold StateLock() for as long as they use the returned map or an entry in it.
std::map<CGSWindow, platform::WindowServerState>& States() {
  static auto* states = new std::map<CGSWindow, platform::WindowServerState>();
  return *states;
}

}  // namespace

CGSConnection _CGSDefaultConnection() {
  return kDefaultConnection;
}

CGError CGSSetWindowAlpha(CGSConnection connection, CGSWindow window, float alpha) {
  if (connection != kDefaultConnection)
    return kCGErrorIllegalArgument;
  std::lock_guard<std::mutex> hold(StateLock());
  States()[window].alpha = alpha;
  return kCGErrorSuccess;
}

CGError CGSSetWindowWarp(CGSConnection connection, CGSWindow window, int width, int height,
                         const CGPointWarp* mesh) {
  if (connection != kDefaultConnection || width < 0 || height < 0 ||
      (width * height > 0 && !mesh)) {
    return kCGErrorIllegalArgument;
  }
  std::lock_guard<std::mutex> hold(StateLock());
  platform::WindowServerState& state = States()[window];
  // A single zero dimension is enough to remove the warp; the mesh is then not read and may be
  // null.
  if (width == 0 || height == 0) {
    state.warp_width = state.warp_height = 0;
    state.warp.clear();
  } else {
    state.warp_width = width;
    state.warp_height = height;
    state.warp.assign(mesh, mesh + width * height);
  }
  return kCGErrorSuccess;
}

CGError CGSSetWindowTransform(CGSConnection connection, CGSWindow window,
                              CGAffineTransform transform) {
  if (connection != kDefaultConnection)
    return kCGErrorIllegalArgument;
  std::lock_guard<std::mutex> hold(StateLock());
  platform::WindowServerState& state = States()[window];
  state.has_transform = true;
  state.transform = transform;
  return kCGErrorSuccess;
}

namespace platform {

WindowServerState GetWindowServerState(CGSWindow window) {
  std::lock_guard<std::mutex> hold(StateLock());
  // Uses find() rather than operator[], so asking about an unknown window adds no entry.
  auto found = States().find(window);
  return found == States().end() ? WindowServerState() : found->second;
}

}  // namespace platform
