/*
 * Sends a TimeTicks through a pickle and back, then checks that reading past the end fails and
 * leaves the output alone.
 */
#include "ipc/ipc_param_traits.h"

#include "gtest/gtest.h"

namespace IPC {
namespace {

TEST(ParamTraitsTest, TimeTicksRoundTripsAsOneInt64) {
  const base::TimeTicks ticks = base::TimeTicks::FromInternalValue(1234567890123);
  base::PickleSizer sizer;
  ParamTraits<base::TimeTicks>::GetSize(&sizer, ticks);
  base::Pickle pickle;
  ParamTraits<base::TimeTicks>::Write(&pickle, ticks);
  // The size announced by GetSize() must match what Write() really adds, here one int64.
  EXPECT_EQ(sizer.payload_size(), pickle.payload_size());

  base::PickleIterator iter(pickle);
  base::TimeTicks read;
  ASSERT_TRUE(ParamTraits<base::TimeTicks>::Read(&pickle, &iter, &read));
  EXPECT_EQ(ticks, read);

  // Nothing left: the value stays as it was.
  const base::TimeTicks before = read;
  // The first read used up the only value in the pickle.
  EXPECT_FALSE(ParamTraits<base::TimeTicks>::Read(&pickle, &iter, &read));
  EXPECT_EQ(before, read);
}

}  // namespace
}  // namespace IPC
