#ifndef BASE_TEST_SCOPED_FEATURE_LIST_H_
#define BASE_TEST_SCOPED_FEATURE_LIST_H_

#include <memory>

#include "base/feature_list.h"
#include "base/macros.h"

namespace base {
namespace test {

// Replaces the process's feature list for its scope and puts the earlier one
// back when it goes.
class ScopedFeatureList {
 public:
  ScopedFeatureList();
  ~ScopedFeatureList();

  // Installs `feature_list` for this scope; once only.
  void InitWithFeatureList(std::unique_ptr<FeatureList> feature_list);

  // Installs a list with only `feature` enabled.
  void InitAndEnableFeature(const Feature& feature);

 private:
  std::unique_ptr<FeatureList> original_feature_list_;

  DISALLOW_COPY_AND_ASSIGN(ScopedFeatureList);
};

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_SCOPED_FEATURE_LIST_H_
