#include "base/files/file_path.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

struct UnaryCase {
  const char* input;
  const char* expected;
};

TEST(FilePathTest, DirName) {
  const UnaryCase cases[] = {
      {"", "."},     {"a", "."},    {"/", "/"},       {"/a", "/"},
      {"//", "//"},  {"//a", "//"}, {"///", "/"},     {"///a", "//"},
      {"a/b/", "a"}, {"a//b", "a"}, {"//a/b", "//a"}, {"/a/b/c", "/a/b"},
      {"a/b", "a"},  {"aa/", "."},  {"/aa/", "/"},    {"./a", "."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, FilePath(c.input).DirName().value()) << c.input;
}

TEST(FilePathTest, BaseName) {
  const UnaryCase cases[] = {
      {"", ""},     {"a", "a"},    {"a/b/", "b"}, {"/", "/"},    {"//", "//"},
      {"///", "/"}, {"/a/b", "b"}, {"a//", "a"},  {"//a/", "a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, FilePath(c.input).BaseName().value()) << c.input;
}

TEST(FilePathTest, StripTrailingSeparators) {
  const UnaryCase cases[] = {
      {"/", "/"}, {"//", "//"}, {"///", "/"}, {"a//", "a"}, {"//a/", "//a"}, {"a", "a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, FilePath(c.input).StripTrailingSeparators().value()) << c.input;
}

TEST(FilePathTest, Append) {
  const struct {
    const char* path;
    const char* component;
    const char* expected;
  } cases[] = {
      {"", "a", "a"},  {"/", "a", "/a"}, {"//", "a", "//a"},        {"a//", "b", "a/b"},
      {"a/", "", "a"}, {".", "x", "x"},  {"a/b", "c/d", "a/b/c/d"}, {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, FilePath(c.path).Append(c.component).value())
        << c.path << " + " << c.component;
    EXPECT_EQ(c.expected, FilePath(c.path).Append(FilePath(c.component)).value());
  }
}

TEST(FilePathTest, EmbeddedNulIsCut) {
  EXPECT_EQ("a", FilePath(std::string("a\0b", 3)).value());
  EXPECT_EQ("a/b", FilePath("a").Append(std::string("b\0c", 3)).value());
}

TEST(FilePathDeathTest, AppendAbsoluteComponent) {
  EXPECT_DEATH(FilePath("a").Append("/b"), "IsPathAbsolute");
}

TEST(FilePathTest, Extension) {
  const UnaryCase cases[] = {
      {"foo.tar.gz", ".tar.gz"},
      {"foo.TAR.GZ", ".TAR.GZ"},
      {"foo.1234.gz", ".1234.gz"},
      {"foo.12345.gz", ".gz"},
      {"foo..gz", ".gz"},
      {"f.txt.user.js", ".user.js"},
      {".profile", ".profile"},
      {"a.b/c", ""},
      {".", ""},
      {"..", ""},
      {"foo.tar.gz/", ".tar.gz"},
      {"foo.txt", ".txt"},
      {"foo", ""},
      {"a.b/c.d.bz2", ".d.bz2"},
      {"foo.tar.Z", ".tar.Z"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, FilePath(c.input).Extension()) << c.input;
}

TEST(FilePathTest, RemoveExtension) {
  const UnaryCase cases[] = {
      {"/a.b/c", "/a.b/c"}, {"dir/foo.tar.gz", "dir/foo"}, {"foo.txt", "foo"}, {"foo", "foo"},
      {".profile", ""},     {"a.b/c.d", "a.b/c"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, FilePath(c.input).RemoveExtension().value()) << c.input;
}

TEST(FilePathTest, ReplaceExtension) {
  const struct {
    const char* path;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"foo.txt", "png", "foo.png"},
      {"foo.txt", ".png", "foo.png"},
      {"foo.txt", "", "foo"},
      {"foo.txt", ".", "foo"},
      {"..", "png", ""},
      {"", "png", ""},
      {".", "png", ""},
      {"foo", "png", "foo.png"},
      {"dir/foo.tar.gz", "zip", "dir/foo.zip"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, FilePath(c.path).ReplaceExtension(c.extension).value())
        << c.path << " " << c.extension;
  }
}

TEST(FilePathTest, GetComponents) {
  const struct {
    const char* path;
    std::vector<std::string> expected;
  } cases[] = {
      {"", {}},
      {"/a/b", {"/", "a", "b"}},
      {"a//b/", {"a", "b"}},
      {"//x", {"//", "x"}},
      {"/", {"/"}},
      {"./a", {"a"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> components;
    FilePath(c.path).GetComponents(&components);
    EXPECT_EQ(c.expected, components) << c.path;
  }
}

TEST(FilePathTest, ReferencesParent) {
  const struct {
    const char* path;
    bool expected;
  } cases[] = {
      {"", false},      {"a/../b", true}, {"a/.. /b", true}, {"a/...", true},
      {"a/..b", false}, {"a..b", false},  {"..", true},      {"/..", true},
      {"a/b", false},   {"..a/b", false}, {"a/..\t", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, FilePath(c.path).ReferencesParent()) << c.path;
}

TEST(FilePathTest, AsciiAndSeparators) {
  EXPECT_EQ("a/b", FilePath("a/b").MaybeAsASCII());
  EXPECT_EQ("", FilePath("a/\xc3\xa9").MaybeAsASCII());
  EXPECT_EQ("a/\xc3\xa9", FilePath("a/\xc3\xa9").AsUTF8Unsafe());
  EXPECT_TRUE(FilePath("a/").EndsWithSeparator());
  EXPECT_FALSE(FilePath("a").EndsWithSeparator());
  EXPECT_FALSE(FilePath().EndsWithSeparator());
}

TEST(FilePathTest, ValueSemantics) {
  FilePath a("x/y");
  FilePath b = a;
  EXPECT_EQ(a, b);
  FilePath c(std::move(b));
  EXPECT_EQ(a, c);
  EXPECT_NE(FilePath("X/y"), a);
}

}  // namespace
}  // namespace base
