#include "base/test/trace_to_file.h"

#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/test/test_switches.h"

namespace base {
namespace test {

namespace {

// The trace log is not in this tree yet. These two are where tracing starts
// and where its recorded events come back as fragments of JSON trace events;
// until then nothing is recorded and the file holds an empty event list.
void EnableTraceLog(const std::string& /*categories*/) {}

std::vector<std::string> DisableAndFlushTraceLog() {
  return std::vector<std::string>();
}

}  // namespace

TraceToFile::TraceToFile() : started_(false) {}

TraceToFile::~TraceToFile() {
  EndTracingIfNeeded();
}

void TraceToFile::BeginTracingFromCommandLineOptions() {
  DCHECK(CommandLine::InitializedForCurrentProcess());
  DCHECK(!started_);

  if (!CommandLine::ForCurrentProcess()->HasSwitch(switches::kTraceToFile))
    return;

  // An empty value is the default category filter.
  const std::string categories =
      CommandLine::ForCurrentProcess()->GetSwitchValueASCII(switches::kTraceToFile);

  FilePath path;
  if (CommandLine::ForCurrentProcess()->HasSwitch(switches::kTraceToFileName)) {
    path = FilePath(
        CommandLine::ForCurrentProcess()->GetSwitchValuePath(switches::kTraceToFileName));
  } else {
    path = FilePath("trace.json");
  }

  BeginTracing(path, categories);
}

void TraceToFile::BeginTracing(const FilePath& path, const std::string& categories) {
  DCHECK(!started_);
  started_ = true;
  path_ = path;
  WriteFileHeader();

  EnableTraceLog(categories);
}

void TraceToFile::WriteFileHeader() {
  const char str[] = "{\"traceEvents\": [";
  if (WriteFile(path_, str, static_cast<int>(strlen(str))) != static_cast<int>(strlen(str)))
    LOG(ERROR) << "Failed to write the trace file " << path_.AsUTF8Unsafe();
}

void TraceToFile::AppendFileFooter() {
  AppendToFile("]}");
}

void TraceToFile::AppendToFile(const std::string& text) {
  if (!base::AppendToFile(path_, text.data(), static_cast<int>(text.size())))
    LOG(ERROR) << "Failed to write the trace file " << path_.AsUTF8Unsafe();
}

void TraceToFile::EndTracingIfNeeded() {
  if (!started_)
    return;
  started_ = false;

  // Fragments are joined by commas into the one event list.
  const std::vector<std::string> fragments = DisableAndFlushTraceLog();
  for (size_t i = 0; i < fragments.size(); ++i)
    AppendToFile(i == 0 ? fragments[i] : "," + fragments[i]);

  AppendFileFooter();
}

}  // namespace test
}  // namespace base
