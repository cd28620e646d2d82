// Itemization of text into runs and their shaping with font fallback.

#include <math.h>
#include <stdint.h>

#include <limits>
#include <algorithm>
#include <iterator>

#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "base/i18n/bidi_line_iterator.h"
#include "base/i18n/break_iterator.h"
#include "base/i18n/char_iterator.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/profiler/scoped_tracker.h"
#include "base/strings/string_util.h"
#include "ui/gfx/font_fallback.h"
#include "ui/gfx/harfbuzz_font_skia.h"
#include "ui/gfx/render_text_harfbuzz.h"
#include "ui/gfx/skia_typeface.h"
#include "ui/gfx/skia_util.h"
#include "ui/gfx/text_utils.h"
#include "ui/gfx/utf16_indexing.h"

namespace gfx {

namespace {

// Superscripts and subscripts are drawn at this fraction of the font size.
const float kSmallerFontSizeRatio = 5.0f / 9.0f;

// Brackets get their own runs, so each finds its own font; square brackets
// are left with their neighbours.
const UChar32 kBrackets[] = {'(', ')', '{', '}', '<', '>'};

bool IsBracket(UChar32 character) {
  return std::find(std::begin(kBrackets), std::end(kBrackets), character) !=
         std::end(kBrackets);
}

// Geometric Shapes and Miscellaneous Symbols: their characters often come
// from fonts other than their neighbours'.
bool IsSymbolBlock(UBlockCode block) {
  return block == UBLOCK_GEOMETRIC_SHAPES ||
         block == UBLOCK_MISCELLANEOUS_SYMBOLS;
}

// A character's script and up to four script extensions.
const int kMaxScripts = 5;

int GetScriptExtensions(UChar32 codepoint, UScriptCode* scripts) {
  UErrorCode icu_error = U_ZERO_ERROR;
  // ICU answers the extensions of a character that has them, else its script.
  int count =
      uscript_getScriptExtensions(codepoint, scripts, kMaxScripts - 1, &icu_error);
  return U_SUCCESS(icu_error) ? count : 0;
}

// The script first, then the extensions; empty when ICU fails.
int CollectScripts(UChar32 codepoint, UScriptCode* scripts) {
  UErrorCode icu_error = U_ZERO_ERROR;
  scripts[0] = uscript_getScript(codepoint, &icu_error);
  if (U_FAILURE(icu_error))
    return 0;
  return 1 + GetScriptExtensions(codepoint, scripts + 1);
}

// Inherited joins any script; Common does not.
bool MergeScripts(UScriptCode first, UScriptCode second, UScriptCode* out) {
  if (first == second || second == USCRIPT_INHERITED) {
    *out = first;
    return true;
  }
  if (first == USCRIPT_INHERITED) {
    *out = second;
    return true;
  }
  return false;
}

// For each script of |scripts|, the first merge with one of |other|.
int IntersectScriptSets(const UScriptCode* scripts,
                        int scripts_size,
                        const UScriptCode* other,
                        int other_size,
                        UScriptCode* result) {
  int count = 0;
  for (int i = 0; i < scripts_size; ++i) {
    for (int j = 0; j < other_size; ++j) {
      UScriptCode merged;
      if (MergeScripts(scripts[i], other[j], &merged)) {
        result[count++] = merged;
        break;
      }
    }
  }
  return count;
}

bool ContainsCommonOrInherited(const UScriptCode* scripts, int count) {
  for (int i = 0; i < count; ++i) {
    if (scripts[i] == USCRIPT_COMMON || scripts[i] == USCRIPT_INHERITED)
      return true;
  }
  return false;
}

// The length of the run of one script that starts at |start| and is at most
// |length| units long; its script goes to |script|.
size_t FindScriptRunLength(const base::string16& text,
                           size_t start,
                           size_t length,
                           UScriptCode* script) {
  DCHECK_GT(length, 0U);

  UScriptCode scripts[kMaxScripts] = {USCRIPT_INVALID_CODE};

  base::i18n::UTF16CharIterator char_iterator(text.c_str() + start, length);
  int scripts_size = CollectScripts(char_iterator.get(), scripts);
  *script = scripts[0];

  while (char_iterator.Advance()) {
    if (char_iterator.end())
      break;
    // White space never ends a script run.
    if (u_isUWhiteSpace(char_iterator.get()))
      continue;

    UScriptCode char_scripts[kMaxScripts];
    const int char_scripts_size =
        CollectScripts(char_iterator.get(), char_scripts);
    UScriptCode intersection[kMaxScripts];
    scripts_size = IntersectScriptSets(scripts, scripts_size, char_scripts,
                                       char_scripts_size, intersection);
    if (scripts_size == 0)
      return char_iterator.array_pos();
    std::copy(intersection, intersection + scripts_size, scripts);
    *script = scripts[0];
  }

  return length;
}

// Where the run that [run_start, run_break) would be must end early: at a
// newline, a symbol-block change, a bracket change, or a change between ASCII
// and other characters of common script, so each gets its own font search.
size_t FindSpecialCharacterBreak(const base::string16& text,
                                 size_t run_start,
                                 size_t run_break) {
  const int32_t run_length = static_cast<int32_t>(run_break - run_start);
  base::i18n::UTF16CharIterator iter(text.c_str() + run_start, run_length);
  const UChar32 first_char = iter.get();
  // A newline is always a run of its own.
  if (first_char == '\n')
    return run_start + 1;

  const UBlockCode first_block = ublock_getCode(first_char);
  const bool first_block_symbol = IsSymbolBlock(first_block);
  const bool first_bracket = IsBracket(first_char);
  const bool first_ascii = first_char < 0x80;
  UScriptCode first_scripts[kMaxScripts];
  const int first_scripts_size = CollectScripts(first_char, first_scripts);
  const bool first_common =
      ContainsCommonOrInherited(first_scripts, first_scripts_size);

  while (iter.Advance() && iter.array_pos() < run_length) {
    const UChar32 current_char = iter.get();
    const size_t break_at = run_start + iter.array_pos();
    if (current_char == '\n')
      return break_at;
    const UBlockCode current_block = ublock_getCode(current_char);
    const bool block_break = current_block != first_block &&
                             (first_block_symbol || IsSymbolBlock(current_block));
    if (block_break || first_bracket != IsBracket(current_char))
      return break_at;
    if (first_ascii != (current_char < 0x80) && first_common) {
      UScriptCode scripts[kMaxScripts];
      const int scripts_size = CollectScripts(current_char, scripts);
      if (ContainsCommonOrInherited(scripts, scripts_size))
        return break_at;
    }
  }
  return run_break;
}

hb_script_t ToHarfBuzzScript(UScriptCode script) {
  if (script == USCRIPT_INVALID_CODE)
    return HB_SCRIPT_INVALID;
  return hb_script_from_string(uscript_getShortName(script), -1);
}

// Rounds half away from zero and saturates to int.
int RoundToInt(float value) {
  const float rounded = roundf(value);
  if (!(rounded < static_cast<float>(std::numeric_limits<int>::max())))
    return rounded > 0 ? std::numeric_limits<int>::max() : 0;
  if (rounded <= static_cast<float>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

}  // namespace

void RenderTextHarfBuzz::ItemizeTextToRuns(
    const base::string16& text,
    internal::TextRunList* run_list_out) {
  DCHECK_NE(0U, text.length());
  const Font& primary_font = font_list().GetPrimaryFont();

  base::i18n::BiDiLineIterator bidi_iterator;
  if (!bidi_iterator.Open(text, GetTextDirection(text))) {
    // Without bidi levels the text is one plain run.
    auto run = std::make_unique<internal::TextRunHarfBuzz>(primary_font);
    run->range = Range(0, text.length());
    run_list_out->Add(std::move(run));
    run_list_out->InitIndexMap();
    return;
  }

  // Colours never split runs: the iterator sees one colour over the text.
  ApplyCompositionAndSelectionStyles();
  BreakList<SkColor> empty_colors;
  empty_colors.SetMax(colors().max());
  DCHECK_LE(text.size(), baselines().max());
  for (const BreakList<bool>& style : styles())
    DCHECK_LE(text.size(), style.max());
  internal::StyleIterator style(empty_colors, baselines(), weights(), styles());
  base::i18n::BreakIterator graphemes(text,
                                      base::i18n::BreakIterator::BREAK_CHARACTER);
  const bool graphemes_ok = graphemes.Init();

  for (size_t run_break = 0; run_break < text.length();) {
    auto run = std::make_unique<internal::TextRunHarfBuzz>(primary_font);
    run->range = Range(run_break, run_break);
    run->italic = style.style(ITALIC);
    run->baseline_type = style.baseline();
    run->strike = style.style(STRIKE);
    run->diagonal_strike = style.style(DIAGONAL_STRIKE);
    run->underline = style.style(UNDERLINE);
    run->weight = style.weight();

    int32_t script_item_break = 0;
    bidi_iterator.GetLogicalRun(static_cast<int>(run_break),
                                &script_item_break, &run->level);
    CHECK_GT(static_cast<size_t>(script_item_break), run_break);
    // Odd levels are right to left.
    run->is_rtl = run->level % 2 == 1;

    script_item_break =
        run_break + FindScriptRunLength(text, run_break,
                                        script_item_break - run_break,
                                        &run->script);

    // Style lists copied into a scratch engine may reach past its text.
    const size_t style_end =
        std::min<size_t>(style.GetRange().end(), this->text().length());
    const size_t new_run_break =
        std::min(static_cast<size_t>(script_item_break),
                 TextIndexToGivenTextIndex(text, style_end));
    CHECK_GT(new_run_break, run_break)
        << "It must proceed! " << text << " " << run_break;
    run_break = FindSpecialCharacterBreak(text, run_break, new_run_break);
    // A run never ends inside a grapheme (a style range may end there, the
    // bracket and symbol rules would cut a mark off its base, and a joiner
    // may take another bidi level than its neighbours): a run holding part
    // of a grapheme has no caret position, and caret movement would circle
    // around it.
    run_break = FindValidBoundaryAfter(text, run_break);
    if (graphemes_ok) {
      while (run_break < text.length() &&
             !graphemes.IsGraphemeBoundary(run_break)) {
        ++run_break;
      }
    }
    DCHECK(IsValidCodePointIndex(text, run_break));
    style.UpdatePosition(DisplayIndexToTextIndex(run_break));
    run->range = Range(run->range.start(), run_break);

    run_list_out->Add(std::move(run));
  }

  UndoCompositionAndSelectionStyles();
  run_list_out->InitIndexMap();
}

void RenderTextHarfBuzz::ShapeRunList(const base::string16& text,
                                      internal::TextRunList* run_list) {
  for (const auto& run : run_list->runs())
    ShapeRun(text, run.get());
  run_list->UpdatePrecedingRunWidths();
}

void RenderTextHarfBuzz::ShapeRun(const base::string16& text,
                                  internal::TextRunHarfBuzz* run) {
  const Font& primary_font = font_list().GetPrimaryFont();
  run->font_size = primary_font.GetFontSize();
  run->baseline_offset = 0;
  if (run->baseline_type != NORMAL_BASELINE) {
    run->font_size =
        RoundToInt(primary_font.GetFontSize() * kSmallerFontSizeRatio);
    switch (run->baseline_type) {
      case SUPERSCRIPT:
        run->baseline_offset =
            primary_font.GetCapHeight() - primary_font.GetHeight();
        break;
      case SUPERIOR:
        run->baseline_offset =
            RoundToInt(primary_font.GetCapHeight() * kSmallerFontSizeRatio) -
            primary_font.GetCapHeight();
        break;
      case SUBSCRIPT:
        run->baseline_offset =
            primary_font.GetHeight() - primary_font.GetBaseline();
        break;
      case INFERIOR:  // Inferiors stay on the baseline.
      case NORMAL_BASELINE:
        break;
    }
  }

  Font best_font(primary_font);
  FontRenderParams best_render_params;
  size_t best_missing_glyphs = std::numeric_limits<size_t>::max();

  // Shapes with |font|; true when no glyph is missing.
  auto try_font = [&](const Font& font, const FontRenderParams& params) {
    if (!ShapeRunWithFont(text, font, params, run))
      return false;
    const size_t missing_glyphs = run->CountZeroGlyphs();
    if (missing_glyphs < best_missing_glyphs) {
      best_font = font;
      best_render_params = params;
      best_missing_glyphs = missing_glyphs;
    }
    return missing_glyphs == 0;
  };

  for (const Font& font : font_list().GetFonts()) {
    if (try_font(font, font.GetFontRenderParams()))
      return;
  }

  const std::string& primary_family = primary_font.GetFontName();
  std::vector<std::string> fallback_families;
  for (const Font& font : GetFallbackFonts(primary_font)) {
    const std::string& family = font.GetFontName();
    if (family == primary_family)
      continue;
    // Each fallback family is shaped at most once.
    bool tried = false;
    for (const std::string& seen : fallback_families) {
      if (base::CompareCaseInsensitiveASCII(seen, family) == 0) {
        tried = true;
        break;
      }
    }
    if (tried)
      continue;
    fallback_families.push_back(family);

    FontRenderParamsQuery query;
    query.families.push_back(family);
    query.pixel_size = run->font_size;
    query.style = run->italic ? Font::ITALIC : 0;
    const FontRenderParams params = GetFontRenderParams(query, nullptr);
    if (try_font(font, params))
      return;
  }

  if (best_missing_glyphs == std::numeric_limits<size_t>::max()) {
    // No font gave a typeface: the run takes no room and draws nothing.
    run->glyph_count = 0;
    run->width = 0.0f;
    return;
  }

  // The run holds the last font tried; reshape when that is not the best.
  if (best_font.GetFontName() == run->font.GetFontName())
    return;
  if (!ShapeRunWithFont(text, best_font, best_render_params, run)) {
    run->glyph_count = 0;
    run->width = 0.0f;
  }
}

bool RenderTextHarfBuzz::ShapeRunWithFont(const base::string16& text,
                                          const Font& font,
                                          const FontRenderParams& params,
                                          internal::TextRunHarfBuzz* run) {
  sk_sp<SkTypeface> skia_face =
      internal::CreateSkiaTypeface(font, run->italic, run->weight);
  if (!skia_face)
    return false;

  run->skia_face = skia_face;
  run->font = font;
  run->render_params = params;

  hb_font_t* harfbuzz_font =
      CreateHarfBuzzFont(run->skia_face, static_cast<float>(run->font_size),
                         run->render_params, subpixel_rendering_suppressed());

  // The text around the run is context for the shaper.
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.c_str()),
                      static_cast<int>(text.length()), run->range.start(),
                      run->range.end() - run->range.start());
  hb_buffer_set_script(buffer, ToHarfBuzzScript(run->script));
  hb_buffer_set_direction(buffer,
                          run->is_rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_language(buffer, hb_language_get_default());

  {
    tracked_objects::ScopedTracker tracker(
        FROM_HERE_WITH_EXPLICIT_FUNCTION("441028 hb_shape()"));
    hb_shape(harfbuzz_font, buffer, nullptr, 0);
  }

  unsigned int glyph_count = 0;
  hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &glyph_count);
  hb_glyph_position_t* hb_positions =
      hb_buffer_get_glyph_positions(buffer, nullptr);
  run->glyph_count = glyph_count;
  run->glyphs.reset(new uint16_t[run->glyph_count]);
  run->glyph_to_char.resize(run->glyph_count);
  run->positions.reset(new SkPoint[run->glyph_count]);
  run->width = 0.0f;

  for (size_t i = 0; i < run->glyph_count; ++i) {
    DCHECK_LE(infos[i].codepoint, std::numeric_limits<uint16_t>::max());
    run->glyphs[i] = static_cast<uint16_t>(infos[i].codepoint);
    run->glyph_to_char[i] = infos[i].cluster;
    const SkScalar x_offset = HarfBuzzUnitsToSkiaScalar(hb_positions[i].x_offset);
    const SkScalar y_offset = HarfBuzzUnitsToSkiaScalar(hb_positions[i].y_offset);
    run->positions[i].set(run->width + x_offset, -y_offset);
    run->width += (glyph_width_for_test_ > 0)
                      ? glyph_width_for_test_
                      : HarfBuzzUnitsToFloat(hb_positions[i].x_advance);
    // Without subpixel positioning every glyph origin sits on a whole pixel.
    if (!run->render_params.subpixel_positioning)
      run->width = floorf(run->width + 0.5f);
  }

  hb_buffer_destroy(buffer);
  hb_font_destroy(harfbuzz_font);
  return true;
}

}  // namespace gfx
