#include "base/metrics/histogram_functions.h"

#include "base/metrics/histogram.h"

namespace base {

void UmaHistogramCustomTimes(const std::string& name,
                             TimeDelta sample,
                             TimeDelta min,
                             TimeDelta max,
                             int buckets) {
  HistogramBase* histogram =
      Histogram::FactoryTimeGet(name, min, max, buckets, HistogramBase::kFlagUma);
  if (histogram)
    histogram->AddTime(sample);
}

}  // namespace base
