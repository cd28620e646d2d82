/*
 * Supplies the defaulted constructor and destructor of the abstract VideoRenderer.
 */
#include "media/base/video_renderer.h"

namespace media {

VideoRenderer::VideoRenderer() = default;

VideoRenderer::~VideoRenderer() = default;

}  // namespace media
