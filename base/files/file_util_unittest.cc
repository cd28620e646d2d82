#include "base/files/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class FileUtilTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  FilePath Path(const char* name) const { return temp_dir_.GetPath().Append(name); }
  void Write(const FilePath& path, const std::string& data) {
    ASSERT_EQ(static_cast<int>(data.size()),
              WriteFile(path, data.data(), static_cast<int>(data.size())));
  }

  ScopedTempDir temp_dir_;
};

TEST_F(FileUtilTest, ReadFileToStringWithMaxSize) {
  const FilePath path = Path("five");
  Write(path, "12345");
  std::string contents;
  EXPECT_FALSE(ReadFileToStringWithMaxSize(path, &contents, 3));
  EXPECT_EQ("123", contents);
  EXPECT_TRUE(ReadFileToStringWithMaxSize(path, &contents, 5));
  EXPECT_EQ("12345", contents);
  EXPECT_TRUE(ReadFileToString(path, nullptr));
  EXPECT_FALSE(ReadFileToString(Path("missing"), &contents));
  EXPECT_EQ("", contents);
  // Refused before anything is opened, even though the file exists.
  EXPECT_FALSE(ReadFileToString(temp_dir_.GetPath().Append("x/../five"), &contents));
}

TEST_F(FileUtilTest, ReadAndWriteFile) {
  const FilePath path = Path("rw");
  Write(path, "abcdef");
  char buf[4];
  EXPECT_EQ(4, ReadFile(path, buf, sizeof(buf)));
  EXPECT_EQ(-1, ReadFile(Path("missing"), buf, sizeof(buf)));

  const FilePath empty = Path("empty");
  EXPECT_EQ(0, WriteFile(empty, "", 0));
  int64_t size = -1;
  EXPECT_TRUE(GetFileSize(empty, &size));
  EXPECT_EQ(0, size);
  size = 7;
  EXPECT_FALSE(GetFileSize(Path("missing"), &size));
  EXPECT_EQ(7, size);
}

TEST_F(FileUtilTest, AppendToFile) {
  const FilePath path = Path("log");
  EXPECT_FALSE(AppendToFile(path, "x", 1));
  EXPECT_FALSE(PathExists(path));
  Write(path, "a");
  EXPECT_TRUE(AppendToFile(path, "bc", 2));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(path, &contents));
  EXPECT_EQ("abc", contents);
}

TEST_F(FileUtilTest, DeleteFile) {
  EXPECT_TRUE(DeleteFile(Path("missing"), false));
  EXPECT_TRUE(DeleteFile(Path("missing/below"), true));

  const FilePath dir = Path("tree");
  ASSERT_TRUE(CreateDirectory(dir.Append("a").Append("b")));
  Write(dir.Append("top"), "1");
  Write(dir.Append("a").Append("mid"), "2");
  Write(dir.Append("a").Append("b").Append("deep"), "3");
  // A link to a directory outside the tree is removed as a link.
  const FilePath outside = Path("outside");
  ASSERT_TRUE(CreateDirectory(outside));
  Write(outside.Append("keep"), "k");
  ASSERT_EQ(0, symlink(outside.value().c_str(), dir.Append("link").value().c_str()));

  EXPECT_FALSE(DeleteFile(dir, false));
  EXPECT_TRUE(PathExists(dir));
  EXPECT_TRUE(DeleteFile(dir, true));
  EXPECT_FALSE(PathExists(dir));
  EXPECT_TRUE(PathExists(outside.Append("keep")));

  const FilePath file = Path("plain");
  Write(file, "x");
  EXPECT_TRUE(DeleteFile(file, false));
  EXPECT_FALSE(PathExists(file));
}

