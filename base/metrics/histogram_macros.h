#ifndef BASE_METRICS_HISTOGRAM_MACROS_H_
#define BASE_METRICS_HISTOGRAM_MACROS_H_

#include <atomic>
#include <vector>

#include "base/metrics/histogram.h"
#include "base/metrics/sparse_histogram.h"
#include "base/time/time.h"

// Histogram recording sites. Each site caches its histogram in a slot of its
// own, so the factory (and the name lookup) runs once per site; two threads
// racing on an empty slot both call the factory, which hands both the same
// registered histogram. A factory may answer null (same name, other
// arguments): the site then records nothing.

#define INTERNAL_HISTOGRAM_POINTER_BLOCK(constant_histogram_name, histogram_add_method_invocation, \
                                         histogram_factory_get_invocation)                         \
  do {                                                                                             \
    static std::atomic<base::HistogramBase*> atomic_histogram_pointer{nullptr};                    \
    base::HistogramBase* histogram_pointer =                                                       \
        atomic_histogram_pointer.load(std::memory_order_acquire);                                  \
    if (!histogram_pointer) {                                                                      \
      histogram_pointer = histogram_factory_get_invocation;                                        \
      atomic_histogram_pointer.store(histogram_pointer, std::memory_order_release);                \
    }                                                                                              \
    if (histogram_pointer) {                                                                       \
      histogram_pointer->CheckName(constant_histogram_name);                                       \
      histogram_pointer->histogram_add_method_invocation;                                          \
    }                                                                                              \
  } while (0)

#define INTERNAL_HISTOGRAM_CUSTOM_COUNTS_WITH_FLAG(name, sample, min, max, bucket_count, flag) \
  INTERNAL_HISTOGRAM_POINTER_BLOCK(                                                            \
      name, Add(sample), base::Histogram::FactoryGet(name, min, max, bucket_count, flag))

#define INTERNAL_HISTOGRAM_CUSTOM_TIMES_WITH_FLAG(name, sample, min, max, bucket_count, flag) \
  INTERNAL_HISTOGRAM_POINTER_BLOCK(                                                           \
      name, AddTime(sample), base::Histogram::FactoryTimeGet(name, min, max, bucket_count, flag))

// Values 0 to boundary - 1 get a bucket each; larger ones share the last.
#define INTERNAL_HISTOGRAM_EXACT_LINEAR_WITH_FLAG(name, sample, boundary, flag) \
  INTERNAL_HISTOGRAM_POINTER_BLOCK(                                             \
      name, Add(static_cast<int>(sample)),                                      \
      base::LinearHistogram::FactoryGet(name, 1, static_cast<int>(boundary),    \
                                        static_cast<int>(boundary) + 1, flag))

#define INTERNAL_HISTOGRAM_BOOLEAN_WITH_FLAG(name, sample, flag) \
  INTERNAL_HISTOGRAM_POINTER_BLOCK(name, AddBoolean(sample),     \
                                   base::BooleanHistogram::FactoryGet(name, flag))

#define INTERNAL_HISTOGRAM_SPARSE_WITH_FLAG(name, sample, flag) \
  INTERNAL_HISTOGRAM_POINTER_BLOCK(name, Add(sample), base::SparseHistogram::FactoryGet(name, flag))

#define INTERNAL_HISTOGRAM_CUSTOM_ENUMERATION_WITH_FLAG(name, sample, custom_ranges, flag) \
  INTERNAL_HISTOGRAM_POINTER_BLOCK(name, Add(sample),                                      \
                                   base::CustomHistogram::FactoryGet(name, custom_ranges, flag))

// UMA sites (recorded with the UMA flag).

#define UMA_HISTOGRAM_BOOLEAN(name, sample) \
  INTERNAL_HISTOGRAM_BOOLEAN_WITH_FLAG(name, sample, base::HistogramBase::kFlagUma)
#define UMA_HISTOGRAM_ENUMERATION(name, sample, boundary_value)           \
  INTERNAL_HISTOGRAM_EXACT_LINEAR_WITH_FLAG(name, sample, boundary_value, \
                                            base::HistogramBase::kFlagUma)
