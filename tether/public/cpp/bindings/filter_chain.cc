/*
 * Filters messages on their way to a sink it does not own; the sink must be set before the first
 * message, and gets every message while no filter is appended.
 */
#include "tether/public/cpp/bindings/filter_chain.h"

#include <utility>

#include "base/logging.h"

namespace tether {

FilterChain::FilterChain(MessageReceiver* sink) : sink_(sink) {}

FilterChain::~FilterChain() = default;

void FilterChain::Append(std::unique_ptr<MessageReceiver> filter) {
  filters_.push_back(std::move(filter));
}

bool FilterChain::Accept(Message* message) {
  DCHECK(sink_);
  for (auto& filter : filters_) {
    if (!filter->Accept(message))
      return false;
  }
  return sink_->Accept(message);
}

}  // namespace tether
