#include "base/message_loop/message_pump.h"

namespace base {

MessagePump::MessagePump() {}

MessagePump::~MessagePump() {}

void MessagePump::SetTimerSlack(TimerSlack) {}

}  // namespace base
