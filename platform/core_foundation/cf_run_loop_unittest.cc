/*
 * Exercises the run loop through its public calls: the cases attach sources, observers and timers
 * to the calling thread's loop, run it, and compare the result code and the recorded names with
 * what is expected. Callouts append to a vector of strings, through Recorder or through Callout,
 * whose hook lets a case change the loop from inside a callout. The cases run on one thread and so
 * share one loop, which means that each has to remove what it added: ResultCodes, for one, expects
 * an empty default mode at its start. Runs of 0 seconds make one pass, while limits such as 1000
 * seconds only bound a failure.
 */
#include "platform/core_foundation/cf_run_loop.h"

#include <math.h>
#include <poll.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

namespace {

// Records what the callouts saw, in order.
struct Recorder {
  std::vector<std::string> events;
  // Borrowed from the test; null turns signalling again off. With resignal_times at 2 the source
  // is performed three times in all: once for the test's own signal and twice for the repeats.
  CFRunLoopSourceRef resignal = nullptr;
  int resignal_times = 0;
  bool stop_in_perform = false;
};

// The source's context carries a bare pointer to this struct and no retain callback, so the struct
// and its Recorder must outlive the source. The tests keep both on the stack and remove the source
// before they return.
struct SourceInfo {
  Recorder* recorder;
  std::string name;
};

void Perform(void* info) {
  auto* s = static_cast<SourceInfo*>(info);
  s->recorder->events.push_back(s->name);
  // The comparison uses the value before the decrement: from 1 this call signals and leaves 0, and
  // the next call no longer signals.
  if (s->recorder->resignal && s->recorder->resignal_times-- > 0)
    CFRunLoopSourceSignal(s->recorder->resignal);
  // Looks up the loop of the thread that runs the callout, so the stop ends the very run that is
  // performing this source.
  if (s->recorder->stop_in_perform)
    CFRunLoopStop(CFRunLoopGetCurrent());
}

// The caller owns the reference that Create returned and gives it back through RemoveSource. Being
// in the common modes, the source takes part in default-mode runs but not in those of a private
// mode.
CFRunLoopSourceRef MakeSource(CFIndex order, SourceInfo* info) {
  CFRunLoopSourceContext context = {};
  context.info = info;
  context.perform = Perform;
  CFRunLoopSourceRef source = CFRunLoopSourceCreate(nullptr, order, &context);
  CFRunLoopAddSource(CFRunLoopGetCurrent(), source, kCFRunLoopCommonModes);
  return source;
}

// Consumes the caller's reference, so the pointer must not be used afterwards. It has to run on
// the thread that added the source, because it removes from the current thread's loop.
void RemoveSource(CFRunLoopSourceRef source) {
  CFRunLoopRemoveSource(CFRunLoopGetCurrent(), source, kCFRunLoopCommonModes);
  CFRelease(source);
}

// Records the numeric flag, so the expected lists show 1 for entry, 4 for before-sources, 32 for
// before-waiting and 128 for exit.
void RecordActivity(CFRunLoopObserverRef, CFRunLoopActivity activity, void* info) {
  static_cast<Recorder*>(info)->events.push_back("activity" +
                                                 std::to_string(activity));
}

// Firing a timer does not end a run by itself, so without the stop the run would go on to its time
// limit.
void StopOnFire(CFRunLoopTimerRef, void* info) {
  static_cast<Recorder*>(info)->events.push_back("timer");
  CFRunLoopStop(CFRunLoopGetCurrent());
}

TEST(CFRunLoopTest, SignaledSourcesRunInOrderThenTheRunTimesOut) {
  Recorder recorder;
  SourceInfo late{&recorder, "order2"}, early{&recorder, "order0"},
      middle{&recorder, "order1"};
  // Added and signalled as 2, 0, 1, so neither the order of adding nor that of signalling can
  // produce the expected list; only the order value can.
  CFRunLoopSourceRef s2 = MakeSource(2, &late);
  CFRunLoopSourceRef s0 = MakeSource(0, &early);
  CFRunLoopSourceRef s1 = MakeSource(1, &middle);
  CFRunLoopSourceSignal(s2);
  CFRunLoopSourceSignal(s0);
  CFRunLoopSourceSignal(s1);

  EXPECT_EQ(kCFRunLoopRunTimedOut,
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false));
  EXPECT_EQ((std::vector<std::string>{"order0", "order1", "order2"}),
            recorder.events);
  RemoveSource(s0);
  RemoveSource(s1);
  RemoveSource(s2);
}

