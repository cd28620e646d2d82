/*
 * Records the trace events of a test run as one JSON file, written in three steps: a header that
 * opens the traceEvents array, the flushed events, and a footer that closes it. Beginning writes
 * the header and enables the process-wide TraceLog. Ending disables the log, flushes it through a
 * TraceResultBuffer whose output callback appends to the file, and then adds the footer. started_
 * pairs the two, so an end without a begin does nothing and the destructor may follow an explicit
 * end.
 */
#include "base/test/trace_to_file.h"

#include <string.h>

#include <memory>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/memory/ref_counted_memory.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/test/test_switches.h"
#include "base/trace_event/trace_buffer.h"
#include "base/trace_event/trace_config.h"
#include "base/trace_event/trace_log.h"

namespace base {
namespace test {

namespace {

// Hands each flushed batch of events to the buffer; the last one ends the
// wait.
void OnTraceDataCollected(const Closure& quit_closure,
                          trace_event::TraceResultBuffer* buffer,
                          const scoped_refptr<RefCountedString>& json_events_str,
                          bool has_more_events) {
  buffer->AddFragment(json_events_str->data());
  if (!has_more_events)
    quit_closure.Run();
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
    // A relative name, so the default file lands in the current directory.
    path = FilePath("trace.json");
  }

  BeginTracing(path, categories);
}

void TraceToFile::BeginTracing(const FilePath& path, const std::string& categories) {
  DCHECK(!started_);
  started_ = true;
  path_ = path;
  // Replaces whatever the file held; later writes append, so the header has to come first.
  WriteFileHeader();

  trace_event::TraceLog::GetInstance()->SetEnabled(
      trace_event::TraceConfig(categories, trace_event::RECORD_UNTIL_FULL),
      trace_event::TraceLog::RECORDING_MODE);
}

void TraceToFile::WriteFileHeader() {
  const char str[] = "{\"traceEvents\": [";
  // strlen() leaves out the terminating NUL, which must not end up in the JSON. A failed write is
  // only logged and tracing goes on.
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
  // Cleared at once so that a second call, such as the destructor's, returns early instead of
  // adding another footer.
  started_ = false;

  trace_event::TraceLog::GetInstance()->SetDisabled();

  // The flush needs a loop to wait on; the suite ends this after its tests,
  // when the thread may have none left.
  std::unique_ptr<MessageLoop> flush_loop;
  if (!MessageLoop::current())
    flush_loop.reset(new MessageLoop(MessageLoop::TYPE_DEFAULT));

  trace_event::TraceResultBuffer buffer;
  buffer.SetOutputCallback(Bind(&TraceToFile::AppendToFile, Unretained(this)));

  RunLoop run_loop;
  trace_event::TraceLog::GetInstance()->Flush(
      Bind(&OnTraceDataCollected, run_loop.QuitClosure(), Unretained(&buffer)), false);
  // Blocks until the last batch has arrived. This keeps the footer behind all events, and keeps
  // the buffer, which the callback holds unretained, alive while it is in use.
  run_loop.Run();

  AppendFileFooter();
}

}  // namespace test
}  // namespace base
