#ifndef BASE_TRACE_EVENT_CATEGORY_REGISTRY_H_
#define BASE_TRACE_EVENT_CATEGORY_REGISTRY_H_

#include <stddef.h>

#include "base/trace_event/trace_category.h"

namespace base {
namespace trace_event {

// The fixed, static table of categories. Entries never move and are never
// removed, so a trace site may cache its category's state pointer forever.
class CategoryRegistry {
 public:
  // A range over the entries in use.
  class Range {
   public:
    Range(TraceCategory* begin, TraceCategory* end);
    TraceCategory* begin() const { return begin_; }
    TraceCategory* end() const { return end_; }

   private:
    TraceCategory* const begin_;
    TraceCategory* const end_;
  };

  static const size_t kMaxCategories = 200;

  // Handed out when no trace log exists.
  static TraceCategory* const kCategoryAlreadyShutdown;
  // The category of metadata records.
  static TraceCategory* const kCategoryMetadata;

  // Checks that nothing is enabled yet.
  static void Initialize();

  // The entry named |category_name|, or null. Lock-free.
  static TraceCategory* GetCategoryByName(const char* category_name);

  // Finds or creates the entry; the caller holds the trace log's lock.
  // |initializer| runs on a new entry before it becomes visible. Returns
  // true when a new entry was created. When the table is full the
  // exhausted-table entry is handed out.
  static bool GetOrCreateCategoryLocked(const char* category_name,
                                        void (*initializer)(TraceCategory*),
                                        TraceCategory** category);

  static const TraceCategory* GetCategoryByStatePtr(const unsigned char* category_state);

  // All entries in use, builtins included.
  static Range GetAllCategories();

  static bool IsBuiltinCategory(const TraceCategory* category);

 private:
  static bool IsValidCategoryPtr(const TraceCategory* category);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_CATEGORY_REGISTRY_H_
