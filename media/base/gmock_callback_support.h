#ifndef MEDIA_BASE_GMOCK_CALLBACK_SUPPORT_H_
#define MEDIA_BASE_GMOCK_CALLBACK_SUPPORT_H_

// gmock matchers and actions for mocked operations that answer through a
// base::Callback argument:
//
//   EXPECT_CALL(decoder, Initialize(_, _, _, IsNotNullCallback(), _))
//       .WillOnce(RunCallback<3>(true));
//   EXPECT_CALL(renderer, Flush(_)).WillOnce(RunClosure<0>());
//
// Values given to RunCallback are copied when the action is made; wrap one
// in testing::ByRef to pass the variable's value at the time of the call.

#include <tuple>

#include "gmock/gmock.h"

namespace media {

MATCHER(IsNullCallback, "a null callback") {
  return arg.is_null();
}

MATCHER(IsNotNullCallback, "a non-null callback") {
  return !arg.is_null();
}

// Runs the k-th argument of the mocked call, a base::Closure.
ACTION_TEMPLATE(RunClosure, HAS_1_TEMPLATE_PARAMS(int, k), AND_0_VALUE_PARAMS()) {
  ::std::get<k>(args).Run();
}

// Runs |closure|, whatever the call's arguments are.
ACTION_P(RunClosure, closure) {
  closure.Run();
}

// Runs the k-th argument of the mocked call with the held values and
// returns its result.
ACTION_TEMPLATE(RunCallback, HAS_1_TEMPLATE_PARAMS(int, k), AND_0_VALUE_PARAMS()) {
  return ::std::get<k>(args).Run();
}

ACTION_TEMPLATE(RunCallback, HAS_1_TEMPLATE_PARAMS(int, k), AND_1_VALUE_PARAMS(p0)) {
  return ::std::get<k>(args).Run(p0);
}

ACTION_TEMPLATE(RunCallback, HAS_1_TEMPLATE_PARAMS(int, k), AND_2_VALUE_PARAMS(p0, p1)) {
  return ::std::get<k>(args).Run(p0, p1);
}

}  // namespace media

#endif  // MEDIA_BASE_GMOCK_CALLBACK_SUPPORT_H_
