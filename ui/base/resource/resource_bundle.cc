/*
 * Looks fonts up in a map keyed by size delta, style and weight, and derives the missing ones. A
 * miss first makes sure the plain base entry exists, then the plain entry of the wanted size, then
 * the styled one, so one request adds up to three entries. The map belongs to a single heap
 * instance that the static functions create, hand out and delete.
 */
#include "ui/base/resource/resource_bundle.h"

#include <tuple>

#include "base/logging.h"

namespace ui {

ResourceBundle* ResourceBundle::g_shared_instance_ = nullptr;

bool ResourceBundle::FontKey::operator<(const FontKey& other) const {
  return std::tie(size_delta, style, weight) <
         std::tie(other.size_delta, other.style, other.weight);
}

// static
void ResourceBundle::InitSharedInstance() {
  CHECK(g_shared_instance_ == NULL) << "ResourceBundle initialized twice";
  g_shared_instance_ = new ResourceBundle();
}

// static
void ResourceBundle::CleanupSharedInstance() {
  delete g_shared_instance_;
  // Without the null, a later InitSharedInstance() would fail its CHECK and GetSharedInstance()
  // would return a dangling reference.
  g_shared_instance_ = nullptr;
}

// static
ResourceBundle& ResourceBundle::GetSharedInstance() {
  CHECK(g_shared_instance_ != NULL);
  return *g_shared_instance_;
}

ResourceBundle::ResourceBundle() = default;
ResourceBundle::~ResourceBundle() = default;

const gfx::FontList& ResourceBundle::GetFontListWithDelta(int size_delta,
                                                          gfx::Font::FontStyle style,
                                                          gfx::Font::Weight weight) {
  CHECK(sequence_checker_.CalledOnValidSequence());

  const FontKey key = {size_delta, style, weight};
  auto found = font_cache_.find(key);
  if (found != font_cache_.end())
    return found->second;

  const FontKey base_key = {0, gfx::Font::NORMAL, gfx::Font::Weight::NORMAL};
  // Default-constructs the base list on first use only. The reference survives the insertions
  // below because std::map never moves its nodes.
  const gfx::FontList& base = font_cache_.try_emplace(base_key).first->second;
  // FontKey has just operator<, so equal means neither is less.
  if (!(base_key < key) && !(key < base_key))
    return base;

  // Styled lists derive from the list of their size, which is cached too.
  const FontKey sized_key = {size_delta, gfx::Font::NORMAL, gfx::Font::Weight::NORMAL};
  auto sized = font_cache_.find(sized_key);
  if (sized == font_cache_.end())
    sized = font_cache_.emplace(sized_key, base.DeriveWithSizeDelta(size_delta)).first;
  if (style == gfx::Font::NORMAL && weight == gfx::Font::Weight::NORMAL)
    return sized->second;

  // The size delta is 0 here because the sized list already includes it: (2, NORMAL, BOLD) grows
  // by 2 once, not twice.
  auto styled = font_cache_.emplace(
      key, sized->second.Derive(0, sized->second.GetFontStyle() | style, weight));
  CHECK(styled.second);
  return styled.first->second;
}

const gfx::Font& ResourceBundle::GetFontWithDelta(int size_delta, gfx::Font::FontStyle style,
                                                  gfx::Font::Weight weight) {
  CHECK(sequence_checker_.CalledOnValidSequence());
  return GetFontListWithDelta(size_delta, style, weight).GetPrimaryFont();
}

}  // namespace ui
