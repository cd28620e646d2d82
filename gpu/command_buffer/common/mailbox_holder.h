#ifndef GPU_COMMAND_BUFFER_COMMON_MAILBOX_HOLDER_H_
#define GPU_COMMAND_BUFFER_COMMON_MAILBOX_HOLDER_H_

#include <stdint.h>

#include "gpu/command_buffer/common/mailbox.h"
#include "gpu/command_buffer/common/sync_token.h"

namespace gpu {

// A shared texture: its mailbox, the sync token that must be waited on
// before using it, and its GL texture target.
struct MailboxHolder {
  MailboxHolder();
  MailboxHolder(const Mailbox& mailbox,
                const SyncToken& sync_token,
                uint32_t texture_target);

  Mailbox mailbox;
  SyncToken sync_token;
  uint32_t texture_target;
};

}  // namespace gpu

#endif  // GPU_COMMAND_BUFFER_COMMON_MAILBOX_HOLDER_H_
