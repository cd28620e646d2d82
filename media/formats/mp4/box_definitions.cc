/*
 * Decodes the boxes of a fragmented MP4 stream into plain structs, with a Parse method for each
 * box type. A container calls ScanChildren and then reads its child boxes into members, whose own
 * Parse methods run in turn, while a leaf box reads its fields in stored order. Failure travels
 * upwards as false through RCHECK, so an object whose Parse failed may be half filled and must not
 * be used. Some state crosses levels: Media passes the handler type down to SampleDescription, and
 * an encrypted sample entry takes its real codec from its protection info.
 */
#include "media/formats/mp4/box_definitions.h"

#include <string.h>

#include <memory>
#include <utility>

#include "base/command_line.h"
#include "base/numerics/safe_math.h"
#include "media/base/media_switches.h"
#include "media/formats/mp4/avc.h"
#include "media/filters/h264_parser.h"
#include "media/formats/mp4/es_descriptor.h"

namespace media {
namespace mp4 {

namespace {

// Both group boxes start with grouping_type 0, which differs from this value, so TrackFragment and
// SampleTable can use the field itself as the mark for "no 'seig' box found yet".
const uint32_t kSeigGroupingType = FOURCC_SEIG;

}  // namespace

ProtectionSystemSpecificHeader::ProtectionSystemSpecificHeader() {}
ProtectionSystemSpecificHeader::ProtectionSystemSpecificHeader(
    const ProtectionSystemSpecificHeader& other) = default;
ProtectionSystemSpecificHeader::~ProtectionSystemSpecificHeader() {}
FourCC ProtectionSystemSpecificHeader::BoxType() const { return FOURCC_PSSH; }

// Copies straight from the reader's buffer without consuming anything, so the fields inside are
// not examined here. FullProtectionSystemSpecificHeader decodes the same box type field by field.
bool ProtectionSystemSpecificHeader::Parse(BoxReader* reader) {
  // Parsing one object twice is our own mistake, not the stream's.
  CHECK(raw_box.empty());
  // The box is kept whole and uninterpreted, from its first header byte.
  raw_box.assign(reader->data(), reader->data() + reader->box_size());
  return true;
}

FullProtectionSystemSpecificHeader::FullProtectionSystemSpecificHeader() {}
FullProtectionSystemSpecificHeader::FullProtectionSystemSpecificHeader(
    const FullProtectionSystemSpecificHeader& other) = default;
FullProtectionSystemSpecificHeader::~FullProtectionSystemSpecificHeader() {}
FourCC FullProtectionSystemSpecificHeader::BoxType() const { return FOURCC_PSSH; }

// Reads the system id, then the key ids if the version has them, then the counted data. Key ids
// are appended to whatever is already held, so each box needs a fresh object.
bool FullProtectionSystemSpecificHeader::Parse(BoxReader* reader) {
  RCHECK(reader->type() == BoxType() && reader->ReadFullBoxHeader());
  RCHECK(reader->version() == 0 || reader->version() == 1);
  RCHECK(reader->flags() == 0);
  RCHECK(reader->ReadVec(&system_id, 16));

  // Version 0 has no key id list: its data size follows the system id directly, and key_ids stays
  // empty.
  if (reader->version() > 0) {
    uint32_t kid_count;
    RCHECK(reader->Read4(&kid_count));
    // Each key id is read as it comes, so a count beyond the bytes present
    // fails on the first missing one without a large allocation.
    for (uint32_t i = 0; i < kid_count; ++i) {
      std::vector<uint8_t> kid;
      RCHECK(reader->ReadVec(&kid, 16));
      key_ids.push_back(kid);
    }
  }

  uint32_t data_size;
  RCHECK(reader->Read4(&data_size));
  RCHECK(reader->ReadVec(&data, data_size));
  return true;
}

SampleAuxiliaryInformationOffset::SampleAuxiliaryInformationOffset() {}
SampleAuxiliaryInformationOffset::SampleAuxiliaryInformationOffset(
    const SampleAuxiliaryInformationOffset& other) = default;
SampleAuxiliaryInformationOffset::~SampleAuxiliaryInformationOffset() {}
FourCC SampleAuxiliaryInformationOffset::BoxType() const { return FOURCC_SAIO; }

// The version picks the width of the stored offsets, 4 bytes or 8 for version 1, but both end up
// in the same 64-bit vector, so users need not know which was read.
bool SampleAuxiliaryInformationOffset::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader());
  // Flag bit 0 announces an auxiliary info type and its parameter, 4 bytes each. They must be
  // stepped over or the count would be read from the wrong place.
  if (reader->flags() & 1)
    RCHECK(reader->SkipBytes(8));

  uint32_t count;
  RCHECK(reader->Read4(&count));
  int bytesize = (reader->version() == 1) ? sizeof(uint64_t) : sizeof(uint32_t);

  // The product is checked because size_t may have 32 bits: 8 bytes times a count of 0x20000000 is
  // exactly 2^32 and would wrap to 0, which any box could satisfy.
  base::CheckedNumeric<size_t> bytes_needed = base::CheckedNumeric<size_t>(bytesize) * count;
  // Logging has to come first, since the RCHECK on the same condition leaves the method.
  if (!bytes_needed.IsValid()) {
    MEDIA_LOG(ERROR, reader->media_log())
        << "Failure parsing MP4: Extreme SAIO count exceeds implementation limit.";
  }
  RCHECK(bytes_needed.IsValid());
  RCHECK(reader->HasBytes(bytes_needed.ValueOrDie()));

  // Sized only after HasBytes has confirmed the table is present; otherwise a tiny box with a huge
  // count could demand gigabytes.
  offsets.resize(count);
  for (uint32_t i = 0; i < count; i++) {
    if (reader->version() == 1) {
      RCHECK(reader->Read8(&offsets[i]));
    } else {
      RCHECK(reader->Read4Into8(&offsets[i]));
    }
  }
  return true;
}

SampleAuxiliaryInformationSize::SampleAuxiliaryInformationSize()
    : default_sample_info_size(0), sample_count(0) {}
SampleAuxiliaryInformationSize::SampleAuxiliaryInformationSize(
    const SampleAuxiliaryInformationSize& other) = default;
SampleAuxiliaryInformationSize::~SampleAuxiliaryInformationSize() {}
FourCC SampleAuxiliaryInformationSize::BoxType() const { return FOURCC_SAIZ; }

// A nonzero default size applies to all samples and no table follows. A default of 0 means that
// sizes differ, and one byte per sample is read into sample_info_sizes.
bool SampleAuxiliaryInformationSize::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader());
  if (reader->flags() & 1)
    RCHECK(reader->SkipBytes(8));

  RCHECK(reader->Read1(&default_sample_info_size) && reader->Read4(&sample_count));
  if (default_sample_info_size == 0)
    return reader->ReadVec(&sample_info_sizes, sample_count);
  return true;
}

