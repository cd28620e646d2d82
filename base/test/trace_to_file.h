#ifndef BASE_TEST_TRACE_TO_FILE_H_
#define BASE_TEST_TRACE_TO_FILE_H_

#include <string>

#include "base/files/file_path.h"
#include "base/macros.h"

namespace base {
namespace test {

// Records the trace log of a test run into a file ("trace-to-file").
class TraceToFile {
 public:
  TraceToFile();
  ~TraceToFile();

  // Starts tracing when "trace-to-file" is on the command line; its value is
  // the category filter, "trace-to-file-name" the file ("trace.json").
  void BeginTracingFromCommandLineOptions();
  void BeginTracing(const FilePath& path, const std::string& categories);
  void EndTracingIfNeeded();

 private:
  void WriteFileHeader();
  void AppendFileFooter();
  void AppendToFile(const std::string& text);

  FilePath path_;
  bool started_;

  DISALLOW_COPY_AND_ASSIGN(TraceToFile);
};

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_TRACE_TO_FILE_H_
