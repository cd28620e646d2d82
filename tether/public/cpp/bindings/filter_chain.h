#ifndef TETHER_PUBLIC_CPP_BINDINGS_FILTER_CHAIN_H_
#define TETHER_PUBLIC_CPP_BINDINGS_FILTER_CHAIN_H_

#include <memory>
#include <vector>

#include "tether/public/cpp/bindings/message.h"

namespace tether {

// Runs a message through each filter in order, then the sink; the first
// refusal ends it.
class FilterChain : public MessageReceiver {
 public:
  explicit FilterChain(MessageReceiver* sink = nullptr);
  FilterChain(const FilterChain&) = delete;
  FilterChain& operator=(const FilterChain&) = delete;
  ~FilterChain() override;

  void SetSink(MessageReceiver* sink) { sink_ = sink; }

  void Append(std::unique_ptr<MessageReceiver> filter);

  bool Accept(Message* message) override;

 private:
  std::vector<std::unique_ptr<MessageReceiver>> filters_;
  MessageReceiver* sink_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_FILTER_CHAIN_H_
