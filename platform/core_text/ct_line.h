// Line layout of the Core Text stand-in: an attributed string laid out as
// one line of glyph runs, shaped with HarfBuzz over the stand-in's fonts.
// Characters a run's font lacks take a fallback font; runs follow the
// bidirectional order of the text, left to right on screen. Positions are
// relative to the line's origin on the baseline, y pointing up.

#ifndef PLATFORM_CORE_TEXT_CT_LINE_H_
#define PLATFORM_CORE_TEXT_CT_LINE_H_

#include <stdint.h>

#include "platform/core_foundation/cf_array.h"
#include "platform/core_foundation/cf_attributed_string.h"
#include "platform/core_foundation/cf_dictionary.h"
#include "platform/core_text/core_text.h"

// String attributes. The font is a CTFont (a Helvetica-like default face at
// 12 points when absent); the foreground colour a CGColor; the underline
// style a CFNumber of CTUnderlineStyle.
extern const CFStringRef kCTFontAttributeName;
extern const CFStringRef kCTForegroundColorAttributeName;
extern const CFStringRef kCTUnderlineStyleAttributeName;

typedef int32_t CTUnderlineStyle;
enum : int32_t {
  kCTUnderlineStyleNone = 0x00,
  kCTUnderlineStyleSingle = 0x01,
  kCTUnderlineStyleThick = 0x02,
  kCTUnderlineStyleDouble = 0x09,
};

typedef const struct __CTLine* CTLineRef;
typedef const struct __CTRun* CTRunRef;

CFTypeID CTLineGetTypeID();
CFTypeID CTRunGetTypeID();

CTLineRef CTLineCreateWithAttributedString(CFAttributedStringRef string);

// The runs in visual order (left to right); valid while the line lives.
CFArrayRef CTLineGetGlyphRuns(CTLineRef line);
CFIndex CTLineGetGlyphCount(CTLineRef line);
CFRange CTLineGetStringRange(CTLineRef line);
// The width; the largest ascent, descent (positive below the baseline) and
// leading of the runs go to the outputs that are non-null.
double CTLineGetTypographicBounds(CTLineRef line, CGFloat* ascent,
                                  CGFloat* descent, CGFloat* leading);

CFIndex CTRunGetGlyphCount(CTRunRef run);
// The attributes of the run's characters, its kCTFontAttributeName being
// the font its glyphs are drawn in (a fallback font when one was taken).
CFDictionaryRef CTRunGetAttributes(CTRunRef run);
CFRange CTRunGetStringRange(CTRunRef run);

// A range of length 0 means to the run's end. The range must lie inside
// the run's glyphs.
void CTRunGetGlyphs(CTRunRef run, CFRange range, CGGlyph* buffer);
const CGGlyph* CTRunGetGlyphsPtr(CTRunRef run);
void CTRunGetPositions(CTRunRef run, CFRange range, CGPoint* buffer);
const CGPoint* CTRunGetPositionsPtr(CTRunRef run);
void CTRunGetAdvances(CTRunRef run, CFRange range, CGSize* buffer);
const CGSize* CTRunGetAdvancesPtr(CTRunRef run);
// The UTF-16 index in the string of each glyph's character.
void CTRunGetStringIndices(CTRunRef run, CFRange range, CFIndex* buffer);
const CFIndex* CTRunGetStringIndicesPtr(CTRunRef run);
// The width of the glyphs of |range|; the font's ascent, descent and
// leading go to the outputs that are non-null.
double CTRunGetTypographicBounds(CTRunRef run, CFRange range, CGFloat* ascent,
                                 CGFloat* descent, CGFloat* leading);

#endif  // PLATFORM_CORE_TEXT_CT_LINE_H_