TEST(CFRunLoopTest, ResultCodes) {
  Recorder recorder;
  SourceInfo info{&recorder, "s"};
  // Nothing attached to the mode: the run is finished at once.
  EXPECT_EQ(kCFRunLoopRunFinished,
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 10, false));

  CFRunLoopSourceRef source = MakeSource(0, &info);
  CFRunLoopSourceSignal(source);
  EXPECT_EQ(kCFRunLoopRunHandledSource,
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1000, true));
  // The source is still attached, so the mode is not empty and the run does not finish at once;
  // with no signal left it sleeps through its 0.01 seconds.
  EXPECT_EQ(kCFRunLoopRunTimedOut,
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.01, false));

  // The run below does not ask to return after a handled source, so only the stop made in Perform
  // can end it before 1000 seconds.
  recorder.stop_in_perform = true;
  CFRunLoopSourceSignal(source);
  EXPECT_EQ(kCFRunLoopRunStopped,
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1000, false));

  // A source only in the common modes is not part of a private mode.
  EXPECT_EQ(kCFRunLoopRunFinished,
            CFRunLoopRunInMode(CFSTR("PrivateMode"), 10, false));
  RemoveSource(source);
}

TEST(CFRunLoopTest, SourceSignaledFromPerformRunsOnTheNextPass) {
  Recorder recorder;
  SourceInfo info{&recorder, "s"};
  CFRunLoopSourceRef source = MakeSource(0, &info);
  recorder.resignal = source;
  recorder.resignal_times = 2;
  // Run 1 performs and signals again (2 to 1), run 2 does the same (1 to 0), run 3 performs
  // without signalling, and run 4 finds nothing: three events. One event after run 1 shows that a
  // signal made during a pass waits for the next pass.
  CFRunLoopSourceSignal(source);
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ(1u, recorder.events.size());
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ(3u, recorder.events.size());
  RemoveSource(source);
}

TEST(CFRunLoopTest, ObserversSeeOnlyTheirActivities) {
  Recorder recorder;
  SourceInfo info{&recorder, "s"};
  CFRunLoopSourceRef source = MakeSource(0, &info);
  CFRunLoopObserverContext context = {};
  context.info = &recorder;
  // The mask is 1 + 4 + 128. The before-timers activity (2) is left out and must not show up
  // between the entry and the before-sources events.
  CFRunLoopObserverRef observer = CFRunLoopObserverCreate(
      nullptr, kCFRunLoopEntry | kCFRunLoopBeforeSources | kCFRunLoopExit, true,
      0, RecordActivity, &context);
  CFRunLoopAddObserver(CFRunLoopGetCurrent(), observer, kCFRunLoopCommonModes);

  CFRunLoopSourceSignal(source);
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ((std::vector<std::string>{"activity1", "activity4", "s",
                                      "activity128"}),
            recorder.events);

  CFRunLoopRemoveObserver(CFRunLoopGetCurrent(), observer,
                          kCFRunLoopCommonModes);
  CFRelease(observer);
  RemoveSource(source);
}

struct Swap {
  CFRunLoopSourceRef remove;
  CFRunLoopSourceRef add;
};

// Runs as an observer callout, in the middle of a pass, so the set of sources changes after the
// loop has started that pass.
void SwapSources(CFRunLoopObserverRef, CFRunLoopActivity, void* info) {
  auto* swap = static_cast<Swap*>(info);
  CFRunLoopRemoveSource(CFRunLoopGetCurrent(), swap->remove, kCFRunLoopCommonModes);
  CFRunLoopAddSource(CFRunLoopGetCurrent(), swap->add, kCFRunLoopCommonModes);
}

