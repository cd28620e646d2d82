/*
 * Checks path lookups by key against the file system and environment of the running process. Tests
 * that change the source root variable run in a child process, because an answer cached here would
 * carry over into later tests. The child's exit code tells which step failed, with 0 for success.
 */
#include "base/path_service.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(PathServiceTest, ExecutableAndItsDirectories) {
  FilePath exe;
  ASSERT_TRUE(PathService::Get(FILE_EXE, &exe));
  // On Linux /proc/self/exe links to the running binary, so resolving it gives an expected value
  // that does not depend on the service.
  EXPECT_EQ(MakeAbsoluteFilePath(FilePath("/proc/self/exe")), exe);
  FilePath dir_exe;
  ASSERT_TRUE(PathService::Get(DIR_EXE, &dir_exe));
  EXPECT_EQ(exe.DirName(), dir_exe);

  // The test code is linked into the executable.
  FilePath module;
  ASSERT_TRUE(PathService::Get(FILE_MODULE, &module));
  // Only the comparison resolves the module path, so FILE_MODULE may be relative or go through a
  // link. DIR_MODULE has to match its directory as returned.
  EXPECT_EQ(exe, MakeAbsoluteFilePath(module));
  FilePath dir_module;
  ASSERT_TRUE(PathService::Get(DIR_MODULE, &dir_module));
  EXPECT_EQ(module.DirName(), dir_module);

  FilePath temp, home;
  EXPECT_TRUE(PathService::Get(DIR_TEMP, &temp));
  EXPECT_TRUE(PathService::Get(DIR_HOME, &home));
  EXPECT_FALSE(temp.empty());
  EXPECT_FALSE(home.empty());
  for (int key : {DIR_USER_DESKTOP, DIR_APP_DATA, DIR_CACHE}) {
    FilePath path;
    EXPECT_TRUE(PathService::Get(key, &path)) << key;
    EXPECT_FALSE(path.empty()) << key;
  }
}

TEST(PathServiceTest, UnknownKeyLeavesResultAlone) {
  FilePath path("untouched");
  EXPECT_FALSE(PathService::Get(3000, &path));
  EXPECT_EQ(FilePath("untouched"), path);
}

TEST(PathServiceTest, CurrentDirectoryIsNeverCached) {
  FilePath original;
  ASSERT_TRUE(PathService::Get(DIR_CURRENT, &original));
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // Moving between two lookups of the same key would expose a cached first answer.
  ASSERT_EQ(0, chdir(dir.GetPath().value().c_str()));
  FilePath current;
  EXPECT_TRUE(PathService::Get(DIR_CURRENT, &current));
  // Resolved before comparing, in case the temporary directory is reached through a symbolic link.
  EXPECT_EQ(MakeAbsoluteFilePath(dir.GetPath()), current);
  // Goes back before the temporary directory is deleted at the end of the scope, so later tests do
  // not run in a directory that is gone.
  ASSERT_EQ(0, chdir(original.value().c_str()));
}

// The cache lives as long as the process, so these run in a fresh child.
TEST(PathServiceDeathTest, SourceRootAndTestData) {
  auto run = [] {
    ScopedTempDir root;
    if (!root.CreateUniqueTempDir())
      _exit(2);
    setenv(kSourceRootEnvVar, root.GetPath().value().c_str(), 1);
    FilePath test_data;
    // Fails while base/test/data is missing; failures are not cached.
    if (PathService::Get(DIR_TEST_DATA, &test_data))
      _exit(3);
    // The parents base and base/test do not exist yet either and have to be created by the same
    // call.
    if (!CreateDirectory(root.GetPath().Append("base").Append("test").Append("data")))
      _exit(4);
    if (!PathService::Get(DIR_TEST_DATA, &test_data) ||
        test_data != root.GetPath().Append("base/test/data"))
      _exit(5);
    // Answers are cached: a changed override is not seen.
    setenv(kSourceRootEnvVar, "/elsewhere", 1);
    FilePath source_root;
    // This key is asked for directly for the first time, so the old root must have been cached
    // while DIR_TEST_DATA was being worked out.
    if (!PathService::Get(DIR_SOURCE_ROOT, &source_root) || source_root != root.GetPath())
      _exit(6);
    _exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST(PathServiceDeathTest, SourceRootFromBuildLayout) {
  auto run = [] {
    unsetenv(kSourceRootEnvVar);
    FilePath exe, source_root;
    if (!PathService::Get(FILE_EXE, &exe) || !PathService::Get(DIR_SOURCE_ROOT, &source_root))
      _exit(2);
    // The root is expected two levels above the executable's directory: for /src/out/Debug/tests
    // the three calls give /src/out/Debug, /src/out and /src.
    _exit(source_root == exe.DirName().DirName().DirName() ? 0 : 1);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST(PathServiceDeathTest, KeyZero) {
  FilePath path;
  EXPECT_DEATH(PathService::Get(0, &path), "key >= DIR_CURRENT");
}

}  // namespace
}  // namespace base
