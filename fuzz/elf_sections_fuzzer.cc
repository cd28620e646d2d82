/*
 * Runs the ELF section lookup over arbitrary bytes and drops its answer.
 */
#include <stddef.h>
#include <stdint.h>

#include "base/elf_sections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::ElfImageHasSection(data, size, "__objc_imageinfo");
  return 0;
}