SampleEncryptionEntry::SampleEncryptionEntry() {
  memset(initialization_vector, 0, sizeof(initialization_vector));
}
SampleEncryptionEntry::SampleEncryptionEntry(const SampleEncryptionEntry& other) = default;
SampleEncryptionEntry::~SampleEncryptionEntry() {}

// Neither iv_size nor has_subsamples is stored in the entry itself, so the caller must supply
// them. With wrong values the reader would stop at the wrong byte and following entries would be
// misread.
bool SampleEncryptionEntry::Parse(BufferReader* reader, uint8_t iv_size, bool has_subsamples) {
  // According to ISO/IEC FDIS 23001-7, the IV is 0, 8 or 16 bytes.
  RCHECK(iv_size == 0 || iv_size == 8 || iv_size == 16);

  // An 8-byte IV fills the front of the array and leaves zeros behind it. Clearing first also
  // stops bytes of an earlier, longer IV from surviving when the object is used again.
  memset(initialization_vector, 0, sizeof(initialization_vector));
  for (uint8_t i = 0; i < iv_size; i++)
    RCHECK(reader->Read1(initialization_vector + i));

  // Without a subsample map the entry ends after the IV. The clear matters for a reused object,
  // which might still hold the map of another sample.
  if (!has_subsamples) {
    subsamples.clear();
    return true;
  }

  uint16_t subsample_count;
  RCHECK(reader->Read2(&subsample_count));
  // An entry that announces a map must list at least one range; an empty map is expressed by
  // has_subsamples being false.
  RCHECK(subsample_count > 0);
  // At most 65535 entries of 6 bytes each; the reads bound them.
  RCHECK(reader->HasBytes(static_cast<uint64_t>(subsample_count) * 6));
  subsamples.resize(subsample_count);
  for (SubsampleEntry& subsample : subsamples) {
    // The stored widths differ, 2 bytes for the clear count and 4 for the encrypted one, which
    // gives the 6 bytes per entry checked above. Locals of the exact width are read first and then
    // assigned to the fields.
    uint16_t clear_bytes;
    uint32_t cypher_bytes;
    RCHECK(reader->Read2(&clear_bytes) && reader->Read4(&cypher_bytes));
    subsample.clear_bytes = clear_bytes;
    subsample.cypher_bytes = cypher_bytes;
  }
  return true;
}

// Adds up clear and encrypted bytes over the whole map. An empty map gives 0, and total_size is
// written only on success, so after a failure the caller's value is unchanged.
bool SampleEncryptionEntry::GetTotalSizeOfSubsamples(size_t* total_size) const {
  size_t size = 0;
  for (const SubsampleEntry& subsample : subsamples) {
    // Unsigned addition wraps silently, and a wrapped sum is smaller than what was just added.
    // With a 32-bit size_t, 0xFFFFFFF0 + 0x20 gives 0x10, which is below 0x20 and fails the check.
    size += subsample.clear_bytes;
    RCHECK(size >= subsample.clear_bytes);  // Detect wrap-around.
    size += subsample.cypher_bytes;
    RCHECK(size >= subsample.cypher_bytes);
  }
  *total_size = size;
  return true;
}

SampleEncryption::SampleEncryption() : use_subsample_encryption(false) {}
SampleEncryption::SampleEncryption(const SampleEncryption& other) = default;
SampleEncryption::~SampleEncryption() {}
FourCC SampleEncryption::BoxType() const { return FOURCC_SENC; }

// Keeps the per-sample entries as raw bytes, because the IV size needed to split them is not in
// this box. SampleEncryptionEntry::Parse can decode them once that size is known, with
// use_subsample_encryption as its has_subsamples argument.
bool SampleEncryption::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader());
  use_subsample_encryption = (reader->flags() & kUseSubsampleEncryption) != 0;
  return reader->ReadVec(&sample_encryption_data, reader->box_size() - reader->pos());
}

EditList::EditList() {}
EditList::EditList(const EditList& other) = default;
EditList::~EditList() {}
FourCC EditList::BoxType() const { return FOURCC_ELST; }

// Stores the edits in file order. Version 1 widens duration and media time to 64 bits; the narrow
// forms are extended into the same fields.
bool EditList::Parse(BoxReader* reader) {
  uint32_t count;
  RCHECK(reader->ReadFullBoxHeader() && reader->Read4(&count));

  // Two times and two 2-byte rate halves make an edit: 8 + 8 + 2 + 2 = 20 bytes in version 1,
  // otherwise 4 + 4 + 2 + 2 = 12.
  const size_t bytes_per_edit = reader->version() == 1 ? 20 : 12;
  base::CheckedNumeric<size_t> bytes_needed = base::CheckedNumeric<size_t>(bytes_per_edit) * count;
  RCHECK(bytes_needed.IsValid());
  RCHECK(reader->HasBytes(bytes_needed.ValueOrDie()));

  edits.resize(count);
  for (EditListEntry& edit : edits) {
    // Media time is read as signed in both versions, so a stored -1, which marks an empty edit,
    // keeps its value when widened from 32 bits.
    if (reader->version() == 1) {
      RCHECK(reader->Read8(&edit.segment_duration) && reader->Read8s(&edit.media_time));
    } else {
      RCHECK(reader->Read4Into8(&edit.segment_duration) &&
             reader->Read4sInto8s(&edit.media_time));
    }
    RCHECK(reader->Read2s(&edit.media_rate_integer) &&
           reader->Read2s(&edit.media_rate_fraction));
  }
  return true;
}

MovieFragmentHeader::MovieFragmentHeader() : sequence_number(0) {}
MovieFragmentHeader::MovieFragmentHeader(const MovieFragmentHeader& other) = default;
MovieFragmentHeader::~MovieFragmentHeader() {}
FourCC MovieFragmentHeader::BoxType() const { return FOURCC_MFHD; }

bool MovieFragmentHeader::Parse(BoxReader* reader) {
  // The 4 skipped bytes are the version and flags, which do not affect how the sequence number is
  // read.
  return reader->SkipBytes(4) && reader->Read4(&sequence_number);
}

TrackFragmentHeader::TrackFragmentHeader()
    : track_id(0),
      sample_description_index(0),
      default_sample_duration(0),
      default_sample_size(0),
      default_sample_flags(0),
      has_default_sample_flags(false) {}
TrackFragmentHeader::TrackFragmentHeader(const TrackFragmentHeader& other) = default;
TrackFragmentHeader::~TrackFragmentHeader() {}
FourCC TrackFragmentHeader::BoxType() const { return FOURCC_TFHD; }

