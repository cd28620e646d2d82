/*
 * Exercises the box and buffer readers on small byte arrays written out by hand. A fixture test
 * copies or builds its bytes, passes them to the reader, then scans or reads children from what
 * comes back. Three outcomes matter: a reader, null with the error flag clear while more bytes are
 * needed, and null with the flag set when the input is refused. The media log is a strict mock, so
 * a log line that a test has not announced beforehand fails that test.
 */
#include "media/formats/mp4/box_reader.h"

#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "base/macros.h"
#include "media/base/mock_media_log.h"
#include "media/formats/mp4/box_definitions.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

using ::testing::HasSubstr;
using ::testing::StrictMock;

namespace media {
namespace mp4 {

// The sizes add up: 8 bytes of header, 4 of version and flags, 12 of fields, then children of 12,
// 20 and 8 bytes make 64. The first child therefore starts at offset 24, the second at 36 and
// 'free' at 56, and tests that patch single bytes rely on these offsets. The array itself is 65
// bytes long.
static const uint8_t kSkipBox[] = {
    // Top-level 'skip' box of 64 bytes, version 1, flags 0x020304.
    0x00, 0x00, 0x00, 0x40, 's', 'k', 'i', 'p', 0x01, 0x02, 0x03, 0x04,
    // Fields: a, b, c, d, e.
    0x05, 0x06, 0x07, 0x08, 0xf9, 0x0a, 0x0b, 0x0c, 0xfd, 0x0e, 0x0f, 0x10,
    // A 'pssh' child of 12 bytes.
    0x00, 0x00, 0x00, 0x0c, 'p', 's', 's', 'h', 0xde, 0xad, 0xbe, 0xef,
    // A 'pssh' child with a 64-bit size of 20.
    0x00, 0x00, 0x00, 0x01, 'p', 's', 's', 'h', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14,
    0xfa, 0xce, 0xca, 0xfe,
    // An empty 'free' child.
    0x00, 0x00, 0x00, 0x08, 'f', 'r', 'e', 'e',
    // One byte outside the box.
    0x00};

// Accepts a payload of any length, even none, because Parse reads nothing.
struct FreeBox : Box {
  bool Parse(BoxReader*) override { return true; }
  FourCC BoxType() const override { return FOURCC_FREE; }
};

struct PsshBox : Box {
  uint32_t val = 0;

  // Takes the first four payload bytes as one big-endian number, with no version and flags before
  // it. A payload shorter than four bytes makes it fail.
  bool Parse(BoxReader* reader) override { return reader->Read4(&val); }
  FourCC BoxType() const override { return FOURCC_PSSH; }
};

struct SkipBox : Box {
  uint8_t a = 0, b = 0;
  uint16_t c = 0;
  int32_t d = 0;
  int64_t e = 0;

  std::vector<PsshBox> kids;
  FreeBox free_box;

  bool Parse(BoxReader* reader) override {
    // The reads must follow the order of the bytes, since each one moves the reader on. The chain
    // stops at the first failure and RCHECK then makes Parse return false. The last read takes
    // four bytes and sign-extends them into the 64-bit field.
    RCHECK(reader->ReadFullBoxHeader() && reader->Read1(&a) && reader->Read1(&b) &&
           reader->Read2(&c) && reader->Read4s(&d) && reader->Read4sInto8s(&e));
    // The scan has to come first, as the two reads after it draw on the children it found.
    // ReadChildren wants at least one 'pssh', while MaybeReadChild also succeeds when there is no
    // 'free' box.
    return reader->ScanChildren() && reader->ReadChildren(&kids) &&
           reader->MaybeReadChild(&free_box);
  }
  FourCC BoxType() const override { return FOURCC_SKIP; }
};

class BoxReaderTest : public testing::Test {
 public:
  // GoogleTest builds a new fixture for each test, so expectations set on this log do not carry
  // over.
  BoxReaderTest() : media_log_(new StrictMock<MockMediaLog>()) {}

 protected:
  // Hands out a fresh copy, so a test can patch bytes without touching the shared array.
  std::vector<uint8_t> GetBuf() { return std::vector<uint8_t>(kSkipBox, kSkipBox + sizeof(kSkipBox)); }