TEST(CFRunLoopTest, SourcesChangedByAnObserverCountInTheSamePass) {
  Recorder recorder;
  SourceInfo removed_info{&recorder, "removed"}, added_info{&recorder, "added"};
  CFRunLoopSourceRef removed = MakeSource(0, &removed_info);
  CFRunLoopSourceContext context = {};
  context.info = &added_info;
  context.perform = Perform;
  CFRunLoopSourceRef added = CFRunLoopSourceCreate(nullptr, 1, &context);
  // A pass before the change, so that the loop has looked at its sources.
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);

  Swap swap{removed, added};
  CFRunLoopObserverContext observer_context = {};
  observer_context.info = &swap;
  // Does not repeat, so the swap happens once although two runs follow.
  CFRunLoopObserverRef observer = CFRunLoopObserverCreate(
      nullptr, kCFRunLoopBeforeSources, false, 0, SwapSources, &observer_context);
  CFRunLoopAddObserver(CFRunLoopGetCurrent(), observer, kCFRunLoopCommonModes);
  // Both are signalled before the run. `added` is not in the loop yet, so its mark has to last
  // until the observer adds it.
  CFRunLoopSourceSignal(removed);
  CFRunLoopSourceSignal(added);
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  // A second run shows that the removed source's signal does not surface later and that the added
  // source is not performed twice.
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ(std::vector<std::string>{"added"}, recorder.events);

  CFRunLoopRemoveObserver(CFRunLoopGetCurrent(), observer, kCFRunLoopCommonModes);
  CFRelease(observer);
  // The observer already took this source out of the loop, so only the test's reference is left to
  // give back.
  CFRelease(removed);
  RemoveSource(added);
}

TEST(CFRunLoopTest, TimerFiresAtItsDateAndKeepsItsTolerance) {
  Recorder recorder;
  CFRunLoopTimerContext context = {};
  context.info = &recorder;
  // Both the date and the interval are the largest finite double, so the timer never comes due on
  // its own. The interval is not 0, which makes it a repeating timer that stays valid after it
  // fires.
  CFRunLoopTimerRef timer = CFRunLoopTimerCreate(
      nullptr, 1.7976931348623157e308, 1.7976931348623157e308, 0, 0,
      StopOnFire, &context);
  CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopCommonModes);

  CFAbsoluteTime start = CFAbsoluteTimeGetCurrent();
  // The date is moved while the timer is already in the loop, so the run has to use the new date
  // and not the one seen when the timer was added.
  CFRunLoopTimerSetNextFireDate(timer, start + 0.02);
  CFRunLoopTimerSetTolerance(timer, 0.01);
  EXPECT_EQ(0.01, CFRunLoopTimerGetTolerance(timer));
  EXPECT_EQ(kCFRunLoopRunStopped,
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1000, false));
  // Only the lower bound is checked: the timer may not fire early, but a busy machine can delay it
  // beyond the tolerance.
  EXPECT_GE(CFAbsoluteTimeGetCurrent() - start, 0.02);
  EXPECT_EQ(std::vector<std::string>{"timer"}, recorder.events);
  // A timer with a never-ending interval stays valid after firing.
  EXPECT_TRUE(CFRunLoopTimerIsValid(timer));

  CFRunLoopRemoveTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopCommonModes);
  CFRelease(timer);
}

TEST(CFRunLoopTest, AnotherThreadWakesTheLoopBySignalling) {
  Recorder recorder;
  SourceInfo info{&recorder, "s"};
  recorder.stop_in_perform = true;
  CFRunLoopSourceRef source = MakeSource(0, &info);
  CFRunLoopRef loop = CFRunLoopGetCurrent();

  // Spins until the loop sleeps, so the signal has to reach a waiting loop. The signal comes
  // before the wake-up; the other way round, the loop could wake, find nothing marked and sleep
  // again.
  std::thread poster([&] {
    while (!CFRunLoopIsWaiting(loop))
      std::this_thread::yield();
    CFRunLoopSourceSignal(source);
    CFRunLoopWakeUp(loop);
  });
  EXPECT_EQ(kCFRunLoopRunStopped,
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1000, false));
  poster.join();
  EXPECT_EQ(std::vector<std::string>{"s"}, recorder.events);
  RemoveSource(source);
}

struct NestingInfo {
  CFRunLoopSourceRef inner_source = nullptr;
  std::vector<int32_t> inner_results;
  int depth = 0;
};

