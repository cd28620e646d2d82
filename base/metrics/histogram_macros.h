#ifndef BASE_METRICS_HISTOGRAM_MACROS_H_
#define BASE_METRICS_HISTOGRAM_MACROS_H_

// Histogram recording sites. Until the metrics registry exists these only
// evaluate the sample, as a real recording site does.

#define INTERNAL_HISTOGRAM_NOOP(sample) \
  do {                                  \
    (void)(sample);                     \
  } while (0)

#define UMA_HISTOGRAM_BOOLEAN(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_ENUMERATION(name, sample, boundary_value) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_EXACT_LINEAR(name, sample, value_max) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_PERCENTAGE(name, percent_as_int) INTERNAL_HISTOGRAM_NOOP(percent_as_int)
#define UMA_HISTOGRAM_COUNTS(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_COUNTS_100(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_COUNTS_1000(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_COUNTS_10000(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_COUNTS_1M(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, min, max, bucket_count) \
  INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_MEMORY_KB(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_MEMORY_MB(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_TIMES(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_MEDIUM_TIMES(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_LONG_TIMES(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, min, max, bucket_count) \
  INTERNAL_HISTOGRAM_NOOP(sample)
#define UMA_HISTOGRAM_SPARSE_SLOWLY(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)

#define LOCAL_HISTOGRAM_BOOLEAN(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define LOCAL_HISTOGRAM_ENUMERATION(name, sample, boundary_value) INTERNAL_HISTOGRAM_NOOP(sample)
#define LOCAL_HISTOGRAM_COUNTS(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define LOCAL_HISTOGRAM_COUNTS_100(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)
#define LOCAL_HISTOGRAM_CUSTOM_COUNTS(name, sample, min, max, bucket_count) \
  INTERNAL_HISTOGRAM_NOOP(sample)
#define LOCAL_HISTOGRAM_TIMES(name, sample) INTERNAL_HISTOGRAM_NOOP(sample)

#endif  // BASE_METRICS_HISTOGRAM_MACROS_H_
