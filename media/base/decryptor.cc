/*
 * Defines the interface's constructor and virtual destructor out of line.
 */
#include "media/base/decryptor.h"

namespace media {

Decryptor::Decryptor() = default;

Decryptor::~Decryptor() = default;

}  // namespace media
