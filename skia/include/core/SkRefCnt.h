// Intrusive reference counting and the owning pointer over it.

#ifndef SKIA_INCLUDE_CORE_SKREFCNT_H_
#define SKIA_INCLUDE_CORE_SKREFCNT_H_

#include <atomic>
#include <cstddef>
#include <utility>

class SkRefCnt {
 public:
  // The count starts at 1 for the creator, so a new object is handed to sk_sp without another
  // ref().
  SkRefCnt() : ref_count_(1) {}
  virtual ~SkRefCnt() = default;
  SkRefCnt(const SkRefCnt&) = delete;
  SkRefCnt& operator=(const SkRefCnt&) = delete;

  // The acquire load pairs with the release half of unref(), so a sole owner sees the writes other
  // owners made before letting go.
  bool unique() const { return ref_count_.load(std::memory_order_acquire) == 1; }
  // Relaxed order is enough because the caller must already hold a reference, which keeps the
  // object alive.
  void ref() const { ref_count_.fetch_add(1, std::memory_order_relaxed); }
  void unref() const {
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete this;
  }

 private:
  mutable std::atomic<int> ref_count_;
};

template <typename T>
static inline T* SkSafeRef(T* obj) {
  if (obj)
    obj->ref();
  return obj;
}

template <typename T>
static inline void SkSafeUnref(T* obj) {
  if (obj)
    obj->unref();
}

// Owns one reference; adopts the reference it is constructed with.
template <typename T>
class sk_sp {
 public:
  sk_sp() : ptr_(nullptr) {}
  sk_sp(std::nullptr_t) : ptr_(nullptr) {}
  explicit sk_sp(T* obj) : ptr_(obj) {}
  sk_sp(const sk_sp& that) : ptr_(SkSafeRef(that.get())) {}
  template <typename U>
  sk_sp(const sk_sp<U>& that) : ptr_(SkSafeRef(that.get())) {}
  sk_sp(sk_sp&& that) : ptr_(that.release()) {}
  template <typename U>
  sk_sp(sk_sp<U>&& that) : ptr_(that.release()) {}
  ~sk_sp() { SkSafeUnref(ptr_); }

  sk_sp& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  sk_sp& operator=(const sk_sp& that) {
    // The new reference is taken before reset() drops the old one, so self-assignment goes from 1
    // to 2 and back to 1 without deleting the object.
    reset(SkSafeRef(that.get()));
    return *this;
  }
  sk_sp& operator=(sk_sp&& that) {
    reset(that.release());
    return *this;
  }

  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  T* get() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  void reset(T* obj = nullptr) {
    // The new pointer is stored before the old object is released, so a destructor that reaches
    // back to this sk_sp does not find the dying object.
    T* old = ptr_;
    ptr_ = obj;
    SkSafeUnref(old);
  }
  // Gives the reference to the caller without lowering the count; the caller must unref() or adopt
  // it.
  T* release() {
    T* obj = ptr_;
    ptr_ = nullptr;
    return obj;
  }

 private:
  T* ptr_;
};

template <typename T, typename U>
inline bool operator==(const sk_sp<T>& a, const sk_sp<U>& b) {
  return a.get() == b.get();
}
template <typename T>
inline bool operator==(const sk_sp<T>& a, std::nullptr_t) {
  return !a;
}
template <typename T>
inline bool operator!=(const sk_sp<T>& a, std::nullptr_t) {
  return static_cast<bool>(a);
}

template <typename T, typename... Args>
sk_sp<T> sk_make_sp(Args&&... args) {
  return sk_sp<T>(new T(std::forward<Args>(args)...));
}

// Adds a reference of its own, unlike the explicit constructor, so the caller's reference to obj
// stays valid.
template <typename T>
sk_sp<T> sk_ref_sp(T* obj) {
  return sk_sp<T>(SkSafeRef(obj));
}

#endif  // SKIA_INCLUDE_CORE_SKREFCNT_H_