  // |size| is separate from the vector's length so that a test can offer just the front part of a
  // buffer. The returned pointer owns the reader. Null is a normal result, and |err| then tells
  // waiting from refusal.
  std::unique_ptr<BoxReader> Read(const std::vector<uint8_t>& buf, size_t size, bool* err) {
    return std::unique_ptr<BoxReader>(
        BoxReader::ReadTopLevelBox(buf.data(), size, media_log_, err));
  }

  // |data| must be exactly one box, because the reader's box size is compared with the array's
  // length. An ASSERT in this helper ends the helper, not the test that called it.
  void TestTopLevelBox(const uint8_t* data, size_t data_size, uint32_t fourCC) {
    std::vector<uint8_t> buf(data, data + data_size);
    bool err;
    std::unique_ptr<BoxReader> reader(Read(buf, data_size, &err));
    EXPECT_FALSE(err);
    ASSERT_TRUE(reader);
    EXPECT_EQ(fourCC, reader->type());
    EXPECT_EQ(reader->box_size(), data_size);
  }

  // Wraps |buffer| in an 'emsg' box and expects reading it as a T to fail for
  // want of bytes, never through an overflow of the count's byte total.
  template <typename T>
  void TestParsing32bitOverflow(const uint8_t* buffer, size_t size,
                                const std::string& overflow_error) {
    std::vector<uint8_t> buffer_wrapper = {0x00, 0x00, 0x00, 0x00, 'e', 'm', 's', 'g'};
    buffer_wrapper.insert(buffer_wrapper.end(), buffer, buffer + size);

    // The wrapper's total goes into the last of its four size bytes, so it must fit in one byte:
    // the 24-byte 'trun' data gives 32. The check on buffer[3] keeps the nested box's claimed size
    // within the bytes given, so that the later failure comes from the entry count and not from
    // the box size.
    ASSERT_LE(size, 255u);
    ASSERT_LE(buffer[3], size);
    ASSERT_LE(buffer_wrapper.size(), 255u);
    buffer_wrapper[3] = static_cast<uint8_t>(buffer_wrapper.size());

    bool err;
    std::unique_ptr<BoxReader> reader(Read(buffer_wrapper, buffer_wrapper.size(), &err));
    EXPECT_FALSE(err);
    ASSERT_TRUE(reader);
    EXPECT_EQ(FOURCC_EMSG, reader->type());

    // This must be in place before the children are read. Zero calls means the count may not be
    // refused with this message.
    if (!overflow_error.empty())
      EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr(overflow_error))).Times(0);

    std::vector<T> children;
    EXPECT_FALSE(reader->ReadAllChildrenAndCheckFourCC(&children));
  }

  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
};

TEST_F(BoxReaderTest, ExpectedOperationTest) {
  std::vector<uint8_t> buf = GetBuf();
  bool err;
  std::unique_ptr<BoxReader> reader(Read(buf, buf.size(), &err));
  EXPECT_FALSE(err);
  ASSERT_TRUE(reader);

  SkipBox box;
  EXPECT_TRUE(box.Parse(reader.get()));
  EXPECT_EQ(0x01, reader->version());
  EXPECT_EQ(0x020304u, reader->flags());
  EXPECT_EQ(0x05, box.a);
  EXPECT_EQ(0x06, box.b);
  EXPECT_EQ(0x0708, box.c);
  EXPECT_EQ(static_cast<int32_t>(0xf90a0b0c), box.d);
  // The cast makes the expected value negative. Had the four bytes been zero-extended into the
  // 64-bit field, the result would be positive and the comparison would fail.
  EXPECT_EQ(static_cast<int32_t>(0xfd0e0f10), box.e);

  // Both header forms must lead to the right payload: it starts 8 bytes into the first child, but
  // 16 bytes into the second, whose size takes 64 bits.
  ASSERT_EQ(2u, box.kids.size());
  EXPECT_EQ(0xdeadbeef, box.kids[0].val);
  EXPECT_EQ(0xfacecafe, box.kids[1].val);

  // The last byte of the buffer lies outside the box.
  EXPECT_EQ(buf.size(), reader->box_size() + 1);
}