// Optional fields sit back to back in the order of the tests below, with no gap for an absent one.
// Changing the order of the tests would assign values to the wrong fields.
bool TrackFragmentHeader::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader() && reader->Read4(&track_id));

  // Media Source streams never carry a base data offset: offsets count from
  // the 'moof'.
  RCHECK(!(reader->flags() & 0x1));

  if (reader->flags() & 0x2) {
    RCHECK(reader->Read4(&sample_description_index));
  } else {
    // Absent fields are reset rather than left alone, so nothing from an earlier parse remains.
    // The value 0 then stands for "not given in this fragment".
    sample_description_index = 0;
  }

  if (reader->flags() & 0x8) {
    RCHECK(reader->Read4(&default_sample_duration));
  } else {
    default_sample_duration = 0;
  }

  if (reader->flags() & 0x10) {
    RCHECK(reader->Read4(&default_sample_size));
  } else {
    default_sample_size = 0;
  }

  // Zero is a legitimate set of sample flags, so it cannot also mean absent as it does for the
  // fields above; has_default_sample_flags records the difference.
  if (reader->flags() & 0x20) {
    RCHECK(reader->Read4(&default_sample_flags));
    has_default_sample_flags = true;
  } else {
    has_default_sample_flags = false;
  }
  return true;
}

TrackFragmentDecodeTime::TrackFragmentDecodeTime() : decode_time(0) {}
TrackFragmentDecodeTime::TrackFragmentDecodeTime(const TrackFragmentDecodeTime& other) = default;
TrackFragmentDecodeTime::~TrackFragmentDecodeTime() {}
FourCC TrackFragmentDecodeTime::BoxType() const { return FOURCC_TFDT; }

// Version 1 stores 64 bits and other versions 32, and both are held as 64 bits.
bool TrackFragmentDecodeTime::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader());
  if (reader->version() == 1)
    return reader->Read8(&decode_time);
  return reader->Read4Into8(&decode_time);
}

TrackFragmentRun::TrackFragmentRun() : sample_count(0), data_offset(0) {}
TrackFragmentRun::TrackFragmentRun(const TrackFragmentRun& other) = default;
TrackFragmentRun::~TrackFragmentRun() {}
FourCC TrackFragmentRun::BoxType() const { return FOURCC_TRUN; }

// Flag bits say which per-sample columns exist. Present ones are interleaved sample by sample in
// the file and split here into one vector each; absent ones leave their vector untouched, so it is
// empty in a fresh object.
bool TrackFragmentRun::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader() && reader->Read4(&sample_count));
  const uint32_t flags = reader->flags();

  const bool data_offset_present = (flags & 0x1) != 0;
  const bool first_sample_flags_present = (flags & 0x4) != 0;
  const bool sample_duration_present = (flags & 0x100) != 0;
  const bool sample_size_present = (flags & 0x200) != 0;
  const bool sample_flags_present = (flags & 0x400) != 0;
  const bool sample_composition_time_offsets_present = (flags & 0x800) != 0;

  if (data_offset_present) {
    RCHECK(reader->Read4(&data_offset));
  } else {
    data_offset = 0;
  }

  // Held back until the table has been read, because it replaces the first entry of a vector that
  // is filled later.
  uint32_t first_sample_flags = 0;
  if (first_sample_flags_present)
    RCHECK(reader->Read4(&first_sample_flags));

  // Counts the columns by adding bools. With durations and sizes present, fields is 2, so a run of
  // 100 samples needs 4 * 2 * 100 = 800 bytes.
  int fields = sample_duration_present + sample_size_present + sample_flags_present +
               sample_composition_time_offsets_present;
  base::CheckedNumeric<size_t> bytes_needed = base::CheckedNumeric<size_t>(4) * fields;
  bytes_needed *= sample_count;
  RCHECK(bytes_needed.IsValid());
  // The table must be present before anything is sized to its count.
  RCHECK(reader->HasBytes(bytes_needed.ValueOrDie()));

  // Only columns that are present get sized, so an empty vector tells users to fall back on the
  // track defaults.
  if (sample_duration_present)
    sample_durations.resize(sample_count);
  if (sample_size_present)
    sample_sizes.resize(sample_count);
  if (sample_flags_present)
    sample_flags.resize(sample_count);
  if (sample_composition_time_offsets_present)
    sample_composition_time_offsets.resize(sample_count);

  // The test on fields matters when there are no columns: the table then needs 0 bytes, so the box
  // size puts no bound on sample_count and the loop could spin billions of times doing nothing.
  for (uint32_t i = 0; fields > 0 && i < sample_count; ++i) {
    if (sample_duration_present)
      RCHECK(reader->Read4(&sample_durations[i]));
    if (sample_size_present)
      RCHECK(reader->Read4(&sample_sizes[i]));
    if (sample_flags_present)
      RCHECK(reader->Read4(&sample_flags[i]));
    if (sample_composition_time_offsets_present)
      RCHECK(reader->Read4s(&sample_composition_time_offsets[i]));
  }

  // The separate value wins over the first table entry. If there was no flags column, the vector
  // ends up with a single element however large sample_count is, so check its size before indexing
  // by sample.
  if (first_sample_flags_present) {
    if (sample_flags.empty()) {
      sample_flags.push_back(first_sample_flags);
    } else {
      sample_flags[0] = first_sample_flags;
    }
  }
  return true;
}

IndependentAndDisposableSamples::IndependentAndDisposableSamples() {}
IndependentAndDisposableSamples::IndependentAndDisposableSamples(
    const IndependentAndDisposableSamples& other) = default;
IndependentAndDisposableSamples::~IndependentAndDisposableSamples() {}
FourCC IndependentAndDisposableSamples::BoxType() const { return FOURCC_SDTP; }

// The box carries no count. It holds one byte per sample, so the bytes left after the header are
// the number of samples.
bool IndependentAndDisposableSamples::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader());
  RCHECK(reader->version() == 0);
  RCHECK(reader->flags() == 0);

  size_t sample_count = reader->box_size() - reader->pos();
  RCHECK(sample_count <= sample_depends_on_.max_size());
  sample_depends_on_.resize(sample_count);
  for (size_t i = 0; i < sample_count; ++i) {
    uint8_t sample_info;
    RCHECK(reader->Read1(&sample_info));
    // The dependency is in bits 4 and 5 of the byte: 0x24 >> 4 is 2, and 2 & 3 selects value 2.
    // The other bits are dropped.
    sample_depends_on_[i] = static_cast<SampleDependsOn>((sample_info >> 4) & 0x3);
    // Two bits can also spell the reserved value, and one such sample fails the whole box.
    RCHECK(sample_depends_on_[i] != kSampleDependsOnReserved);
  }
  return true;
}

// Answers unknown for an index past the table. A fragment without this box has an empty table and
// so gets that answer for every sample.
SampleDependsOn IndependentAndDisposableSamples::sample_depends_on(size_t i) const {
  if (i >= sample_depends_on_.size())
    return kSampleDependsOnUnknown;
  return sample_depends_on_[i];
}

CencSampleEncryptionInfoEntry::CencSampleEncryptionInfoEntry()
    : is_encrypted(false), iv_size(0) {}
CencSampleEncryptionInfoEntry::CencSampleEncryptionInfoEntry(
    const CencSampleEncryptionInfoEntry& other) = default;
CencSampleEncryptionInfoEntry::~CencSampleEncryptionInfoEntry() {}

