/*
 * Keeps trace categories in a static array that is scanned by name without a lock and only ever
 * appended to. A writer, serialised by its caller's lock, fills the next slot and then publishes
 * it by raising the count. Readers load that count first and look no further, so they meet only
 * finished entries.
 */
#include "base/trace_event/category_registry.h"

#include <stdint.h>
#include <string.h>

#include <atomic>

#include "base/logging.h"

namespace base {
namespace trace_event {

namespace {

// Must equal the number of rows filled in below; a larger value would publish entries that have no
// name.
const size_t kNumBuiltinCategories = 4;

// Zero-initialised apart from the builtins, so it needs no constructor.
TraceCategory g_categories[CategoryRegistry::kMaxCategories] = {
    {0, 0, "tracing categories exhausted; must increase kMaxCategories"},
    {0, 0, "tracing already shutdown"},
    {0, 0, "__metadata"},
    {0, 0, "toplevel"},
};

// Entries below this count are complete; published with release order.
std::atomic<size_t> g_category_index{kNumBuiltinCategories};

// The index follows the row order of the table, as do the two pointers below.
TraceCategory* const kCategoryExhausted = &g_categories[0];

}  // namespace

TraceCategory* const CategoryRegistry::kCategoryAlreadyShutdown = &g_categories[1];
TraceCategory* const CategoryRegistry::kCategoryMetadata = &g_categories[2];

CategoryRegistry::Range::Range(TraceCategory* begin, TraceCategory* end)
    : begin_(begin), end_(end) {
  DCHECK_LE(begin, end);
}

// static
void CategoryRegistry::Initialize() {
  for (size_t i = 0; i < kMaxCategories; ++i)
    DCHECK(!g_categories[i].is_enabled());
}

// static
TraceCategory* CategoryRegistry::GetCategoryByName(const char* category_name) {
  DCHECK(!strchr(category_name, '"')) << "Category names may not contain double quote";
  size_t category_index = g_category_index.load(std::memory_order_acquire);
  for (size_t i = 0; i < category_index; ++i) {
    if (strcmp(g_categories[i].name(), category_name) == 0)
      return &g_categories[i];
  }
  return nullptr;
}

// static
bool CategoryRegistry::GetOrCreateCategoryLocked(const char* category_name,
                                                 void (*initializer)(TraceCategory*),
                                                 TraceCategory** category) {
  *category = GetCategoryByName(category_name);
  // False covers both a name already present, whose initializer is not run again, and a full
  // table.
  if (*category)
    return false;

  size_t category_index = g_category_index.load(std::memory_order_acquire);
  // With 200 slots and 4 builtins, 196 further categories fit; the next one gets the shared
  // exhausted entry.
  if (category_index >= kMaxCategories) {
    LOG(ERROR) << "must increase kMaxCategories";
    *category = kCategoryExhausted;
    return false;
  }

  *category = &g_categories[category_index];
  DCHECK(!(*category)->is_valid());
  DCHECK(!(*category)->is_enabled());
  // Lives as long as the process, like the table.
  (*category)->set_name(strdup(category_name));
  initializer(*category);
  // Pairs with the acquire loads: a reader that sees the new count also sees the name and the
  // initializer's writes. Stored any earlier, it would expose a half-filled entry.
  g_category_index.store(category_index + 1, std::memory_order_release);
  return true;
}

// static
const TraceCategory* CategoryRegistry::GetCategoryByStatePtr(const unsigned char* category_state) {
  // The cast relies on the state byte being at offset zero of TraceCategory.
  const TraceCategory* category = reinterpret_cast<const TraceCategory*>(category_state);
  DCHECK(IsValidCategoryPtr(category));
  return category;
}

// static
bool CategoryRegistry::IsBuiltinCategory(const TraceCategory* category) {
  DCHECK(IsValidCategoryPtr(category));
  return category < &g_categories[kNumBuiltinCategories];
}

// static
CategoryRegistry::Range CategoryRegistry::GetAllCategories() {
  // A snapshot: categories added later are outside the returned range.
  size_t category_index = g_category_index.load(std::memory_order_acquire);
  return Range(&g_categories[0], &g_categories[category_index]);
}

// static
bool CategoryRegistry::IsValidCategoryPtr(const TraceCategory* category) {
  // Compared as addresses so that a stray pointer is no undefined behaviour.
  uintptr_t p = reinterpret_cast<uintptr_t>(category);
  uintptr_t first = reinterpret_cast<uintptr_t>(&g_categories[0]);
  uintptr_t last = reinterpret_cast<uintptr_t>(&g_categories[kMaxCategories - 1]);
  // The remainder test rejects pointers into the middle of an entry. Slots not yet in use still
  // pass.
  return p >= first && p <= last && (p - first) % sizeof(TraceCategory) == 0;
}

}  // namespace trace_event
}  // namespace base
