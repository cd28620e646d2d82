#include "ui/gfx/render_text.h"

#include "base/command_line.h"
#include "ui/gfx/render_text_mac.h"
#include "ui/gfx/switches.h"

namespace gfx {

// static
std::unique_ptr<RenderText> RenderText::CreateInstance() {
  return std::make_unique<RenderTextMac>();
}

}  // namespace gfx
