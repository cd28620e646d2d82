/*
 * Sets the process-wide test timeouts by raising built-in values from switches and floors.
 * Initialize() must run once before the getters are used, and it handles the timeouts in order
 * because earlier results serve as floors for later ones.
 */
#include "base/test/test_timeouts.h"

#include <stdio.h>

#include <algorithm>
#include <string>

#include "base/command_line.h"
#include "base/debug/debugger.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/test_switches.h"

namespace {

// Stands for "no timeout": a little under 28 hours.
const char kNoTimeoutSwitchValue[] = "-1";
const int kNoTimeoutMs = 100000000;

// A switch may only raise a timeout; `min_value` is the floor in any case.
void InitializeTimeout(const char* switch_name, int min_value, int* value) {
  DCHECK(value);
  const base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  if (command_line->HasSwitch(switch_name)) {
    std::string string_value(command_line->GetSwitchValueASCII(switch_name));
    int timeout;
    if (string_value == kNoTimeoutSwitchValue)
      timeout = kNoTimeoutMs;
    else
      base::StringToInt(string_value, &timeout);
    *value = std::max(*value, timeout);
  }
  *value = std::max(*value, min_value);
}

}  // namespace

bool TestTimeouts::initialized_ = false;
int TestTimeouts::tiny_timeout_ms_ = 100;
int TestTimeouts::action_timeout_ms_ = 10000;
int TestTimeouts::action_max_timeout_ms_ = 30000;
int TestTimeouts::test_launcher_timeout_ms_ = 45000;

// static
void TestTimeouts::Initialize() {
  if (initialized_) {
    NOTREACHED();
    return;
  }
  initialized_ = true;

  const bool being_debugged = base::debug::BeingDebugged();
  if (being_debugged) {
    fprintf(stdout, "Detected presence of a debugger, running without test timeouts.\n");
  }

  // Must come first, as the tiny timeout is the action timeout's floor: 20000 here lifts an action
  // timeout of 10000 to 20000.
  InitializeTimeout(switches::kTestTinyTimeout, 0, &tiny_timeout_ms_);
  InitializeTimeout(switches::kUiTestActionTimeout,
                    being_debugged ? kNoTimeoutMs : tiny_timeout_ms_, &action_timeout_ms_);
  // Under a debugger the action timeout is already kNoTimeoutMs, so this floor and the next pass
  // it on.
  InitializeTimeout(switches::kUiTestActionMaxTimeout, action_timeout_ms_,
                    &action_max_timeout_ms_);
  InitializeTimeout(switches::kTestLauncherTimeout, action_timeout_ms_,
                    &test_launcher_timeout_ms_);

  // The launcher timeout is compared with the action timeout only, so it may be below
  // action_max_timeout_ms_.
  CHECK(tiny_timeout_ms_ <= action_timeout_ms_);
  CHECK(action_timeout_ms_ <= action_max_timeout_ms_);
  CHECK(action_timeout_ms_ <= test_launcher_timeout_ms_);
}
