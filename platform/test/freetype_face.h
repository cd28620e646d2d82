// A font file opened straight with FreeType, for tests that check font
// metrics and glyphs against the file itself.

#ifndef PLATFORM_TEST_FREETYPE_FACE_H_
#define PLATFORM_TEST_FREETYPE_FACE_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace platform_test {

class FreeTypeFace {
 public:
  explicit FreeTypeFace(const std::string& path) {
    FT_Init_FreeType(&library_);
    FT_New_Face(library_, path.c_str(), 0, &face_);
  }
  ~FreeTypeFace() {
    if (face_)
      FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  // Null when the file could not be opened.
  FT_Face get() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

}  // namespace platform_test

#endif  // PLATFORM_TEST_FREETYPE_FACE_H_
