#include "base/files/memory_mapped_file.h"

#include <sys/mman.h>

#include <limits>

#include "base/files/file_path.h"
#include "base/logging.h"
#include "base/sys_info.h"
#include "base/threading/thread_restrictions.h"

namespace base {

const MemoryMappedFile::Region MemoryMappedFile::Region::kWholeFile = {0, 0};

bool MemoryMappedFile::Region::operator==(const MemoryMappedFile::Region& other) const {
  return other.offset == offset && other.size == size;
}

bool MemoryMappedFile::Region::operator!=(const MemoryMappedFile::Region& other) const {
  return other.offset != offset || other.size != size;
}

MemoryMappedFile::MemoryMappedFile()
    : data_(nullptr), length_(0), mapped_address_(nullptr), mapped_size_(0) {}

MemoryMappedFile::~MemoryMappedFile() {
  CloseHandles();
}

bool MemoryMappedFile::Initialize(const FilePath& file_name, Access access) {
  if (IsValid())
    return false;

  uint32_t flags = 0;
  switch (access) {
    case READ_ONLY:
      flags = File::FLAG_OPEN_EXISTING | File::FLAG_READ;
      break;
    case READ_WRITE:
      flags = File::FLAG_OPEN_EXISTING | File::FLAG_READ | File::FLAG_WRITE;
      break;
    case READ_WRITE_EXTEND:
      // No region size is known.
      NOTREACHED();
      break;
  }
  file_.Initialize(file_name, flags);

  if (!file_.IsValid()) {
    DLOG(ERROR) << "Couldn't open " << file_name.AsUTF8Unsafe();
    return false;
  }

  if (!MapFileRegionToMemory(Region::kWholeFile, access)) {
    CloseHandles();
    return false;
  }
  return true;
}

bool MemoryMappedFile::Initialize(File file, Access access) {
  DCHECK_NE(READ_WRITE_EXTEND, access);
  return Initialize(std::move(file), Region::kWholeFile, access);
}

bool MemoryMappedFile::Initialize(File file, const Region& region, Access access) {
  switch (access) {
    case READ_WRITE_EXTEND:
      // Ensure that the extended size is within limits of File.
      if (region.size > std::numeric_limits<int64_t>::max() - region.offset) {
        DLOG(ERROR) << "Region bounds exceed maximum for base::File.";
        return false;
      }
      // Fall through.
      [[fallthrough]];
    case READ_ONLY:
    case READ_WRITE:
      // Ensure that the region values are valid.
      if (region.offset < 0 || region.size < 0) {
        DLOG(ERROR) << "Region bounds are not valid.";
        return false;
      }
      break;
  }

  if (IsValid())
    return false;

  if (region != Region::kWholeFile) {
    DCHECK_GE(region.offset, 0);
    DCHECK_GT(region.size, 0);
  }

  file_ = std::move(file);

  if (!MapFileRegionToMemory(region, access)) {
    CloseHandles();
    return false;
  }
  return true;
}

bool MemoryMappedFile::IsValid() const {
  return data_ != nullptr;
}

// static
void MemoryMappedFile::CalculateVMAlignedBoundaries(int64_t start,
                                                    int64_t size,
                                                    int64_t* aligned_start,
                                                    int64_t* aligned_size,
                                                    int32_t* offset) {
  const int64_t mask = static_cast<int64_t>(SysInfo::VMAllocationGranularity()) - 1;
  DCHECK_LT(mask, std::numeric_limits<int32_t>::max());
  *offset = static_cast<int32_t>(start & mask);
  *aligned_start = start & ~mask;
  *aligned_size = (size + *offset + mask) & ~mask;
}

bool MemoryMappedFile::MapFileRegionToMemory(const MemoryMappedFile::Region& region,
                                             Access access) {
  ThreadRestrictions::AssertIOAllowed();

  off_t map_start = 0;
  size_t map_size = 0;
  int32_t data_offset = 0;

  if (region == MemoryMappedFile::Region::kWholeFile) {
    int64_t file_len = file_.GetLength();
    if (file_len < 0) {
      DPLOG(ERROR) << "fstat " << file_.GetPlatformFile();
      return false;
    }
    map_size = static_cast<size_t>(file_len);
    length_ = map_size;
  } else {
    int64_t aligned_start = 0;
    int64_t aligned_size = 0;
    CalculateVMAlignedBoundaries(region.offset, region.size, &aligned_start, &aligned_size,
                                 &data_offset);
    if (aligned_start < 0 || aligned_size < 0 ||
        static_cast<uint64_t>(aligned_size) > std::numeric_limits<size_t>::max() ||
        static_cast<uint64_t>(region.size) > std::numeric_limits<size_t>::max()) {
      DLOG(ERROR) << "Region bounds are not valid for mmap";
      return false;
    }
    map_start = static_cast<off_t>(aligned_start);
    map_size = static_cast<size_t>(aligned_size);
    length_ = static_cast<size_t>(region.size);
  }

  int flags = 0;
  switch (access) {
    case READ_ONLY:
      flags |= PROT_READ;
      break;
    case READ_WRITE:
      flags |= PROT_READ | PROT_WRITE;
      break;
    case READ_WRITE_EXTEND: {
      flags |= PROT_READ | PROT_WRITE;
      const int64_t new_file_len = region.offset + region.size;
      int64_t original_file_len = file_.GetLength();
      if (original_file_len < 0) {
        DPLOG(ERROR) << "fstat " << file_.GetPlatformFile();
        return false;
      }
      // New bytes read as zero. A failure shows up in the mapping.
      file_.SetLength(std::max(original_file_len, new_file_len));
      break;
    }
  }

  void* address = mmap(nullptr, map_size, flags, MAP_SHARED, file_.GetPlatformFile(), map_start);
  if (address == MAP_FAILED) {
    DPLOG(ERROR) << "mmap " << file_.GetPlatformFile();
    length_ = 0;
    return false;
  }

  mapped_address_ = address;
  mapped_size_ = map_size;
  data_ = static_cast<uint8_t*>(address) + data_offset;
  return true;
}

void MemoryMappedFile::CloseHandles() {
  ThreadRestrictions::AssertIOAllowed();
  // The whole mapping is unmapped, including the part before |data_| of a
  // region that did not start on a page boundary.
  if (mapped_address_)
    munmap(mapped_address_, mapped_size_);
  file_.Close();

  data_ = nullptr;
  length_ = 0;
  mapped_address_ = nullptr;
  mapped_size_ = 0;
}

}  // namespace base
