/*
 * Wraps a std::vector of raw pointers and adds deletion wherever elements leave it, except through
 * the weak_ calls, release() and swap(). Pointers enter by push_back(), insert() or assign() and
 * are owned from then on, so each must come from new and be stored only once. Null elements are
 * allowed, as deleting null does nothing. Iterators and references follow the rules of
 * std::vector.
 */
#ifndef BASE_MEMORY_SCOPED_VECTOR_H_
#define BASE_MEMORY_SCOPED_VECTOR_H_

#include <stddef.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/macros.h"

// A vector of pointers that owns its elements: destroying or clearing it,
// or erasing from it, deletes them. The weak_ variants give up ownership
// instead. Movable (the source is left empty), not copyable.
template <class T>
class ScopedVector {
 public:
  typedef typename std::vector<T*>::allocator_type allocator_type;
  typedef typename std::vector<T*>::size_type size_type;
  typedef typename std::vector<T*>::difference_type difference_type;
  typedef typename std::vector<T*>::pointer pointer;
  typedef typename std::vector<T*>::const_pointer const_pointer;
  typedef typename std::vector<T*>::reference reference;
  typedef typename std::vector<T*>::const_reference const_reference;
  typedef typename std::vector<T*>::value_type value_type;
  typedef typename std::vector<T*>::iterator iterator;
  typedef typename std::vector<T*>::const_iterator const_iterator;
  typedef typename std::vector<T*>::reverse_iterator reverse_iterator;
  typedef typename std::vector<T*>::const_reverse_iterator const_reverse_iterator;

  ScopedVector() = default;
  ~ScopedVector() { clear(); }
  // v_ starts empty, so the swap leaves |other| empty.
  ScopedVector(ScopedVector&& other) { swap(other); }

  ScopedVector& operator=(ScopedVector&& rhs) {
    // Without this check, self-assignment would clear the very elements it is meant to keep.
    if (this != &rhs) {
      clear();
      swap(rhs);
    }
    return *this;
  }

  reference operator[](size_t index) { return v_[index]; }
  const_reference operator[](size_t index) const { return v_[index]; }

  bool empty() const { return v_.empty(); }
  size_t size() const { return v_.size(); }

  reverse_iterator rbegin() { return v_.rbegin(); }
  const_reverse_iterator rbegin() const { return v_.rbegin(); }
  reverse_iterator rend() { return v_.rend(); }
  const_reverse_iterator rend() const { return v_.rend(); }

  iterator begin() { return v_.begin(); }
  const_iterator begin() const { return v_.begin(); }
  iterator end() { return v_.end(); }
  const_iterator end() const { return v_.end(); }

  const_reference front() const { return v_.front(); }
  reference front() { return v_.front(); }
  const_reference back() const { return v_.back(); }
  reference back() { return v_.back(); }

  void push_back(T* elem) { v_.push_back(elem); }
  // The vector stores raw pointers, so the unique_ptr must let go of the element or it would be
  // deleted twice.
  void push_back(std::unique_ptr<T> elem) { v_.push_back(elem.release()); }

  void pop_back() {
    DCHECK(!empty());
    delete v_.back();
    v_.pop_back();
  }

  // Changes made through this reference bypass ownership: removing a pointer here does not delete
  // it, and adding one makes this object its owner.
  std::vector<T*>& get() { return v_; }
  const std::vector<T*>& get() const { return v_; }
  // Ownership crosses both ways: the pointers from |other| are now deleted by this object, and the
  // former elements pass to |other| undeleted.
  void swap(std::vector<T*>& other) { v_.swap(other); }
  void swap(ScopedVector<T>& other) { v_.swap(other.v_); }

  // Hands all elements to |out|. Whatever |out| held before is swapped into v_ and dropped without
  // being deleted.
  void release(std::vector<T*>* out) {
    out->swap(v_);
    v_.clear();
  }

  void reserve(size_t capacity) { v_.reserve(capacity); }

  // Deletes the elements past |size| when shrinking; grows with nulls.
  void resize(size_t new_size) {
    // With 3 elements and a new size of 1, this deletes indexes 1 and 2; the resize below then
    // drops their dangling pointers.
    if (v_.size() > new_size) {
      for (auto it = v_.begin() + new_size; it != v_.end(); ++it)
        delete *it;
    }
    v_.resize(new_size);
  }

  template <typename InputIterator>
  void assign(InputIterator begin, InputIterator end) {
    // The old elements are deleted before the range is read, so the range must not come from this
    // vector.
    clear();
    v_.assign(begin, end);
  }

  void clear() {
    for (T* elem : v_)
      delete elem;
    v_.clear();
  }

  // Like |clear|, but does not delete the elements.
  void weak_clear() { v_.clear(); }

  iterator insert(iterator position, T* x) { return v_.insert(position, x); }
  iterator insert(iterator position, std::unique_ptr<T> x) {
    return v_.insert(position, x.release());
  }

  // Takes ownership of the inserted pointers.
  template <typename InputIterator>
  void insert(iterator position, InputIterator first, InputIterator last) {
    v_.insert(position, first, last);
  }

  iterator erase(iterator position) {
    // Deletion comes first because erase() shifts later elements down and |position| would then
    // name another one.
    delete *position;
    return v_.erase(position);
  }

  iterator erase(iterator first, iterator last) {
    // Deletes the whole range before erasing it, while the iterators are still valid.
    for (iterator it = first; it != last; ++it)
      delete *it;
    return v_.erase(first, last);
  }

  // Like |erase|, but does not delete the elements.
  iterator weak_erase(iterator position) { return v_.erase(position); }
  iterator weak_erase(iterator first, iterator last) { return v_.erase(first, last); }

 private:
  std::vector<T*> v_;

  DISALLOW_COPY_AND_ASSIGN(ScopedVector);
};

#endif  // BASE_MEMORY_SCOPED_VECTOR_H_
