// Command-line switches of the gfx library.

#ifndef UI_GFX_SWITCHES_H_
#define UI_GFX_SWITCHES_H_

namespace switches {

// Render text with the HarfBuzz engine instead of the Core Text one.
extern const char kEnableHarfBuzzRenderText[];

}  // namespace switches

#endif  // UI_GFX_SWITCHES_H_
