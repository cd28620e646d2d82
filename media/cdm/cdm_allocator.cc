/*
 * Defines the allocator interface's constructor and virtual destructor out of line.
 */
#include "media/cdm/cdm_allocator.h"

namespace media {

CdmAllocator::CdmAllocator() = default;

CdmAllocator::~CdmAllocator() = default;

}  // namespace media