// The buffer holds 65 bytes, so 63 are offered, one fewer than the 64 the box claims. The reader
// must ask for more by returning null without an error.
TEST_F(BoxReaderTest, OuterTooShortTest) {
  std::vector<uint8_t> buf = GetBuf();
  bool err;
  // Two bytes short of the box: more data may still come.
  std::unique_ptr<BoxReader> r(Read(buf, buf.size() - 2, &err));
  EXPECT_FALSE(err);
  EXPECT_FALSE(r);
}

// Offset 25 is the second byte of the first child's size, which turns from 0x0000000c into
// 0x0001000c, or 65548 bytes, with 40 left in the parent. The outer box still reads well, so the
// failure shows up in Parse.
TEST_F(BoxReaderTest, InnerTooLongTest) {
  std::vector<uint8_t> buf = GetBuf();
  bool err;
  // The first child now claims more than its parent holds.
  buf[25] = 1;
  std::unique_ptr<BoxReader> reader(Read(buf, buf.size(), &err));
  ASSERT_TRUE(reader);
  SkipBox box;
  EXPECT_FALSE(box.Parse(reader.get()));
}

// All 64 bytes of the box are present, so the unknown type is refused at once. With part of the
// box missing the reader would wait instead, as the table of header cases shows.
TEST_F(BoxReaderTest, WrongFourCCTest) {
  std::vector<uint8_t> buf = GetBuf();
  bool err;
  // Set an unrecognized top-level FourCC.
  buf[4] = 0x44;
  buf[5] = 0x41;
  buf[6] = 0x4c;
  buf[7] = 0x45;
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Unrecognized top-level box type DALE")));
  std::unique_ptr<BoxReader> reader(Read(buf, buf.size(), &err));
  EXPECT_FALSE(reader);
  EXPECT_TRUE(err);
}

// Children are found by type and not by position: 'free' comes last in the bytes and is read first
// here. A child that has been read is gone, so the second ReadChild fails while the Maybe form
// accepts the absence.
TEST_F(BoxReaderTest, ScanChildrenTest) {
  std::vector<uint8_t> buf = GetBuf();
  bool err;
  std::unique_ptr<BoxReader> reader(Read(buf, buf.size(), &err));
  ASSERT_TRUE(reader);
  // The header's 8 bytes are already behind the reader, so skipping 16 lands on offset 24, the
  // first child.
  EXPECT_TRUE(reader->SkipBytes(16) && reader->ScanChildren());

  FreeBox free;
  EXPECT_TRUE(reader->ReadChild(&free));
  EXPECT_FALSE(reader->ReadChild(&free));
  EXPECT_TRUE(reader->MaybeReadChild(&free));

  std::vector<PsshBox> kids;
  EXPECT_TRUE(reader->ReadChildren(&kids));
  EXPECT_EQ(2u, kids.size());
  kids.clear();
  // Both 'pssh' boxes were used up above. ReadChildren needs at least one match, whereas
  // MaybeReadChildren takes none as success.
  EXPECT_FALSE(reader->ReadChildren(&kids));
  EXPECT_TRUE(reader->MaybeReadChildren(&kids));
}

// A size of 0x38 is 56, the offset at which 'free' starts. Left inside, that box would also be
// parsed as a PsshBox, and its empty payload cannot supply the four bytes needed.
TEST_F(BoxReaderTest, ReadAllChildrenTest) {
  std::vector<uint8_t> buf = GetBuf();
  // Shrink the box so that the 'free' child lies outside it.
  buf[3] = 0x38;
  bool err;
  std::unique_ptr<BoxReader> reader(Read(buf, buf.size(), &err));
  ASSERT_TRUE(reader);

  std::vector<PsshBox> kids;
  EXPECT_TRUE(reader->SkipBytes(16) && reader->ReadAllChildren(&kids));
  ASSERT_EQ(2u, kids.size());
  EXPECT_EQ(kids[0].val, 0xdeadbeef);  // File order.
}

TEST_F(BoxReaderTest, SkippingBloc) {
  static const uint8_t kData[] = {0x00, 0x00, 0x00, 0x09, 'b', 'l', 'o', 'c', 0x00};
  TestTopLevelBox(kData, sizeof(kData), FOURCC_BLOC);
}

