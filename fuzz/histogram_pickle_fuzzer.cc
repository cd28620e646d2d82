// Histogram samples travel between processes as pickles.

#include <stddef.h>
#include <stdint.h>

#include "base/metrics/bucket_ranges.h"
#include "base/metrics/histogram.h"
#include "base/metrics/sample_map.h"
#include "base/metrics/sample_vector.h"
#include "base/pickle.h"

namespace {

// Built on the first call and never freed, so the address handed to each input's SampleVector
// stays valid.
const base::BucketRanges& Ranges() {
  static const base::BucketRanges* ranges = [] {
    auto* r = new base::BucketRanges(10);
    base::Histogram::InitializeBucketRanges(1, 1000, r);
    return r;
  }();
  return *ranges;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const base::Pickle pickle(reinterpret_cast<const char*>(data), static_cast<int>(size));
  base::SampleVector vector(1, &Ranges());
  base::PickleIterator vector_iter(pickle);
  vector.AddFromPickle(&vector_iter);
  base::SampleMap map(1);
  // A second iterator starts again at the front, so the map reads the same bytes as the vector,
  // not what the vector left over.
  base::PickleIterator map_iter(pickle);
  map.AddFromPickle(&map_iter);
  // What was accepted must serialize again.
  base::Pickle out;
  // Runs even when AddFromPickle refused the input, on whatever samples were added by then.
  vector.Serialize(&out);
  map.Serialize(&out);
  return 0;
}
