#include "base/files/file.h"

#include <errno.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class FileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  FilePath Path(const char* name) const { return temp_dir_.GetPath().Append(name); }

  ScopedTempDir temp_dir_;
};

TEST_F(FileTest, OpenFlagsAndErrors) {
  const FilePath path = Path("file");
  {
    File missing(path, File::FLAG_OPEN_EXISTING | File::FLAG_READ);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(File::FILE_NOT_FOUND, missing.error_details());
  }
  {
    File created(path, File::FLAG_OPEN_OR_CREATE | File::FLAG_READ);
    ASSERT_TRUE(created.IsValid());
    EXPECT_TRUE(created.created());
    EXPECT_EQ(File::FILE_SUCCESS, created.error_details());
  }
  {
    File reopened(path, File::FLAG_OPEN_OR_CREATE | File::FLAG_READ);
    ASSERT_TRUE(reopened.IsValid());
    EXPECT_FALSE(reopened.created());
  }
  {
    File exists(path, File::FLAG_CREATE_NEW | File::FLAG_WRITE);
    EXPECT_FALSE(exists.IsValid());
    EXPECT_EQ(File::FILE_EXISTS, exists.error_details());
  }
  {
    File truncated(path, File::FLAG_CREATE_OR_TRUNCATE | File::FLAG_WRITE);
    EXPECT_TRUE(truncated.created());
  }
  {
    File parent(Path("a/../b"), File::FLAG_OPEN_OR_CREATE | File::FLAG_WRITE);
    EXPECT_FALSE(parent.IsValid());
    EXPECT_EQ(File::FILE_ACCESS_DENIED, parent.error_details());
    EXPECT_FALSE(PathExists(Path("b")));
  }
  {
    File dir(temp_dir_.GetPath(), File::FLAG_OPEN_EXISTING | File::FLAG_WRITE);
    EXPECT_EQ(File::FILE_ACCESS_DENIED, dir.error_details());
  }
}

TEST_F(FileTest, NewFileModeIsOwnerOnly) {
  const FilePath path = Path("mode");
  File file(path, File::FLAG_CREATE_NEW | File::FLAG_WRITE);
  ASSERT_TRUE(file.IsValid());
  struct stat st;
  ASSERT_EQ(0, stat(path.value().c_str(), &st));
  EXPECT_EQ(0u, st.st_mode & 0077);
}

TEST_F(FileTest, ReadWriteSeekLength) {
  File file(Path("rw"), File::FLAG_CREATE_NEW | File::FLAG_READ | File::FLAG_WRITE);
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(5, file.Write(0, "hello", 5));
  EXPECT_EQ(3, file.Write(10, "abc", 3));
  EXPECT_EQ(13, file.GetLength());

  char buf[16] = {};
  EXPECT_EQ(13, file.Read(0, buf, sizeof(buf)));
  EXPECT_EQ(std::string("hello\0\0\0\0\0abc", 13), std::string(buf, 13));
  EXPECT_EQ(0, file.Read(100, buf, 4));
  EXPECT_EQ(-1, file.Read(0, buf, -1));

  EXPECT_EQ(2, file.Seek(File::SEEK_FROM_BEGIN, 2));
  EXPECT_EQ(3, file.ReadAtCurrentPos(buf, 3));
  EXPECT_EQ("llo", std::string(buf, 3));
  EXPECT_EQ(13, file.Seek(File::SEEK_FROM_END, 0));
  EXPECT_EQ(1, file.WriteAtCurrentPos("!", 1));

  EXPECT_TRUE(file.SetLength(20));
  EXPECT_EQ(20, file.GetLength());
  EXPECT_EQ(6, file.Read(14, buf, 10));
  EXPECT_EQ(std::string(6, '\0'), std::string(buf, 6));
  EXPECT_TRUE(file.SetLength(2));
  EXPECT_EQ(2, file.GetLength());
}

TEST_F(FileTest, AppendModeIgnoresOffset) {
  const FilePath path = Path("append");
  ASSERT_EQ(3, WriteFile(path, "abc", 3));
  File file(path, File::FLAG_OPEN_EXISTING | File::FLAG_APPEND);
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(2, file.Write(0, "de", 2));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(path, &contents));
  EXPECT_EQ("abcde", contents);
}

TEST_F(FileTest, DeleteOnClose) {
  const FilePath path = Path("temp");
  File file(path, File::FLAG_CREATE_NEW | File::FLAG_WRITE | File::FLAG_DELETE_ON_CLOSE);
  ASSERT_TRUE(file.IsValid());
  EXPECT_FALSE(PathExists(path));
  EXPECT_EQ(1, file.Write(0, "x", 1));
}