TEST_F(FileUtilTest, CreateDirectory) {
  const FilePath deep = Path("a").Append("b").Append("c");
  EXPECT_TRUE(CreateDirectory(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  struct stat st;
  ASSERT_EQ(0, stat(deep.value().c_str(), &st));
  EXPECT_EQ(0u, st.st_mode & 0077);
  EXPECT_TRUE(CreateDirectory(deep));

  const FilePath file = Path("file");
  Write(file, "x");
  File::Error error = File::FILE_SUCCESS;
  EXPECT_FALSE(CreateDirectoryAndGetError(file, &error));
  EXPECT_EQ(File::FILE_EXISTS, error);
  // The walk stops at the first level that is no directory.
  error = File::FILE_SUCCESS;
  EXPECT_FALSE(CreateDirectoryAndGetError(file.Append("sub"), &error));
  EXPECT_EQ(File::FILE_EXISTS, error);
}

TEST_F(FileUtilTest, TemporaryFilesAndDirectories) {
  FilePath dir1, dir2;
  ASSERT_TRUE(CreateNewTempDirectory("ignored", &dir1));
  ASSERT_TRUE(CreateNewTempDirectory("ignored", &dir2));
  EXPECT_NE(dir1, dir2);
  EXPECT_EQ(0u, dir1.BaseName().value().find(".org.orbelle.Orbelle."));
  EXPECT_TRUE(DirectoryExists(dir1));
  FilePath tmp;
  ASSERT_TRUE(GetTempDir(&tmp));
  EXPECT_EQ(tmp, dir1.DirName());
  EXPECT_TRUE(DeleteFile(dir1, true));
  EXPECT_TRUE(DeleteFile(dir2, true));

  FilePath file;
  ASSERT_TRUE(CreateTemporaryFileInDir(temp_dir_.GetPath(), &file));
  EXPECT_TRUE(PathExists(file));
  EXPECT_EQ(temp_dir_.GetPath(), file.DirName());

  FilePath stream_path;
  FILE* stream = CreateAndOpenTemporaryFileInDir(temp_dir_.GetPath(), &stream_path);
  ASSERT_TRUE(stream);
  EXPECT_EQ(3u, fwrite("abc", 1, 3, stream));
  EXPECT_TRUE(CloseFile(stream));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(stream_path, &contents));
  EXPECT_EQ("abc", contents);

  FilePath shm_exec, shm_plain;
  ASSERT_TRUE(GetShmemTempDir(true, &shm_exec));
  ASSERT_TRUE(GetShmemTempDir(false, &shm_plain));
  EXPECT_EQ(shm_exec, shm_plain);
}

TEST_F(FileUtilTest, OpenFileIsCloseOnExec) {
  const FilePath path = Path("f");
  Write(path, "x");
  FILE* file = OpenFile(path, "rb");
  ASSERT_TRUE(file);
  EXPECT_TRUE(fcntl(fileno(file), F_GETFD) & FD_CLOEXEC);
  EXPECT_TRUE(CloseFile(file));
  EXPECT_TRUE(CloseFile(nullptr));
  EXPECT_FALSE(OpenFile(Path("missing"), "rb"));
}

TEST(FileUtilDeathTest, OpenFileRejectsBareCloseOnExecMode) {
  EXPECT_DEATH(OpenFile(FilePath("/dev/null"), "re"), "strchr");
}

TEST_F(FileUtilTest, NonBlockingPipe) {
  int fds[2];
  ASSERT_TRUE(CreateLocalNonBlockingPipe(fds));
  for (int fd : fds) {
    EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
  }
  EXPECT_TRUE(WriteFileDescriptor(fds[1], "hi", 2));
  char buf[2];
  EXPECT_TRUE(ReadFromFD(fds[0], buf, 2));
  EXPECT_EQ("hi", std::string(buf, 2));
  // Nothing more to read: a short read is a failure.
  EXPECT_FALSE(ReadFromFD(fds[0], buf, 1));
  close(fds[0]);
  close(fds[1]);
}

TEST_F(FileUtilTest, PathsAndDirectories) {
  FilePath cwd;
  ASSERT_TRUE(GetCurrentDirectory(&cwd));
  EXPECT_TRUE(DirectoryExists(cwd));
  ASSERT_TRUE(CreateDirectory(Path("x")));
  const FilePath absolute = MakeAbsoluteFilePath(temp_dir_.GetPath());
  EXPECT_FALSE(absolute.empty());
  EXPECT_EQ(absolute, MakeAbsoluteFilePath(Path("x").Append("..")));
  EXPECT_TRUE(MakeAbsoluteFilePath(Path("missing")).empty());
  EXPECT_FALSE(GetHomeDir().empty());
}

// Entries of one walk, as paths relative to |root|, sorted.
std::vector<std::string> Walk(const FilePath& root, bool recursive, int types) {
  std::vector<std::string> out;
  FileEnumerator enumerator(root, recursive, types);
  for (FilePath path = enumerator.Next(); !path.empty(); path = enumerator.Next())
    out.push_back(path.value().substr(root.value().size() + 1));
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(FileUtilTest, FileEnumerator) {
  const FilePath root = Path("root");
  ASSERT_TRUE(CreateDirectory(root.Append("sub").Append("inner")));
  Write(root.Append("f1"), "1");
  Write(root.Append("f2"), "2");
  Write(root.Append("sub").Append("f3"), "3");
  Write(root.Append("sub").Append("inner").Append("f4"), "4");
  ASSERT_EQ(0, symlink("nowhere", root.Append("dangling").value().c_str()));

  typedef std::vector<std::string> V;
  const int kFiles = FileEnumerator::INCLUDE_FILES;
  const int kDirs = FileEnumerator::INCLUDE_DIRECTORIES;
  EXPECT_EQ((V{"dangling", "f1", "f2"}), Walk(root, false, kFiles));
  EXPECT_EQ((V{"dangling", "f1", "f2", "sub"}), Walk(root, false, kFiles | kDirs));
  EXPECT_EQ((V{"..", "sub"}), Walk(root, false, kDirs | FileEnumerator::INCLUDE_DOT_DOT));
  EXPECT_EQ((V{"dangling", "f1", "f2"}),
            Walk(root, false, kFiles | FileEnumerator::INCLUDE_DOT_DOT));
  EXPECT_EQ((V{"dangling", "f1", "f2", "sub/f3", "sub/inner/f4"}), Walk(root, true, kFiles));
  EXPECT_EQ((V{"dangling", "f1", "f2", "sub", "sub/f3", "sub/inner", "sub/inner/f4"}),
            Walk(root, true, kFiles | kDirs));

  // A link to a directory is reported as itself and never entered.
  ASSERT_EQ(0, symlink(root.Append("sub").value().c_str(), root.Append("dirlink").value().c_str()));
  V no_follow = Walk(root, true, kFiles | FileEnumerator::NO_FOLLOW_LINKS);
  EXPECT_EQ((V{"dangling", "dirlink", "f1", "f2", "sub/f3", "sub/inner/f4"}), no_follow);

  // The dangling link's record is zeroed when links are followed.
  FileEnumerator enumerator(root, false, kFiles);
  for (FilePath path = enumerator.Next(); !path.empty(); path = enumerator.Next()) {
    if (path.BaseName().value() == "dangling") {
      EXPECT_EQ(0u, enumerator.GetInfo().stat().st_mode);
      EXPECT_EQ(FilePath("dangling"), enumerator.GetInfo().GetName());
    }
  }

  EXPECT_TRUE(Walk(Path("missing"), true, kFiles | kDirs).empty());
  const FilePath empty = Path("empty");
  ASSERT_TRUE(CreateDirectory(empty));
  EXPECT_TRUE(Walk(empty, true, kFiles | kDirs).empty());
}

TEST(FileEnumeratorDeathTest, RecursiveWithDotDot) {
  EXPECT_DEATH(FileEnumerator(FilePath("/"), true, FileEnumerator::INCLUDE_DOT_DOT),
               "INCLUDE_DOT_DOT");
}

TEST(ScopedTempDirTest, LifeCycle) {
  FilePath path;
  {
    ScopedTempDir dir;
    EXPECT_FALSE(dir.IsValid());
    ASSERT_TRUE(dir.CreateUniqueTempDir());
    EXPECT_FALSE(dir.CreateUniqueTempDir());
    EXPECT_TRUE(dir.IsValid());
    path = dir.GetPath();
    ASSERT_TRUE(CreateDirectory(path.Append("sub")));
    ASSERT_EQ(1, WriteFile(path.Append("sub").Append("f"), "x", 1));
  }
  EXPECT_FALSE(PathExists(path));
}

}  // namespace
}  // namespace base
