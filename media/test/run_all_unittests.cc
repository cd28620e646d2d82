// The media_unittests entry point. For now a plain test-framework main; the
// test launcher takes over here.

#include "base/at_exit.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

int main(int argc, char** argv) {
  // Tests start threads; forking a multi-threaded process for a death test
  // is only safe when the child re-executes itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Process-wide objects register their destruction here. The test suite
  // takes this over once it exists (there may be only one such manager).
  base::AtExitManager at_exit;
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
