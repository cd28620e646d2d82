/*
 * Gives the abstract renderer interface its defaulted constructor and virtual destructor.
 */
#include "media/base/renderer.h"

namespace media {

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

}  // namespace media