#define UMA_HISTOGRAM_EXACT_LINEAR(name, sample, value_max) \
  INTERNAL_HISTOGRAM_EXACT_LINEAR_WITH_FLAG(name, sample, value_max, base::HistogramBase::kFlagUma)
#define UMA_HISTOGRAM_PERCENTAGE(name, percent_as_int) \
  UMA_HISTOGRAM_EXACT_LINEAR(name, percent_as_int, 101)
#define UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, min, max, bucket_count)          \
  INTERNAL_HISTOGRAM_CUSTOM_COUNTS_WITH_FLAG(name, sample, min, max, bucket_count, \
                                             base::HistogramBase::kFlagUma)
#define UMA_HISTOGRAM_COUNTS(name, sample) UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000000, 50)
#define UMA_HISTOGRAM_COUNTS_100(name, sample) UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 100, 50)
#define UMA_HISTOGRAM_COUNTS_1000(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000, 50)
#define UMA_HISTOGRAM_COUNTS_10000(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 10000, 50)
#define UMA_HISTOGRAM_COUNTS_1M(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000000, 50)
#define UMA_HISTOGRAM_MEMORY_KB(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1000, 500000, 50)
#define UMA_HISTOGRAM_MEMORY_MB(name, sample) UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000, 50)
#define UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, min, max, bucket_count)          \
  INTERNAL_HISTOGRAM_CUSTOM_TIMES_WITH_FLAG(name, sample, min, max, bucket_count, \
                                            base::HistogramBase::kFlagUma)
#define UMA_HISTOGRAM_TIMES(name, sample)                                        \
  UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, base::TimeDelta::FromMilliseconds(1), \
                             base::TimeDelta::FromSeconds(10), 50)
#define UMA_HISTOGRAM_MEDIUM_TIMES(name, sample)                                  \
  UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, base::TimeDelta::FromMilliseconds(10), \
                             base::TimeDelta::FromMinutes(3), 50)
#define UMA_HISTOGRAM_LONG_TIMES(name, sample)                                   \
  UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, base::TimeDelta::FromMilliseconds(1), \
                             base::TimeDelta::FromHours(1), 50)
#define UMA_HISTOGRAM_SPARSE_SLOWLY(name, sample) \
  INTERNAL_HISTOGRAM_SPARSE_WITH_FLAG(name, sample, base::HistogramBase::kFlagUma)
#define UMA_HISTOGRAM_CUSTOM_ENUMERATION(name, sample, custom_ranges)          \
  INTERNAL_HISTOGRAM_CUSTOM_ENUMERATION_WITH_FLAG(name, sample, custom_ranges, \
                                                  base::HistogramBase::kFlagUma)

// Local sites (kept in the process, no UMA flag).

#define LOCAL_HISTOGRAM_BOOLEAN(name, sample) \
  INTERNAL_HISTOGRAM_BOOLEAN_WITH_FLAG(name, sample, base::HistogramBase::kNoFlags)
#define LOCAL_HISTOGRAM_ENUMERATION(name, sample, boundary_value)         \
  INTERNAL_HISTOGRAM_EXACT_LINEAR_WITH_FLAG(name, sample, boundary_value, \
                                            base::HistogramBase::kNoFlags)
#define LOCAL_HISTOGRAM_CUSTOM_COUNTS(name, sample, min, max, bucket_count)        \
  INTERNAL_HISTOGRAM_CUSTOM_COUNTS_WITH_FLAG(name, sample, min, max, bucket_count, \
                                             base::HistogramBase::kNoFlags)
#define LOCAL_HISTOGRAM_COUNTS(name, sample) \
  LOCAL_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000000, 50)
#define LOCAL_HISTOGRAM_COUNTS_100(name, sample) \
  LOCAL_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 100, 50)
#define LOCAL_HISTOGRAM_TIMES(name, sample)                                                     \
  INTERNAL_HISTOGRAM_CUSTOM_TIMES_WITH_FLAG(name, sample, base::TimeDelta::FromMilliseconds(1), \
                                            base::TimeDelta::FromSeconds(10), 50,               \
                                            base::HistogramBase::kNoFlags)

#endif  // BASE_METRICS_HISTOGRAM_MACROS_H_
