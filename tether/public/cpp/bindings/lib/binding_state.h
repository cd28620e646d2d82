#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_BINDING_STATE_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_BINDING_STATE_H_

#include <stdint.h>

#include <memory>
#include <string>

#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "tether/public/cpp/bindings/interface_endpoint_client.h"
#include "tether/public/cpp/bindings/lib/multiplex_router.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace tether {
namespace internal {

// The state behind a bound implementation: the router on its pipe and the
// endpoint client of the master interface.
class BindingStateBase {
 public:
  BindingStateBase();
  BindingStateBase(const BindingStateBase&) = delete;
  BindingStateBase& operator=(const BindingStateBase&) = delete;
  ~BindingStateBase();

  // The client goes before the pipe, so no error handler runs.
  void Close();
  void CloseWithReason(uint32_t custom_reason, const std::string& description);

  bool is_bound() const { return !!router_; }

  InterfaceEndpointClient* endpoint_client() { return endpoint_client_.get(); }

 protected:
  void BindInternal(ScopedMessagePipeHandle handle,
                    scoped_refptr<base::SingleThreadTaskRunner> runner,
                    const char* interface_name,
                    std::unique_ptr<MessageReceiver> request_validator,
                    bool passes_associated_kinds,
                    bool has_sync_methods,
                    MessageReceiverWithResponderStatus* stub,
                    uint32_t interface_version);

  scoped_refptr<MultiplexRouter> router_;
  std::unique_ptr<InterfaceEndpointClient> endpoint_client_;
};

// A BindingStateBase with the stub of |Interface| calling |impl|.
template <typename Interface>
class BindingState : public BindingStateBase {
 public:
  explicit BindingState(Interface* impl) { stub_.set_sink(impl); }

  void Bind(ScopedMessagePipeHandle handle, scoped_refptr<base::SingleThreadTaskRunner> runner) {
    BindInternal(std::move(handle), std::move(runner), Interface::Name_,
                 std::unique_ptr<MessageReceiver>(new typename Interface::RequestValidator_()),
                 Interface::PassesAssociatedKinds_, Interface::HasSyncMethods_, &stub_,
                 Interface::Version_);
  }

 private:
  typename Interface::Stub_ stub_;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_BINDING_STATE_H_
