/*
 * Exercises the loader on real libraries that sit beside the test executable, and asks the dynamic
 * loader itself whether they are still mapped. Mappings are shared by the whole process, so each
 * test has to drop every reference it took, or later checks that a library is gone would fail.
 * Whether an unload really unmaps depends on an earlier successful symbol lookup, which the tests
 * cover both with and without.
 */
#include "base/native_library.h"

#include <dlfcn.h>

#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/scoped_native_library.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Resolving the /proc/self/exe link gives the executable's real directory, so the tests do not
// depend on the working directory.
FilePath TestLibraryPath(const char* name = "native_library_test") {
  return MakeAbsoluteFilePath(FilePath("/proc/self/exe")).DirName().Append(GetNativeLibraryName(name));
}

// Whether the test library is mapped in this process.
bool TestLibraryIsLoaded(const FilePath& path = TestLibraryPath()) {
  // RTLD_NOLOAD never maps anything, but a hit adds a reference, which must be closed again or the
  // probe itself would keep the library loaded.
  void* handle = dlopen(path.value().c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle)
    dlclose(handle);
  return handle != nullptr;
}

// A missing name leaves the status unknown; the first function found
// settles it.
void ExpectLookUpsOfTheTestLibrary(NativeLibrary library) {
  EXPECT_FALSE(GetFunctionPointerFromNativeLibrary(library, "NoSuchFunction"));
  EXPECT_EQ(OBJC_UNKNOWN, library->objc_status);
  typedef int (*AddFunction)(int, int);
  AddFunction add = reinterpret_cast<AddFunction>(
      GetFunctionPointerFromNativeLibrary(library, "NativeLibraryTestAdd"));
  // A failed ASSERT returns from this helper only; the calling test goes on and still unloads.
  ASSERT_TRUE(add);
  EXPECT_EQ(5, add(2, 3));
  EXPECT_EQ(OBJC_NOT_PRESENT, library->objc_status);
}

TEST(NativeLibraryTest, LoadLookUpAndUnload) {
  // Guards against a reference leaked by an earlier test, which would spoil the final check.
  ASSERT_FALSE(TestLibraryIsLoaded());
  NativeLibraryLoadError error;
  NativeLibrary library = LoadNativeLibrary(TestLibraryPath(), &error);
  ASSERT_TRUE(library) << error.ToString();
  EXPECT_EQ(OBJC_UNKNOWN, library->objc_status);

  ExpectLookUpsOfTheTestLibrary(library);

  UnloadNativeLibrary(library);
  EXPECT_FALSE(TestLibraryIsLoaded());
}

TEST(NativeLibraryTest, LibraryNeverLookedUpStaysLoaded) {
  // Load twice so that this test's own reference can be dropped at the end.
  NativeLibrary library = LoadNativeLibrary(TestLibraryPath(), nullptr);
  ASSERT_TRUE(library);
  UnloadNativeLibrary(library);
  EXPECT_TRUE(TestLibraryIsLoaded());
  // The count is 1 after the load, still 1 after the unload, and 2 after this call; the two closes
  // below bring it to 0.
  void* handle = dlopen(TestLibraryPath().value().c_str(), RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_TRUE(handle);
  dlclose(handle);
  dlclose(handle);  // The reference the unknown-status unload kept.
}

TEST(NativeLibraryTest, LoadFailures) {
  NativeLibraryLoadError error;
  EXPECT_FALSE(LoadNativeLibrary(FilePath("/nonexistent/libnothing.so"), &error));
  EXPECT_NE(std::string::npos, error.ToString().find("libnothing.so")) << error.ToString();

  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // A separate object, because the first one already holds a message.
  NativeLibraryLoadError dir_error;
  EXPECT_FALSE(LoadNativeLibrary(dir.GetPath(), &dir_error));
  EXPECT_EQ("", dir_error.ToString());
}

TEST(NativeLibraryTest, GetNativeLibraryName) {
  EXPECT_EQ("libclearkeycdm.so", GetNativeLibraryName("clearkeycdm"));
}

TEST(NativeLibraryDeathTest, NonAsciiName) {
  // The last two bytes are the UTF-8 form of one accented letter, both outside ASCII.
  EXPECT_DEATH(GetNativeLibraryName("caf\xc3\xa9"), "IsStringASCII");
}

TEST(NativeLibraryTest, BundleDirectory) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const FilePath bundle = dir.GetPath().Append("Plugin.bundle");
  // The executable sits in Contents/MacOS and bears the bundle's name without its extension.
  const FilePath executable = bundle.Append("Contents").Append("MacOS").Append("Plugin");
  ASSERT_TRUE(CreateDirectory(executable.DirName()));
  std::string image;
  ASSERT_TRUE(ReadFileToString(TestLibraryPath(), &image));
  // The bundle gets its own copy of the test library, so it is a different file from the one other
  // tests load.
  ASSERT_EQ(static_cast<int>(image.size()), WriteFile(executable, image.data(), static_cast<int>(image.size())));

  NativeLibrary library = LoadNativeLibrary(bundle, nullptr);
  ASSERT_TRUE(library);
  EXPECT_EQ(BUNDLE, library->type);
  ExpectLookUpsOfTheTestLibrary(library);
  UnloadNativeLibrary(library);
  // Probes the copy's path, while the temporary directory still exists.
  EXPECT_FALSE(TestLibraryIsLoaded(executable));
}

TEST(NativeLibraryTest, ObjectRuntimeImagesStayLoaded) {
  const FilePath path = TestLibraryPath("native_library_objc_test");
  NativeLibrary library = LoadNativeLibrary(path, nullptr);
  ASSERT_TRUE(library);
  // Without this lookup the status would stay unknown, and the library would stay loaded for that
  // reason instead.
  EXPECT_TRUE(GetFunctionPointerFromNativeLibrary(library, "NativeLibraryTestAdd"));
  EXPECT_EQ(OBJC_PRESENT, library->objc_status);
  UnloadNativeLibrary(library);
  void* handle = dlopen(path.value().c_str(), RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_TRUE(handle);
  dlclose(handle);
  dlclose(handle);  // The reference the unload kept.
}

TEST(ScopedNativeLibraryTest, HoldsAndUnloads) {
  ScopedNativeLibrary empty;
  EXPECT_FALSE(empty.is_valid());
  EXPECT_FALSE(empty.GetFunctionPointer("NativeLibraryTestAdd"));
  {
    ScopedNativeLibrary library(TestLibraryPath());
    ASSERT_TRUE(library.is_valid());
    // This lookup also settles the status; without it the destructor would leave the library
    // mapped and the check after the scope would fail.
    EXPECT_TRUE(library.GetFunctionPointer("NativeLibraryTestName"));
  }
  EXPECT_FALSE(TestLibraryIsLoaded());
}

}  // namespace
}  // namespace base
