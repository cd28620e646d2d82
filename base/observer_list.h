#ifndef BASE_OBSERVER_LIST_H_
#define BASE_OBSERVER_LIST_H_

#include <stddef.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "base/logging.h"
#include "base/macros.h"
#include "base/memory/weak_ptr.h"

// A list of observers (not owned) that tolerates changes while it is being
// walked:
//
//   for (auto& observer : observers_)
//     observer.OnFooChanged();
//
// An observer removed during a walk is never notified after its removal
// (its entry is nulled and skipped, and the list is compacted when the
// outermost walk ends). An observer added during a walk is notified by that
// walk unless the list is NOTIFY_EXISTING_ONLY. A notification may even
// destroy the list: the walk then ends after it. A list and its walks
// belong to one thread.

namespace base {

template <class ObserverType>
class ObserverListBase {
 public:
  enum NotificationType {
    // Observers added during a walk are visited by it.
    NOTIFY_ALL,
    // A walk visits only the observers present when it began.
    NOTIFY_EXISTING_ONLY,
  };

  class Iter {
   public:
    // The end iterator.
    Iter() : position_(0), bound_(0) {}

    explicit Iter(ObserverListBase* list)
        : list_(list->weak_factory_.GetWeakPtr()),
          position_(0),
          bound_(list->notify_type_ == NOTIFY_EXISTING_ONLY ? list->entries_.size()
                                                           : std::numeric_limits<size_t>::max()) {
      SkipNullEntries();
      DCHECK(list_);
      ++list_->walk_depth_;
    }

    Iter(const Iter& other) : Iter() { *this = other; }

    Iter& operator=(const Iter& other) {
      if (this == &other)
        return *this;
      EndWalk();
      list_ = other.list_;
      position_ = other.position_;
      bound_ = other.bound_;
      if (ObserverListBase* list = list_.get())
        ++list->walk_depth_;
      return *this;
    }

    ~Iter() { EndWalk(); }

    bool operator==(const Iter& other) const {
      if (is_end() && other.is_end())
        return true;
      return list_.get() == other.list_.get() && position_ == other.position_;
    }
    bool operator!=(const Iter& other) const { return !(*this == other); }

    Iter& operator++() {
      if (list_) {
        ++position_;
        SkipNullEntries();
      }
      return *this;
    }

    ObserverType& operator*() const {
      ObserverType* current = GetCurrent();
      DCHECK(current);
      return *current;
    }
    ObserverType* operator->() const {
      ObserverType* current = GetCurrent();
      DCHECK(current);
      return current;
    }

   private:
    // The list may have grown or shrunk since the walk began.
    size_t effective_bound() const {
      DCHECK(list_);
      return std::min(bound_, list_->entries_.size());
    }

    bool is_end() const { return !list_ || position_ == effective_bound(); }

    ObserverType* GetCurrent() const {
      if (is_end())
        return nullptr;
      return list_->entries_[position_];
    }

    void SkipNullEntries() {
      if (!list_)
        return;
      const size_t bound = effective_bound();
      while (position_ < bound && !list_->entries_[position_])
        ++position_;
    }

    void EndWalk() {
      ObserverListBase* list = list_.get();
      if (list && --list->walk_depth_ == 0)
        list->Compact();
      list_.reset();
    }

    WeakPtr<ObserverListBase> list_;
    size_t position_;
    size_t bound_;
  };

  ObserverListBase() : ObserverListBase(NOTIFY_ALL) {}
  explicit ObserverListBase(NotificationType type)
      : walk_depth_(0), notify_type_(type), weak_factory_(this) {}

  // An empty list hands out the end iterator, so walking it costs nothing.
  Iter begin() { return entries_.empty() ? Iter() : Iter(this); }
  Iter end() { return Iter(); }

  // An observer may be added only once.
  void AddObserver(ObserverType* obs) {
    DCHECK(obs);
    if (std::find(entries_.begin(), entries_.end(), obs) != entries_.end()) {
      NOTREACHED() << "Observers can only be added once!";
      return;
    }
    entries_.push_back(obs);
  }

  // Removing an observer that is not in the list does nothing.
  void RemoveObserver(const ObserverType* obs) {
    DCHECK(obs);
    auto it = std::find(entries_.begin(), entries_.end(), obs);
    if (it == entries_.end())
      return;
    if (walk_depth_ > 0)
      *it = nullptr;
    else
      entries_.erase(it);
  }

  bool HasObserver(const ObserverType* obs) const {
    return obs && std::find(entries_.begin(), entries_.end(), obs) != entries_.end();
  }

  // False when no observer is registered; may be true while a walk keeps
  // the entries of removed ones.
  bool might_have_observers() const { return !entries_.empty(); }

 private:
  void Compact() {
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
  }

  std::vector<ObserverType*> entries_;
  int walk_depth_;
  NotificationType notify_type_;
  WeakPtrFactory<ObserverListBase> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(ObserverListBase);
};

template <class ObserverType>
class ObserverList : public ObserverListBase<ObserverType> {
 public:
  using NotificationType = typename ObserverListBase<ObserverType>::NotificationType;

  ObserverList() = default;
  explicit ObserverList(NotificationType type) : ObserverListBase<ObserverType>(type) {}
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_H_