// Serves both the outer and the inner source with the same info. The outer call sees depth 0,
// signals the inner source and runs the loop again; the inner call sees depth 1 and only counts,
// which ends the recursion with depth at 2.
void NestedPerform(void* info) {
  auto* n = static_cast<NestingInfo*>(info);
  if (n->depth++ == 0) {
    CFRunLoopSourceSignal(n->inner_source);
    n->inner_results.push_back(
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1000, true));
  }
}

TEST(CFRunLoopTest, CalloutsMayRunTheLoopAgain) {
  NestingInfo nesting;
  CFRunLoopSourceContext context = {};
  context.info = &nesting;
  context.perform = NestedPerform;
  CFRunLoopSourceRef outer = CFRunLoopSourceCreate(nullptr, 0, &context);
  CFRunLoopSourceRef inner = CFRunLoopSourceCreate(nullptr, 1, &context);
  CFRunLoopAddSource(CFRunLoopGetCurrent(), outer, kCFRunLoopDefaultMode);
  CFRunLoopAddSource(CFRunLoopGetCurrent(), inner, kCFRunLoopDefaultMode);
  nesting.inner_source = inner;

  CFRunLoopSourceSignal(outer);
  // The nested run returns after the inner source and yields the one entry in inner_results; the
  // outer run then reports its own handled source.
  EXPECT_EQ(kCFRunLoopRunHandledSource,
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1000, true));
  EXPECT_EQ(std::vector<int32_t>{kCFRunLoopRunHandledSource},
            nesting.inner_results);
  EXPECT_EQ(2, nesting.depth);

  CFRunLoopRemoveSource(CFRunLoopGetCurrent(), outer, kCFRunLoopDefaultMode);
  CFRunLoopRemoveSource(CFRunLoopGetCurrent(), inner, kCFRunLoopDefaultMode);
  CFRelease(outer);
  CFRelease(inner);
}

// A callout that records its name, then does what the test asks.
struct Callout {
  Callout(std::vector<std::string>* e, std::string n) : events(e), name(std::move(n)) {}

  std::vector<std::string>* events;
  std::string name;
  // Optional hook, empty by default. It is set after construction because it usually captures the
  // source, observer or timer made from this same Callout.
  std::function<void()> then;

  void Fire() {
    // The name is recorded before the hook runs, so events from a loop run inside the hook follow
    // it: "first", then "other".
    events->push_back(name);
    // Calling an empty std::function throws, and most callouts here have no hook.
    if (then)
      then();
  }
  static void Perform(void* info) { static_cast<Callout*>(info)->Fire(); }
  static void Observe(CFRunLoopObserverRef, CFRunLoopActivity, void* info) {
    static_cast<Callout*>(info)->Fire();
  }
  static void Time(CFRunLoopTimerRef, void* info) { static_cast<Callout*>(info)->Fire(); }
};

CFRunLoopSourceRef AddCalloutSource(CFIndex order, Callout* callout, CFStringRef mode) {
  CFRunLoopSourceContext context = {};
  context.info = callout;
  context.perform = Callout::Perform;
  CFRunLoopSourceRef source = CFRunLoopSourceCreate(nullptr, order, &context);
  CFRunLoopAddSource(CFRunLoopGetCurrent(), source, mode);
  return source;
}

CFRunLoopObserverRef AddCalloutObserver(CFIndex order, Callout* callout) {
  CFRunLoopObserverContext context = {};
  context.info = callout;
  CFRunLoopObserverRef observer = CFRunLoopObserverCreate(
      nullptr, kCFRunLoopBeforeSources, true, order, Callout::Observe, &context);
  CFRunLoopAddObserver(CFRunLoopGetCurrent(), observer, kCFRunLoopCommonModes);
  return observer;
}

// The date lies one second in the past, so the timer is due on the first pass, and the interval of
// 0 makes it fire once.
CFRunLoopTimerRef AddDueTimer(CFIndex order, Callout* callout) {
  CFRunLoopTimerContext context = {};
  context.info = callout;
  CFRunLoopTimerRef timer = CFRunLoopTimerCreate(
      nullptr, CFAbsoluteTimeGetCurrent() - 1, 0, 0, order, Callout::Time, &context);
  CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopCommonModes);
  return timer;
}

const CFStringRef kOtherMode = CFSTR("OtherMode");

