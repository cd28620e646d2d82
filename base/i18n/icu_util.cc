#include "base/i18n/icu_util.h"

#include <unicode/putil.h>
#include <unicode/uclean.h>
#include <unicode/udata.h>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/memory_mapped_file.h"
#include "base/logging.h"
#include "base/mac/foundation_util.h"

namespace base {
namespace i18n {

const char kIcuDataFileName[] = "icudtl.dat";

namespace {

// Guards against a second initialisation, which tests may allow.
bool g_check_called_once = true;
bool g_called_once = false;

// The opened data file and its mapping; never freed: ICU keeps pointers
// into the mapping for the life of the process.
int g_icudtl_pf = -1;
MemoryMappedFile* g_icudtl_mapped_file = nullptr;
MemoryMappedFile::Region g_icudtl_region;

// Whether ICU finds its built-in data.
bool BuiltInDataUsable() {
  UErrorCode err = U_ZERO_ERROR;
  u_init(&err);
  return U_SUCCESS(err);
}

void LazyOpenIcuDataFile() {
  if (g_icudtl_pf != -1)
    return;
  FilePath data_path = mac::PathForFrameworkBundleResource(kIcuDataFileName);
  if (data_path.empty())
    return;
  File file(data_path, File::FLAG_OPEN_EXISTING | File::FLAG_READ);
  if (file.IsValid()) {
    g_icudtl_pf = file.TakePlatformFile();
    g_icudtl_region = MemoryMappedFile::Region::kWholeFile;
  }
}

bool InitializeICUWithFileDescriptorInternal(int data_fd,
                                             const MemoryMappedFile::Region& data_region) {
  // This can be called multiple times in tests.
  if (g_icudtl_mapped_file)
    return true;
  if (data_fd == -1) {
    // No data file: the system library carries the data.
    return BuiltInDataUsable();
  }

  std::unique_ptr<MemoryMappedFile> icudtl_mapped_file(new MemoryMappedFile());
  if (!icudtl_mapped_file->Initialize(File(data_fd), data_region)) {
    LOG(ERROR) << "Couldn't mmap icu data file";
    return false;
  }
  g_icudtl_mapped_file = icudtl_mapped_file.release();

  UErrorCode err = U_ZERO_ERROR;
  udata_setCommonData(const_cast<uint8_t*>(g_icudtl_mapped_file->data()), &err);
  return U_SUCCESS(err);
}

}  // namespace

bool InitializeICU() {
  DCHECK(!g_check_called_once || !g_called_once);
  g_called_once = true;

  LazyOpenIcuDataFile();
  return InitializeICUWithFileDescriptorInternal(g_icudtl_pf, g_icudtl_region);
}

void AllowMultipleInitializeCallsForTesting() {
  g_check_called_once = false;
}

}  // namespace i18n
}  // namespace base
