/*
 * Checks the value tree from the outside, through its public calls: scalars and their getters
 * first, then dictionaries, lists, merging and copying, and last the storage underneath. Most
 * tests build a small tree, read it back through borrowed pointers and compare type, content or
 * address. The random-order test holds a dictionary against a std::map given the same writes, and
 * the thread test moves whole lists between threads to stress the block pool that values are
 * allocated from. Death tests close the file with calls that must end the process.
 */
#include "base/values.h"

#include <string.h>

#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/memory/ptr_util.h"
#include "gtest/gtest.h"

namespace base {

TEST(ValuesTest, ScalarsAndTheirGetters) {
  Value null_value;
  Value boolean(true);
  Value integer(3);
  Value real(2.5);
  Value text("abc");
  Value text_from_std(std::string("def"));

  EXPECT_EQ(Value::Type::NULL_TYPE, null_value.GetType());
  EXPECT_EQ(Value::Type::BOOLEAN, boolean.GetType());
  EXPECT_EQ(Value::Type::INTEGER, integer.GetType());
  EXPECT_EQ(Value::Type::DOUBLE, real.GetType());
  EXPECT_EQ(Value::Type::STRING, text.GetType());  // not turned into a bool
  EXPECT_EQ(Value::Type::STRING, text_from_std.GetType());

  bool b = false;
  int i = 0;
  double d = 0;
  std::string s;
  // Each successful call writes an output that started at a different value (false, 0, empty), so
  // a getter that returned true without storing would be noticed.
  EXPECT_TRUE(boolean.GetAsBoolean(&b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(integer.GetAsInteger(&i));
  EXPECT_EQ(3, i);
  EXPECT_TRUE(integer.GetAsDouble(&d));  // integers convert
  EXPECT_EQ(3.0, d);
  EXPECT_TRUE(real.GetAsDouble(&d));
  EXPECT_EQ(2.5, d);
  EXPECT_TRUE(text.GetAsString(&s));
  EXPECT_EQ("abc", s);

  // A mismatch leaves the output alone; a null output still answers.
  i = 7;
  EXPECT_FALSE(real.GetAsInteger(&i));
  EXPECT_EQ(7, i);
  EXPECT_FALSE(text.GetAsBoolean(&b));
  EXPECT_FALSE(null_value.GetAsDouble(&d));
  EXPECT_TRUE(text.GetAsString(nullptr));
  EXPECT_FALSE(integer.GetAsString(nullptr));
}

TEST(ValuesTest, BinaryValueCopiesItsBuffer) {
  // The zero in the middle proves that the length comes from the size argument: a copy that
  // stopped at a terminator would hold one byte, not three.
  char bytes[] = {1, 0, 2};
  std::unique_ptr<Value> blob = Value::CreateWithCopiedBuffer(bytes, sizeof(bytes));
  // Changed after the blob is made, so the blob still reading 1 at index 0 below shows that it has
  // its own bytes.
  bytes[0] = 9;
  EXPECT_EQ(Value::Type::BINARY, blob->GetType());
  ASSERT_EQ(3u, blob->GetSize());
  EXPECT_EQ(1, blob->GetBuffer()[0]);
  EXPECT_NE(bytes, blob->GetBuffer());

  // DeepCopy returns a raw pointer that the caller owns, so it goes straight into a unique_ptr.
  std::unique_ptr<Value> copy(blob->DeepCopy());
  ASSERT_EQ(3u, copy->GetSize());
  EXPECT_EQ(0, memcmp(blob->GetBuffer(), copy->GetBuffer(), 3));
}

TEST(ValuesTest, TypeNames) {
  // One row per enumerator. The loop checks just what is listed, so a new type needs a row here to
  // be covered.
  static const struct {
    Value::Type type;
    const char* name;
  } kCases[] = {
      {Value::Type::NULL_TYPE, "null"}, {Value::Type::BOOLEAN, "boolean"},
      {Value::Type::INTEGER, "integer"}, {Value::Type::DOUBLE, "double"},
      {Value::Type::STRING, "string"},   {Value::Type::BINARY, "binary"},
      {Value::Type::DICTIONARY, "dictionary"}, {Value::Type::LIST, "list"},
  };
  for (const auto& c : kCases) {
    EXPECT_STREQ(c.name, Value::GetTypeName(c.type));
    std::ostringstream out;
    out << c.type;
    EXPECT_EQ(c.name, out.str());
  }
  std::ostringstream out;
  // The last enumerator, LIST, is 7, so 9 names no type. The cast itself is well defined because
  // an enum class has int as its underlying type.
  out << static_cast<Value::Type>(9);
  EXPECT_EQ("Invalid Type (index = 9)", out.str());
}

TEST(ValuesTest, DottedPaths) {
  DictionaryValue dict;
  // Builds {"a": {"b": {"c": 1}}}, so the root has the single key "a". The lookups below tell this
  // apart from a flat entry named "a.b.c".
  dict.SetInteger("a.b.c", 1);

  const Value* value = nullptr;
  int i = 0;
  EXPECT_TRUE(dict.Get("a.b.c", &value));
  EXPECT_TRUE(value->GetAsInteger(&i));
  EXPECT_EQ(1, i);
  EXPECT_FALSE(dict.GetWithoutPathExpansion("a.b.c", nullptr));
  EXPECT_TRUE(dict.HasKey("a"));
  EXPECT_FALSE(dict.HasKey("a.b"));

  const Value* a = nullptr;
  const DictionaryValue* a_dict = nullptr;
  ASSERT_TRUE(dict.GetWithoutPathExpansion("a", &a));
  ASSERT_TRUE(a->GetAsDictionary(&a_dict));
  EXPECT_TRUE(a_dict->HasKey("b"));

  // A dotted key can only be reached literally.
  dict.SetWithoutPathExpansion("x.y", MakeUnique<Value>(2));
  EXPECT_TRUE(dict.HasKey("x.y"));
  // The path is split into "x" and then "y", and the root has no "x", so the entry stored as "x.y"
  // stays out of reach.
  EXPECT_FALSE(dict.Get("x.y", &value));
  EXPECT_TRUE(dict.GetIntegerWithoutPathExpansion("x.y", &i));
  EXPECT_EQ(2, i);

  // Empty segments are ordinary keys.
  dict.SetString("p..q", "r");
  std::string s;
  EXPECT_TRUE(dict.GetString("p..q", &s));
  EXPECT_EQ("r", s);
}

TEST(ValuesTest, SetPathReplacesNonDictionaries) {
  DictionaryValue dict;
  dict.SetInteger("a", 5);
  // Needs a dictionary under "a", so the integer 5 is destroyed and replaced. Any pointer to the
  // old value would dangle from here on, which is why "a" is looked up afresh afterwards.
  dict.SetBoolean("a.b", true);
  const Value* a = nullptr;
  ASSERT_TRUE(dict.Get("a", &a));
  EXPECT_EQ(Value::Type::DICTIONARY, a->GetType());

  // A list on the path is not walked by Get.
  DictionaryValue with_list;
  with_list.Set("l", MakeUnique<ListValue>());
  EXPECT_FALSE(with_list.Get("l.b", &a));
  const ListValue* list = nullptr;
  EXPECT_TRUE(with_list.GetList("l", &list));
  EXPECT_FALSE(with_list.GetList("missing", &list));
}

TEST(ValuesTest, TypedGettersWithoutPathExpansion) {
  DictionaryValue dict;
  dict.SetIntegerWithoutPathExpansion("int", 3);
  dict.SetDoubleWithoutPathExpansion("double", 1.5);
  dict.SetBooleanWithoutPathExpansion("bool", true);
  dict.SetStringWithoutPathExpansion("string", "s");

  double d = 0;
  int i = -1;
  bool b = false;
  // Conversion goes one way: the integer 3 reads as 3.0, but the double 1.5 is refused as an
  // integer and leaves i at -1.
  EXPECT_TRUE(dict.GetDoubleWithoutPathExpansion("int", &d));
  EXPECT_EQ(3.0, d);
  EXPECT_FALSE(dict.GetIntegerWithoutPathExpansion("double", &i));
  EXPECT_EQ(-1, i);
  EXPECT_TRUE(dict.GetBooleanWithoutPathExpansion("bool", &b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(dict.GetBooleanWithoutPathExpansion("int", &b));
  EXPECT_FALSE(dict.GetIntegerWithoutPathExpansion("absent", &i));
  EXPECT_FALSE(dict.GetInteger("string", &i));

  // Setting again replaces.
  dict.SetIntegerWithoutPathExpansion("int", 4);
  EXPECT_TRUE(dict.GetIntegerWithoutPathExpansion("int", &i));
  EXPECT_EQ(4, i);
  // Still the four keys set at the top: the second write to "int" took over the existing entry
  // instead of adding one.
  EXPECT_EQ(4u, dict.size());
  dict.Clear();
  EXPECT_TRUE(dict.empty());
}

TEST(ValuesTest, IteratorWalksKeysInByteOrder) {
  DictionaryValue dict;
  dict.SetIntegerWithoutPathExpansion("b", 2);
  // "B" and later "a" arrive after larger keys, so the walk can't simply follow insertion order.
  // Keys compare as unsigned bytes: 0x42, 0x61, 0x62, then 0xC3. A signed comparison would put the
  // 0xC3 key first.
  dict.SetIntegerWithoutPathExpansion("B", 1);
  dict.SetIntegerWithoutPathExpansion("\xC3\xA9", 4);
  dict.SetIntegerWithoutPathExpansion("a", 3);
  std::string keys;
  for (DictionaryValue::Iterator it(dict); !it.IsAtEnd(); it.Advance())
    keys += it.key() + ",";
  EXPECT_EQ("B,a,b,\xC3\xA9,", keys);
}

TEST(ValuesTest, ListSetPadsWithNulls) {
  ListValue list;
  list.AppendInteger(0);
  // The list has one element, so index 1 is filled with a null and "x" lands at index 2, making
  // three.
  EXPECT_TRUE(list.Set(2, MakeUnique<Value>("x")));
  ASSERT_EQ(3u, list.GetSize());
  const Value* middle = nullptr;
  ASSERT_TRUE(list.Get(1, &middle));
  EXPECT_EQ(Value::Type::NULL_TYPE, middle->GetType());
  std::string s;
  EXPECT_TRUE(list.GetString(2, &s));
  EXPECT_EQ("x", s);

  EXPECT_FALSE(list.Set(0, std::unique_ptr<Value>()));
  EXPECT_EQ(3u, list.GetSize());

  // Replacing an element.
  EXPECT_TRUE(list.Set(0, new Value(true)));
  // Two different refusals: element 0 is now a boolean, and index 3 is one past the end of a list
  // of three.
  EXPECT_FALSE(list.GetString(0, &s));
  EXPECT_FALSE(list.GetString(3, &s));

  ListValue empty;
  // Padding also works from nothing: nulls at 0, 1 and 2, then the value at 3.
  EXPECT_TRUE(empty.Set(3, MakeUnique<Value>(1)));
  EXPECT_EQ(4u, empty.GetSize());
}

TEST(ValuesTest, ListDictionaryAccess) {
  ListValue list;
  list.Append(MakeUnique<DictionaryValue>());
  list.AppendDouble(1.0);
  DictionaryValue* dict = nullptr;
  ASSERT_TRUE(list.GetDictionary(0, &dict));
  // The pointer is borrowed from the list, so this edits the element in place and nothing has to
  // be stored back.
  dict->SetInteger("k", 1);
  // Index 1 fails because it holds a double, index 2 because the list ends there.
  EXPECT_FALSE(list.GetDictionary(1, &dict));
  EXPECT_FALSE(list.GetDictionary(2, &dict));

  int count = 0;
  for (const auto& element : list) {
    EXPECT_TRUE(element);
    ++count;
  }
  EXPECT_EQ(2, count);
}

TEST(ValuesTest, MergeDictionary) {
  // {"a": {"y": 3}, "b": {"z": 4}, "c": 5} merged with {"a": {"x": 1}, "b": 2}.
  DictionaryValue base;
  // One key per case of the merge: "a" is a dictionary on both sides and is combined, "b" is a
  // dictionary replaced by an integer, and "c" exists only here and is kept.
  base.SetInteger("a.y", 3);
  base.SetInteger("b.z", 4);
  base.SetInteger("c", 5);
  DictionaryValue merge;
  merge.SetInteger("a.x", 1);
  merge.SetInteger("b", 2);

  base.MergeDictionary(&merge);
  int i = 0;
  EXPECT_TRUE(base.GetInteger("a.x", &i));
  EXPECT_EQ(1, i);
  EXPECT_TRUE(base.GetInteger("a.y", &i));
  EXPECT_EQ(3, i);
  EXPECT_TRUE(base.GetInteger("b", &i));
  EXPECT_EQ(2, i);
  EXPECT_TRUE(base.GetInteger("c", &i));
  EXPECT_EQ(5, i);

  // The merged entries are copies.
  merge.SetInteger("a.x", 10);
  EXPECT_TRUE(base.GetInteger("a.x", &i));
  EXPECT_EQ(1, i);
}

TEST(ValuesTest, DeepCopySharesNothing) {
  DictionaryValue original;
  original.SetBoolean("bool", true);
  original.SetDouble("nested.double", 0.25);
  original.SetString("nested.string", "text");
  std::unique_ptr<ListValue> list(new ListValue);
  // An integer, an empty dictionary and a null, so that copying a list meets a scalar, a container
  // and a value with no payload.
  list->AppendInteger(1);
  list->Append(MakeUnique<DictionaryValue>());
  list->Append(Value::CreateNullValue());
  // The local pointer is null after the move; the list is reached through the dictionary from now
  // on.
  original.Set("list", std::move(list));

  std::unique_ptr<DictionaryValue> copy = original.CreateDeepCopy();
  ASSERT_TRUE(copy);
  EXPECT_NE(&original, copy.get());

  const Value* original_nested = nullptr;
  const Value* copy_nested = nullptr;
  ASSERT_TRUE(original.Get("nested", &original_nested));
  ASSERT_TRUE(copy->Get("nested", &copy_nested));
  EXPECT_NE(original_nested, copy_nested);

  double d = 0;
  std::string s;
  bool b = false;
  EXPECT_TRUE(copy->GetBooleanWithoutPathExpansion("bool", &b));
  EXPECT_TRUE(b);
  ASSERT_TRUE(copy->Get("nested.double", &copy_nested));
  EXPECT_TRUE(copy_nested->GetAsDouble(&d));
  // 0.25 is exact in binary, so plain equality is enough.
  EXPECT_EQ(0.25, d);
  EXPECT_TRUE(copy->GetString("nested.string", &s));
  EXPECT_EQ("text", s);

  const ListValue* original_list = nullptr;
  const ListValue* copy_list = nullptr;
  ASSERT_TRUE(original.GetList("list", &original_list));
  ASSERT_TRUE(copy->GetList("list", &copy_list));
  ASSERT_EQ(3u, copy_list->GetSize());
  const Value* original_element = nullptr;
  const Value* copy_element = nullptr;
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(original_list->Get(i, &original_element));
    ASSERT_TRUE(copy_list->Get(i, &copy_element));
    // Equal types at different addresses: the elements were copied one by one, not shared with the
    // original list.
    EXPECT_NE(original_element, copy_element);
    EXPECT_EQ(original_element->GetType(), copy_element->GetType());
  }
}

// Whatever the order of setting, entries iterate in byte-wise key order (as
// std::map<std::string> keeps them), a repeated key keeps the last value, and
// every key set is found, at every size.
TEST(ValuesTest, DictionaryOrderMatchesAMapOfStrings) {
  auto expect_same = [](const DictionaryValue& dictionary, const std::map<std::string, int>& expected) {
    // Must come first: the walk below advances expected_entry once per dictionary entry and has no
    // end check of its own. A failed ASSERT leaves only this lambda, not the test.
    ASSERT_EQ(expected.size(), dictionary.size());
    auto expected_entry = expected.begin();
    for (DictionaryValue::Iterator it(dictionary); !it.IsAtEnd(); it.Advance()) {
      ASSERT_EQ(expected_entry->first, it.key());
      int value = -1;
      EXPECT_TRUE(it.value().GetAsInteger(&value));
      EXPECT_EQ(expected_entry->second, value);
      ++expected_entry;
    }
    // Looks up every key as well, because the walk goes through the cursor while a lookup is a
    // binary search; one could be right and the other wrong.
    for (const auto& entry : expected) {
      int value = -1;
      EXPECT_TRUE(dictionary.GetIntegerWithoutPathExpansion(entry.first, &value)) << entry.first;
      EXPECT_EQ(entry.second, value);
      // A near miss that no round ever stores, as no key contains the byte 0x01. It catches a
      // lookup that accepts a key which is merely a prefix of the one asked for.
      EXPECT_FALSE(dictionary.HasKey(entry.first + "\x01"));
    }
    std::unique_ptr<DictionaryValue> copy = dictionary.CreateDeepCopy();
    EXPECT_EQ(expected.size(), copy->size());
  };

  // Prefixes of each other, the empty key and non-ASCII bytes, which sort
  // after ASCII.
  const char* const kPieces[] = {"", "a", "b", "ab", "\xC3\xA9", "~", "A"};
  // The fixed seed gives the same keys on every run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 24; ++round) {
    // Small dictionaries with many repeats; then large ones, in order,
    // shuffled, and in order after a shuffled start.
    const int size = round < 20 ? 60 : 3000;
    DictionaryValue dictionary;
    std::map<std::string, int> expected;
    for (int i = 0; i < size; ++i) {
      std::string key;
      if (round < 20) {
        // Joins zero to three pieces. Zero gives the empty key, and different draws can meet in
        // one key ("a" then "b" equals "ab"), which supplies the repeats.
        for (int piece = static_cast<int>(random() % 4); piece > 0; --piece)
          key += kPieces[random() % arraysize(kPieces)];
      } else {
        // Round 20 counts upward, rounds 21 and 22 draw from 0 to 5999, and round 23 draws its
        // first 101 keys at random before counting up from 101, so that many ordered keys fall
        // between or below those already there.
        const int number = round == 20 || (round == 23 && i > 100)
                               ? i
                               : static_cast<int>(random() % (size * 2));
        // The offset gives every number seven digits, which makes byte order agree with numeric
        // order. Without it "10" would sort before "9", and the counting rounds would not be
        // ascending.
        key = std::to_string(1000000 + number);
      }
      // The value is the step number, so a repeated key shows which write survived.
      dictionary.SetIntegerWithoutPathExpansion(key, i);
      expected[key] = i;
      // Compares during growth too, at steps 0, 499, 998 and so on, to catch the storage while
      // recently added keys may still sit in their own run.
      if (i % 499 == 0)
        expect_same(dictionary, expected);
    }
    expect_same(dictionary, expected);
    dictionary.Clear();
    EXPECT_TRUE(dictionary.empty());
  }
}

// Values are made on threads that exit and destroyed on others, including
// ones that never made a value, in numbers past what one thread keeps for
// reuse: every value keeps its own content throughout.
TEST(ValuesTest, ValuesCrossAndOutliveTheThreadsThatMadeThem) {
  const int kThreads = 4;
  const int kValuesPerThread = 6000;
  // Sized up front with null slots. Each thread writes only its own slot and the vector never
  // reallocates, so no lock is needed.
  std::vector<std::unique_ptr<ListValue>> lists(kThreads);
  std::vector<std::thread> makers;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop variable changes while the threads run; the
    // lists can be captured by reference because every maker is joined before they go out of
    // scope.
    makers.emplace_back([t, &lists] {
      std::unique_ptr<ListValue> list(new ListValue);
      for (int i = 0; i < kValuesPerThread; ++i) {
        std::unique_ptr<DictionaryValue> entry(new DictionaryValue);
        // The numbers are unique across threads (thread 2, entry 5 holds 12005), so a block handed
        // to two owners would show up as a wrong number.
        entry->SetIntegerWithoutPathExpansion("i", t * kValuesPerThread + i);
        list->Append(std::move(entry));
        // Churn: made and destroyed at once.
        std::unique_ptr<Value> transient(new Value(i));
      }
      lists[t] = std::move(list);
    });
  }
  for (std::thread& maker : makers)
    maker.join();

  // Takes the list by value and so owns it: the entries are destroyed on whichever thread runs
  // this, even when an ASSERT returns early.
  auto check_and_destroy = [](std::unique_ptr<ListValue> list, int t) {
    int i = 0;
    for (const auto& entry : *list) {
      const DictionaryValue* dictionary = nullptr;
      int value = -1;
      ASSERT_TRUE(entry->GetAsDictionary(&dictionary));
      ASSERT_TRUE(dictionary->GetIntegerWithoutPathExpansion("i", &value));
      ASSERT_EQ(t * kValuesPerThread + i, value);
      ++i;
    }
    list.reset();
  };
  // The first list dies on the main thread, the others on new threads that made none of the values
  // they free.
  check_and_destroy(std::move(lists[0]), 0);
  std::vector<std::thread> destroyers;
  // Starts at 1 because slot 0 was moved from above and is null.
  for (int t = 1; t < kThreads; ++t)
    destroyers.emplace_back(check_and_destroy, std::move(lists[t]), t);
  for (std::thread& destroyer : destroyers)
    destroyer.join();

  // Blocks handed back by the exited threads serve new values.
  std::unique_ptr<ListValue> reused(new ListValue);
  // As many values as there were list entries, 24000, so the last one must read 23999.
  for (int i = 0; i < kThreads * kValuesPerThread; ++i)
    reused->AppendInteger(i);
  int last = -1;
  const Value* value = nullptr;
  ASSERT_TRUE(reused->Get(reused->GetSize() - 1, &value));
  EXPECT_TRUE(value->GetAsInteger(&last));
  EXPECT_EQ(kThreads * kValuesPerThread - 1, last);
}

TEST(ValuesDeathTest, ProgrammingErrors) {
  Value integer(1);
  // The statement runs in a child process, whose error output is matched against the pattern.
  // Parentheses are escaped for the regular expression, and the backslash once more for C++.
  EXPECT_DEATH(integer.GetSize(), "Check failed: is_blob\\(\\). ");
  EXPECT_DEATH(Value{std::numeric_limits<double>::quiet_NaN()},
               "Non-finite \\(i.e. NaN or positive/negative infinity\\) values cannot be "
               "represented in JSON");
  // The byte 0xFF can't occur anywhere in UTF-8, so this string is invalid at any length.
  EXPECT_DEATH(Value{std::string("\xFF")}, "Check failed: IsStringUTF8");
}

}  // namespace base
