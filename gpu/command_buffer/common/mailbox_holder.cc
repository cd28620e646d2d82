/*
 * Builds a holder either empty, with a zero mailbox, a token without data and target 0, or from
 * three given values.
 */
#include "gpu/command_buffer/common/mailbox_holder.h"

namespace gpu {

MailboxHolder::MailboxHolder() : texture_target(0) {}

MailboxHolder::MailboxHolder(const Mailbox& mailbox,
                             const SyncToken& sync_token,
                             uint32_t texture_target)
    : mailbox(mailbox), sync_token(sync_token), texture_target(texture_target) {}

}  // namespace gpu