TEST_F(BoxReaderTest, SkippingEmsg) {
  static const uint8_t kData[] = {
      0x00, 0x00, 0x00, 0x24, 'e',  'm',  's',  'g',  0x00, 0x00, 0x00, 0x00,
      0x61, 0x00,              // scheme_id_uri = "a"
      0x61, 0x00,              // value = "a"
      0x00, 0x00, 0x00, 0x01,  // timescale = 1
      0x00, 0x00, 0x00, 0x02,  // presentation_time_delta = 2
      0x00, 0x00, 0x00, 0x03,  // event_duration = 3
      0x00, 0x00, 0x00, 0x04,  // id = 4
      0x05, 0x06, 0x07, 0x08,  // message_data[4] = 0x05060708
  };
  TestTopLevelBox(kData, sizeof(kData), FOURCC_EMSG);
}

// The size of 25 is made of 8 bytes of header, 16 of user type and one of payload.
TEST_F(BoxReaderTest, SkippingUuid) {
  static const uint8_t kData[] = {
      0x00, 0x00, 0x00, 0x19, 'u',  'u',  'i',  'd',  0x01, 0x02, 0x03, 0x04, 0x05,
      0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10,  // usertype
      0x00,
  };
  TestTopLevelBox(kData, sizeof(kData), FOURCC_UUID);
}

// The child claims 0x7fffffff bytes where 28 remain behind the outer header. The outer box reads
// without error all the same, so the bad child comes to light in the scan.
TEST_F(BoxReaderTest, NestedBoxWithHugeSize) {
  // 'emsg' only serves as an accepted top-level type. Its child's size is
  // within the reader's limit but beyond what the parent holds.
  static const uint8_t kData[] = {
      0x00, 0x00, 0x00, 0x24, 'e',  'm',  's',  'g',   // outer box
      0x7f, 0xff, 0xff, 0xff, 'j',  'u',  'n',  'k',   // nested box
      0x00, 0x01, 0x00, 0xff, 0xff, 0x00, 0x3b, 0x03,  // filler
      0x00, 0x01, 0x00, 0x03, 0x00, 0x03, 0x00, 0x04, 0x05, 0x06, 0x07, 0x08};
  std::vector<uint8_t> buf(kData, kData + sizeof(kData));
  bool err;
  std::unique_ptr<BoxReader> reader(Read(buf, buf.size(), &err));
  EXPECT_FALSE(err);
  ASSERT_TRUE(reader);
  EXPECT_EQ(FOURCC_EMSG, reader->type());
  EXPECT_FALSE(reader->ScanChildren());
}