// Consumes four single bytes and then the key id. SampleGroupDescription::Parse counts on this
// being kEntrySize bytes in total, so the two must change together.
bool CencSampleEncryptionInfoEntry::Parse(BoxReader* reader) {
  uint8_t flag;
  uint8_t possible_pattern_info;
  RCHECK(reader->SkipBytes(1) && reader->Read1(&possible_pattern_info) &&
         reader->Read1(&flag) && reader->Read1(&iv_size) &&
         reader->ReadVec(&key_id, kKeyIdSize));

  // Any nonzero flag counts as encrypted. The IV size has to agree with it: 8 or 16 bytes for
  // encrypted samples and exactly 0 for clear ones, so a contradictory entry is refused.
  is_encrypted = (flag != 0);
  if (is_encrypted) {
    RCHECK(iv_size == 8 || iv_size == 16);
  } else {
    RCHECK(iv_size == 0);
  }
  return true;
}

SampleGroupDescription::SampleGroupDescription() : grouping_type(0) {}
SampleGroupDescription::SampleGroupDescription(const SampleGroupDescription& other) = default;
SampleGroupDescription::~SampleGroupDescription() {}
FourCC SampleGroupDescription::BoxType() const { return FOURCC_SGPD; }

// Decodes descriptions of the 'seig' kind only. Another grouping type is not an error: the method
// returns true with the rest unread and entries untouched, and callers look at grouping_type to
// tell the cases apart.
bool SampleGroupDescription::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader() && reader->Read4(&grouping_type));

  if (grouping_type != kSeigGroupingType) {
    DLOG(WARNING) << "SampleGroupDescription box with grouping_type '" << grouping_type
                  << "' is not supported.";
    return true;
  }

  const uint8_t version = reader->version();

  uint32_t default_length = 0;
  // Version 1 gives entry lengths. A nonzero default covers all entries, while 0 means that each
  // one is preceded by its own length. A length below kEntrySize could not hold an entry and would
  // make the later subtraction wrap.
  if (version == 1) {
    RCHECK(reader->Read4(&default_length));
    RCHECK(default_length == 0 || default_length >= kEntrySize);
  }

  uint32_t count;
  RCHECK(reader->Read4(&count));

  // Every entry takes at least kEntrySize bytes: a count the box cannot hold
  // fails before anything is sized to it.
  base::CheckedNumeric<size_t> bytes_needed = base::CheckedNumeric<size_t>(kEntrySize) * count;
  RCHECK(bytes_needed.IsValid());
  RCHECK(reader->HasBytes(bytes_needed.ValueOrDie()));

  entries.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    // Outside version 1 no length is stored, so the fixed size is assumed and nothing is skipped
    // after the entry.
    uint32_t entry_length = kEntrySize;
    if (version == 1) {
      if (default_length == 0) {
        uint32_t description_length = 0;
        RCHECK(reader->Read4(&description_length));
        RCHECK(description_length >= kEntrySize);
        entry_length = description_length;
      } else {
        entry_length = default_length;
      }
    }
    // Uses exactly kEntrySize bytes, so the skip that follows lands on the next entry. If
    // kEntrySize were 20 and the declared length 24, 4 bytes would be passed over.
    RCHECK(entries[i].Parse(reader));
    // An entry declared longer than a 'seig' entry keeps the rest unread.
    RCHECK(reader->SkipBytes(entry_length - kEntrySize));
  }
  return true;
}

SampleToGroup::SampleToGroup() : grouping_type(0), grouping_type_parameter(0) {}
SampleToGroup::SampleToGroup(const SampleToGroup& other) = default;
SampleToGroup::~SampleToGroup() {}
FourCC SampleToGroup::BoxType() const { return FOURCC_SBGP; }

// The entries are runs: each one assigns a group description index to the next sample_count
// samples. Indices are stored as read and are not compared with the number of descriptions.
bool SampleToGroup::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader() && reader->Read4(&grouping_type));

  // The parameter exists only in version 1 and lies before the entry count, so it must be consumed
  // even though the grouping type may be rejected next.
  if (reader->version() == 1)
    RCHECK(reader->Read4(&grouping_type_parameter));

  if (grouping_type != kSeigGroupingType) {
    DLOG(WARNING) << "SampleToGroup box with grouping_type '" << grouping_type
                  << "' is not supported.";
    return true;
  }

  uint32_t count;
  RCHECK(reader->Read4(&count));

  // Two 4-byte fields make up a run, hence 8 bytes each. As with the other tables, the check
  // precedes the resize so that the count cannot outgrow the box.
  base::CheckedNumeric<size_t> bytes_needed = base::CheckedNumeric<size_t>(8) * count;
  RCHECK(bytes_needed.IsValid());
  RCHECK(reader->HasBytes(bytes_needed.ValueOrDie()));

  entries.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    RCHECK(reader->Read4(&entries[i].sample_count) &&
           reader->Read4(&entries[i].group_description_index));
  }
  return true;
}

TrackFragment::TrackFragment() {}
TrackFragment::TrackFragment(const TrackFragment& other) = default;
TrackFragment::~TrackFragment() {}
FourCC TrackFragment::BoxType() const { return FOURCC_TRAF; }

// The header and decode time are required; runs, auxiliary info, dependency and encryption boxes
// are optional and keep their defaults when absent. ScanChildren has to come before any child is
// read.
bool TrackFragment::Parse(BoxReader* reader) {
  RCHECK(reader->ScanChildren() && reader->ReadChild(&header) &&
         reader->ReadChild(&decode_time) && reader->MaybeReadChildren(&runs) &&
         reader->MaybeReadChild(&auxiliary_offset) && reader->MaybeReadChild(&auxiliary_size) &&
         reader->MaybeReadChild(&sdtp) && reader->MaybeReadChild(&sample_encryption));

  // Keep the first 'seig' sample group description and sample-to-group box;
  // groupings of other types are not used.
  while (sample_group_description.grouping_type != kSeigGroupingType &&
         reader->HasChild(&sample_group_description)) {
    // Reads into the same member each time, so a grouping of another type is overwritten by the
    // next box. The loop ends at the first 'seig' box or when none are left.
    RCHECK(reader->ReadChild(&sample_group_description));
    if (sample_group_description.grouping_type != kSeigGroupingType)
      sample_group_description.entries.clear();
  }

  while (sample_to_group.grouping_type != kSeigGroupingType &&
         reader->HasChild(&sample_to_group)) {
    // Follows the same search as the descriptions above, independently of it: either box may be
    // found without the other.
    RCHECK(reader->ReadChild(&sample_to_group));
    if (sample_to_group.grouping_type != kSeigGroupingType)
      sample_to_group.entries.clear();
  }
  return true;
}

MovieFragment::MovieFragment() {}
MovieFragment::MovieFragment(const MovieFragment& other) = default;
MovieFragment::~MovieFragment() {}
FourCC MovieFragment::BoxType() const { return FOURCC_MOOF; }

