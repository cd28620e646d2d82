#ifndef BASE_FILES_MEMORY_MAPPED_FILE_H_
#define BASE_FILES_MEMORY_MAPPED_FILE_H_

#include <stddef.h>
#include <stdint.h>

#include "base/files/file.h"

namespace base {

class FilePath;

// Maps a whole file, or a region of it, into memory. Mapped once; unmapped
// only on destruction.
class MemoryMappedFile {
 public:
  enum Access {
    READ_ONLY,
    // Writes reach the file through the shared mapping.
    READ_WRITE,
    // As READ_WRITE, but the file is first extended to hold the whole
    // region; only with an explicit region.
    READ_WRITE_EXTEND,
  };

  struct Region {
    static const Region kWholeFile;

    bool operator==(const Region& other) const;
    bool operator!=(const Region& other) const;

    int64_t offset;
    int64_t size;
  };

  MemoryMappedFile();
  ~MemoryMappedFile();
  MemoryMappedFile(const MemoryMappedFile&) = delete;
  MemoryMappedFile& operator=(const MemoryMappedFile&) = delete;

  bool Initialize(const FilePath& file_name, Access access);
  bool Initialize(const FilePath& file_name) { return Initialize(file_name, READ_ONLY); }
  bool Initialize(File file, Access access);
  bool Initialize(File file) { return Initialize(std::move(file), READ_ONLY); }
  bool Initialize(File file, const Region& region, Access access);
  bool Initialize(File file, const Region& region) {
    return Initialize(std::move(file), region, READ_ONLY);
  }

  const uint8_t* data() const { return data_; }
  uint8_t* data() { return data_; }
  size_t length() const { return length_; }

  bool IsValid() const;

 private:
  // Splits |start|, |size| into a page-aligned mapping and the displacement
  // of |start| inside it.
  static void CalculateVMAlignedBoundaries(int64_t start,
                                           int64_t size,
                                           int64_t* aligned_start,
                                           int64_t* aligned_size,
                                           int32_t* offset);

  bool MapFileRegionToMemory(const Region& region, Access access);
  void CloseHandles();

  File file_;
  uint8_t* data_;
  size_t length_;
  // The mapping itself; |data_| may point past its start.
  void* mapped_address_;
  size_t mapped_size_;
};

}  // namespace base

#endif  // BASE_FILES_MEMORY_MAPPED_FILE_H_