// Runs one pass of another mode, which handles `source` there: the loop
// gathers that mode's items in place of the ones being walked.
void RunOtherModeHandling(CFRunLoopSourceRef source) {
  CFRunLoopSourceSignal(source);
  EXPECT_EQ(kCFRunLoopRunHandledSource, CFRunLoopRunInMode(kOtherMode, 1000, true));
}

TEST(CFRunLoopTest, SourceCalloutChangingTheItemsLeavesItsPassIntact) {
  // The first source removes and releases itself, adds a new signalled
  // source and runs the loop in another mode; the pass it is in still
  // performs the second source, and the new one runs on the next pass.
  std::vector<std::string> events;
  Callout other{&events, "other"}, second{&events, "second"}, added{&events, "added"};
  Callout first{&events, "first"};
  CFRunLoopSourceRef other_source = AddCalloutSource(0, &other, kOtherMode);
  CFRunLoopSourceRef first_source = AddCalloutSource(0, &first, kCFRunLoopCommonModes);
  CFRunLoopSourceRef second_source = AddCalloutSource(1, &second, kCFRunLoopCommonModes);
  CFRunLoopSourceRef added_source = nullptr;
  // Captures by reference: added_source is still null here and is filled in when the hook runs.
  first.then = [&] {
    // Drops the test's reference while this source is still being performed, so the loop has to
    // keep the source alive for the length of the callout.
    RemoveSource(first_source);
    added_source = AddCalloutSource(2, &added, kCFRunLoopCommonModes);
    CFRunLoopSourceSignal(added_source);
    RunOtherModeHandling(other_source);
  };
  // A pass first, so that the default mode's items have been gathered.
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  CFRunLoopSourceSignal(first_source);
  CFRunLoopSourceSignal(second_source);

  // "added" has order 2 and was signalled during this pass, yet it must be absent here: the pass
  // keeps to the sources it set out with.
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ((std::vector<std::string>{"first", "other", "second"}), events);
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ((std::vector<std::string>{"first", "other", "second", "added"}), events);

  RemoveSource(second_source);
  RemoveSource(added_source);
  CFRunLoopRemoveSource(CFRunLoopGetCurrent(), other_source, kOtherMode);
  CFRelease(other_source);
}

TEST(CFRunLoopTest, ObserverCalloutChangingTheObserversLeavesItsWalkIntact) {
  // The first observer removes and releases itself, adds another and runs
  // the loop in another mode; the walk still reaches the last observer, and
  // the added one is called from the next activity on.
  std::vector<std::string> events;
  Callout other{&events, "other"}, last{&events, "last"}, added{&events, "added"};
  Callout first{&events, "first"};
  CFRunLoopSourceRef other_source = AddCalloutSource(0, &other, kOtherMode);
  CFRunLoopObserverRef first_observer = AddCalloutObserver(0, &first);
  CFRunLoopObserverRef last_observer = AddCalloutObserver(2, &last);
  CFRunLoopObserverRef added_observer = nullptr;
  // Keeps the mode from being empty.
  Callout unsignalled{&events, "unsignalled"};
  CFRunLoopSourceRef source = AddCalloutSource(0, &unsignalled, kCFRunLoopCommonModes);
  first.then = [&] {
    CFRunLoopRemoveObserver(CFRunLoopGetCurrent(), first_observer, kCFRunLoopCommonModes);
    CFRelease(first_observer);
    // Order 1 falls between the observer being called and the last one, a place the walk has still
    // to pass, yet the new observer must not be called in this walk.
    added_observer = AddCalloutObserver(1, &added);
    // The observers are in the common modes only, so this nested run calls none of them and "last"
    // is recorded once.
    RunOtherModeHandling(other_source);
  };

  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ((std::vector<std::string>{"first", "other", "last"}), events);
  events.clear();
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ((std::vector<std::string>{"added", "last"}), events);

  for (CFRunLoopObserverRef o : {last_observer, added_observer}) {
    CFRunLoopRemoveObserver(CFRunLoopGetCurrent(), o, kCFRunLoopCommonModes);
    CFRelease(o);
  }
  RemoveSource(source);
  CFRunLoopRemoveSource(CFRunLoopGetCurrent(), other_source, kOtherMode);
  CFRelease(other_source);
}

