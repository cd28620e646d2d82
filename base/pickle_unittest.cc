#include "base/pickle.h"

#include <stdint.h>
#include <string.h>

#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {

namespace {

const char* PayloadBytes(const Pickle& pickle) {
  return pickle.payload();
}

}  // namespace

TEST(PickleTest, NewPickleIsEmpty) {
  Pickle pickle;
  EXPECT_EQ(0u, pickle.payload_size());
  EXPECT_EQ(4u, pickle.size());
  EXPECT_EQ(68u, pickle.GetTotalAllocatedSize());

  PickleIterator iter(pickle);
  int i;
  EXPECT_FALSE(iter.ReadInt(&i));
}

TEST(PickleTest, FieldLayout) {
  static const struct {
    const char* name;
    void (*write)(Pickle*);
    size_t payload_size;
  } kCases[] = {
      {"int", [](Pickle* p) { p->WriteInt(7); }, 4},
      {"bool", [](Pickle* p) { p->WriteBool(true); }, 4},
      {"uint32", [](Pickle* p) { p->WriteUInt32(7u); }, 4},
      {"int64", [](Pickle* p) { p->WriteInt64(7); }, 8},
      {"double", [](Pickle* p) { p->WriteDouble(0.5); }, 8},
      {"one raw byte", [](Pickle* p) { p->WriteBytes("x", 1); }, 4},
      {"empty string", [](Pickle* p) { p->WriteString(""); }, 4},
      {"abc", [](Pickle* p) { p->WriteString("abc"); }, 8},
      {"abcd", [](Pickle* p) { p->WriteString("abcd"); }, 8},
      {"int then int64", [](Pickle* p) { p->WriteInt(1); p->WriteInt64(2); }, 12},
  };
  for (const auto& c : kCases) {
    Pickle pickle;
    c.write(&pickle);
    EXPECT_EQ(c.payload_size, pickle.payload_size()) << c.name;
    EXPECT_EQ(4 + c.payload_size, pickle.size()) << c.name;
    uint32_t header;
    memcpy(&header, pickle.data(), sizeof(header));
    EXPECT_EQ(c.payload_size, header) << c.name;
  }
}

TEST(PickleTest, StringAndRawBytesArePaddedWithZeros) {
  Pickle pickle;
  pickle.WriteString("abc");
  pickle.WriteBytes("x", 1);
  const char expected[] = {3, 0, 0, 0, 'a', 'b', 'c', 0, 'x', 0, 0, 0};
  ASSERT_EQ(sizeof(expected), pickle.payload_size());
  EXPECT_EQ(0, memcmp(expected, PayloadBytes(pickle), sizeof(expected)));
}