bool MovieFragment::Parse(BoxReader* reader) {
  RCHECK(reader->ScanChildren() && reader->ReadChild(&header) &&
         reader->ReadChildren(&tracks) && reader->MaybeReadChildren(&pssh));
  return true;
}

MovieHeader::MovieHeader()
    : version(0),
      creation_time(0),
      modification_time(0),
      timescale(0),
      duration(0),
      rate(-1),
      volume(-1),
      next_track_id(0) {}
MovieHeader::MovieHeader(const MovieHeader& other) = default;
MovieHeader::~MovieHeader() {}
FourCC MovieHeader::BoxType() const { return FOURCC_MVHD; }

// Version 1 stores the two dates and the duration in 64 bits, while the timescale stays at 4 bytes
// in both layouts. The layout must match the version or all later fields shift.
bool MovieHeader::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader());
  version = reader->version();

  if (version == 1) {
    RCHECK(reader->Read8(&creation_time) && reader->Read8(&modification_time) &&
           reader->Read4(&timescale) && reader->Read8(&duration));
  } else {
    RCHECK(reader->Read4Into8(&creation_time) && reader->Read4Into8(&modification_time) &&
           reader->Read4(&timescale) && reader->Read4Into8(&duration));
  }

  RCHECK(reader->Read4s(&rate) && reader->Read2s(&volume) && reader->SkipBytes(10) &&  // reserved
         reader->SkipBytes(36) &&                                                     // matrix
         reader->SkipBytes(24) &&                                                     // predefined
         reader->Read4(&next_track_id));

  // Every movie time is divided by the timescale.
  RCHECK(timescale != 0);
  return true;
}

TrackHeader::TrackHeader()
    : creation_time(0),
      modification_time(0),
      track_id(0),
      duration(0),
      layer(-1),
      alternate_group(-1),
      volume(-1),
      width(0),
      height(0) {}
TrackHeader::TrackHeader(const TrackHeader& other) = default;
TrackHeader::~TrackHeader() {}
FourCC TrackHeader::BoxType() const { return FOURCC_TKHD; }

// Layout follows the version as in MovieHeader, but here a track id and 4 reserved bytes stand
// between the dates and the duration.
bool TrackHeader::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader());
  if (reader->version() == 1) {
    RCHECK(reader->Read8(&creation_time) && reader->Read8(&modification_time) &&
           reader->Read4(&track_id) && reader->SkipBytes(4) &&  // reserved
           reader->Read8(&duration));
  } else {
    RCHECK(reader->Read4Into8(&creation_time) && reader->Read4Into8(&modification_time) &&
           reader->Read4(&track_id) && reader->SkipBytes(4) &&  // reserved
           reader->Read4Into8(&duration));
  }

  RCHECK(reader->SkipBytes(8) &&  // reserved
         reader->Read2s(&layer) && reader->Read2s(&alternate_group) && reader->Read2s(&volume) &&
         reader->SkipBytes(2) &&   // reserved
         reader->SkipBytes(36) &&  // matrix
         reader->Read4(&width) && reader->Read4(&height));

  // 16.16 fixed point to whole pixels, halves rounded up.
  width = ((width >> 15) + 1) >> 1;
  // Shifting by 15 keeps one fraction bit, adding 1 rounds, and the last shift drops it. For
  // 640.5, stored as 0x02808000, the steps give 1281, 1282 and 641; for 640.25 they give 1280,
  // 1281 and 640. Adding half to the full value instead could overflow 32 bits.
  height = ((height >> 15) + 1) >> 1;
  return true;
}

Edit::Edit() {}
Edit::Edit(const Edit& other) = default;
Edit::~Edit() {}
FourCC Edit::BoxType() const { return FOURCC_EDTS; }

// The edit box is optional for a Track, but once present it must contain its list.
bool Edit::Parse(BoxReader* reader) {
  return reader->ScanChildren() && reader->ReadChild(&list);
}

HandlerReference::HandlerReference() : type(kInvalid) {}
HandlerReference::HandlerReference(const HandlerReference& other) = default;
HandlerReference::~HandlerReference() {}
FourCC HandlerReference::BoxType() const { return FOURCC_HDLR; }

// Maps the handler code to a track type and keeps the name. An unknown handler becomes kInvalid
// and still parses, so one unfamiliar track does not make the whole movie fail.
bool HandlerReference::Parse(BoxReader* reader) {
  FourCC hdlr_type;
  RCHECK(reader->ReadFullBoxHeader() && reader->SkipBytes(4) && reader->ReadFourCC(&hdlr_type) &&
         reader->SkipBytes(12));

  std::vector<uint8_t> name_bytes;
  // The name has no length of its own at this level and takes up all that remains of the box.
  RCHECK(reader->ReadVec(&name_bytes, reader->box_size() - reader->pos()));

  // Either a zero-terminated string or, in QuickTime files, a counted one.
  if (name_bytes.empty()) {
    name.clear();
  } else if (name_bytes.back() == 0) {
    name.assign(name_bytes.begin(), name_bytes.end() - 1);
  } else {
    // A counted name starts with its length: the bytes 5, V, i, d, e, o have size 6, and 5 equals
    // 6 - 1. A mismatch fits neither form and fails the box.
    RCHECK(name_bytes[0] == (name_bytes.size() - 1));
    name.assign(name_bytes.begin() + 1, name_bytes.end());
  }

  switch (hdlr_type) {
    case FOURCC_VIDE:
      type = kVideo;
      break;
    case FOURCC_SOUN:
      type = kAudio;
      break;
    // Four different codes all end up as kText. SampleDescription reads no entries for that type.
    case FOURCC_SBTL:
    case FOURCC_TEXT:
    case FOURCC_META:
    case FOURCC_SUBT:
      type = kText;
      break;
    default:
      type = kInvalid;
      break;
  }
  return true;
}

OriginalFormat::OriginalFormat() : format(static_cast<FourCC>(0)) {}
OriginalFormat::OriginalFormat(const OriginalFormat& other) = default;
OriginalFormat::~OriginalFormat() {}
FourCC OriginalFormat::BoxType() const { return FOURCC_FRMA; }

bool OriginalFormat::Parse(BoxReader* reader) {
  // This box has no version and flags, so the code starts at its first content byte. It names the
  // codec that an encrypted sample entry hides.
  return reader->ReadFourCC(&format);
}

SchemeType::SchemeType() : type(static_cast<FourCC>(0)), version(0) {}
SchemeType::SchemeType(const SchemeType& other) = default;
SchemeType::~SchemeType() {}
FourCC SchemeType::BoxType() const { return FOURCC_SCHM; }

bool SchemeType::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader() && reader->ReadFourCC(&type) && reader->Read4(&version));
  return true;
}

TrackEncryption::TrackEncryption() : is_encrypted(false), default_iv_size(0) {}
TrackEncryption::TrackEncryption(const TrackEncryption& other) = default;
TrackEncryption::~TrackEncryption() {}
FourCC TrackEncryption::BoxType() const { return FOURCC_TENC; }