TEST(CFRunLoopTest, TimerCalloutChangingTheTimersLeavesItsPassIntact) {
  // The first due timer removes and releases itself and runs the loop in
  // another mode; the second due timer still fires in the same pass.
  std::vector<std::string> events;
  Callout other{&events, "other"}, second{&events, "second"}, first{&events, "first"};
  CFRunLoopSourceRef other_source = AddCalloutSource(0, &other, kOtherMode);
  CFRunLoopTimerRef first_timer = AddDueTimer(0, &first);
  CFRunLoopTimerRef second_timer = AddDueTimer(1, &second);
  first.then = [&] {
    CFRunLoopRemoveTimer(CFRunLoopGetCurrent(), first_timer, kCFRunLoopCommonModes);
    CFRelease(first_timer);
    RunOtherModeHandling(other_source);
  };

  // No source is in the default mode here; the two timers alone keep the run from finishing at
  // once.
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ((std::vector<std::string>{"first", "other", "second"}), events);

  CFRunLoopRemoveTimer(CFRunLoopGetCurrent(), second_timer, kCFRunLoopCommonModes);
  CFRelease(second_timer);
  CFRunLoopRemoveSource(CFRunLoopGetCurrent(), other_source, kOtherMode);
  CFRelease(other_source);
}

void CountPerform(void* info) {
  static_cast<std::atomic<int>*>(info)->fetch_add(1);
}

TEST(CFRunLoopTest, SignalsFromAnotherThreadRacingTheWaitAreNeverLost) {
  // The poster does not wait for the loop to sleep: its signal and wake-up
  // land before, during or after the loop's last look before it waits. A
  // lost one leaves the loop asleep until its run times out.
  constexpr int kRounds = 2000;
  // Atomic because the loop's thread adds to it in CountPerform while the poster reads it to pace
  // itself.
  std::atomic<int> performed{0};
  CFRunLoopSourceContext context = {};
  context.info = &performed;
  context.perform = CountPerform;
  CFRunLoopSourceRef source = CFRunLoopSourceCreate(nullptr, 0, &context);
  CFRunLoopRef loop = CFRunLoopGetCurrent();
  CFRunLoopAddSource(loop, source, kCFRunLoopCommonModes);

  std::atomic<bool> given_up{false};
  std::thread poster([&] {
    for (int i = 0; i < kRounds; ++i) {
      // Round i waits for i performs, so at most one signal is outstanding. A signal only marks
      // the source as ready, so two made before one pass would count as one and the total would
      // fall short.
      while (performed.load() < i && !given_up.load())
        std::this_thread::yield();
      if (given_up.load())
        return;
      CFRunLoopSourceSignal(source);
      CFRunLoopWakeUp(loop);
    }
  });
  int handled = 0;
  for (int i = 0; i < kRounds; ++i) {
    if (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 30, true) == kCFRunLoopRunHandledSource)
      ++handled;
    else
      break;
  }
  // If a run timed out, the poster could be spinning for a perform that will not come; the flag
  // lets it leave so that join returns. The join comes before the source is released, since the
  // poster uses it.
  given_up.store(true);
  poster.join();
  EXPECT_EQ(kRounds, handled);
  EXPECT_EQ(kRounds, performed.load());
  RemoveSource(source);
}

TEST(CFRunLoopTest, SourceAddedAndSignalledFromAnotherThreadWakesTheLoop) {
  // The sleeping loop must see a source it has never gathered.
  Recorder recorder;
  SourceInfo idle_info{&recorder, "idle"}, added_info{&recorder, "added"};
  // Never signalled; it keeps the mode from being empty, without which the run would finish before
  // the other thread had added anything.
  CFRunLoopSourceRef idle = MakeSource(0, &idle_info);
  CFRunLoopRef loop = CFRunLoopGetCurrent();
  CFRunLoopSourceContext context = {};
  context.info = &added_info;
  context.perform = Perform;
  CFRunLoopSourceRef added = CFRunLoopSourceCreate(nullptr, 0, &context);

  std::thread adder([&] {
    while (!CFRunLoopIsWaiting(loop))
      std::this_thread::yield();
    // The source is added, then marked, then the loop is woken, so that when the loop looks again
    // it finds the source both present and ready.
    CFRunLoopAddSource(loop, added, kCFRunLoopCommonModes);
    CFRunLoopSourceSignal(added);
    CFRunLoopWakeUp(loop);
  });
  EXPECT_EQ(kCFRunLoopRunHandledSource, CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1000, true));
  adder.join();
  EXPECT_EQ(std::vector<std::string>{"added"}, recorder.events);
  RemoveSource(added);
  RemoveSource(idle);
}

