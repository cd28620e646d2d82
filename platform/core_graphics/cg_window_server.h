// Stand-in for the window server's private calls that set a window's
// alpha, warp mesh and transform. There is no compositor to apply them
// here: the window server keeps what was last set for each window, which is
// what a compositor would draw from, and answers it to GetWindowServerState.

#ifndef PLATFORM_CORE_GRAPHICS_CG_WINDOW_SERVER_H_
#define PLATFORM_CORE_GRAPHICS_CG_WINDOW_SERVER_H_

#include <vector>

#include "platform/core_graphics/cg_geometry.h"

typedef int CGSConnection;
typedef int CGSWindow;
typedef int CGError;

enum { kCGErrorSuccess = 0, kCGErrorIllegalArgument = 1001 };

struct CGSWarpPoint {
  float x;
  float y;
};

// A point of the window (origin top-left) and where it goes on the screen
// (origin at the top-left of the first screen, y downwards).
struct CGPointWarp {
  CGSWarpPoint local;
  CGSWarpPoint global;
};

CGSConnection _CGSDefaultConnection();
CGError CGSSetWindowAlpha(CGSConnection connection, CGSWindow window, float alpha);
// |mesh| holds |width| x |height| points, row by row; a 0 x 0 mesh removes
// the warp.
CGError CGSSetWindowWarp(CGSConnection connection, CGSWindow window, int width, int height,
                         const CGPointWarp* mesh);
CGError CGSSetWindowTransform(CGSConnection connection, CGSWindow window,
                              CGAffineTransform transform);

namespace platform {

struct WindowServerState {
  float alpha = 1;
  int warp_width = 0;
  int warp_height = 0;
  std::vector<CGPointWarp> warp;
  bool has_transform = false;
  CGAffineTransform transform = {1, 0, 0, 1, 0, 0};
};

// What was last set for |window| (the defaults when nothing was).
WindowServerState GetWindowServerState(CGSWindow window);

}  // namespace platform

#endif  // PLATFORM_CORE_GRAPHICS_CG_WINDOW_SERVER_H_
