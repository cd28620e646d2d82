/*
 * Checks how an optional creates, copies, moves, swaps and compares its value, and that reading an
 * empty one ends the process. A tracker type counts copies and moves to show which constructor
 * ran, and a move-only pointer shows that assignment and emplace() need no copy.
 */
#include "base/optional.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// Counts the copies and moves made of it.
class Tracker {
 public:
  explicit Tracker(int value) : value_(value) {}
  // Takes the source's count plus one, so copies_ tells how many copies lead to this object, not
  // how many were made from it.
  Tracker(const Tracker& other) : value_(other.value_), copies_(other.copies_ + 1) {}
  Tracker(Tracker&& other) : value_(other.value_), moves_(other.moves_ + 1) {}
  Tracker& operator=(const Tracker& other) = default;

  int value_;
  int copies_ = 0;
  int moves_ = 0;
};

TEST(OptionalTest, EmptyAndPresent) {
  Optional<std::string> empty;
  Optional<std::string> from_nullopt = nullopt;
  Optional<std::string> present("value");
  EXPECT_FALSE(empty.has_value());
  EXPECT_FALSE(from_nullopt);
  EXPECT_TRUE(present.has_value());
  EXPECT_EQ("value", *present);
  EXPECT_EQ(5u, present->size());
  EXPECT_EQ("fallback", empty.value_or("fallback"));
  EXPECT_EQ("value", present.value_or("fallback"));
}

TEST(OptionalTest, CopyCopiesOnlyPresentValue) {
  Optional<Tracker> empty;
  Optional<Tracker> empty_copy = empty;
  EXPECT_FALSE(empty_copy);

  Optional<Tracker> present(in_place, 3);
  Optional<Tracker> copy = present;
  ASSERT_TRUE(copy);
  EXPECT_EQ(3, copy->value_);
  // The original was built in place with both counts at 0, so exactly one copy construction gives
  // 1.
  EXPECT_EQ(1, copy->copies_);

  Optional<Tracker> moved = std::move(present);
  EXPECT_EQ(1, moved->moves_);
  EXPECT_EQ(0, moved->copies_);
}

TEST(OptionalTest, AssignEmplaceReset) {
  Optional<std::unique_ptr<int>> opt;
  opt = std::make_unique<int>(1);
  EXPECT_EQ(1, **opt);
  // Reaches unique_ptr's explicit constructor from a raw pointer, and the int holding 1 is deleted
  // before the new pointer is stored.
  opt.emplace(new int(2));
  EXPECT_EQ(2, **opt);
  opt = nullopt;
  EXPECT_FALSE(opt);

  Optional<std::vector<int>> absent;
  Optional<std::vector<int>> present_empty(std::vector<int>{});
  EXPECT_NE(absent, present_empty);  // An absent vector is not an empty one.
  // The target is empty, so the vector is copy-constructed here, not assigned.
  absent = present_empty;
  EXPECT_EQ(absent, present_empty);
  absent.reset();
  EXPECT_FALSE(absent);
}

TEST(OptionalTest, Swap) {
  Optional<std::string> a("a"), b, c("c");
  a.swap(b);
  EXPECT_FALSE(a);
  EXPECT_EQ("a", *b);
  // Both sides hold a value now, so this takes the element swap, where the first call moved a
  // value into an empty side.
  b.swap(c);
  EXPECT_EQ("c", *b);
  EXPECT_EQ("a", *c);
}

TEST(OptionalTest, Comparisons) {
  const Optional<int> none;
  const Optional<int> one(1);
  const Optional<int> two(2);
  EXPECT_TRUE(none == Optional<int>());
  EXPECT_TRUE(none < one);
  EXPECT_FALSE(one < none);
  EXPECT_TRUE(one < two);
  EXPECT_TRUE(two >= one);
  EXPECT_TRUE(none == nullopt);
  EXPECT_TRUE(one != nullopt);
  EXPECT_TRUE(one == 1);
  EXPECT_TRUE(none != 1);
}

TEST(OptionalDeathTest, ReadingEmptyFails) {
  Optional<std::string> empty;
  EXPECT_DEATH(empty.value(), "Check failed: !storage_.is_null_. ");
  EXPECT_DEATH(empty->size(), "Check failed: !storage_.is_null_. ");
}

}  // namespace
}  // namespace base