// Gives the track-wide encryption defaults: the flag, the IV size and the key id. The IV rule is
// the one used for 'seig' entries.
bool TrackEncryption::Parse(BoxReader* reader) {
  uint8_t flag;
  uint8_t possible_pattern_info;
  RCHECK(reader->ReadFullBoxHeader() && reader->SkipBytes(1) &&  // skip reserved byte
         reader->Read1(&possible_pattern_info) && reader->Read1(&flag) &&
         reader->Read1(&default_iv_size) && reader->ReadVec(&default_kid, kKeyIdSize));
  is_encrypted = (flag != 0);
  // A constant IV is not supported: a protected track carries one per
  // sample.
  if (is_encrypted) {
    RCHECK(default_iv_size == 8 || default_iv_size == 16);
  } else {
    RCHECK(default_iv_size == 0);
  }
  return true;
}

SchemeInfo::SchemeInfo() {}
SchemeInfo::SchemeInfo(const SchemeInfo& other) = default;
SchemeInfo::~SchemeInfo() {}
FourCC SchemeInfo::BoxType() const { return FOURCC_SCHI; }

bool SchemeInfo::Parse(BoxReader* reader) {
  return reader->ScanChildren() && reader->ReadChild(&track_encryption);
}

ProtectionSchemeInfo::ProtectionSchemeInfo() {}
ProtectionSchemeInfo::ProtectionSchemeInfo(const ProtectionSchemeInfo& other) = default;
ProtectionSchemeInfo::~ProtectionSchemeInfo() {}
FourCC ProtectionSchemeInfo::BoxType() const { return FOURCC_SINF; }

// The scheme type has to be read before the test, since it decides whether the scheme info is
// required. For another scheme, info keeps its previous contents and must not be relied on.
bool ProtectionSchemeInfo::Parse(BoxReader* reader) {
  RCHECK(reader->ScanChildren() && reader->ReadChild(&format) && reader->ReadChild(&type));
  if (HasSupportedScheme())
    RCHECK(reader->ReadChild(&info));
  // Other schemes leave their 'schi' unread: they cannot be played.
  return true;
}

// Meaningful only after the scheme type has been read; a default object has type 0 and answers
// false.
bool ProtectionSchemeInfo::HasSupportedScheme() const {
  return type.type == FOURCC_CENC;
}

VPCodecConfigurationRecord::VPCodecConfigurationRecord()
    : profile(VIDEO_CODEC_PROFILE_UNKNOWN) {}
VPCodecConfigurationRecord::VPCodecConfigurationRecord(const VPCodecConfigurationRecord& other) =
    default;
VPCodecConfigurationRecord::~VPCodecConfigurationRecord() {}
FourCC VPCodecConfigurationRecord::BoxType() const { return FOURCC_VPCC; }

bool VPCodecConfigurationRecord::Parse(BoxReader* reader) {
  uint8_t profile_indication = 0;
  RCHECK(reader->ReadFullBoxHeader() && reader->Read1(&profile_indication));
  // The remaining fields are not used.
  if (profile_indication < 4) {
    profile = static_cast<VideoCodecProfile>(VP9PROFILE_MIN + profile_indication);
    return true;
  }
  MEDIA_LOG(ERROR, reader->media_log())
      << "Unsupported VP9 profile: " << static_cast<int>(profile_indication);
  return false;
}

// A missing box leaves the ratio at 1:1, which means square pixels.
PixelAspectRatioBox::PixelAspectRatioBox() : h_spacing(1), v_spacing(1) {}
PixelAspectRatioBox::PixelAspectRatioBox(const PixelAspectRatioBox& other) = default;
PixelAspectRatioBox::~PixelAspectRatioBox() {}
FourCC PixelAspectRatioBox::BoxType() const { return FOURCC_PASP; }

bool PixelAspectRatioBox::Parse(BoxReader* reader) {
  RCHECK(reader->Read4(&h_spacing) && reader->Read4(&v_spacing));
  return true;
}

namespace {

// The switch is looked up on each call, and both VideoSampleEntry::Parse and IsFormatValid go
// through here, so they apply the same rule.
bool IsVp9InMp4Enabled() {
  return base::CommandLine::ForCurrentProcess()->HasSwitch(switches::kEnableVp9InMp4);
}

// Reads 'sinf' children until one names the supported scheme.
bool ReadSupportedProtectionScheme(BoxReader* reader, ProtectionSchemeInfo* sinf) {
  // One object is reused for all candidates, so it ends up holding the last one read. If none is
  // supported, ReadChild eventually fails for want of another 'sinf', and that failure ends the
  // loop.
  do {
    RCHECK(reader->ReadChild(sinf));
  } while (!sinf->HasSupportedScheme());
  return true;
}

}  // namespace

VideoSampleEntry::VideoSampleEntry()
    : format(static_cast<FourCC>(0)),
      data_reference_index(0),
      width(0),
      height(0),
      video_codec(kUnknownVideoCodec),
      video_codec_profile(VIDEO_CODEC_PROFILE_UNKNOWN) {}
VideoSampleEntry::VideoSampleEntry(const VideoSampleEntry& other) = default;
VideoSampleEntry::~VideoSampleEntry() {}

// The box type of an entry is its codec code, which varies, so there is no single value to look it
// up by. SampleDescription reads entries with ReadAllChildren instead, and reaching this method is
// a programming error that stops the process.
FourCC VideoSampleEntry::BoxType() const {
  CHECK(false) << "VideoSampleEntry should be parsed according to the "
               << "handler type recovered in its Media ancestor.";
  return static_cast<FourCC>(0);
}

