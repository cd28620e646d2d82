// Selects the render text engine that RenderText::CreateInstance makes for
// the life of a test, the way the program selects it: by the command line.

#ifndef UI_GFX_TEST_SCOPED_RENDER_TEXT_ENGINE_H_
#define UI_GFX_TEST_SCOPED_RENDER_TEXT_ENGINE_H_

#include <string>

#include "base/command_line.h"
#include "base/macros.h"
#include "ui/gfx/switches.h"

namespace gfx {

enum class RenderTextEngine { kCoreText, kHarfBuzz };

class ScopedRenderTextEngine {
 public:
  explicit ScopedRenderTextEngine(RenderTextEngine engine)
      : saved_(*base::CommandLine::ForCurrentProcess()) {
    base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
    const bool harfbuzz = engine == RenderTextEngine::kHarfBuzz;
    if (harfbuzz == command_line->HasSwitch(switches::kEnableHarfBuzzRenderText))
      return;
    if (harfbuzz) {
      command_line->AppendSwitch(switches::kEnableHarfBuzzRenderText);
      return;
    }
    // The same command line without the switch.
    const std::string with_switch =
        std::string("--") + switches::kEnableHarfBuzzRenderText;
    base::CommandLine::StringVector argv;
    for (const std::string& arg : command_line->argv()) {
      if (arg != with_switch)
        argv.push_back(arg);
    }
    *command_line = base::CommandLine(argv);
  }
  ~ScopedRenderTextEngine() { *base::CommandLine::ForCurrentProcess() = saved_; }

 private:
  const base::CommandLine saved_;

  DISALLOW_COPY_AND_ASSIGN(ScopedRenderTextEngine);
};

}  // namespace gfx

#endif  // UI_GFX_TEST_SCOPED_RENDER_TEXT_ENGINE_H_
