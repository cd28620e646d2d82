#ifndef TETHER_EDK_EMBEDDER_ENTRYPOINTS_H_
#define TETHER_EDK_EMBEDDER_ENTRYPOINTS_H_

#include "tether/public/c/system/thunks.h"

namespace tether {
namespace edk {

class Core;

namespace internal {
// Created by Init and never destroyed.
extern Core* g_core;
}  // namespace internal

// The table of the core's entry functions, in the order of its layout.
TetherSystemThunks MakeSystemThunks();

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_EMBEDDER_ENTRYPOINTS_H_
