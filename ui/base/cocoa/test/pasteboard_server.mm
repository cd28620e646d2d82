// Pasteboards, and AppKit's start-up, go through GNUstep's pasteboard server,
// which the first client starts on demand inside its own process group. The
// test launcher kills a test's process group when the test ends, so such a
// server would die under every other test connected to it. Before any test
// runs, each test process makes sure a server runs in a group of its own.

#import <Foundation/Foundation.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace {

// The name the pasteboard server registers under.
NSString* const kServerName = @"GNUstepGSPasteboardServer";

bool ServerAnswers() {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  bool answers = [NSConnection connectionWithRegisteredName:kServerName host:nil] != nil;
  [pool drain];
  return answers;
}

bool StartServer() {
  if (ServerAnswers())
    return true;
  base::LaunchOptions options;
  options.new_process_group = true;
  // The server detaches itself, so the launched process exits at once. A
  // second server, started by a concurrent test process, exits because the
  // name is taken: either way one server in a group of its own answers.
  base::Process process = base::LaunchProcess(std::vector<std::string>{"gpbs"}, options);
  if (!process.IsValid())
    return false;
  int exit_code = 0;
  process.WaitForExitWithTimeout(base::TimeDelta::FromSeconds(10), &exit_code);
  const base::TimeTicks deadline = base::TimeTicks::Now() + base::TimeDelta::FromSeconds(10);
  while (!ServerAnswers()) {
    if (base::TimeTicks::Now() >= deadline)
      return false;
    base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(10));
  }
  return true;
}

class PasteboardServerEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // A process without a server still runs its tests: those that need one
    // fail on their own.
    if (!StartServer())
      fprintf(stderr, "pasteboard server not reachable\n");
  }
};

const testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new PasteboardServerEnvironment);

}  // namespace
