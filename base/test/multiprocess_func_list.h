#ifndef BASE_TEST_MULTIPROCESS_FUNC_LIST_H_
#define BASE_TEST_MULTIPROCESS_FUNC_LIST_H_

#include <string>

// Child-process mains by name: a test starts its own executable with
// "--test-child-process=<name>" and the test suite runs the main of that
// name instead of the tests.
namespace multi_process_function_list {

typedef int (*TestMainFunctionPtr)();

// Registers `main_func` under `name`; used through MULTIPROCESS_TEST_MAIN.
class AppendMultiProcessTest {
 public:
  AppendMultiProcessTest(const std::string& name, TestMainFunctionPtr main_func);
};

// Runs the main registered under `test_name`; -1 when there is none.
int InvokeChildProcessTest(const std::string& test_name);

}  // namespace multi_process_function_list

#define MULTIPROCESS_TEST_MAIN(test_main)                                                  \
  int test_main();                                                                         \
  namespace {                                                                              \
  multi_process_function_list::AppendMultiProcessTest AddMultiProcessTest##_##test_main(   \
      #test_main, (test_main));                                                            \
  }                                                                                        \
  int test_main()

#endif  // BASE_TEST_MULTIPROCESS_FUNC_LIST_H_