// Takes the format from the box's own type, reads the fixed part, and then works through the
// children to find protection, codec and profile. An entry with an unsupported codec fails instead
// of being kept.
bool VideoSampleEntry::Parse(BoxReader* reader) {
  format = reader->type();
  // The fixed part is 6 + 2 + 16 + 2 + 2 + 50 = 78 bytes. Child boxes begin right after it, so the
  // total must be exact before ScanChildren runs.
  RCHECK(reader->SkipBytes(6) && reader->Read2(&data_reference_index) && reader->SkipBytes(16) &&
         reader->Read2(&width) && reader->Read2(&height) && reader->SkipBytes(50));

  RCHECK(reader->ScanChildren() && reader->MaybeReadChild(&pixel_aspect));

  if (format == FOURCC_ENCV) {
    // The first 'sinf' of the supported scheme wins.
    if (!ReadSupportedProtectionScheme(reader, &sinf))
      return false;
  }

  // An encrypted entry has the type 'encv' whatever its codec; the real one was saved in the
  // 'sinf' read above. The lookup must therefore come after that read.
  const FourCC actual_format = format == FOURCC_ENCV ? sinf.format.format : format;
  switch (actual_format) {
    case FOURCC_AVC1:
    case FOURCC_AVC3: {
      DVLOG(2) << __func__ << " reading AVCDecoderConfigurationRecord (avcC)";
      std::unique_ptr<AVCDecoderConfigurationRecord> avcConfig(
          new AVCDecoderConfigurationRecord());
      // The decoder configuration is required: without it there is neither a profile nor anything
      // to build the converter from.
      RCHECK(reader->ReadChild(avcConfig.get()));
      video_codec = kCodecH264;
      video_codec_profile =
          H264Parser::ProfileIDCToVideoCodecProfile(avcConfig->profile_indication);
      // Ownership of the record moves into the converter and avcConfig is null afterwards, so the
      // profile has to be taken from it before this line.
      frame_bitstream_converter = new AVCBitstreamConverter(std::move(avcConfig));
      return true;
    }
    case FOURCC_VP09: {
      // Tested before the configuration is read, so a disabled codec is reported as such and not
      // as a broken box.
      if (!IsVp9InMp4Enabled()) {
        MEDIA_LOG(ERROR, reader->media_log()) << "VP9 in MP4 is not enabled.";
        return false;
      }
      DVLOG(2) << __func__ << " parsing VPCodecConfigurationRecord (vpcC)";
      std::unique_ptr<VPCodecConfigurationRecord> vp_config(new VPCodecConfigurationRecord());
      RCHECK(reader->ReadChild(vp_config.get()));
      // VP9 frames need no rewriting, so the converter is null here. Code that converts frames
      // must test for that.
      frame_bitstream_converter = nullptr;
      video_codec = kCodecVP9;
      video_codec_profile = vp_config->profile;
      return true;
    }
    default:
      MEDIA_LOG(ERROR, reader->media_log())
          << __func__ << " unsupported video format " << FourCCToString(actual_format);
      return false;
  }
}

// Repeats the codec choice made in Parse without reading anything. A format added to one switch
// must be added to the other, or an entry could parse and then be called invalid.
bool VideoSampleEntry::IsFormatValid() const {
  const FourCC actual_format = format == FOURCC_ENCV ? sinf.format.format : format;
  switch (actual_format) {
    case FOURCC_AVC1:
    case FOURCC_AVC3:
      return true;
    case FOURCC_VP09:
      return IsVp9InMp4Enabled();
    default:
      return false;
  }
}

// kForbidden stays in place when a track has no 'esds' box, so object_type also shows whether one
// was read.
ElementaryStreamDescriptor::ElementaryStreamDescriptor() : object_type(kForbidden) {}
ElementaryStreamDescriptor::ElementaryStreamDescriptor(const ElementaryStreamDescriptor& other) =
    default;
ElementaryStreamDescriptor::~ElementaryStreamDescriptor() {}
FourCC ElementaryStreamDescriptor::BoxType() const { return FOURCC_ESDS; }

// Hands the rest of the box to ESDescriptor, which finds the object type and the decoder specific
// info. The vector holds a copy of the bytes for the duration of the call.
bool ElementaryStreamDescriptor::Parse(BoxReader* reader) {
  std::vector<uint8_t> data;
  ESDescriptor es_desc;

  RCHECK(reader->ReadFullBoxHeader());
  RCHECK(reader->ReadVec(&data, reader->box_size() - reader->pos()));
  RCHECK(es_desc.Parse(data));

  object_type = es_desc.object_type();

  // The specific info is interpreted only for AAC object types, where a bad configuration fails
  // the box. For other types aac keeps its default state.
  if (ESDescriptor::IsAAC(object_type))
    RCHECK(aac.Parse(es_desc.decoder_specific_info(), reader->media_log()));
  return true;
}

AudioSampleEntry::AudioSampleEntry()
    : format(static_cast<FourCC>(0)),
      data_reference_index(0),
      channelcount(0),
      samplesize(0),
      samplerate(0) {}
AudioSampleEntry::AudioSampleEntry(const AudioSampleEntry& other) = default;
AudioSampleEntry::~AudioSampleEntry() {}

// Entries are read without a type lookup, as for VideoSampleEntry, so a call to this method is a
// bug and ends the process.
FourCC AudioSampleEntry::BoxType() const {
  CHECK(false) << "AudioSampleEntry should be parsed according to the "
               << "handler type recovered in its Media ancestor.";
  return static_cast<FourCC>(0);
}

// Unlike the video entry, this one accepts any format code.
bool AudioSampleEntry::Parse(BoxReader* reader) {
  format = reader->type();
  // The fixed part takes 6 + 2 + 8 + 2 + 2 + 4 + 4 = 28 bytes, and the child boxes start directly
  // behind it.
  RCHECK(reader->SkipBytes(6) && reader->Read2(&data_reference_index) && reader->SkipBytes(8) &&
         reader->Read2(&channelcount) && reader->Read2(&samplesize) && reader->SkipBytes(4) &&
         reader->Read4(&samplerate));
  samplerate >>= 16;  // Whole Hz of the 16.16 value.

  RCHECK(reader->ScanChildren());
  if (format == FOURCC_ENCA) {
    // An 'enca' entry without a supported scheme is refused, because its samples could not be
    // decrypted.
    if (!ReadSupportedProtectionScheme(reader, &sinf))
      return false;
  }

  // Which formats can play is decided with the track configuration.
  RCHECK(reader->MaybeReadChild(&esds));
  return true;
}

SampleDescription::SampleDescription() : type(kInvalid) {}
SampleDescription::SampleDescription(const SampleDescription& other) = default;
SampleDescription::~SampleDescription() {}
FourCC SampleDescription::BoxType() const { return FOURCC_STSD; }

// The type must be set before this runs, which Media::Parse does. For text and invalid handlers
// neither list is filled and the parse still succeeds, so users must be ready for a track without
// entries.
bool SampleDescription::Parse(BoxReader* reader) {
  uint32_t count;
  RCHECK(reader->SkipBytes(4) && reader->Read4(&count));
  video_entries.clear();
  audio_entries.clear();

  // The children present are the entries, whatever the count says.
  if (type == kVideo) {
    RCHECK(reader->ReadAllChildren(&video_entries));
  } else if (type == kAudio) {
    RCHECK(reader->ReadAllChildren(&audio_entries));
  }
  return true;
}

SampleTable::SampleTable() {}
SampleTable::SampleTable(const SampleTable& other) = default;
SampleTable::~SampleTable() {}
FourCC SampleTable::BoxType() const { return FOURCC_STBL; }

bool SampleTable::Parse(BoxReader* reader) {
  RCHECK(reader->ScanChildren() && reader->ReadChild(&description));

  // Keeps only the first 'seig' description, by the same search as TrackFragment. These
  // descriptions belong to the whole track rather than to one fragment.
  while (sample_group_description.grouping_type != kSeigGroupingType &&
         reader->HasChild(&sample_group_description)) {
    RCHECK(reader->ReadChild(&sample_group_description));
    if (sample_group_description.grouping_type != kSeigGroupingType)
      sample_group_description.entries.clear();
  }
  return true;
}

MediaHeader::MediaHeader()
    : creation_time(0), modification_time(0), timescale(0), duration(0), language_code(0) {}
