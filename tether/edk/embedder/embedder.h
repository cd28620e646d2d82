#ifndef TETHER_EDK_EMBEDDER_EMBEDDER_H_
#define TETHER_EDK_EMBEDDER_EMBEDDER_H_

namespace tether {
namespace edk {

// Sets the IPC core up for the process: installs the table behind the C
// entry points and creates the core. Called once, first thing in main.
void Init();

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_EMBEDDER_EMBEDDER_H_
