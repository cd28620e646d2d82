#ifndef GPU_COMMAND_BUFFER_COMMON_MAILBOX_H_
#define GPU_COMMAND_BUFFER_COMMON_MAILBOX_H_

#include <stdint.h>
#include <string.h>

namespace gpu {

// The name of a texture shared between GL contexts. All zero means no
// mailbox.
struct Mailbox {
  Mailbox();

  bool IsZero() const;
  void SetZero();
  void SetName(const int8_t* name);

  // A mailbox with a random name.
  static Mailbox Generate();

  bool operator==(const Mailbox& other) const {
    return !memcmp(name, other.name, sizeof(name));
  }
  bool operator!=(const Mailbox& other) const { return !(*this == other); }
  bool operator<(const Mailbox& other) const {
    return memcmp(name, other.name, sizeof(name)) < 0;
  }

  int8_t name[16];
};

static_assert(sizeof(Mailbox) == 16, "Mailbox is passed as 16 raw bytes");

}  // namespace gpu

#endif  // GPU_COMMAND_BUFFER_COMMON_MAILBOX_H_
