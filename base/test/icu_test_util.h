#ifndef BASE_TEST_ICU_TEST_UTIL_H_
#define BASE_TEST_ICU_TEST_UTIL_H_

namespace base {
namespace test {

// Initialises ICU for a test process unless "test-do-not-initialize-icu" is
// given; may be called again.
void InitializeICUForTesting();

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_ICU_TEST_UTIL_H_