// A version 1 entry takes 20 bytes, so ten need 200 where 20 are present. The scan goes by box
// sizes, and the child's 36 bytes fit its parent, so it succeeds. The failure comes when ReadChild
// parses the list.
TEST_F(BoxReaderTest, ScanChildrenWithInvalidChild) {
  // 'emsg' only serves as an accepted top-level type; its 'elst' child
  // announces ten entries and holds one.
  static const uint8_t kData[] = {
      0x00, 0x00, 0x00, 0x2c, 'e',  'm',  's',  'g',  // outer box
      0x00, 0x00, 0x00, 0x24, 'e',  'l',  's',  't',  // nested edit list box
      0x01, 0x00, 0x00, 0x00,                         // version = 1, flags = 0
      0x00, 0x00, 0x00, 0x0a,                         // count = 10
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  std::vector<uint8_t> buf(kData, kData + sizeof(kData));
  bool err;
  std::unique_ptr<BoxReader> reader(Read(buf, buf.size(), &err));
  EXPECT_FALSE(err);
  ASSERT_TRUE(reader);
  EXPECT_EQ(FOURCC_EMSG, reader->type());
  EXPECT_TRUE(reader->ScanChildren());

  EditList child;
  EXPECT_FALSE(reader->ReadChild(&child));
}

// No scan precedes the read here, so ReadAllChildren itself has to notice that the child does not
// fit.
TEST_F(BoxReaderTest, ReadAllChildrenWithChildLargerThanParent) {
  static const uint8_t kData[] = {
      0x00, 0x00, 0x00, 0x10, 's', 'k', 'i', 'p',  // 16 bytes
      0x00, 0x00, 0x00, 0x10, 'p', 's', 's', 'h',  // claims 16 of the 8 left
  };
  std::vector<uint8_t> buf(kData, kData + sizeof(kData));
  bool err;
  std::unique_ptr<BoxReader> reader(Read(buf, buf.size(), &err));
  EXPECT_FALSE(err);
  ASSERT_TRUE(reader);
  EXPECT_EQ(FOURCC_SKIP, reader->type());

  std::vector<PsshBox> tmp;
  EXPECT_FALSE(reader->ReadAllChildren(&tmp));
}

// At 4 bytes a field, 0x80000002 entries come to 0x200000008 bytes. Cut to 32 bits that is 8, just
// what follows the count, so a 32-bit product would pass for a valid size.
TEST_F(BoxReaderTest, TrunSampleCount32bitOverflow) {
  static const uint8_t kData[] = {
      0x00, 0x00, 0x00, 0x18, 't',  'r',  'u',  'n',   // header
      0x00, 0x00, 0x03, 0x00,                          // version = 0, flags = 0x300
      0x80, 0x00, 0x00, 0x02,                          // sample count = 0x80000002
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // one sample
  };
  TestParsing32bitOverflow<TrackFragmentRun>(
      kData, sizeof(kData), "Extreme TRUN sample count exceeds implementation limit.");
}

// With 4 bytes an offset the total is 0x100000004, which 32 bits would reduce to 4, the length of
// the one offset present.
TEST_F(BoxReaderTest, SaioCount32bitOverflow) {
  static const uint8_t kData[] = {
      0x00, 0x00, 0x00, 0x14, 's', 'a', 'i', 'o',  // header
      0x00, 0x00, 0x00, 0x00,                      // version = 0, flags = 0
      0x40, 0x00, 0x00, 0x01,                      // count = 0x40000001
      0x00, 0x00, 0x00, 0x00,                      // one offset
  };
  TestParsing32bitOverflow<SampleAuxiliaryInformationOffset>(
      kData, sizeof(kData), "Extreme SAIO count exceeds implementation limit.");
}

// A version 0 entry takes 12 bytes, so the total is 0x60000000c. In 32 bits that leaves 12, the
// size of the single entry present.
TEST_F(BoxReaderTest, ElstCount32bitOverflow) {
  static const uint8_t kData[] = {
      0x00, 0x00, 0x00, 0x1c, 'e',  'l',  's',  't',   // header
      0x00, 0x00, 0x00, 0x00,                          // version = 0, flags = 0
      0x80, 0x00, 0x00, 0x01,                          // count = 0x80000001
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // one entry
      0x00, 0x00, 0x00, 0x00,
  };
  TestParsing32bitOverflow<EditList>(kData, sizeof(kData),
                                     "Extreme ELST count exceeds implementation limit.");
}

// At 8 bytes an entry the largest count gives 0x7fffffff8, which 32 bits would cut to 0xfffffff8;
// adding a position of 8 or more to that would wrap around zero.
TEST_F(BoxReaderTest, SbgpCount32bitOverflow) {
  static const uint8_t kData[] = {
      0x00, 0x00, 0x00, 0x1c, 's',  'b',  'g',  'p',   // header
      0x00, 0x00, 0x00, 0x00,                          // version = 0, flags = 0
      's',  'e',  'i',  'g',                           // grouping_type
      0xff, 0xff, 0xff, 0xff,                          // count
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // one entry
  };
  TestParsing32bitOverflow<SampleToGroup>(kData, sizeof(kData),
                                          "Extreme SBGP count exceeds implementation limit.");
}

TEST_F(BoxReaderTest, SgpdCount32bitOverflow) {
  static const uint8_t kData[] = {
      0x00, 0x00, 0x00, 0x1c, 's',  'g',  'p',  'd',   // header
      0x00, 0x00, 0x00, 0x00,                          // version = 0, flags = 0
      's',  'e',  'i',  'g',                           // grouping_type
      0xff, 0xff, 0xff, 0xff,                          // count
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // part of one entry
  };
  TestParsing32bitOverflow<SampleGroupDescription>(
      kData, sizeof(kData), "Extreme SGPD count exceeds implementation limit.");
}

// Edges beyond the suite above: what outside input can do.
class BoxReaderEdgeTest : public BoxReaderTest {};

// Header reads at the top level: whole, waiting for more bytes, or refused.
TEST_F(BoxReaderEdgeTest, TopLevelHeaders) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool reader;
    bool err;
  };
  // Null without an error means wait. An 8-byte header, or 16 bytes with a 64-bit size, must be
  // complete before the size is judged. A size of 2^31 - 1 is still accepted and waited for, while
  // 2^31 is refused without waiting. An unknown type is not refused, nor logged, until its box is
  // whole.
  const Case kCases[] = {
      {"7 bytes", {0, 0, 0, 8, 'f', 'r', 'e'}, false, false},
      {"64-bit size, 12 bytes", {0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0}, false, false},
      {"64-bit size 2^31",
       {0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0x80, 0, 0, 0},
       false,
       true},
      {"size below header", {0, 0, 0, 4, 'f', 'r', 'e', 'e'}, false, true},
      {"64-bit size below header",
       {0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 8},
       false,
       true},
      {"size 2^31 - 1 in 9 bytes", {0x7f, 0xff, 0xff, 0xff, 'f', 'r', 'e', 'e', 0}, false, false},
      {"size 2^31", {0x80, 0, 0, 0, 'f', 'r', 'e', 'e'}, false, true},
      {"64-bit size 16", {0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 16}, true, false},
      {"unknown type, partial", {0, 0, 0, 9, 'a', 'b', 'c', 'd'}, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Starts as the opposite of the expected value, so a read that never sets the flag fails the
    // check.
    bool err = !c.err;
    std::unique_ptr<BoxReader> reader(Read(c.bytes, c.bytes.size(), &err));
    EXPECT_EQ(c.reader, !!reader);
    EXPECT_EQ(c.err, err);
  }
}

