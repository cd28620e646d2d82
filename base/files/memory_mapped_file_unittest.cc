#include "base/files/memory_mapped_file.h"

#include <string.h>

#include <limits>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class MemoryMappedFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath().Append("data");
  }

  // A file whose byte i is i % 251.
  void CreateTestFile(int size) {
    std::string data(static_cast<size_t>(size), '\0');
    for (int i = 0; i < size; ++i)
      data[static_cast<size_t>(i)] = static_cast<char>(i % 251);
    ASSERT_EQ(size, WriteFile(path_, data.data(), size));
  }

  File OpenReadWrite() {
    return File(path_, File::FLAG_OPEN_EXISTING | File::FLAG_READ | File::FLAG_WRITE);
  }

  ScopedTempDir temp_dir_;
  FilePath path_;
};

TEST_F(MemoryMappedFileTest, WholeFile) {
  CreateTestFile(10000);
  MemoryMappedFile map;
  ASSERT_TRUE(map.Initialize(path_));
  EXPECT_TRUE(map.IsValid());
  ASSERT_EQ(10000u, map.length());
  EXPECT_EQ(0, map.data()[0]);
  EXPECT_EQ(9999 % 251, map.data()[9999]);
  // A second initialisation fails and keeps the first mapping.
  const uint8_t* first = map.data();
  EXPECT_FALSE(map.Initialize(path_));
  EXPECT_EQ(first, map.data());
}

TEST_F(MemoryMappedFileTest, UnalignedRegion) {
  CreateTestFile(10000);
  MemoryMappedFile map;
  ASSERT_TRUE(map.Initialize(File(path_, File::FLAG_OPEN_EXISTING | File::FLAG_READ),
                             MemoryMappedFile::Region{5000, 100}));
  ASSERT_EQ(100u, map.length());
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ((5000 + i) % 251, map.data()[i]);
}

TEST_F(MemoryMappedFileTest, EmptyAndMissingFilesFail) {
  ASSERT_EQ(0, WriteFile(path_, "", 0));
  MemoryMappedFile empty;
  EXPECT_FALSE(empty.Initialize(path_));
  EXPECT_FALSE(empty.IsValid());

  MemoryMappedFile missing;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(missing.Initialize(temp_dir_.GetPath().Append("missing")));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Couldn't open "));
}

TEST_F(MemoryMappedFileTest, WritesReachTheFile) {
  CreateTestFile(4096);
  {
    MemoryMappedFile map;
    ASSERT_TRUE(map.Initialize(path_, MemoryMappedFile::READ_WRITE));
    memcpy(map.data() + 10, "xyz", 3);
  }
  std::string contents;
  ASSERT_TRUE(ReadFileToString(path_, &contents));
  EXPECT_EQ("xyz", contents.substr(10, 3));
}

TEST_F(MemoryMappedFileTest, ExtendGrowsTheFile) {
  ASSERT_EQ(0, WriteFile(path_, "", 0));
  {
    MemoryMappedFile map;
    ASSERT_TRUE(map.Initialize(OpenReadWrite(), MemoryMappedFile::Region{0, 8192},
                               MemoryMappedFile::READ_WRITE_EXTEND));
    EXPECT_EQ(8192u, map.length());
    EXPECT_EQ(0, map.data()[8191]);
    map.data()[8191] = 7;
  }
  std::string contents;
  ASSERT_TRUE(ReadFileToString(path_, &contents));
  ASSERT_EQ(8192u, contents.size());
  EXPECT_EQ(std::string(8191, '\0'), contents.substr(0, 8191));
  EXPECT_EQ(7, contents[8191]);
}

TEST_F(MemoryMappedFileTest, InvalidRegions) {
  CreateTestFile(100);
  const struct {
    MemoryMappedFile::Region region;
    MemoryMappedFile::Access access;
    const char* message;
  } cases[] = {
      {{-1, 10}, MemoryMappedFile::READ_ONLY, "Region bounds are not valid."},
      {{0, -10}, MemoryMappedFile::READ_WRITE, "Region bounds are not valid."},
      {{10, std::numeric_limits<int64_t>::max()},
       MemoryMappedFile::READ_WRITE_EXTEND,
       "Region bounds exceed maximum for base::File."},
  };
  for (const auto& c : cases) {
    MemoryMappedFile map;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(map.Initialize(OpenReadWrite(), c.region, c.access));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find(c.message));
    EXPECT_FALSE(map.IsValid());
  }
}

}  // namespace
}  // namespace base
