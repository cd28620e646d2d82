#include "media/formats/mp4/box_definitions.h"

#include <stdint.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "gtest/gtest.h"

namespace media {
namespace mp4 {

namespace {

typedef std::vector<uint8_t> Bytes;

void Append(Bytes* out, const Bytes& more) {
  out->insert(out->end(), more.begin(), more.end());
}

Bytes U32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

Bytes U16(uint16_t v) { return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts)
    Append(&out, part);
  return out;
}

Bytes MakeBox(const char* type, const Bytes& payload) {
  Bytes out = U32(static_cast<uint32_t>(payload.size() + 8));
  out.insert(out.end(), type, type + 4);
  Append(&out, payload);
  return out;
}

Bytes MakeFullBox(const char* type, uint8_t version, uint32_t flags, const Bytes& payload) {
  return MakeBox(type, Cat({U32((static_cast<uint32_t>(version) << 24) | flags), payload}));
}

// Reads the one box in |bytes| into |box|.
template <typename T>
bool ParseBox(const Bytes& bytes, T* box) {
  std::unique_ptr<BoxReader> list(BoxReader::ReadConcatentatedBoxes(bytes.data(), bytes.size()));
  return list->ScanChildren() && list->ReadChild(box);
}

const Bytes kSystemId(16, 0x11);
const Bytes kKid1(16, 0x21);
const Bytes kKid2(16, 0x22);

}  // namespace

TEST(ProtectionSystemSpecificHeaderTest, RawBoxKeepsAnyVersionWhole) {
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
    ASSERT_EQ(c.ok, ParseBox(c.box, &pssh));
    if (!c.ok)
      continue;
    EXPECT_EQ(kSystemId, pssh.system_id);
    EXPECT_EQ(c.key_ids, pssh.key_ids.size());
    EXPECT_EQ(c.data, pssh.data);
  }
}

TEST(ProtectionSystemSpecificHeaderTest, ConcatenatedBoxesOfOtherTypesFailParsedForm) {
  Bytes boxes = Cat({MakeFullBox("pssh", 1, 0, Cat({kSystemId, U32(1), kKid1, U32(0)})),
                     MakeBox("free", {})});
  std::unique_ptr<BoxReader> list(BoxReader::ReadConcatentatedBoxes(boxes.data(), boxes.size()));
  std::vector<FullProtectionSystemSpecificHeader> headers;
  EXPECT_FALSE(list->ReadAllChildren(&headers));

  Bytes only_pssh = MakeFullBox("pssh", 1, 0, Cat({kSystemId, U32(1), kKid1, U32(0)}));
  list.reset(BoxReader::ReadConcatentatedBoxes(only_pssh.data(), only_pssh.size()));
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
  SampleEncryption empty;
  ASSERT_TRUE(ParseBox(MakeFullBox("senc", 0, 0, {}), &empty));
  EXPECT_FALSE(empty.use_subsample_encryption);
  EXPECT_TRUE(empty.sample_encryption_data.empty());

  SampleEncryption senc;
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
    entry.subsamples.resize(4);
    static const uint8_t kNothing = 0;
    BufferReader reader(c.record.empty() ? &kNothing : c.record.data(), c.record.size());
    ASSERT_EQ(c.ok, entry.Parse(&reader, c.iv_size, c.has_subsamples));
    if (!c.ok)
      continue;
    EXPECT_EQ(c.subsamples, entry.subsamples.size());
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(i < c.iv_size ? c.record[i] : 0, entry.initialization_vector[i]) << i;
  }
}

TEST(SampleEncryptionTest, TotalSizeOfSubsamples) {
  SampleEncryptionEntry entry;
  size_t total = 99;
  EXPECT_TRUE(entry.GetTotalSizeOfSubsamples(&total));
  EXPECT_EQ(0u, total);

  entry.subsamples = {{10, 20}, {0, 5}};
  EXPECT_TRUE(entry.GetTotalSizeOfSubsamples(&total));
  EXPECT_EQ(35u, total);
}