// The ninth byte completes the box, and now the same type that was left waiting in the partial
// case is refused and logged.
TEST_F(BoxReaderEdgeTest, UnknownTopLevelTypeOnceWhole) {
  std::vector<uint8_t> buf = {0, 0, 0, 9, 'a', 'b', 'c', 'd', 0};
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Unrecognized top-level box type abcd")));
  bool err;
  FourCC type;
  size_t size;
  EXPECT_FALSE(BoxReader::StartTopLevelBox(buf.data(), buf.size(), media_log_, &type, &size, &err));
  EXPECT_TRUE(err);
}

// A size of zero means that the box runs to the end. At the top level more bytes may follow, so it
// is refused, but in a closed list of boxes the end is known.
TEST_F(BoxReaderEdgeTest, SizeZeroRunsToEndOnlyAtEndOfStream) {
  std::vector<uint8_t> buf = {0, 0, 0, 0, 'f', 'r', 'e', 'e', 1, 2, 3, 4};
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(HasSubstr("ISO BMFF boxes that run to EOS are not supported")));
  bool err;
  EXPECT_FALSE(Read(buf, buf.size(), &err));
  EXPECT_TRUE(err);

  // At the end of the stream, as a child of concatenated boxes.
  std::unique_ptr<BoxReader> list(BoxReader::ReadConcatentatedBoxes(buf.data(), buf.size()));
  // The child spans all 12 bytes, which leaves four of payload. It is a 'free' box read as a
  // PsshBox, which works because ReadAllChildren does not compare types.
  std::vector<PsshBox> children;
  EXPECT_TRUE(list->ReadAllChildren(&children));
  ASSERT_EQ(1u, children.size());
  EXPECT_EQ(0x01020304u, children[0].val);
}

// One to seven bytes behind the last child are too few for another box header, so the scan must
// fail instead of ignoring them.
TEST_F(BoxReaderEdgeTest, ScanChildrenRefusesTrailingBytes) {
  for (uint8_t trailing = 1; trailing < 8; ++trailing) {
    std::vector<uint8_t> buf = {0, 0, 0, 0, 's', 'k', 'i', 'p', 0, 0, 0, 8, 'f', 'r', 'e', 'e'};
    buf.resize(buf.size() + trailing);
    // Has to follow the resize, so that the outer size counts the trailing bytes: 17 for the first
    // round, 23 for the last.
    buf[3] = static_cast<uint8_t>(buf.size());
    bool err;
    std::unique_ptr<BoxReader> reader(Read(buf, buf.size(), &err));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->ScanChildren()) << static_cast<int>(trailing);
  }
}

