/*
 * Feeds hand-built 'pssh' boxes to GetKeyIdsForCommonSystemId(). Pssh() lays out a well-formed
 * box, or one with a false KID count, and Concat() puts boxes back to back; the refusal test also
 * damages single bytes of finished boxes. Both tests run a table of named cases and start from a
 * filled key id list, to see whether it is replaced or left alone.
 */
#include "media/cdm/cenc_utils.h"

#include <stdint.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace media {

namespace {

const std::vector<uint8_t> kCommonSystemId = {0x10, 0x77, 0xef, 0xec, 0xc0, 0xb2, 0x4d, 0x02,
                                              0xac, 0xe3, 0x3c, 0x1e, 0x52, 0xe2, 0xfb, 0x4b};
const std::vector<uint8_t> kOtherSystemId(16, 0x5a);

std::vector<uint8_t> KeyId(uint8_t fill) {
  return std::vector<uint8_t>(16, fill);
}

// Most significant byte first, as MP4 stores integers: 0x01020304 appends 1, 2, 3, 4.
void AppendU32(uint32_t value, std::vector<uint8_t>* out) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out->push_back(static_cast<uint8_t>(value >> shift));
}

// A 'pssh' box of the given fields; a KID count of -1 means the number of
// |key_ids|.
std::vector<uint8_t> Pssh(uint8_t version,
                          const std::vector<uint8_t>& system_id,
                          const KeyIdList& key_ids,
                          const std::vector<uint8_t>& data = {},
                          uint32_t flags = 0,
                          int64_t kid_count = -1) {
  std::vector<uint8_t> payload;
  // The version takes the top byte and the flags the low 24 bits: version 1 with flags 1 gives
  // 0x01000001.
  AppendU32((uint32_t{version} << 24) | flags, &payload);
  payload.insert(payload.end(), system_id.begin(), system_id.end());
  // Version 0 has neither count nor list, so |key_ids| is ignored for it.
  if (version > 0) {
    // |kid_count| is 64 bits wide so that -1 stays distinct from each 32-bit count, 0xffffffff
    // included.
    AppendU32(kid_count < 0 ? key_ids.size() : static_cast<uint32_t>(kid_count), &payload);
    for (const std::vector<uint8_t>& key_id : key_ids)
      payload.insert(payload.end(), key_id.begin(), key_id.end());
  }
  AppendU32(data.size(), &payload);
  payload.insert(payload.end(), data.begin(), data.end());

  std::vector<uint8_t> box;
  // The size counts its own 8-byte header. With one key id and no data the payload is 4 + 16 + 4 +
  // 16 + 4 = 44 bytes, so the box is 52.
  AppendU32(8 + payload.size(), &box);
  box.insert(box.end(), {'p', 's', 's', 'h'});
  box.insert(box.end(), payload.begin(), payload.end());
  return box;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> first, const std::vector<uint8_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

TEST(CencUtilsTest, KeyIdsOfTheCommonSystem) {
  const struct {
    const char* name;
    std::vector<uint8_t> input;
    KeyIdList key_ids;
  } kCases[] = {
      {"one box", Pssh(1, kCommonSystemId, {KeyId(1), KeyId(2)}), {KeyId(1), KeyId(2)}},
      {"with data", Pssh(1, kCommonSystemId, {KeyId(1)}, {9, 9, 9}), {KeyId(1)}},
      {"version 0 lists none", Pssh(0, kCommonSystemId, {}), {}},
      {"no ids", Pssh(1, kCommonSystemId, {}), {}},
      {"other systems are skipped",
       Concat(Pssh(1, kOtherSystemId, {KeyId(7)}), Pssh(1, kCommonSystemId, {KeyId(3)})),
       {KeyId(3)}},
      {"several boxes in order",
       Concat(Pssh(1, kCommonSystemId, {KeyId(4)}), Pssh(1, kCommonSystemId, {KeyId(5)})),
       {KeyId(4), KeyId(5)}},
  };
  for (const auto& test : kCases) {
    // Success must replace this entry, not append to it, even when the result is an empty list.
    KeyIdList key_ids = {KeyId(0xee)};
    EXPECT_TRUE(GetKeyIdsForCommonSystemId(test.input, &key_ids)) << test.name;
    EXPECT_EQ(test.key_ids, key_ids) << test.name;
  }
}

TEST(CencUtilsTest, RefusesWhatIsNotWholePsshBoxes) {
  const std::vector<uint8_t> box = Pssh(1, kCommonSystemId, {KeyId(1)});
  const std::vector<uint8_t> truncated(box.begin(), box.end() - 1);
  std::vector<uint8_t> oversized = box;
  // Byte 3 is the lowest of the size: 52 becomes 53, one more than the input holds.
  oversized[3] += 1;
  std::vector<uint8_t> undersized = box;
  // Less than the 8 bytes of the header itself.
  undersized[3] = 4;
  std::vector<uint8_t> huge_size = box;
  // Sets the top byte, making the size 0xff000034.
  huge_size[0] = 0xff;
  // A data size of 2 with the data missing.
  const std::vector<uint8_t> with_data = Pssh(0, kCommonSystemId, {}, {1, 2});
  std::vector<uint8_t> data_past_the_end(with_data.begin(), with_data.end() - 2);
  // Shrinks the box size from 34 to 32 to match the bytes left, so that only the inner data size
  // is wrong.
  data_past_the_end[3] -= 2;
  std::vector<uint8_t> free_box = {0, 0, 0, 8, 'f', 'r', 'e', 'e'};

  // A box whose KID count runs past its own size into the box after it.
  std::vector<uint8_t> overrunning = Pssh(1, kCommonSystemId, {KeyId(1)});
  // The KID count follows 8 header, 4 version and flags and 16 system id bytes, at 28 to 31. It
  // now says 2 with one id present, so the second would take the last 4 bytes of this box and 12
  // of the next.
  overrunning[31] = 2;

  const struct {
    const char* name;
    std::vector<uint8_t> input;
  } kCases[] = {
      {"empty", {}},
      {"fields past the box's own size", Concat(overrunning, Pssh(1, kCommonSystemId, {KeyId(2)}))},
      {"a header cut short", {0, 0, 0}},
      {"truncated", truncated},
      {"oversized", oversized},
      {"smaller than its header", undersized},
      {"size beyond any input", huge_size},
      {"data past the end", data_past_the_end},
      {"another box type", Concat(box, free_box)},
      {"version 2", Pssh(2, kCommonSystemId, {})},
      {"flags", Pssh(1, kCommonSystemId, {KeyId(1)}, {}, 1)},
      {"more key ids counted than present",
       Pssh(1, kCommonSystemId, {KeyId(1)}, {}, 0, 0xffffffffu)},
      {"trailing bytes", Concat(box, {0, 0, 0})},
  };
  for (const auto& test : kCases) {
    KeyIdList key_ids = {KeyId(0xee)};
    EXPECT_FALSE(GetKeyIdsForCommonSystemId(test.input, &key_ids)) << test.name;
    // A refusal leaves the caller's list as it was.
    EXPECT_EQ(KeyIdList{KeyId(0xee)}, key_ids) << test.name;
  }
}

}  // namespace media
