/*
 * Defines the struct's constructors, assignment and destructor out of line, all defaulted, so a
 * copy goes member by member.
 */
#include "media/base/pipeline_metadata.h"

namespace media {

PipelineMetadata::PipelineMetadata() = default;

PipelineMetadata::PipelineMetadata(const PipelineMetadata& other) = default;

PipelineMetadata& PipelineMetadata::operator=(const PipelineMetadata& other) = default;

PipelineMetadata::~PipelineMetadata() = default;

}  // namespace media
