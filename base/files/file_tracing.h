#ifndef BASE_FILES_FILE_TRACING_H_
#define BASE_FILES_FILE_TRACING_H_

#include <stdint.h>

#define FILE_TRACING_PREFIX "File"

#define SCOPED_FILE_TRACE_WITH_SIZE(name, size) \
  FileTracing::ScopedTrace scoped_file_trace;   \
  if (FileTracing::IsCategoryEnabled())         \
  scoped_file_trace.Initialize(FILE_TRACING_PREFIX "::" name, this, size)

#define SCOPED_FILE_TRACE(name) SCOPED_FILE_TRACE_WITH_SIZE(name, 0)

namespace base {

class File;
class FilePath;

// Hooks through which every File operation can be reported to an optional
// tracing provider. With no provider installed every hook does nothing.
class FileTracing {
 public:
  static bool IsCategoryEnabled();

  class Provider {
   public:
    virtual ~Provider() = default;

    virtual bool FileTracingCategoryIsEnabled() const = 0;
    virtual void FileTracingEnable(const void* id) = 0;
    virtual void FileTracingDisable(const void* id) = 0;
    virtual void FileTracingEventBegin(const char* name,
                                       const void* id,
                                       const FilePath& path,
                                       int64_t size) = 0;
    virtual void FileTracingEventEnd(const char* name, const void* id) = 0;
  };

  // Installs |provider| (not owned); null removes it.
  static void SetProvider(Provider* provider);

  class ScopedEnabler {
   public:
    ScopedEnabler();
    ~ScopedEnabler();
    ScopedEnabler(const ScopedEnabler&) = delete;
    ScopedEnabler& operator=(const ScopedEnabler&) = delete;
  };

  class ScopedTrace {
   public:
    ScopedTrace();
    ~ScopedTrace();
    ScopedTrace(const ScopedTrace&) = delete;
    ScopedTrace& operator=(const ScopedTrace&) = delete;

    void Initialize(const char* name, const File* file, int64_t size);

   private:
    const void* id_;
    const char* name_;
  };
};

}  // namespace base

#endif  // BASE_FILES_FILE_TRACING_H_
