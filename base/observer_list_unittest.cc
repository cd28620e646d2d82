/*
 * Exercises an observer list, mostly by changing it from inside a walk over it. Observers append
 * their names to a shared log when notified and may then run an action that adds or removes
 * observers, starts a second walk or destroys the list. The log afterwards shows who was reached
 * and in what order, while HasObserver() and might_have_observers() show what the list still
 * holds.
 */
#include "base/observer_list.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

class Observer {
 public:
  explicit Observer(std::string name, std::vector<std::string>* log) : name_(name), log_(log) {}

  void OnEvent() {
    log_->push_back(name_);
    if (action_) {
      // The action runs from a local copy because a one-shot action is cleared before the call.
      // Clearing first means that a nested notification reaching this observer again only logs,
      // instead of starting the same action over and recursing.
      auto action = action_;
      if (once_)
        action_ = nullptr;
      action();
    }
  }

  // Runs |action| on notification (only the first one when |once|).
  void set_action(std::function<void()> action, bool once = true) {
    action_ = std::move(action);
    once_ = once;
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  std::function<void()> action_;
  bool once_ = true;
};

void Notify(ObserverList<Observer>* list) {
  for (auto& observer : *list)
    observer.OnEvent();
}

using Log = std::vector<std::string>;

TEST(ObserverListTest, NotifiesInRegistrationOrder) {
  Log log;
  Observer a("a", &log), b("b", &log), c("c", &log);
  ObserverList<Observer> list;
  list.AddObserver(&a);
  list.AddObserver(&b);
  list.AddObserver(&c);
  list.RemoveObserver(&b);
  Notify(&list);
  EXPECT_EQ((Log{"a", "c"}), log);
  EXPECT_TRUE(list.HasObserver(&a));
  EXPECT_FALSE(list.HasObserver(&b));
}

TEST(ObserverListTest, RemovalDuringWalk) {
  struct Case {
    const char* name;
    int remover;  // Index of the observer whose notification removes.
    int removed;  // Index of the observer it removes.
    Log first_walk;
  } cases[] = {
      {"self", 1, 1, {"a", "b", "c"}},
      {"later", 0, 2, {"a", "b"}},
      {"earlier", 2, 0, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    Log log;
    Observer a("a", &log), b("b", &log), d("c", &log);
    Observer* observers[] = {&a, &b, &d};
    ObserverList<Observer> list;
    for (Observer* o : observers)
      list.AddObserver(o);
    // The removal happens while the walk stands on the remover. In "later", a removes c before the
    // walk gets there, so the log is a, b. In "earlier", c removes a, which was already notified,
    // so all three names are logged.
    observers[c.remover]->set_action([&] { list.RemoveObserver(observers[c.removed]); });
    Notify(&list);
    EXPECT_EQ(c.first_walk, log) << c.name;
    // The walk ended: the nulled entry is compacted away and stays gone.
    log.clear();
    Notify(&list);
    // The action was one-shot, so this walk removes nothing and reaches the two observers left.
    EXPECT_EQ(2u, log.size()) << c.name;
    EXPECT_FALSE(list.HasObserver(observers[c.removed])) << c.name;
  }
}

TEST(ObserverListTest, AdditionDuringWalkDependsOnNotificationType) {
  for (auto type : {ObserverList<Observer>::NOTIFY_ALL,
                    ObserverList<Observer>::NOTIFY_EXISTING_ONLY}) {
    Log log;
    Observer a("a", &log), added("added", &log);
    ObserverList<Observer> list(type);
    list.AddObserver(&a);
    // When the walk starts, a is the only entry, so the new one lies past the end as it stood at
    // that moment. The notification type decides whether the walk goes on to it.
    a.set_action([&] { list.AddObserver(&added); });
    Notify(&list);
    if (type == ObserverList<Observer>::NOTIFY_ALL)
      EXPECT_EQ((Log{"a", "added"}), log);
    else
      EXPECT_EQ((Log{"a"}), log);
  }
}

TEST(ObserverListTest, NestedWalkCompactsOnlyAtOutermostEnd) {
  Log log;
  Observer a("a", &log), b("b", &log);
  ObserverList<Observer> list;
  list.AddObserver(&a);
  list.AddObserver(&b);
  bool nested_saw_entries = false;
  // The outer walk logs a and clears its action, then the nested walk logs a and b, and b's action
  // removes both. Back in the outer walk, b's entry is null and is skipped, which leaves a, a, b.
  a.set_action([&] {
    // A nested walk removes everyone; the outer walk must still end cleanly.
    b.set_action([&] {
      list.RemoveObserver(&a);
      list.RemoveObserver(&b);
    });
    Notify(&list);
    nested_saw_entries = list.might_have_observers();
  });
  Notify(&list);
  EXPECT_EQ((Log{"a", "a", "b"}), log);
  EXPECT_TRUE(nested_saw_entries);  // Nulled, not erased, while walking.
  EXPECT_FALSE(list.might_have_observers());
}

TEST(ObserverListTest, ListDestroyedDuringWalk) {
  Log log;
  Observer a("a", &log), b("b", &log);
  auto list = std::make_unique<ObserverList<Observer>>();
  list->AddObserver(&a);
  list->AddObserver(&b);
  // Deletes the list while the range-for below still holds iterators over it. The walk has to end
  // before b without reading the freed list.
  a.set_action([&] { list.reset(); });
  for (auto& observer : *list)
    observer.OnEvent();
  EXPECT_EQ((Log{"a"}), log);
}

TEST(ObserverListTest, RemovingUnknownObserverIsHarmless) {
  Log log;
  Observer a("a", &log), stranger("stranger", &log);
  ObserverList<Observer> list;
  list.AddObserver(&a);
  list.RemoveObserver(&stranger);
  Notify(&list);
  EXPECT_EQ((Log{"a"}), log);
}

TEST(ObserverListTest, EmptyListWalksNothing) {
  ObserverList<Observer> list;
  EXPECT_TRUE(list.begin() == list.end());
  EXPECT_FALSE(list.might_have_observers());
}

TEST(ObserverListDeathTest, BadAdditionsFail) {
  Log log;
  Observer a("a", &log);
  ObserverList<Observer> list;
  list.AddObserver(&a);
  // The statement runs in a child process, so the list here still holds just a for the next check.
  EXPECT_DEATH(list.AddObserver(&a), "Check failed: false. Observers can only be added once!");
  EXPECT_DEATH(list.AddObserver(nullptr), "Check failed: obs. ");
}

}  // namespace
}  // namespace base
