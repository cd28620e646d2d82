/*
 * Builds MP4 boxes byte by byte, reads them back through the box types' Parse methods, and checks
 * either the fields or that the read is refused. Small builders make big-endian fields, Cat joins
 * them, MakeBox and MakeFullBox put a header in front, and builders such as Tkhd or Sinf compose
 * those into whole boxes. ParseBox reads a box from a plain list, while ParseBoxWithLog and the
 * fixture's Parse wrap it in a 'skip' box so that a media log can be passed in. That log is a
 * strict mock, so an expected message has to be registered before the read that causes it.
 * Table-driven tests compare fields only for cases whose read should succeed.
 */
#include "media/formats/mp4/box_definitions.h"

#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "base/command_line.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/media_switches.h"
#include "media/base/mock_media_log.h"

namespace media {
namespace mp4 {

namespace {

typedef std::vector<uint8_t> Bytes;

void Append(Bytes* out, const Bytes& more) {
  out->insert(out->end(), more.begin(), more.end());
}

// Big-endian, as MP4 stores its integers: U32(0x10001) gives 00 01 00 01.
Bytes U32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

Bytes U16(uint16_t v) { return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }

// Joins the parts in order with nothing between them; an empty part adds nothing. Cat({U32(2),
// U32(5)}) is eight bytes, a count of 2 followed by one value, which is how the short tables below
// are made.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts)
    Append(&out, part);
  return out;
}

Bytes MakeBox(const char* type, const Bytes& payload) {
  // The size field counts the 8 header bytes as well as the payload, so MakeBox("free", {}) is 8
  // bytes long and says so.
  Bytes out = U32(static_cast<uint32_t>(payload.size() + 8));
  // Copies exactly four characters and no terminator, so |type| must have at least four.
  out.insert(out.end(), type, type + 4);
  Append(&out, payload);
  return out;
}

// Puts version and flags in one word, version in the top 8 bits: version 1 with flags 0x2 gives
// 0x01000002. |flags| must fit in 24 bits or it would alter the version.
Bytes MakeFullBox(const char* type, uint8_t version, uint32_t flags, const Bytes& payload) {
  return MakeBox(type, Cat({U32((static_cast<uint32_t>(version) << 24) | flags), payload}));
}

// Reads the one box in |bytes| into |box|.
template <typename T>
bool ParseBox(const Bytes& bytes, T* box) {
  // The reader comes back as a raw pointer that the caller owns. This form takes no media log, so
  // boxes whose messages matter go through ParseBoxWithLog instead.
  std::unique_ptr<BoxReader> list(BoxReader::ReadConcatentatedBoxes(bytes.data(), bytes.size()));
  // The children have to be scanned before one can be looked up by its type. ReadChild finds the
  // box through T's BoxType(), so it suits only types with a fixed box type.
  return list->ScanChildren() && list->ReadChild(box);
}

// A different fill byte for each id, so that a field read from the wrong place compares unequal.
const Bytes kSystemId(16, 0x11);
const Bytes kKid1(16, 0x21);
const Bytes kKid2(16, 0x22);

}  // namespace

TEST(ProtectionSystemSpecificHeaderTest, RawBoxKeepsAnyVersionWhole) {
  // Version 2 is refused by the field-by-field form in the next test, but the raw form keeps it,
  // and the comparison covers the header too.
  Bytes box = MakeFullBox("pssh", 2, 0, Cat({kSystemId, {1, 2, 3}}));
  ProtectionSystemSpecificHeader pssh;
  ASSERT_TRUE(ParseBox(box, &pssh));
  EXPECT_EQ(box, pssh.raw_box);
}

TEST(ProtectionSystemSpecificHeaderTest, ParsedForms) {
  struct Case {
    const char* name;
    Bytes box;
    bool ok;
    size_t key_ids;
    Bytes data;
  };
  // Version 0 is system id, data size, data; version 1 puts a key id count and 16-byte ids before
  // the data size. A count of 0xffffffff with 20 bytes behind it must fail on the bytes present,
  // not be used to size a buffer. Unknown versions, nonzero flags, a data size of 3 over 2 bytes
  // and a 15-byte system id are refused as well.
  const Case kCases[] = {
      {"v0", MakeFullBox("pssh", 0, 0, Cat({kSystemId, U32(2), {7, 8}})), true, 0, {7, 8}},
      {"v1 two kids",
       MakeFullBox("pssh", 1, 0, Cat({kSystemId, U32(2), kKid1, kKid2, U32(0)})),
       true,
       2,
       {}},
      {"v1 no kids", MakeFullBox("pssh", 1, 0, Cat({kSystemId, U32(0), U32(1), {9}})), true, 0, {9}},
      {"v1 kid count beyond bytes",
       MakeFullBox("pssh", 1, 0, Cat({kSystemId, U32(0xffffffff), kKid1, U32(0)})),
       false,
       0,
       {}},
      {"v2", MakeFullBox("pssh", 2, 0, Cat({kSystemId, U32(0)})), false, 0, {}},
      {"flags", MakeFullBox("pssh", 0, 1, Cat({kSystemId, U32(0)})), false, 0, {}},
      {"data too long", MakeFullBox("pssh", 0, 0, Cat({kSystemId, U32(3), {1, 2}})), false, 0, {}},
      {"short system id", MakeFullBox("pssh", 0, 0, Bytes(15, 0)), false, 0, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FullProtectionSystemSpecificHeader pssh;
    // The trace names the failing case, and ASSERT ends the whole test there, so later cases do
    // not run after a mismatch.
    ASSERT_EQ(c.ok, ParseBox(c.box, &pssh));
    // After a refused read the fields carry no promise, so they are not compared.
    if (!c.ok)
      continue;
    EXPECT_EQ(kSystemId, pssh.system_id);
    EXPECT_EQ(c.key_ids, pssh.key_ids.size());
    EXPECT_EQ(c.data, pssh.data);
  }
}

// ReadAllChildren hands each box in the list to the same type without matching box types first.
// One 'free' box after a good 'pssh' is therefore enough to fail the whole read, because the type
// checks the box type itself.
TEST(ProtectionSystemSpecificHeaderTest, ConcatenatedBoxesOfOtherTypesFailParsedForm) {
  Bytes boxes = Cat({MakeFullBox("pssh", 1, 0, Cat({kSystemId, U32(1), kKid1, U32(0)})),
                     MakeBox("free", {})});
  std::unique_ptr<BoxReader> list(BoxReader::ReadConcatentatedBoxes(boxes.data(), boxes.size()));
  std::vector<FullProtectionSystemSpecificHeader> headers;
  EXPECT_FALSE(list->ReadAllChildren(&headers));

  Bytes only_pssh = MakeFullBox("pssh", 1, 0, Cat({kSystemId, U32(1), kKid1, U32(0)}));
  // Drops the first reader and starts on a list holding the 'pssh' alone.
  list.reset(BoxReader::ReadConcatentatedBoxes(only_pssh.data(), only_pssh.size()));
  // Clears whatever the failed read left behind, so the count of 1 below can come only from the
  // second list.
  headers.clear();
  ASSERT_TRUE(list->ReadAllChildren(&headers));
  ASSERT_EQ(1u, headers.size());
  ASSERT_EQ(1u, headers[0].key_ids.size());
  EXPECT_EQ(kKid1, headers[0].key_ids[0]);
}

TEST(SampleAuxiliaryInformationTest, Offsets) {
  struct Case {
    const char* name;
    Bytes box;
    bool ok;
    std::vector<uint64_t> offsets;
  };
  // The count is followed by 32-bit offsets in version 0 and 64-bit ones in version 1, where the
  // words 1 and 2 make 0x100000002. Flag 1 inserts two words, a type and its parameter, ahead of
  // the count: in "with type" the words 1 and 2 are skipped, the count is 1 and the offset 9.
  const Case kCases[] = {
      {"none", MakeFullBox("saio", 0, 0, U32(0)), true, {}},
      {"32-bit", MakeFullBox("saio", 0, 0, Cat({U32(2), U32(5), U32(0xffffffff)})), true,
       {5, 0xffffffffu}},
      {"64-bit", MakeFullBox("saio", 1, 0, Cat({U32(1), U32(1), U32(2)})), true, {0x100000002ull}},
      {"with type", MakeFullBox("saio", 0, 1, Cat({U32(1), U32(2), U32(1), U32(9)})), true, {9}},
      {"short table", MakeFullBox("saio", 0, 0, Cat({U32(2), U32(5)})), false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SampleAuxiliaryInformationOffset saio;
    ASSERT_EQ(c.ok, ParseBox(c.box, &saio));
    if (c.ok) {
      EXPECT_EQ(c.offsets, saio.offsets);
    }
  }
}

TEST(SampleAuxiliaryInformationTest, Sizes) {
  struct Case {
    const char* name;
    Bytes box;
    bool ok;
    uint8_t default_size;
    uint32_t count;
    Bytes sizes;
  };
  // A nonzero default size applies to all samples, so no table is read and the bytes {1, 2} after
  // the count are ignored. A default of 0 means one size byte per sample follows: two samples give
  // {16, 22}, while a count of 3 over the same two bytes fails. Flag 1 again adds two words in
  // front.
  const Case kCases[] = {
      {"default size, trailing bytes ignored",
       MakeFullBox("saiz", 0, 0, Cat({{8}, U32(3), {1, 2}})), true, 8, 3, {}},
      {"table", MakeFullBox("saiz", 0, 0, Cat({{0}, U32(2), {16, 22}})), true, 0, 2, {16, 22}},
      {"with type", MakeFullBox("saiz", 0, 1, Cat({U32(1), U32(2), {0}, U32(1), {4}})), true, 0,
       1, {4}},
      {"short table", MakeFullBox("saiz", 0, 0, Cat({{0}, U32(3), {16, 22}})), false, 0, 0, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SampleAuxiliaryInformationSize saiz;
    ASSERT_EQ(c.ok, ParseBox(c.box, &saiz));
    if (!c.ok)
      continue;
    EXPECT_EQ(c.default_size, saiz.default_sample_info_size);
    EXPECT_EQ(c.count, saiz.sample_count);
    EXPECT_EQ(c.sizes, saiz.sample_info_sizes);
  }
}

TEST(SampleEncryptionTest, KeepsPayloadRaw) {
  // A 'senc' with nothing after version and flags is accepted and leaves the data empty.
  SampleEncryption empty;
  ASSERT_TRUE(ParseBox(MakeFullBox("senc", 0, 0, {}), &empty));
  EXPECT_FALSE(empty.use_subsample_encryption);
  EXPECT_TRUE(empty.sample_encryption_data.empty());

  SampleEncryption senc;
  // Flag 2 is kUseSubsampleEncryption. The count promises one record and only two stray bytes
  // follow, yet the read succeeds: the payload is stored from the count onward and not interpreted
  // here.
  ASSERT_TRUE(ParseBox(MakeFullBox("senc", 0, 2, Cat({U32(1), {1, 2}})), &senc));
  EXPECT_TRUE(senc.use_subsample_encryption);
  EXPECT_EQ(Cat({U32(1), {1, 2}}), senc.sample_encryption_data);
}

TEST(SampleEncryptionTest, Entries) {
  const Bytes kIv8 = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    const char* name;
    Bytes record;
    uint8_t iv_size;
    bool has_subsamples;
    bool ok;
    size_t subsamples;
  };
  // A record is the IV, then, when subsamples are in use, a 16-bit count and 6 bytes for each:
  // 16-bit clear size, 32-bit cipher size. Two subsamples after an 8-byte IV make 8 + 2 + 12 = 22
  // bytes. An IV size of 12 is refused even though 12 bytes are there, and so is a subsample count
  // of 0. A count of 3 needs 18 bytes and has 6.
  const Case kCases[] = {
      {"iv 8", kIv8, 8, false, true, 0},
      {"iv 0", {}, 0, false, true, 0},
      {"iv 12", Bytes(12, 1), 12, false, false, 0},
      {"short iv", {1, 2}, 8, false, false, 0},
      {"subsamples", Cat({kIv8, U16(2), U16(10), U32(20), U16(0), U32(5)}), 8, true, true, 2},
      {"no subsamples", Cat({kIv8, U16(0)}), 8, true, false, 0},
      {"short subsamples", Cat({kIv8, U16(3), U16(10), U32(20)}), 8, true, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SampleEncryptionEntry entry;
    // Starts with leftover subsamples to show that Parse replaces them: "iv 8" must end with 0 and
    // "subsamples" with 2, not 4 or 6.
    entry.subsamples.resize(4);
    // data() of an empty vector may be null, so the "iv 0" case gives the reader a real address
    // with size 0.
    static const uint8_t kNothing = 0;
    BufferReader reader(c.record.empty() ? &kNothing : c.record.data(), c.record.size());
    ASSERT_EQ(c.ok, entry.Parse(&reader, c.iv_size, c.has_subsamples));
    if (!c.ok)
      continue;
    EXPECT_EQ(c.subsamples, entry.subsamples.size());
    // Bytes past the IV must read as 0. The condition also keeps record[i] within a record that is
    // shorter than 16 bytes.
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(i < c.iv_size ? c.record[i] : 0, entry.initialization_vector[i]) << i;
  }
}

TEST(SampleEncryptionTest, TotalSizeOfSubsamples) {
  SampleEncryptionEntry entry;
  // Starts at a value that is not the answer, so the 0 below proves that the total is written even
  // without subsamples.
  size_t total = 99;
  EXPECT_TRUE(entry.GetTotalSizeOfSubsamples(&total));
  EXPECT_EQ(0u, total);

  // Clear and cipher bytes both count: 10 + 20 + 0 + 5 = 35.
  entry.subsamples = {{10, 20}, {0, 5}};
  EXPECT_TRUE(entry.GetTotalSizeOfSubsamples(&total));
  EXPECT_EQ(35u, total);
}

TEST(EditListTest, SignExtendsVersion0MediaTime) {
  EditList elst;
  // Version 0 stores media_time in 32 bits. 0xffffffff has to become -1, the mark of an empty
  // edit; widened without its sign it would be 4294967295, a real and very late time.
  ASSERT_TRUE(ParseBox(
      MakeFullBox("elst", 0, 0, Cat({U32(1), U32(10), U32(0xffffffff), U16(1), U16(0)})),
      &elst));
  ASSERT_EQ(1u, elst.edits.size());
  EXPECT_EQ(10u, elst.edits[0].segment_duration);
  EXPECT_EQ(-1, elst.edits[0].media_time);
  EXPECT_EQ(1, elst.edits[0].media_rate_integer);

  // A version 1 entry takes 8 + 8 + 2 + 2 = 20 bytes, so two entries need 40 and the 20 present
  // are too few.
  EXPECT_FALSE(ParseBox(MakeFullBox("elst", 1, 0, Cat({U32(2), Bytes(20, 0)})), &elst));
}

TEST(TrackFragmentHeaderTest, Flags) {
  TrackFragmentHeader tfhd;
  // Flag 0x1 announces an explicit 64-bit base data offset. The box is refused for it, although
  // the eight bytes are there.
  EXPECT_FALSE(ParseBox(MakeFullBox("tfhd", 0, 0x1, Cat({U32(1), U32(0), U32(0)})), &tfhd));

  TrackFragmentHeader plain;
  // Flag 0x020000 adds no field, so the track id is the whole payload and the defaults stay 0.
  // has_default_sample_flags is what separates absent flags from flags equal to 0.
  ASSERT_TRUE(ParseBox(MakeFullBox("tfhd", 0, 0x020000, U32(3)), &plain));
  EXPECT_EQ(3u, plain.track_id);
  EXPECT_EQ(0u, plain.sample_description_index);
  EXPECT_EQ(0u, plain.default_sample_duration);
  EXPECT_EQ(0u, plain.default_sample_size);
  EXPECT_FALSE(plain.has_default_sample_flags);

  TrackFragmentHeader all;
  // 0x3a is 0x02 + 0x08 + 0x10 + 0x20: description index, duration, size and flags, stored in that
  // order after the track id.
  ASSERT_TRUE(ParseBox(
      MakeFullBox("tfhd", 0, 0x3a, Cat({U32(3), U32(2), U32(1024), U32(7), U32(0x10000)})),
      &all));
  EXPECT_EQ(2u, all.sample_description_index);
  EXPECT_EQ(1024u, all.default_sample_duration);
  EXPECT_EQ(7u, all.default_sample_size);
  EXPECT_TRUE(all.has_default_sample_flags);
  EXPECT_EQ(0x10000u, all.default_sample_flags);
}

TEST(TrackFragmentRunTest, Flags) {
  struct Case {
    const char* name;
    Bytes box;
    bool ok;
    uint32_t data_offset;
    std::vector<uint32_t> flags;
    std::vector<uint32_t> sizes;
    std::vector<int32_t> cts;
  };
  // Flag 0x1 adds the data offset, 0x4 the first sample's flags, and 0x200, 0x400 and 0x800
  // per-sample sizes, flags and composition offsets. With 0x4 alone sample_flags gets a single
  // entry, whatever the count, even 0. With 0x405 the table {1, 2} becomes {0x40, 2}. Offsets are
  // signed in version 0 too, so 0xfffffffe is -2. A count of 0xffffffff passes when no field is
  // stored per sample, but with four fields it would need 16 bytes for each and fails.
  const Case kCases[] = {
      {"first sample flags only", MakeFullBox("trun", 0, 0x4, Cat({U32(2), U32(0x40)})), true, 0,
       {0x40}, {}, {}},
      {"no samples, first flags", MakeFullBox("trun", 0, 0x4, Cat({U32(0), U32(0x40)})), true,
       0, {0x40}, {}, {}},
      {"first flags replace",
       MakeFullBox("trun", 0, 0x405, Cat({U32(2), U32(100), U32(0x40), U32(1), U32(2)})), true,
       100, {0x40, 2}, {}, {}},
      {"sizes and negative offsets v0",
       MakeFullBox("trun", 0, 0xa00, Cat({U32(1), U32(5), U32(0xfffffffe)})), true, 0, {}, {5},
       {-2}},
      {"negative offsets v1", MakeFullBox("trun", 1, 0x800, Cat({U32(1), U32(0xffffffff)})),
       true, 0, {}, {}, {-1}},
      {"huge count, no per-sample fields", MakeFullBox("trun", 0, 0, U32(0xffffffff)), true, 0,
       {}, {}, {}},
      {"huge count, four fields", MakeFullBox("trun", 0, 0xf00, Cat({U32(0xffffffff), U32(0)})),
       false, 0, {}, {}, {}},
      {"short table", MakeFullBox("trun", 0, 0x200, Cat({U32(2), U32(1)})), false, 0, {}, {}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TrackFragmentRun trun;
    ASSERT_EQ(c.ok, ParseBox(c.box, &trun));
    if (!c.ok)
      continue;
    EXPECT_EQ(c.data_offset, trun.data_offset);
    EXPECT_EQ(c.flags, trun.sample_flags);
    EXPECT_EQ(c.sizes, trun.sample_sizes);
    EXPECT_EQ(c.cts, trun.sample_composition_time_offsets);
  }
}

TEST(IndependentAndDisposableSamplesTest, DependsOn) {
  IndependentAndDisposableSamples sdtp;
  // The value sits in bits 4 and 5 of each sample's byte: 0x10 gives 1, 0x20 gives 2. Index 3 is
  // past the three samples read and answers unknown instead of reading beyond the vector.
  ASSERT_TRUE(ParseBox(MakeFullBox("sdtp", 0, 0, {0x10, 0x20, 0x00}), &sdtp));
  EXPECT_EQ(kSampleDependsOnOthers, sdtp.sample_depends_on(0));
  EXPECT_EQ(kSampleDependsOnNoOther, sdtp.sample_depends_on(1));
  EXPECT_EQ(kSampleDependsOnUnknown, sdtp.sample_depends_on(2));
  EXPECT_EQ(kSampleDependsOnUnknown, sdtp.sample_depends_on(3));

  IndependentAndDisposableSamples bad;
  // 0x30 gives the reserved value 3, which fails the whole box. A version or flags other than 0
  // fail it as well, even with a valid sample byte.
  EXPECT_FALSE(ParseBox(MakeFullBox("sdtp", 0, 0, {0x30}), &bad));
  EXPECT_FALSE(ParseBox(MakeFullBox("sdtp", 1, 0, {0x10}), &bad));
  EXPECT_FALSE(ParseBox(MakeFullBox("sdtp", 0, 1, {0x10}), &bad));
}

namespace {

// Makes exactly kEntrySize bytes: two leading bytes, the protection flag, the IV size and a
// 16-byte key id.
Bytes SeigEntry(uint8_t is_protected, uint8_t iv_size, uint8_t kid_byte) {
  return Cat({{0, 0, is_protected, iv_size}, Bytes(16, kid_byte)});
}

}  // namespace

TEST(SampleGroupDescriptionTest, SeigEntries) {
  struct Case {
    const char* name;
    Bytes box;
    bool ok;
    size_t entries;
  };
  // Version 0 entries are 20 bytes each. Version 1 adds a default length, and when that is 0 each
  // entry is preceded by its own. A length above 20 leaves padding to step over, 4 bytes for 24
  // and 1 for 21; a length of 19 cannot hold an entry and fails. Other groupings are accepted
  // unread, so 'roll' may claim 5 entries that are not there. Protection and a nonzero IV size
  // must come together.
  const Case kCases[] = {
      {"v0", MakeFullBox("sgpd", 0, 0, Cat({U32(FOURCC_SEIG), U32(1), SeigEntry(1, 8, 3)})), true,
       1},
      {"other grouping", MakeFullBox("sgpd", 0, 0, Cat({U32(FOURCC_ROLL), U32(5)})), true, 0},
      {"default length 19",
       MakeFullBox("sgpd", 1, 0, Cat({U32(FOURCC_SEIG), U32(19), U32(1), SeigEntry(0, 0, 0)})),
       false, 0},
      {"default length 24",
       MakeFullBox("sgpd", 1, 0,
                   Cat({U32(FOURCC_SEIG), U32(24), U32(2), SeigEntry(1, 8, 3), Bytes(4, 0xee),
                        SeigEntry(1, 16, 4), Bytes(4, 0xee)})),
       true, 2},
      {"description lengths",
       MakeFullBox("sgpd", 1, 0,
                   Cat({U32(FOURCC_SEIG), U32(0), U32(2), U32(21), SeigEntry(1, 8, 3), {0xee},
                        U32(20), SeigEntry(1, 16, 4)})),
       true, 2},
      {"description length 19",
       MakeFullBox("sgpd", 1, 0,
                   Cat({U32(FOURCC_SEIG), U32(0), U32(1), U32(19), SeigEntry(1, 8, 3)})),
       false, 0},
      {"protected without iv",
       MakeFullBox("sgpd", 0, 0, Cat({U32(FOURCC_SEIG), U32(1), SeigEntry(1, 0, 3)})), false, 0},
      {"clear with iv",
       MakeFullBox("sgpd", 0, 0, Cat({U32(FOURCC_SEIG), U32(1), SeigEntry(0, 8, 3)})), false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SampleGroupDescription sgpd;
    ASSERT_EQ(c.ok, ParseBox(c.box, &sgpd));
    if (!c.ok)
      continue;
    ASSERT_EQ(c.entries, sgpd.entries.size());
    if (c.entries == 2) {
      // Declared lengths are honoured: the second entry is found where its
      // length says, not 20 bytes after the first.
      EXPECT_EQ(8, sgpd.entries[0].iv_size);
      EXPECT_EQ(Bytes(16, 3), sgpd.entries[0].key_id);
      EXPECT_EQ(16, sgpd.entries[1].iv_size);
      EXPECT_EQ(Bytes(16, 4), sgpd.entries[1].key_id);
    }
  }
}

TEST(SampleToGroupTest, SeigEntries) {
  SampleToGroup sbgp;
  // Version 1 has the extra parameter word, 7 here, before the count. The index 0x10001 is
  // kFragmentGroupDescriptionIndexBase plus 1, which means the first description in the fragment's
  // own 'sgpd' and not in the track's.
  ASSERT_TRUE(ParseBox(
      MakeFullBox("sbgp", 1, 0, Cat({U32(FOURCC_SEIG), U32(7), U32(1), U32(3), U32(0x10001)})),
      &sbgp));
  EXPECT_EQ(7u, sbgp.grouping_type_parameter);
  ASSERT_EQ(1u, sbgp.entries.size());
  EXPECT_EQ(3u, sbgp.entries[0].sample_count);
  EXPECT_EQ(0x10001u, sbgp.entries[0].group_description_index);

  SampleToGroup other;
  // The impossible count is harmless because entries of a grouping other than 'seig' are not read.
  ASSERT_TRUE(ParseBox(MakeFullBox("sbgp", 0, 0, Cat({U32(FOURCC_ROLL), U32(0xffffffff)})),
                       &other));
  EXPECT_TRUE(other.entries.empty());
}

TEST(TrackFragmentTest, ChildrenAndSeigSelection) {
  const Bytes tfhd = MakeFullBox("tfhd", 0, 0, U32(1));
  const Bytes tfdt = MakeFullBox("tfdt", 1, 0, Cat({U32(1), U32(2)}));
  const Bytes roll_sgpd = MakeFullBox("sgpd", 0, 0, Cat({U32(FOURCC_ROLL), U32(0)}));
  const Bytes seig_sgpd =
      MakeFullBox("sgpd", 0, 0, Cat({U32(FOURCC_SEIG), U32(1), SeigEntry(1, 8, 3)}));

  TrackFragment traf;
  // The 'roll' description comes first on purpose: simply keeping the first 'sgpd' would leave the
  // fragment without its key information. A fragment with no runs is accepted.
  ASSERT_TRUE(ParseBox(MakeBox("traf", Cat({tfhd, tfdt, roll_sgpd, seig_sgpd})), &traf));
  EXPECT_TRUE(traf.runs.empty());
  EXPECT_EQ(0x100000002ull, traf.decode_time.decode_time);
  EXPECT_EQ(static_cast<uint32_t>(FOURCC_SEIG), traf.sample_group_description.grouping_type);
  EXPECT_EQ(1u, traf.sample_group_description.entries.size());

  // Unlike the runs, the decode time is required, so a 'traf' holding only its header fails.
  TrackFragment no_tfdt;
  EXPECT_FALSE(ParseBox(MakeBox("traf", tfhd), &no_tfdt));
}

namespace {

Bytes U64(uint64_t v) { return Cat({U32(static_cast<uint32_t>(v >> 32)), U32(static_cast<uint32_t>(v))}); }

// Leaves out the terminating 0; tests that need one add it themselves.
Bytes Text(const char* text) { return Bytes(text, text + strlen(text)); }

// Reads the one box in |bytes| into |box|, logging to |media_log|: a 'skip'
// box around it makes a reader whose child it is.
template <typename T>
bool ParseBoxWithLog(const Bytes& bytes, T* box, const scoped_refptr<MediaLog>& media_log) {
  // Has to outlive |outer|, which is given only a pointer and a size; being declared first, it is
  // destroyed last.
  Bytes wrapped = MakeBox("skip", bytes);
  bool err = false;
  std::unique_ptr<BoxReader> outer(
      BoxReader::ReadTopLevelBox(wrapped.data(), wrapped.size(), media_log, &err));
  // |outer| is tested first because the top-level read can yield null.
  return outer && outer->ScanChildren() && outer->ReadChild(box);
}

Bytes Tkhd(uint32_t width, uint32_t height) {
  // Version 0 layout with a fixed track id of 7. Width and height go in as raw 16.16 values so
  // that a test can pick the fraction.
  return MakeFullBox("tkhd", 0, 0,
                     Cat({U32(0), U32(0), U32(7), U32(0), U32(0), Bytes(8, 0), U16(0), U16(0),
                          U16(0), U16(0), Bytes(36, 0), U32(width), U32(height)}));
}

Bytes Mdhd(uint8_t version, uint32_t timescale, uint16_t language) {
  // Version 1 widens the two times and the duration to 64 bits but keeps the timescale at 32.
  // Creation, modification and duration are 1, 2 and 3 in both forms.
  Bytes times = version == 1 ? Cat({U64(1), U64(2), U32(timescale), U64(3)})
                             : Cat({U32(1), U32(2), U32(timescale), U32(3)});
  return MakeFullBox("mdhd", version, 0, Cat({times, U16(language), U16(0)}));
}

Bytes Mvhd(uint8_t version, uint32_t timescale, uint64_t duration) {
  // Version 0 has room for only the low 32 bits of |duration|.
  Bytes times = version == 1 ? Cat({U64(0), U64(0), U32(timescale), U64(duration)})
                             : Cat({U32(0), U32(0), U32(timescale),
                                    U32(static_cast<uint32_t>(duration))});
  return MakeFullBox("mvhd", version, 0,
                     Cat({times, U32(0x10000), U16(0x100), Bytes(10 + 36 + 24, 0), U32(2)}));
}

Bytes Hdlr(const char* type, const Bytes& name) {
  // |name| is added as given, so the caller decides whether it has a terminator, a length byte or
  // nothing.
  return MakeFullBox("hdlr", 0, 0, Cat({U32(0), Text(type), Bytes(12, 0), name}));
}

// A video sample entry of |format| 640x360 with |children|.
Bytes VideoEntry(const char* format, const Bytes& children) {
  // The fixed part before the children is 6 + 2 + 16 + 4 + 50 = 78 bytes. A wrong filler length
  // here would make the child boxes start at the wrong byte.
  return MakeBox(format, Cat({Bytes(6, 0), U16(1), Bytes(16, 0), U16(640), U16(360),
                              Bytes(50, 0), children}));
}

Bytes AudioEntry(const char* format, uint32_t samplerate, const Bytes& children) {
  // |samplerate| is the raw 16.16 value, so the rate in Hz belongs in the upper half.
  return MakeBox(format, Cat({Bytes(6, 0), U16(1), Bytes(8, 0), U16(2), U16(16), Bytes(4, 0),
                              U32(samplerate), children}));
}

Bytes Sinf(const char* original, const char* scheme, const Bytes& schi) {
  // |schi| is a complete box, or empty to leave it out.
  return MakeBox("sinf", Cat({MakeBox("frma", Text(original)),
                              MakeFullBox("schm", 0, 0, Cat({Text(scheme), U32(0x10000)})),
                              schi}));
}

Bytes Tenc(uint8_t is_protected, uint8_t iv_size) {
  // Same 20-byte layout as a 'seig' entry, with a key id of its own to compare against.
  return MakeFullBox("tenc", 0, 0, Cat({{0, 0, is_protected, iv_size}, Bytes(16, 0x5a)}));
}

// Includes the 8-byte box header, which the bare-record test at the end has to skip.
const Bytes kAvcC = MakeBox("avcC", {1, 0x64, 0, 0x1e, 0xff, 0xe1, 0, 5, 0x67, 0x64, 0, 0x1e, 0xac,
                                     1, 0, 2, 0x68, 0xee});

}  // namespace

TEST(TrackHeaderTest, RoundsToWholePixels) {
  // Rounds to the nearest pixel with halves going up: 80 plus 0x8000/0x10000 gives 81, one unit
  // less gives 80. The largest value must give 65536; adding 0x8000 in 32 bits would wrap and give
  // 0.
  const struct {
    uint32_t fixed;
    uint32_t pixels;
  } kCases[] = {{80 << 16, 80}, {(80 << 16) + 0x8000, 81}, {(80 << 16) + 0x7fff, 80},
                {0xffffffffu, 65536}};
  for (const auto& c : kCases) {
    TrackHeader tkhd;
    ASSERT_TRUE(ParseBox(Tkhd(c.fixed, c.fixed), &tkhd));
    EXPECT_EQ(7u, tkhd.track_id);
    EXPECT_EQ(c.pixels, tkhd.width) << c.fixed;
    EXPECT_EQ(c.pixels, tkhd.height) << c.fixed;
  }
}

TEST(MediaHeaderTest, Language) {
  // Three 5-bit values, each a letter's distance from 0x60: 0x15c7 holds 5, 14 and 7, which is
  // "eng". 0x95c7 differs only in the unused top bit, which is ignored. A value outside 1 to 26 in
  // any place makes the whole code "und"; 0x1407 has a 0 in the middle.
  const struct {
    uint16_t code;
    const char* language;
  } kCases[] = {{0x15c7, "eng"}, {0x95c7, "eng"}, {0, "und"}, {0x7fff, "und"}, {0x1407, "und"}};
  for (const auto& c : kCases) {
    MediaHeader mdhd;
    ASSERT_TRUE(ParseBox(Mdhd(0, 1000, c.code), &mdhd));
    EXPECT_EQ(c.language, mdhd.language()) << c.code;
  }
  MediaHeader v1;
  ASSERT_TRUE(ParseBox(Mdhd(1, 48000, 0x15c7), &v1));
  EXPECT_EQ(48000u, v1.timescale);
  EXPECT_EQ(3u, v1.duration);
}

// Every time of a track or movie is divided by its timescale.
TEST(MediaHeaderTest, RefusesZeroTimescale) {
  MediaHeader mdhd;
  EXPECT_FALSE(ParseBox(Mdhd(0, 0, 0x15c7), &mdhd));
  MovieHeader mvhd;
  EXPECT_FALSE(ParseBox(Mvhd(0, 0, 10), &mvhd));
}

TEST(MovieHeaderTest, Durations) {
  // The all-ones duration is kept at its stored width: 4294967295 in version 0, the 64-bit maximum
  // in version 1. Code that treats all ones as unknown therefore has to look at |version| too.
  MovieHeader v0;
  ASSERT_TRUE(ParseBox(Mvhd(0, 1000, 0xffffffffu), &v0));
  EXPECT_EQ(0, v0.version);
  EXPECT_EQ(4294967295u, v0.duration);
  EXPECT_EQ(2u, v0.next_track_id);

  MovieHeader v1;
  ASSERT_TRUE(ParseBox(Mvhd(1, 1000, ~0ull), &v1));
  EXPECT_EQ(1, v1.version);
  EXPECT_EQ(~0ull, v1.duration);
}

TEST(HandlerReferenceTest, NamesAndTypes) {
  // Names come either ended by a 0 or led by a length byte. The length 5 fits "Sound", while 6
  // runs past the box and fails. Only the last 0 is dropped, so "a", 0, "b", 0 keeps its inner 0
  // and has length 3. 'hint' still reads successfully, with type kInvalid, so that the track can
  // be passed over rather than fail the movie.
  const struct {
    const char* type;
    Bytes name_bytes;
    bool ok;
    TrackType track_type;
    std::string name;
  } kCases[] = {
      {"vide", Cat({Text("VideoHandler"), {0}}), true, kVideo, "VideoHandler"},
      {"soun", Cat({{5}, Text("Sound")}), true, kAudio, "Sound"},
      {"soun", Cat({{6}, Text("Sound")}), false, kInvalid, ""},
      {"text", {}, true, kText, ""},
      {"subt", {0}, true, kText, ""},
      {"meta", Cat({Text("a"), {0}, Text("b"), {0}}), true, kText, std::string("a\0b", 3)},
      {"hint", {}, true, kInvalid, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    HandlerReference hdlr;
    ASSERT_EQ(c.ok, ParseBox(Hdlr(c.type, c.name_bytes), &hdlr));
    if (!c.ok)
      continue;
    EXPECT_EQ(c.track_type, hdlr.type);
    EXPECT_EQ(c.name, hdlr.name);
  }
}

TEST(MovieTest, RequiresTracksAndExtends) {
  // With a strict mock an unexpected message fails the test, so the first two reads also prove
  // that nothing is logged.
  scoped_refptr<testing::StrictMock<MockMediaLog>> media_log(
      new testing::StrictMock<MockMediaLog>());
  // This is for track 1 while Tkhd writes track 7. Reading the movie does not match the two ids.
  const Bytes trex = MakeFullBox("trex", 0, 0, Cat({U32(1), U32(1), U32(0), U32(0), U32(0)}));
  const Bytes trak = MakeBox(
      "trak", Cat({Tkhd(0, 0), MakeBox("mdia", Cat({Mdhd(0, 1000, 0), Hdlr("meta", {}),
                                                     MakeBox("minf", MakeBox("stbl",
                                                       MakeBox("stsd", Cat({U32(0), U32(0)})))
                                                     )}))}));
  Movie movie;
  ASSERT_TRUE(ParseBoxWithLog(
      MakeBox("moov", Cat({Mvhd(0, 1000, 0), trak, MakeBox("mvex", trex)})), &movie, media_log));
  EXPECT_EQ(1u, movie.tracks.size());
  EXPECT_EQ(kText, movie.tracks[0].media.handler.type);
  // The 'mvex' holds no header of its own; that is allowed and leaves the duration at 0.
  EXPECT_EQ(0u, movie.extends.header.fragment_duration);

  Movie no_trak;
  EXPECT_FALSE(
      ParseBoxWithLog(MakeBox("moov", Cat({Mvhd(0, 1000, 0), MakeBox("mvex", trex)})), &no_trak,
                      media_log));

  // Missing here, and failing (no 'trex') below.
  EXPECT_CALL(*media_log, DoAddEventLogString(testing::HasSubstr("Detected unfragmented MP4.")))
      .Times(2);
  Movie unfragmented;
  EXPECT_FALSE(ParseBoxWithLog(MakeBox("moov", Cat({Mvhd(0, 1000, 0), trak})), &unfragmented,
                               media_log));

  Movie no_trex;
  EXPECT_FALSE(ParseBoxWithLog(
      MakeBox("moov", Cat({Mvhd(0, 1000, 0), trak, MakeBox("mvex", {})})), &no_trex, media_log));
}

// Reads single sample entries with a strict media log shared by the steps of a test. A refusal
// without a preceding ExpectLog therefore also has to be silent.
class SampleEntryTest : public testing::Test {
 protected:
  SampleEntryTest() : media_log_(new testing::StrictMock<MockMediaLog>()) {}

  // Expects exactly one message containing |text|, so it goes before the Parse call that logs it.
  void ExpectLog(const char* text) {
    EXPECT_CALL(*media_log_, DoAddEventLogString(testing::HasSubstr(text)));
  }

  template <typename T>
  bool Parse(const Bytes& entry, T* out) {
    Bytes wrapped = MakeBox("skip", entry);
    bool err = false;
    std::unique_ptr<BoxReader> outer(
        BoxReader::ReadTopLevelBox(wrapped.data(), wrapped.size(), media_log_, &err));
    // A sample entry's box type is its format, so it cannot be looked up by type with ReadChild.
    // All children are read as T instead, and exactly one must come out.
    std::vector<T> entries;
    if (!outer || !outer->ReadAllChildren(&entries) || entries.size() != 1)
      return false;
    *out = entries[0];
    return true;
  }

  scoped_refptr<testing::StrictMock<MockMediaLog>> media_log_;
};

TEST_F(SampleEntryTest, Video) {
  VideoSampleEntry avc1;
  ASSERT_TRUE(Parse(VideoEntry("avc1", kAvcC), &avc1));
  EXPECT_EQ(kCodecH264, avc1.video_codec);
  EXPECT_EQ(H264PROFILE_HIGH, avc1.video_codec_profile);
  EXPECT_TRUE(avc1.frame_bitstream_converter);
  // Without a 'pasp' box the pixels are taken as square, 1:1.
  EXPECT_EQ(1u, avc1.pixel_aspect.h_spacing);
  EXPECT_EQ(1u, avc1.pixel_aspect.v_spacing);
  EXPECT_TRUE(avc1.IsFormatValid());

  VideoSampleEntry pasp;
  ASSERT_TRUE(
      Parse(VideoEntry("avc3", Cat({MakeBox("pasp", Cat({U32(4), U32(3)})), kAvcC})), &pasp));
  EXPECT_EQ(4u, pasp.pixel_aspect.h_spacing);
  EXPECT_EQ(3u, pasp.pixel_aspect.v_spacing);

  // The configuration record is required for this format, and its absence is refused without a
  // message.
  VideoSampleEntry no_avcc;
  EXPECT_FALSE(Parse(VideoEntry("avc1", {}), &no_avcc));

  ExpectLog("Parse unsupported video format hev1");
  VideoSampleEntry hevc;
  EXPECT_FALSE(Parse(VideoEntry("hev1", {}), &hevc));
}

TEST_F(SampleEntryTest, Vp9BehindItsSwitch) {
  // The first byte after version and flags is the profile: 2 is accepted below and 4 refused.
  const Bytes vpcc = MakeFullBox("vpcC", 1, 0, {2, 0, 0, 0});
  ExpectLog("VP9 in MP4 is not enabled.");
  VideoSampleEntry disabled;
  EXPECT_FALSE(Parse(VideoEntry("vp09", vpcc), &disabled));

  // The command line is shared by the whole process, so it is copied here and put back at the end;
  // otherwise the switch would stay on for tests that run later.
  const base::CommandLine saved = *base::CommandLine::ForCurrentProcess();
  base::CommandLine::ForCurrentProcess()->AppendSwitch(switches::kEnableVp9InMp4);
  VideoSampleEntry vp9;
  ASSERT_TRUE(Parse(VideoEntry("vp09", vpcc), &vp9));
  EXPECT_EQ(kCodecVP9, vp9.video_codec);
  EXPECT_EQ(VP9PROFILE_PROFILE2, vp9.video_codec_profile);
  // VP9 frames go to the decoder as they are, so no converter is set, unlike for 'avc1' above.
  EXPECT_FALSE(vp9.frame_bitstream_converter);

  ExpectLog("Unsupported VP9 profile: 4");
  VideoSampleEntry profile4;
  EXPECT_FALSE(Parse(VideoEntry("vp09", MakeFullBox("vpcC", 1, 0, {4, 0, 0, 0})), &profile4));
  *base::CommandLine::ForCurrentProcess() = saved;
}

TEST_F(SampleEntryTest, ProtectionSchemes) {
  // An encrypted entry needs at least one supported scheme; with only 'cbcs' it fails.
  VideoSampleEntry cbcs_only;
  EXPECT_FALSE(Parse(VideoEntry("encv", Cat({Sinf("avc1", "cbcs", {}), kAvcC})), &cbcs_only));

  VideoSampleEntry cenc_second;
  // The unsupported scheme comes first and must be passed over. The two 'sinf' boxes name
  // different formats, avc1 and avc3, so the format check below shows which one was kept.
  ASSERT_TRUE(Parse(VideoEntry("encv", Cat({Sinf("avc1", "cbcs", {}),
                                           Sinf("avc3", "cenc", MakeBox("schi", Tenc(1, 8))),
                                           kAvcC})),
                    &cenc_second));
  EXPECT_TRUE(cenc_second.sinf.HasSupportedScheme());
  EXPECT_EQ(FOURCC_AVC3, cenc_second.sinf.format.format);
  EXPECT_TRUE(cenc_second.sinf.info.track_encryption.is_encrypted);
  EXPECT_EQ(8, cenc_second.sinf.info.track_encryption.default_iv_size);
  EXPECT_EQ(Bytes(16, 0x5a), cenc_second.sinf.info.track_encryption.default_kid);

  // The rule is the one for 'seig' entries: a protected track needs a nonzero IV size, a clear one
  // must have 0.
  const struct {
    uint8_t is_protected;
    uint8_t iv_size;
    bool ok;
  } kTencCases[] = {{1, 8, true}, {1, 16, true}, {1, 0, false}, {0, 8, false}, {0, 0, true}};
  for (const auto& c : kTencCases) {
    TrackEncryption tenc;
    EXPECT_EQ(c.ok, ParseBox(Tenc(c.is_protected, c.iv_size), &tenc))
        << static_cast<int>(c.is_protected) << " " << static_cast<int>(c.iv_size);
  }
}

TEST_F(SampleEntryTest, Audio) {
  AudioSampleEntry no_esds;
  // 0xac440000 shifted down by 16 bits is 0xac44, or 44100 Hz. A missing 'esds' is accepted and
  // leaves the object type at 0.
  ASSERT_TRUE(Parse(AudioEntry("mp4a", 0xac440000u, {}), &no_esds));
  EXPECT_EQ(44100u, no_esds.samplerate);
  EXPECT_EQ(0, no_esds.esds.object_type);
  EXPECT_EQ(16, no_esds.samplesize);

  // An 'esds' holding AAC-LC, 44100 Hz stereo.
  const Bytes esds = MakeFullBox(
      "esds", 0, 0,
      Cat({{0x03, 0x19, 0x00, 0x01, 0x00, 0x04, 0x11, 0x40, 0x15}, Bytes(11, 0),
           {0x05, 0x02, 0x12, 0x10}}));
  AudioSampleEntry aac;
  ASSERT_TRUE(Parse(AudioEntry("mp4a", 0xac440000u, esds), &aac));
  EXPECT_EQ(0x40, aac.esds.object_type);
  EXPECT_EQ(44100, aac.esds.aac.GetOutputSamplesPerSecond(false));

  AudioSampleEntry enca;
  // The entry says 48000 Hz while its 'esds' says 44100. |samplerate| keeps the entry's own value,
  // so the two can differ.
  ASSERT_TRUE(Parse(AudioEntry("enca", 0xbb800000u,
                               Cat({Sinf("mp4a", "cenc", MakeBox("schi", Tenc(1, 16))), esds})),
                    &enca));
  EXPECT_EQ(48000u, enca.samplerate);
  EXPECT_EQ(FOURCC_MP4A, enca.sinf.format.format);
}

TEST(SampleDescriptionTest, EntriesPresentAreTheEntries) {
  SampleDescription stsd;
  // Has to be set before the read, since it decides how the entries are read.
  stsd.type = kVideo;
  // The count says 2 but one entry follows: the entries found decide, not the count.
  ASSERT_TRUE(ParseBox(MakeBox("stsd", Cat({U32(0), U32(2), VideoEntry("avc1", kAvcC)})), &stsd));
  EXPECT_EQ(1u, stsd.video_entries.size());

  SampleDescription text;
  text.type = kText;
  // Entries of a text track are left unread, so the unknown 'tx3g' does not fail the box.
  ASSERT_TRUE(ParseBox(MakeBox("stsd", Cat({U32(0), U32(1), MakeBox("tx3g", {})})), &text));
  EXPECT_TRUE(text.video_entries.empty());
  EXPECT_TRUE(text.audio_entries.empty());
}

TEST(SampleTableTest, KeepsTheSeigDescription) {
  const Bytes stsd = MakeBox("stsd", Cat({U32(0), U32(0)}));
  const Bytes roll = MakeFullBox("sgpd", 0, 0, Cat({U32(FOURCC_ROLL), U32(0)}));
  const Bytes seig = MakeFullBox("sgpd", 0, 0, Cat({U32(FOURCC_SEIG), U32(1), SeigEntry(1, 8, 9)}));
  SampleTable both;
  // As in a fragment, the 'seig' description is kept whatever comes before it.
  ASSERT_TRUE(ParseBox(MakeBox("stbl", Cat({stsd, roll, seig})), &both));
  EXPECT_EQ(1u, both.sample_group_description.entries.size());

  SampleTable neither;
  // With only 'roll' present the table still reads, and the empty entry list tells that there is
  // no 'seig' group.
  ASSERT_TRUE(ParseBox(MakeBox("stbl", Cat({stsd, roll})), &neither));
  EXPECT_TRUE(neither.sample_group_description.entries.empty());
}

TEST(AVCDecoderConfigurationRecordTest, BoxAndBareFormsAgree) {
  AVCDecoderConfigurationRecord box;
  ASSERT_TRUE(ParseBox(kAvcC, &box));
  AVCDecoderConfigurationRecord bare;
  // Steps over the 8 header bytes, since the bare form starts at the record itself and takes its
  // length as an int.
  ASSERT_TRUE(bare.Parse(kAvcC.data() + 8, static_cast<int>(kAvcC.size() - 8)));
  EXPECT_EQ(box.profile_indication, bare.profile_indication);
  EXPECT_EQ(4, box.length_size);
  EXPECT_EQ(box.sps_list, bare.sps_list);
  EXPECT_EQ(box.pps_list, bare.pps_list);
  // Empty input is refused, not read as an empty record.
  EXPECT_FALSE(bare.Parse(nullptr, 0));
}

}  // namespace mp4
}  // namespace media
