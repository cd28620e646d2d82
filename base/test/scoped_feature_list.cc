/*
 * Swaps the process-wide feature list for a test's own and holds the displaced one, which the
 * destructor reinstates. InitAndEnableFeature() only builds a list; InitWithFeatureList() does the
 * swap.
 */
#include "base/test/scoped_feature_list.h"

#include <string>
#include <utility>

#include "base/logging.h"

namespace base {
namespace test {

ScopedFeatureList::ScopedFeatureList() = default;

ScopedFeatureList::~ScopedFeatureList() {
  if (original_feature_list_) {
    FeatureList::ClearInstanceForTesting();
    FeatureList::RestoreInstanceForTesting(std::move(original_feature_list_));
  }
}

void ScopedFeatureList::InitWithFeatureList(std::unique_ptr<FeatureList> feature_list) {
  DCHECK(!original_feature_list_);
  // Taken out first: after SetInstance() this call would return the new list.
  original_feature_list_ = FeatureList::ClearInstanceForTesting();
  FeatureList::SetInstance(std::move(feature_list));
}

void ScopedFeatureList::InitAndEnableFeature(const Feature& feature) {
  std::unique_ptr<FeatureList> feature_list(new FeatureList);
  feature_list->InitializeFromCommandLine(feature.name, std::string());
  InitWithFeatureList(std::move(feature_list));
}

}  // namespace test
}  // namespace base