// Repeated reads of one type take the children in stream order. The third fails although a 'free'
// child is left, since its type does not match.
TEST_F(BoxReaderEdgeTest, ReadChildInFileOrderThenFails) {
  std::vector<uint8_t> buf = GetBuf();
  bool err;
  std::unique_ptr<BoxReader> reader(Read(buf, buf.size(), &err));
  ASSERT_TRUE(reader);
  ASSERT_TRUE(reader->SkipBytes(16) && reader->ScanChildren());
  PsshBox first, second, third;
  EXPECT_TRUE(reader->ReadChild(&first));
  EXPECT_TRUE(reader->ReadChild(&second));
  EXPECT_FALSE(reader->ReadChild(&third));
  EXPECT_EQ(0xdeadbeef, first.val);
  EXPECT_EQ(0xfacecafe, second.val);
}

// The 'free' child carries four payload bytes, so PsshBox could parse it. Only the type check can
// make the first read fail.
TEST_F(BoxReaderEdgeTest, CheckFourCCRefusesOtherTypes) {
  std::vector<uint8_t> buf = {0, 0, 0, 20, 's', 'k', 'i', 'p', 0, 0, 0, 12, 'f', 'r', 'e', 'e',
                              1, 2, 3, 4};
  bool err;
  std::unique_ptr<BoxReader> checked(Read(buf, buf.size(), &err));
  std::vector<PsshBox> children;
  EXPECT_FALSE(checked->ReadAllChildrenAndCheckFourCC(&children));

  // A new reader starts again at the front of the box, independent of how far the failed read got.
  std::unique_ptr<BoxReader> unchecked(Read(buf, buf.size(), &err));
  children.clear();
  EXPECT_TRUE(unchecked->ReadAllChildren(&children));
  ASSERT_EQ(1u, children.size());
  EXPECT_EQ(0x01020304u, children[0].val);
}

// The limit is inclusive: 16 bytes are there, 17 are not. The first four bytes are 0xfffffffe,
// which widens to -2 when signed and to 4294967294 when unsigned.
TEST(BufferReaderTest, LimitsAndWidening) {
  std::vector<uint8_t> buf(16, 0xff);
  buf[3] = 0xfe;
  BufferReader reader(buf.data(), buf.size());
  EXPECT_FALSE(reader.HasBytes(0x7fffffff));
  EXPECT_FALSE(reader.HasBytes(17));
  EXPECT_TRUE(reader.HasBytes(16));

  int64_t s = 0;
  ASSERT_TRUE(reader.Read4sInto8s(&s));
  EXPECT_EQ(-2, s);

  BufferReader again(buf.data(), buf.size());
  uint64_t u = 0;
  ASSERT_TRUE(again.Read4Into8(&u));
  EXPECT_EQ(4294967294u, u);

  // A failed read consumes nothing and leaves its output alone.
  uint64_t big = 7;
  // Four bytes read and ten skipped leave two, too few for the 8-byte read.
  ASSERT_TRUE(again.SkipBytes(10));
  EXPECT_FALSE(again.Read8(&big));
  EXPECT_EQ(7u, big);
  EXPECT_EQ(14u, again.pos());
}

// Four printable characters come out as text. One byte that is not printable turns the whole value
// into hexadecimal, without leading zeros, as 0x7f shows.
TEST(FourCCTest, ToString) {
  EXPECT_EQ("mvex", FourCCToString(FOURCC_MVEX));
  EXPECT_EQ("fake", FourCCToString(static_cast<FourCC>(0x66616b65)));
  EXPECT_EQ("0x66616b00", FourCCToString(static_cast<FourCC>(0x66616b00)));
  EXPECT_EQ("0x7f", FourCCToString(static_cast<FourCC>(0x7f)));
}

}  // namespace mp4
}  // namespace media
