#ifndef SKIA_INCLUDE_CORE_SKSURFACEPROPS_H_
#define SKIA_INCLUDE_CORE_SKSURFACEPROPS_H_

#include <stdint.h>

// Text rendering hints of a surface; nothing here depends on them.
class SkSurfaceProps {
 public:
  enum InitType { kLegacyFontHost_InitType };
  explicit SkSurfaceProps(InitType) {}
  SkSurfaceProps(uint32_t flags, InitType) : flags_(flags) {}
  uint32_t flags() const { return flags_; }

 private:
  uint32_t flags_ = 0;
};

#endif  // SKIA_INCLUDE_CORE_SKSURFACEPROPS_H_
