#ifndef UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_
#define UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_

#include <map>

#include "base/macros.h"
#include "base/threading/sequence_checker_impl.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_list.h"

namespace ui {

// The application's shared resources. Here: fonts derived from the bundle's
// base font list, each made once and kept for the bundle's life, so the
// references handed out stay valid. Used on one sequence only.
class ResourceBundle {
 public:
  // Creates the shared instance, whose base font list is the default
  // gfx::FontList; there must be none yet.
  static void InitSharedInstance();
  // Destroys the shared instance; references it handed out die with it.
  static void CleanupSharedInstance();
  // The shared instance; it must exist.
  static ResourceBundle& GetSharedInstance();

  // The base font list |size_delta| pixels larger, with |style| added to
  // its style bits and with |weight|.
  const gfx::FontList& GetFontListWithDelta(int size_delta, gfx::Font::FontStyle style,
                                            gfx::Font::Weight weight);
  // The primary font of GetFontListWithDelta().
  const gfx::Font& GetFontWithDelta(int size_delta, gfx::Font::FontStyle style,
                                    gfx::Font::Weight weight);

 private:
  struct FontKey {
    int size_delta;
    int style;
    gfx::Font::Weight weight;

    bool operator<(const FontKey& other) const;
  };

  ResourceBundle();
  ~ResourceBundle();

  static ResourceBundle* g_shared_instance_;

  base::SequenceCheckerImpl sequence_checker_;
  std::map<FontKey, gfx::FontList> font_cache_;

  DISALLOW_COPY_AND_ASSIGN(ResourceBundle);
};

}  // namespace ui

#endif  // UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_
