/*
 * Checks the section lookup against real libraries lying beside the test binary, one with the
 * marker section and one without, and then against damaged copies of the marked one.
 */
#include "base/elf_sections.h"

#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/native_library.h"
#include "gtest/gtest.h"

namespace base {
namespace {

std::string ReadTestLibrary(const char* name) {
  std::string image;
  // Resolving the link gives the directory of the running binary, so the working directory does
  // not matter.
  const FilePath path = MakeAbsoluteFilePath(FilePath("/proc/self/exe"))
                            .DirName()
                            .Append(GetNativeLibraryName(name));
  EXPECT_TRUE(ReadFileToString(path, &image)) << path.value();
  return image;
}

bool HasSection(const std::string& image, const char* name) {
  return ElfImageHasSection(reinterpret_cast<const uint8_t*>(image.data()), image.size(), name);
}

TEST(ElfSectionsTest, FindsSectionsByName) {
  const std::string plain = ReadTestLibrary("native_library_test");
  const std::string marked = ReadTestLibrary("native_library_objc_test");
  EXPECT_TRUE(HasSection(plain, ".text"));
  EXPECT_FALSE(HasSection(plain, "__objc_imageinfo"));
  EXPECT_TRUE(HasSection(marked, "__objc_imageinfo"));
  // A name is matched whole, not as a prefix.
  EXPECT_FALSE(HasSection(marked, "__objc_image"));
}

TEST(ElfSectionsTest, MalformedImagesHaveNoSections) {
  const std::string image = ReadTestLibrary("native_library_objc_test");
  // Makes sure the cuts and byte edits below fall inside the image.
  ASSERT_GT(image.size(), 64u);
  // The section table sits at the end: cut it off.
  EXPECT_FALSE(HasSection(image.substr(0, image.size() - 16), "__objc_imageinfo"));
  // 40 bytes hold the 16 identification bytes but not a whole file header, which takes 52 or 64,
  // so the second read is the one that fails.
  EXPECT_FALSE(HasSection(image.substr(0, 40), "__objc_imageinfo"));
  std::string bad_magic = image;
  bad_magic[1] = 'X';
  EXPECT_FALSE(HasSection(bad_magic, "__objc_imageinfo"));
  std::string bad_class = image;
  // Byte 4 is the class; 9 is neither the 32-bit nor the 64-bit value.
  bad_class[4] = 9;
  EXPECT_FALSE(HasSection(bad_class, "__objc_imageinfo"));
  // Fails at the very first read.
  EXPECT_FALSE(HasSection(std::string(), "__objc_imageinfo"));
}

}  // namespace
}  // namespace base
