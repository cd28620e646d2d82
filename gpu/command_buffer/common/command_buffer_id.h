/*
 * Gives command buffers a 64-bit id type of their own, null at 0, with CommandBuffer serving only
 * as a tag.
 */
#ifndef GPU_COMMAND_BUFFER_COMMON_COMMAND_BUFFER_ID_H_
#define GPU_COMMAND_BUFFER_COMMON_COMMAND_BUFFER_ID_H_

#include <stdint.h>

#include "gpu/command_buffer/common/id_type.h"

namespace gpu {

class CommandBuffer;
using CommandBufferId = IdType<CommandBuffer, uint64_t, 0u>;

}  // namespace gpu

#endif  // GPU_COMMAND_BUFFER_COMMON_COMMAND_BUFFER_ID_H_
