#ifndef MEDIA_TETHER_SERVICES_STRONG_BINDING_SET_H_
#define MEDIA_TETHER_SERVICES_STRONG_BINDING_SET_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/bindings/interface_request.h"

namespace media {

// Owns any number of implementations of |Interface|, each bound to its own
// pipe on the current thread. Each lives until its pipe reports an error,
// until it is removed by its id, or until the set is destroyed.
template <typename Interface>
class StrongBindingSet {
 public:
  StrongBindingSet() = default;
  StrongBindingSet(const StrongBindingSet&) = delete;
  StrongBindingSet& operator=(const StrongBindingSet&) = delete;
  ~StrongBindingSet() = default;

  // Ids grow from 0 and are never reused. A request without a pipe binds
  // nothing: no error would ever come to end the entry, so the
  // implementation goes at once and the id is never held.
  size_t AddBinding(std::unique_ptr<Interface> impl, tether::InterfaceRequest<Interface> request) {
    const size_t id = next_id_++;
    if (request.is_pending()) {
      entries_.emplace(id,
                       std::make_unique<Entry>(std::move(impl), std::move(request), this, id));
    }
    return id;
  }

  // Closes the pipe and deletes the implementation before returning; false
  // for an id this set does not hold.
  bool RemoveBinding(size_t id) { return entries_.erase(id) > 0; }

 private:
  class Entry {
   public:
    Entry(std::unique_ptr<Interface> impl,
          tether::InterfaceRequest<Interface> request,
          StrongBindingSet* set,
          size_t id)
        : impl_(std::move(impl)), binding_(impl_.get(), std::move(request)), set_(set), id_(id) {
      binding_.set_connection_error_with_reason_handler(
          base::Bind(&StrongBindingSet::OnConnectionError, base::Unretained(set_), id_));
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    // The binding goes first, so its pipe closes before the implementation
    // it dispatches to is deleted.
    ~Entry() = default;

   private:
    std::unique_ptr<Interface> impl_;
    tether::Binding<Interface> binding_;
    StrongBindingSet* const set_;
    const size_t id_;
  };

  void OnConnectionError(size_t id,
                         uint32_t /* custom_reason */,
                         const std::string& /* description */) {
    // Removing an entry destroys its handler with it: an error always names
    // a live entry.
    const bool success = RemoveBinding(id);
    CHECK(success) << "Binding for ID " << id << " does not exist.";
  }

  std::map<size_t, std::unique_ptr<Entry>> entries_;
  size_t next_id_ = 0;
};

}  // namespace media

#endif  // MEDIA_TETHER_SERVICES_STRONG_BINDING_SET_H_
