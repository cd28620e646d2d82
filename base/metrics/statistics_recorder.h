#ifndef BASE_METRICS_STATISTICS_RECORDER_H_
#define BASE_METRICS_STATISTICS_RECORDER_H_

#include <stdint.h>

#include <list>
#include <map>
#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/metrics/histogram_base.h"
#include "base/strings/string_piece.h"

namespace base {

class BucketRanges;

// The process registry of histograms, bucket ranges and per-name sample
// callbacks. Its tables are created on first registration, so that factory
// calls for one name converge on one histogram instead of piling up new
// ones; registered objects live until process exit.
class StatisticsRecorder {
 public:
  typedef Callback<void(HistogramBase::Sample)> OnSampleCallback;

  // Orders names by length first, then byte-wise.
  struct StringKeyLess {
    bool operator()(const StringPiece& a, const StringPiece& b) const {
      if (a.size() != b.size())
        return a.size() < b.size();
      return a < b;
    }
  };

  // Creates the tables if they do not exist yet.
  static void Initialize();
  static bool IsActive();

  // The histogram that owns the name from now on; |histogram| is deleted
  // when another object owns it already.
  static HistogramBase* RegisterOrDeleteDuplicate(HistogramBase* histogram);
  // The registered ranges equal to |ranges|, or |ranges| itself; a
  // duplicate is deleted.
  static const BucketRanges* RegisterOrDeleteDuplicateRanges(const BucketRanges* ranges);

  static HistogramBase* FindHistogram(StringPiece name);
  static OnSampleCallback FindCallback(const std::string& name);

  // Stores |callback| for |name| and marks an already registered histogram
  // of that name; a null callback clears the mark.
  static void SetCallbackForTesting(const std::string& name, const OnSampleCallback& callback);

 private:
  typedef std::map<StringPiece, HistogramBase*, StringKeyLess> HistogramMap;
  typedef std::map<uint32_t, std::list<const BucketRanges*>*> RangesMap;
  typedef std::map<std::string, OnSampleCallback> CallbackMap;

  static HistogramMap* histograms_;
  static RangesMap* ranges_;
  static CallbackMap* callbacks_;

  DISALLOW_IMPLICIT_CONSTRUCTORS(StatisticsRecorder);
};

}  // namespace base

#endif  // BASE_METRICS_STATISTICS_RECORDER_H_
