#include "media/cdm/cenc_utils.h"

#include <memory>

#include "media/formats/mp4/box_definitions.h"
#include "media/formats/mp4/box_reader.h"

namespace media {

namespace {

// The system id of the W3C common 'pssh' box format,
// 1077efec-c0b2-4d02-ace3-3c1e52e2fb4b.
const uint8_t kCommonSystemId[] = {0x10, 0x77, 0xef, 0xec, 0xc0, 0xb2, 0x4d, 0x02,
                                   0xac, 0xe3, 0x3c, 0x1e, 0x52, 0xe2, 0xfb, 0x4b};

bool ReadAllPsshBoxes(const std::vector<uint8_t>& input,
                      std::vector<mp4::FullProtectionSystemSpecificHeader>* pssh_boxes) {
  if (input.empty())
    return false;
  // First each box as it stands, by its own size: any box other than
  // 'pssh' fails the whole input.
  std::unique_ptr<mp4::BoxReader> reader(
      mp4::BoxReader::ReadConcatentatedBoxes(input.data(), input.size()));
  std::vector<mp4::ProtectionSystemSpecificHeader> raw_boxes;
  if (!reader->ReadAllChildrenAndCheckFourCC(&raw_boxes) || raw_boxes.empty())
    return false;

  // Then the fields of each over its own bytes alone: read among the
  // others, a box whose fields run past its size would take them from the
  // boxes after it.
  for (const mp4::ProtectionSystemSpecificHeader& raw_box : raw_boxes) {
    std::unique_ptr<mp4::BoxReader> box_reader(
        mp4::BoxReader::ReadConcatentatedBoxes(raw_box.raw_box.data(), raw_box.raw_box.size()));
    std::vector<mp4::FullProtectionSystemSpecificHeader> pssh;
    if (!box_reader->ReadAllChildrenAndCheckFourCC(&pssh) || pssh.size() != 1)
      return false;
    pssh_boxes->push_back(pssh[0]);
  }
  return true;
}

}  // namespace

bool GetKeyIdsForCommonSystemId(const std::vector<uint8_t>& input, KeyIdList* key_ids) {
  std::vector<mp4::FullProtectionSystemSpecificHeader> pssh_boxes;
  if (!ReadAllPsshBoxes(input, &pssh_boxes))
    return false;
  const std::vector<uint8_t> common_system_id(std::begin(kCommonSystemId),
                                              std::end(kCommonSystemId));
  KeyIdList result;
  for (const mp4::FullProtectionSystemSpecificHeader& pssh : pssh_boxes) {
    if (pssh.system_id != common_system_id)
      continue;
    result.insert(result.end(), pssh.key_ids.begin(), pssh.key_ids.end());
  }
  key_ids->swap(result);
  return true;
}

}  // namespace media
