#include "base/test/multiprocess_func_list.h"

#include <map>

namespace multi_process_function_list {

namespace {

// Filled by static initialisers, before main: a function-local static is
// constructed on first use whatever the initialisation order.
std::map<std::string, TestMainFunctionPtr>& GetMultiProcessFuncMap() {
  static std::map<std::string, TestMainFunctionPtr>* const func_map =
      new std::map<std::string, TestMainFunctionPtr>;
  return *func_map;
}

}  // namespace

AppendMultiProcessTest::AppendMultiProcessTest(const std::string& name,
                                               TestMainFunctionPtr main_func) {
  GetMultiProcessFuncMap()[name] = main_func;
}

int InvokeChildProcessTest(const std::string& test_name) {
  auto it = GetMultiProcessFuncMap().find(test_name);
  if (it == GetMultiProcessFuncMap().end())
    return -1;
  return it->second();
}

}  // namespace multi_process_function_list
