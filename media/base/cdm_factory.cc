/*
 * Defines the factory interface's defaulted constructor and destructor.
 */
#include "media/base/cdm_factory.h"

namespace media {

CdmFactory::CdmFactory() = default;

CdmFactory::~CdmFactory() = default;

}  // namespace media
