/*
 * Defines the constructor and destructor of the abstract DataSource out of line.
 */
#include "media/base/data_source.h"

namespace media {

DataSource::DataSource() = default;

DataSource::~DataSource() = default;

}  // namespace media
