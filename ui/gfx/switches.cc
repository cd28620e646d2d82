/*
 * Defines the switch name without the leading dashes used on a command line.
 */
#include "ui/gfx/switches.h"

namespace switches {

const char kEnableHarfBuzzRenderText[] = "enable-harfbuzz-rendertext";

}  // namespace switches
