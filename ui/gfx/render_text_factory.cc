#include "ui/gfx/render_text.h"

#include "base/command_line.h"
#include "ui/gfx/render_text_harfbuzz.h"
#include "ui/gfx/render_text_mac.h"
#include "ui/gfx/switches.h"

namespace gfx {

// static
std::unique_ptr<RenderText> RenderText::CreateInstance() {
  // Asked each time: a test may switch engines by editing the command line.
  if (base::CommandLine::ForCurrentProcess()->HasSwitch(
          switches::kEnableHarfBuzzRenderText)) {
    return std::make_unique<RenderTextHarfBuzz>();
  }
  return std::make_unique<RenderTextMac>();
}

}  // namespace gfx