TEST(CFRunLoopTest, ConstantStringsAreInterned) {
  // Compares the references themselves, not the text, so it holds only if equal literals give the
  // same object.
  EXPECT_EQ(CFSTR("kMessageLoopExclusiveRunLoopMode"),
            CFSTR("kMessageLoopExclusiveRunLoopMode"));
  EXPECT_NE(CFSTR("a"), CFSTR("b"));
}

}  // namespace

TEST(CFRunLoopTest, HostedPassRunsOnePassAndAnswersWhenToRunAgain) {
  Recorder recorder;
  SourceInfo info{&recorder, "s"};
  CFRunLoopSourceRef source = MakeSource(0, &info);
  CFRunLoopObserverContext observer_context = {};
  observer_context.info = &recorder;
  CFRunLoopObserverRef observer = CFRunLoopObserverCreate(
      nullptr, kCFRunLoopEntry | kCFRunLoopBeforeWaiting | kCFRunLoopExit, true, 0,
      RecordActivity, &observer_context);
  CFRunLoopRef loop = CFRunLoopGetCurrent();
  CFRunLoopAddObserver(loop, observer, kCFRunLoopCommonModes);
  const int fd = CFRunLoopGetWakeUpDescriptor(loop);
  // Polls with a timeout of 0, so it reports the current state without blocking, and it reads
  // nothing, so asking does not use up a wake-up.
  auto readable = [fd] {
    struct pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
  };

  // A source that signals itself again leaves nothing to wait for.
  recorder.resignal = source;
  recorder.resignal_times = 1;
  CFRunLoopSourceSignal(source);
  const CFAbsoluteTime before = CFAbsoluteTimeGetCurrent();
  const CFAbsoluteTime next = CFRunLoopRunHostedPass(kCFRunLoopDefaultMode);
  // The source is signalled again, so the answer must be "now": a time between the start of the
  // pass and this check. For the same reason the before-waiting activity (32) is missing from the
  // events.
  EXPECT_LE(next, CFAbsoluteTimeGetCurrent());
  EXPECT_GE(next, before);
  EXPECT_EQ((std::vector<std::string>{"activity1", "s", "activity128"}), recorder.events);

  // Idle: the host may wait, as long as no timer is due.
  recorder.events.clear();
  // The repeat count is used up, so this pass performs the source one last time, reports
  // before-waiting and, with no timer attached, answers HUGE_VAL.
  EXPECT_EQ(HUGE_VAL, CFRunLoopRunHostedPass(kCFRunLoopDefaultMode));
  EXPECT_EQ((std::vector<std::string>{"activity1", "s", "activity32", "activity128"}),
            recorder.events);

  // Between passes the loop waits: a wake-up makes the descriptor readable,
  // and the next pass consumes it.
  EXPECT_FALSE(readable());
  // Woken from another thread and joined at once, so the wake-up is complete before the descriptor
  // is polled.
  std::thread([&] { CFRunLoopWakeUp(loop); }).join();
  EXPECT_TRUE(readable());
  CFRunLoopTimerContext timer_context = {};
  CFRunLoopTimerRef timer = CFRunLoopTimerCreate(nullptr, before + 1000, 0, 0, 0,
                                                 [](CFRunLoopTimerRef, void*) {}, &timer_context);
  CFRunLoopTimerSetTolerance(timer, 1);
  CFRunLoopAddTimer(loop, timer, kCFRunLoopCommonModes);
  // The deadline is the fire date plus the tolerance: 1000 + 1 seconds after `before`. The timer
  // is not due, so its empty callout does not run.
  EXPECT_EQ(before + 1001, CFRunLoopRunHostedPass(kCFRunLoopDefaultMode));
  EXPECT_FALSE(readable());

  CFRunLoopRemoveTimer(loop, timer, kCFRunLoopCommonModes);
  CFRelease(timer);
  CFRunLoopRemoveObserver(loop, observer, kCFRunLoopCommonModes);
  CFRelease(observer);
  RemoveSource(source);
}