TEST_F(FileTest, MoveAndTake) {
  File a(Path("m"), File::FLAG_CREATE_NEW | File::FLAG_WRITE | File::FLAG_ASYNC);
  ASSERT_TRUE(a.IsValid());
  File b(std::move(a));
  EXPECT_FALSE(a.IsValid());
  EXPECT_TRUE(b.IsValid());
  EXPECT_TRUE(b.async());
  EXPECT_TRUE(b.created());

  File c;
  EXPECT_EQ(File::FILE_FAILED, c.error_details());
  c = std::move(b);
  EXPECT_FALSE(b.IsValid());
  int fd = c.TakePlatformFile();
  EXPECT_FALSE(c.IsValid());
  File adopted(fd);
  EXPECT_TRUE(adopted.IsValid());
  EXPECT_EQ(fd, adopted.GetPlatformFile());
}

TEST_F(FileTest, OSErrorToFileError) {
  const struct {
    int error;
    File::Error expected;
  } cases[] = {
      {EBUSY, File::FILE_IN_USE},         {ETXTBSY, File::FILE_IN_USE},
      {EEXIST, File::FILE_EXISTS},        {ENOENT, File::FILE_NOT_FOUND},
      {EPERM, File::FILE_ACCESS_DENIED},  {EROFS, File::FILE_ACCESS_DENIED},
      {EMFILE, File::FILE_TOO_MANY_OPEN}, {ENOMEM, File::FILE_NO_MEMORY},
      {ENOSPC, File::FILE_NO_SPACE},      {ENOTDIR, File::FILE_NOT_A_DIRECTORY},
      {EIO, File::FILE_IO_ERROR},         {EINVAL, File::FILE_FAILED},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, File::OSErrorToFileError(c.error)) << c.error;
}

TEST_F(FileTest, InfoFromStat) {
  const FilePath path = Path("info");
  ASSERT_EQ(4, WriteFile(path, "1234", 4));
  File::Info info;
  ASSERT_TRUE(GetFileInfo(path, &info));
  EXPECT_EQ(4, info.size);
  EXPECT_FALSE(info.is_directory);
  EXPECT_FALSE(info.last_modified.is_null());
  ASSERT_TRUE(GetFileInfo(temp_dir_.GetPath(), &info));
  EXPECT_TRUE(info.is_directory);
}

// Records what the tracing hooks report.
class RecordingProvider : public FileTracing::Provider {
 public:
  bool FileTracingCategoryIsEnabled() const override { return true; }
  void FileTracingEnable(const void* id) override { enabled_.push_back(id); }
  void FileTracingDisable(const void* id) override { disabled_.push_back(id); }
  void FileTracingEventBegin(const char* name, const void* id, const FilePath& path,
                             int64_t size) override {
    log_ += std::string("begin ") + name + " " + path.BaseName().value() + " " +
            std::to_string(size) + "; ";
    ids_.push_back(id);
  }
  void FileTracingEventEnd(const char* name, const void* id) override {
    log_ += std::string("end ") + name + "; ";
    ids_.push_back(id);
  }

  std::vector<const void*> enabled_;
  std::vector<const void*> disabled_;
  std::vector<const void*> ids_;
  std::string log_;
};

TEST_F(FileTest, TracingHooks) {
  RecordingProvider provider;
  FileTracing::SetProvider(&provider);
  {
    File file(Path("traced"), File::FLAG_CREATE_NEW | File::FLAG_READ | File::FLAG_WRITE);
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(3, file.Write(0, "abc", 3));
    file.Close();
  }
  FileTracing::SetProvider(nullptr);
  EXPECT_EQ(
      "begin File::Initialize traced 0; end File::Initialize; "
      "begin File::Write traced 3; end File::Write; "
      "begin File::Close traced 0; end File::Close; ",
      provider.log_);
  // One file, one id throughout, enabled and disabled once.
  ASSERT_EQ(1u, provider.enabled_.size());
  EXPECT_EQ(provider.enabled_, provider.disabled_);
  for (const void* id : provider.ids_)
    EXPECT_EQ(provider.enabled_[0], id);
}

TEST(FileDeathTest, SelfMoveAssignment) {
  File file;
  File* alias = &file;
  EXPECT_DEATH(file = std::move(*alias), "this != &other");
}

}  // namespace
}  // namespace base