TEST(PickleTest, RoundTripsEveryType) {
  Pickle pickle;
  pickle.WriteBool(true);
  pickle.WriteInt(-2);
  pickle.WriteUInt32(0xFFFFFFFFu);
  pickle.WriteInt64(std::numeric_limits<int64_t>::min());
  pickle.WriteUInt64(0x0123456789ABCDEFull);
  pickle.WriteDouble(-1.25);
  pickle.WriteString("hello");
  pickle.WriteString("");
  pickle.WriteBytes("raw", 3);
  pickle.WriteBool(false);

  PickleIterator iter(pickle);
  bool b = false;
  int i = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  double d = 0;
  std::string s = "x";
  std::string empty = "x";
  const char* raw = nullptr;
  EXPECT_TRUE(iter.ReadBool(&b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(iter.ReadInt(&i));
  EXPECT_EQ(-2, i);
  EXPECT_TRUE(iter.ReadUInt32(&u32));
  EXPECT_EQ(0xFFFFFFFFu, u32);
  EXPECT_TRUE(iter.ReadInt64(&i64));
  EXPECT_EQ(std::numeric_limits<int64_t>::min(), i64);
  EXPECT_TRUE(iter.ReadUInt64(&u64));
  EXPECT_EQ(0x0123456789ABCDEFull, u64);
  EXPECT_TRUE(iter.ReadDouble(&d));
  EXPECT_EQ(-1.25, d);
  EXPECT_TRUE(iter.ReadString(&s));
  EXPECT_EQ("hello", s);
  EXPECT_TRUE(iter.ReadString(&empty));
  EXPECT_EQ("", empty);
  EXPECT_TRUE(iter.ReadBytes(&raw, 3));
  EXPECT_EQ(0, memcmp("raw", raw, 3));
  EXPECT_GE(raw, PayloadBytes(pickle));  // points into the payload
  EXPECT_TRUE(iter.ReadBool(&b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(iter.ReadBool(&b));
}

TEST(PickleTest, GrowthDoublesThenStaysBelowPageMultiples) {
  Pickle pickle;
  std::vector<size_t> capacities = {pickle.GetTotalAllocatedSize() - 4};
  for (int i = 0; i < 8200 / 4; ++i) {
    pickle.WriteInt(i);
    const size_t capacity = pickle.GetTotalAllocatedSize() - 4;
    if (capacity != capacities.back())
      capacities.push_back(capacity);
  }
  const std::vector<size_t> expected = {64, 128, 256, 512, 1024, 2048, 4096, 8128, 16320};
  EXPECT_EQ(expected, capacities);
  EXPECT_EQ(8200u, pickle.payload_size());

  PickleIterator iter(pickle);
  int value = -1;
  for (int i = 0; i < 8200 / 4; ++i)
    ASSERT_TRUE(iter.ReadInt(&value) && value == i) << i;
}

TEST(PickleTest, ReadsPastTheEndFailAndStick) {
  // A view whose payload holds only 2 bytes.
  const char data[] = {2, 0, 0, 0, 1, 1};
  Pickle pickle(data, sizeof(data));
  ASSERT_EQ(2u, pickle.payload_size());
  PickleIterator iter(pickle);
  int i;
  bool b;
  EXPECT_FALSE(iter.ReadInt(&i));
  EXPECT_FALSE(iter.ReadBool(&b));  // the failed read moved to the end
}

TEST(PickleTest, RejectsBadLengths) {
  static const struct {
    const char* name;
    int length;
  } kCases[] = {{"negative", -1}, {"past the end", 5}, {"min int", std::numeric_limits<int>::min()}};
  for (const auto& c : kCases) {
    Pickle pickle;
    pickle.WriteInt(c.length);
    pickle.WriteInt(0x61616161);  // 4 bytes that could be mistaken for text
    PickleIterator string_iter(pickle);
    std::string s;
    EXPECT_FALSE(string_iter.ReadString(&s)) << c.name;

    PickleIterator bytes_iter(pickle);
    int skipped;
    ASSERT_TRUE(bytes_iter.ReadInt(&skipped));
    const char* data = nullptr;
    EXPECT_FALSE(bytes_iter.ReadBytes(&data, c.length)) << c.name;
    int after;
    EXPECT_FALSE(bytes_iter.ReadInt(&after)) << c.name;
  }
}

TEST(PickleTest, BoolReadsFirstByteOfItsSlot) {
  const char data[] = {4, 0, 0, 0, 1, 0x55, 0x55, 0x55};
  Pickle pickle(data, sizeof(data));
  PickleIterator iter(pickle);
  bool b = false;
  EXPECT_TRUE(iter.ReadBool(&b));
  EXPECT_TRUE(b);
}

TEST(PickleTest, ReadOnlyViewOfExternalData) {
  alignas(4) char data[12] = {8, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0};
  static const struct {
    const char* name;
    uint32_t stored_payload_size;
    int data_len;
    size_t expected_payload_size;
  } kCases[] = {
      {"valid", 8, 12, 8},
      {"shorter than a header", 8, 3, 0},
      {"header of 2 bytes", 6, 8, 0},
      {"payload larger than the data", 9, 8, 0},
      {"whole data is header", 0, 12, 0},
  };
  for (const auto& c : kCases) {
    memcpy(data, &c.stored_payload_size, sizeof(uint32_t));
    Pickle pickle(data, c.data_len);
    EXPECT_EQ(c.expected_payload_size, pickle.payload_size()) << c.name;
    EXPECT_EQ(0u, pickle.GetTotalAllocatedSize()) << c.name;
  }

  memcpy(data, "\x08\0\0\0", 4);
  Pickle pickle(data, sizeof(data));
  EXPECT_EQ(data, pickle.data());  // nothing copied
  EXPECT_EQ(12u, pickle.size());
  PickleIterator iter(pickle);
  int a, b;
  EXPECT_TRUE(iter.ReadInt(&a));
  EXPECT_TRUE(iter.ReadInt(&b));
  EXPECT_EQ(5, a);
  EXPECT_EQ(6, b);
}

TEST(PickleTest, CopiedBytesReadBackAsAView) {
  Pickle pickle;
  pickle.WriteString("payload");
  pickle.WriteInt64(42);
  std::string wire(static_cast<const char*>(pickle.data()), pickle.size());

  Pickle view(wire.data(), static_cast<int>(wire.size()));
  PickleIterator iter(view);
  std::string s;
  int64_t v;
  EXPECT_TRUE(iter.ReadString(&s));
  EXPECT_TRUE(iter.ReadInt64(&v));
  EXPECT_EQ("payload", s);
  EXPECT_EQ(42, v);
}

TEST(PickleTest, SizerMatchesWrites) {
  Pickle pickle;
  PickleSizer sizer;
  pickle.WriteBool(true);
  sizer.AddBool();
  pickle.WriteInt(1);
  sizer.AddInt();
  pickle.WriteInt64(2);
  sizer.AddInt64();
  pickle.WriteDouble(3);
  sizer.AddDouble();
  pickle.WriteString("hello");
  sizer.AddString("hello");
  pickle.WriteBytes("xy", 2);
  sizer.AddBytes(2);
  pickle.WriteBytesStatic<8>("12345678");
  sizer.AddBytesStatic<8>();
  EXPECT_EQ(pickle.payload_size(), sizer.payload_size());
}

TEST(PickleTest, BasePickleCarriesNoAttachments) {
  Pickle pickle;
  EXPECT_FALSE(pickle.HasAttachments());
  EXPECT_FALSE(pickle.WriteAttachment(new Pickle::Attachment));
  PickleIterator iter(pickle);
  scoped_refptr<Pickle::Attachment> attachment;
  EXPECT_FALSE(pickle.ReadAttachment(&iter, &attachment));
  EXPECT_FALSE(attachment);
}

TEST(PickleDeathTest, WritingToAReadOnlyViewIsAnError) {
  const char data[] = {0, 0, 0, 0};
  Pickle pickle(data, sizeof(data));
  EXPECT_DEATH(pickle.WriteInt(1), "pickle is readonly");
}

}  // namespace base
