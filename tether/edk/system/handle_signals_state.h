/*
 * Adds constructors, comparison and signal tests to the C struct without adding data, so that it
 * can stand in for it.
 */
#ifndef TETHER_EDK_SYSTEM_HANDLE_SIGNALS_STATE_H_
#define TETHER_EDK_SYSTEM_HANDLE_SIGNALS_STATE_H_

#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

// The core's view of TetherHandleSignalsState, with the same layout.
struct HandleSignalsState : public TetherHandleSignalsState {
  HandleSignalsState() {
    satisfied_signals = TETHER_HANDLE_SIGNAL_NONE;
    satisfiable_signals = TETHER_HANDLE_SIGNAL_NONE;
  }
  HandleSignalsState(TetherHandleSignals satisfied, TetherHandleSignals satisfiable) {
    satisfied_signals = satisfied;
    satisfiable_signals = satisfiable;
  }

  bool equals(const HandleSignalsState& other) const {
    return satisfied_signals == other.satisfied_signals &&
           satisfiable_signals == other.satisfiable_signals;
  }
  // One shared bit is enough: asking for 0b11 when only 0b01 is satisfied gives true, and asking
  // for no signals gives false.
  bool satisfies(TetherHandleSignals signals) const { return !!(satisfied_signals & signals); }
  bool can_satisfy(TetherHandleSignals signals) const { return !!(satisfiable_signals & signals); }
};

// A field or virtual method added above that changes the size stops the build here.
static_assert(sizeof(HandleSignalsState) == sizeof(TetherHandleSignalsState),
              "HandleSignalsState has the layout of TetherHandleSignalsState");

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_HANDLE_SIGNALS_STATE_H_
