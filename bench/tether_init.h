// The IPC core is set up once per process; every tether benchmark shares it.

#ifndef BENCH_TETHER_INIT_H_
#define BENCH_TETHER_INIT_H_

#include "tether/edk/embedder/embedder.h"

namespace bench {

inline void InitTetherOnce() {
  static const bool initialized = [] {
    tether::edk::Init();
    return true;
  }();
  (void)initialized;
}

}  // namespace bench

#endif  // BENCH_TETHER_INIT_H_