MediaHeader::MediaHeader(const MediaHeader& other) = default;
MediaHeader::~MediaHeader() {}
FourCC MediaHeader::BoxType() const { return FOURCC_MDHD; }

// Version 1 widens the dates and the duration as in MovieHeader. The packed language code is kept
// as a number and turned into text by language().
bool MediaHeader::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader());

  if (reader->version() == 1) {
    RCHECK(reader->Read8(&creation_time) && reader->Read8(&modification_time) &&
           reader->Read4(&timescale) && reader->Read8(&duration) &&
           reader->Read2(&language_code));
  } else {
    RCHECK(reader->Read4Into8(&creation_time) && reader->Read4Into8(&modification_time) &&
           reader->Read4(&timescale) && reader->Read4Into8(&duration) &&
           reader->Read2(&language_code));
  }
  // Every sample time of the track is divided by the timescale.
  RCHECK(timescale != 0);

  // The top bit is padding before three 5-bit letters.
  language_code &= 0x7fff;
  // The last 2 bytes are predefined and carry nothing, but a box too short to hold them still
  // fails.
  return reader->SkipBytes(2);
}

// Unpacks three 5-bit letters into a lower-case language code, or gives "und" when the value does
// not spell one.
std::string MediaHeader::language() const {
  // 0x7fff is the unspecified code. Below 0x400 the top letter's bits are all zero, which cannot
  // be a letter; QuickTime files use this range for numeric language codes.
  if (language_code == 0x7fff || language_code < 0x400)
    return "und";
  char lang_chars[4];
  lang_chars[3] = 0;
  // Letters are stored as 1 to 26, and adding 0x60 maps 1 to 'a'. The code 0x15C7 splits into 5,
  // 14 and 7, which gives "eng".
  lang_chars[2] = (language_code & 0x1f) + 0x60;
  lang_chars[1] = ((language_code >> 5) & 0x1f) + 0x60;
  lang_chars[0] = ((language_code >> 10) & 0x1f) + 0x60;

  // Five bits reach 31, so 0 and 27 to 31 lie outside the alphabet and have to be caught here.
  if (lang_chars[0] < 'a' || lang_chars[0] > 'z' || lang_chars[1] < 'a' ||
      lang_chars[1] > 'z' || lang_chars[2] < 'a' || lang_chars[2] > 'z') {
    DVLOG(2) << "Ignoring MDHD language_code (non ISO 639-2 compliant): " << lang_chars;
    return "und";
  }
  return std::string(lang_chars, 3);
}

MediaInformation::MediaInformation() {}
MediaInformation::MediaInformation(const MediaInformation& other) = default;
MediaInformation::~MediaInformation() {}
FourCC MediaInformation::BoxType() const { return FOURCC_MINF; }

bool MediaInformation::Parse(BoxReader* reader) {
  return reader->ScanChildren() && reader->ReadChild(&sample_table);
}

Media::Media() {}
Media::Media(const Media& other) = default;
Media::~Media() {}
FourCC Media::BoxType() const { return FOURCC_MDIA; }

// The order is fixed: the handler comes before the media information because it decides how the
// sample entries below are read.
bool Media::Parse(BoxReader* reader) {
  RCHECK(reader->ScanChildren() && reader->ReadChild(&header) && reader->ReadChild(&handler));

  // Whether 'stsd' holds audio or video entries is known only from the
  // handler, so it is handed down before 'minf' is read.
  information.sample_table.description.type = handler.type;
  RCHECK(reader->ReadChild(&information));
  return true;
}

Track::Track() {}
Track::Track(const Track& other) = default;
Track::~Track() {}
FourCC Track::BoxType() const { return FOURCC_TRAK; }

// The edit list is optional; without one, edit.list.edits stays empty in a fresh object.
bool Track::Parse(BoxReader* reader) {
  RCHECK(reader->ScanChildren() && reader->ReadChild(&header) && reader->ReadChild(&media) &&
         reader->MaybeReadChild(&edit));
  return true;
}

MovieExtendsHeader::MovieExtendsHeader() : fragment_duration(0) {}
MovieExtendsHeader::MovieExtendsHeader(const MovieExtendsHeader& other) = default;
MovieExtendsHeader::~MovieExtendsHeader() {}
FourCC MovieExtendsHeader::BoxType() const { return FOURCC_MEHD; }

bool MovieExtendsHeader::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader());
  if (reader->version() == 1) {
    RCHECK(reader->Read8(&fragment_duration));
  } else {
    RCHECK(reader->Read4Into8(&fragment_duration));
  }
  return true;
}

TrackExtends::TrackExtends()
    : track_id(0),
      default_sample_description_index(0),
      default_sample_duration(0),
      default_sample_size(0),
      default_sample_flags(0) {}
TrackExtends::TrackExtends(const TrackExtends& other) = default;
TrackExtends::~TrackExtends() {}
FourCC TrackExtends::BoxType() const { return FOURCC_TREX; }

// Holds the movie-level defaults for one track's samples, which a TrackFragmentHeader can override
// for its own fragment.
bool TrackExtends::Parse(BoxReader* reader) {
  RCHECK(reader->ReadFullBoxHeader() && reader->Read4(&track_id) &&
         reader->Read4(&default_sample_description_index) &&
         reader->Read4(&default_sample_duration) && reader->Read4(&default_sample_size) &&
         reader->Read4(&default_sample_flags));
  return true;
}

MovieExtends::MovieExtends() {}
MovieExtends::MovieExtends(const MovieExtends& other) = default;
MovieExtends::~MovieExtends() {}
FourCC MovieExtends::BoxType() const { return FOURCC_MVEX; }

bool MovieExtends::Parse(BoxReader* reader) {
  // The header box is optional, so the duration is reset first; 0 then means that no total
  // duration was stated.
  header.fragment_duration = 0;
  return reader->ScanChildren() && reader->MaybeReadChild(&header) &&
         reader->ReadChildren(&tracks);
}

Movie::Movie() {}
Movie::Movie(const Movie& other) = default;
Movie::~Movie() {}
FourCC Movie::BoxType() const { return FOURCC_MOOV; }

// Requires the movie header, the tracks and the movie extends box, while protection headers are
// optional.
bool Movie::Parse(BoxReader* reader) {
  RCHECK(reader->ScanChildren() && reader->ReadChild(&header) && reader->ReadChildren(&tracks));

  // Handled apart from the other children so that the log can explain the refusal: a plain MP4
  // file has no 'mvex' box and cannot be played as a stream of fragments.
  if (!reader->ReadChild(&extends)) {
    MEDIA_LOG(ERROR, reader->media_log())
        << "Failure parsing MP4: Detected unfragmented MP4. Media Source Extensions "
           "require ISO BMFF moov to contain mvex to indicate that Movie "
           "Fragments are to be expected.";
    LOG(ERROR) << "Failure while parsing MP4: reader->ReadChild(&extends)";
    return false;
  }

  return reader->MaybeReadChildren(&pssh);
}

}  // namespace mp4
}  // namespace media