TEST(EditListTest, SignExtendsVersion0MediaTime) {
  EditList elst;
  ASSERT_TRUE(ParseBox(
      MakeFullBox("elst", 0, 0, Cat({U32(1), U32(10), U32(0xffffffff), U16(1), U16(0)})),
      &elst));
  ASSERT_EQ(1u, elst.edits.size());
  EXPECT_EQ(10u, elst.edits[0].segment_duration);
  EXPECT_EQ(-1, elst.edits[0].media_time);
  EXPECT_EQ(1, elst.edits[0].media_rate_integer);

  EXPECT_FALSE(ParseBox(MakeFullBox("elst", 1, 0, Cat({U32(2), Bytes(20, 0)})), &elst));
}

TEST(TrackFragmentHeaderTest, Flags) {
  TrackFragmentHeader tfhd;
  EXPECT_FALSE(ParseBox(MakeFullBox("tfhd", 0, 0x1, Cat({U32(1), U32(0), U32(0)})), &tfhd));

  TrackFragmentHeader plain;
  ASSERT_TRUE(ParseBox(MakeFullBox("tfhd", 0, 0x020000, U32(3)), &plain));
  EXPECT_EQ(3u, plain.track_id);
  EXPECT_EQ(0u, plain.sample_description_index);
  EXPECT_EQ(0u, plain.default_sample_duration);
  EXPECT_EQ(0u, plain.default_sample_size);
  EXPECT_FALSE(plain.has_default_sample_flags);

  TrackFragmentHeader all;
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
  ASSERT_TRUE(ParseBox(MakeFullBox("sdtp", 0, 0, {0x10, 0x20, 0x00}), &sdtp));
  EXPECT_EQ(kSampleDependsOnOthers, sdtp.sample_depends_on(0));
  EXPECT_EQ(kSampleDependsOnNoOther, sdtp.sample_depends_on(1));
  EXPECT_EQ(kSampleDependsOnUnknown, sdtp.sample_depends_on(2));
  EXPECT_EQ(kSampleDependsOnUnknown, sdtp.sample_depends_on(3));

  IndependentAndDisposableSamples bad;
  EXPECT_FALSE(ParseBox(MakeFullBox("sdtp", 0, 0, {0x30}), &bad));
  EXPECT_FALSE(ParseBox(MakeFullBox("sdtp", 1, 0, {0x10}), &bad));
  EXPECT_FALSE(ParseBox(MakeFullBox("sdtp", 0, 1, {0x10}), &bad));
}

namespace {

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
  ASSERT_TRUE(ParseBox(
      MakeFullBox("sbgp", 1, 0, Cat({U32(FOURCC_SEIG), U32(7), U32(1), U32(3), U32(0x10001)})),
      &sbgp));
  EXPECT_EQ(7u, sbgp.grouping_type_parameter);
  ASSERT_EQ(1u, sbgp.entries.size());
  EXPECT_EQ(3u, sbgp.entries[0].sample_count);
  EXPECT_EQ(0x10001u, sbgp.entries[0].group_description_index);

  SampleToGroup other;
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
  ASSERT_TRUE(ParseBox(MakeBox("traf", Cat({tfhd, tfdt, roll_sgpd, seig_sgpd})), &traf));
  EXPECT_TRUE(traf.runs.empty());
  EXPECT_EQ(0x100000002ull, traf.decode_time.decode_time);
  EXPECT_EQ(static_cast<uint32_t>(FOURCC_SEIG), traf.sample_group_description.grouping_type);
  EXPECT_EQ(1u, traf.sample_group_description.entries.size());

  TrackFragment no_tfdt;
  EXPECT_FALSE(ParseBox(MakeBox("traf", tfhd), &no_tfdt));
}

}  // namespace mp4
}  // namespace media
