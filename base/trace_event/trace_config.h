#ifndef BASE_TRACE_EVENT_TRACE_CONFIG_H_
#define BASE_TRACE_EVENT_TRACE_CONFIG_H_

#include <stdint.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/strings/string_piece.h"

namespace base {

class DictionaryValue;

namespace trace_event {

enum TraceRecordMode {
  // Record until the trace buffer is full.
  RECORD_UNTIL_FULL,
  // Record until the user ends the trace; the oldest events are recycled.
  RECORD_CONTINUOUSLY,
  // Record until the (much larger) buffer is full.
  RECORD_AS_MUCH_AS_POSSIBLE,
  // Echo every event to the log as well; a ring buffer.
  ECHO_TO_CONSOLE,
};

// What a recording captures: which categories, synthetic delays, the record
// mode, the argument filter, memory dumps and event filters. Built from a
// category filter such as "media,-audio" and an options string such as
// "record-continuously".
class TraceConfig {
 public:
  using StringList = std::vector<std::string>;

  struct MemoryDumpConfig {
    // A memory dump taken every |min_time_between_dumps_ms|.
    struct Trigger {
      uint32_t min_time_between_dumps_ms;
      uint32_t level_of_detail;  // 0 background, 1 light, 2 detailed.
      uint32_t trigger_type;     // 0 periodic.
    };

    MemoryDumpConfig();
    MemoryDumpConfig(const MemoryDumpConfig& other);
    MemoryDumpConfig& operator=(const MemoryDumpConfig& other);
    ~MemoryDumpConfig();

    void Clear();
    void Merge(const MemoryDumpConfig& config);

    std::set<uint32_t> allowed_dump_modes;
    std::vector<Trigger> triggers;
    uint32_t breakdown_threshold_bytes;
  };

  class EventFilterConfig {
   public:
    explicit EventFilterConfig(const std::string& predicate_name);
    EventFilterConfig(const EventFilterConfig& tc);
    ~EventFilterConfig();

    EventFilterConfig& operator=(const EventFilterConfig& rhs);

    void AddIncludedCategory(const std::string& category);
    void AddExcludedCategory(const std::string& category);
    void SetArgs(std::unique_ptr<DictionaryValue> args);

    // Fills |out_set| with the strings of the list under |key|; false when
    // there is no such list.
    bool GetArgAsSet(const char* key, std::unordered_set<std::string>* out_set) const;

    // True at the first token that an included pattern matches, false at
    // one that an excluded pattern matches or when none matches.
    bool IsCategoryGroupEnabled(const char* category_group_name) const;

    const std::string& predicate_name() const { return predicate_name_; }
    const DictionaryValue* filter_args() const { return args_.get(); }
    const StringList& included_categories() const { return included_categories_; }
    const StringList& excluded_categories() const { return excluded_categories_; }

   private:
    std::string predicate_name_;
    StringList included_categories_;
    StringList excluded_categories_;
    std::unique_ptr<DictionaryValue> args_;
  };
  using EventFilters = std::vector<EventFilterConfig>;

  TraceConfig();
  TraceConfig(StringPiece category_filter_string, StringPiece trace_options_string);
  TraceConfig(StringPiece category_filter_string, TraceRecordMode record_mode);
  TraceConfig(const TraceConfig& tc);
  ~TraceConfig();

  TraceConfig& operator=(const TraceConfig& rhs);

  TraceRecordMode GetTraceRecordMode() const { return record_mode_; }
  bool IsSystraceEnabled() const { return enable_systrace_; }
  bool IsArgumentFilterEnabled() const { return enable_argument_filter_; }

  const StringList& GetSyntheticDelayValues() const { return synthetic_delays_; }

  // Whether any category of the comma-separated group is enabled.
  bool IsCategoryGroupEnabled(const char* category_group_name) const;

  // Adds |config|'s patterns to this one's; the broader include list wins.
  void Merge(const TraceConfig& config);

  void Clear();

  void SetDefaultMemoryDumpConfig();
  const MemoryDumpConfig& memory_dump_config() const { return memory_dump_config_; }

  const EventFilters& event_filters() const { return event_filters_; }
  void SetEventFilters(const EventFilters& filter_configs) { event_filters_ = filter_configs; }

  const StringList& included_categories() const { return included_categories_; }
  const StringList& disabled_categories() const { return disabled_categories_; }
  const StringList& excluded_categories() const { return excluded_categories_; }

  static bool IsEmptyOrContainsLeadingOrTrailingWhitespace(StringPiece str);

 private:
  void InitializeFromStrings(StringPiece category_filter_string, StringPiece trace_options_string);

  // Whether the one category |category_name| is enabled.
  bool IsCategoryEnabled(const char* category_name) const;

  TraceRecordMode record_mode_;
  bool enable_systrace_ : 1;
  bool enable_argument_filter_ : 1;

  MemoryDumpConfig memory_dump_config_;

  StringList included_categories_;
  StringList disabled_categories_;
  StringList excluded_categories_;
  StringList synthetic_delays_;
  EventFilters event_filters_;
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_TRACE_CONFIG_H_
