/*
 * Encrypts the samples of a one-track fragmented MP4 with AES-CTR under the 'cenc' scheme, or
 * marks them clear, and adds the boxes that describe this. EncryptFragmentedMp4 parses the file
 * into a box tree, has ReadFragment collect each fragment's sample ranges, rewrites the 'moov' and
 * then works through the fragments. Within a fragment the samples are encrypted first, boxes and
 * records are added next, and offsets are patched last, once the sizes are final. The fragments
 * point into the tree, so the top-level list must stay unchanged until that loop ends.
 */
#include "media/test/tools/mp4_cenc.h"

#include <algorithm>
#include <memory>

#include "crypto/encryptor.h"
#include "crypto/symmetric_key.h"
#include "media/base/test_data_util.h"
#include "media/test/tools/mp4_box.h"

namespace media {
namespace test_tools {

namespace {

// The size 'tenc' and 'seig' announce; it must match the IV written with AppendU64 for each
// sample.
constexpr uint8_t kIvSize = 8;
// Each 'tfhd' flag but the last announces an optional field, and the fields lie in the order of
// their bits. The last one carries no field and only sets what offsets count from.
constexpr uint32_t kTfhdBaseDataOffset = 0x1;
constexpr uint32_t kTfhdSampleDescriptionIndex = 0x2;
constexpr uint32_t kTfhdDefaultDuration = 0x8;
constexpr uint32_t kTfhdDefaultSize = 0x10;
constexpr uint32_t kTfhdDefaultFlags = 0x20;
constexpr uint32_t kTfhdDefaultBaseIsMoof = 0x20000;
// The first two 'trun' flags add one field to the run; the other four add 4 bytes to every
// sample's entry.
constexpr uint32_t kTrunDataOffset = 0x1;
constexpr uint32_t kTrunFirstSampleFlags = 0x4;
constexpr uint32_t kTrunDuration = 0x100;
constexpr uint32_t kTrunSize = 0x200;
constexpr uint32_t kTrunFlags = 0x400;
constexpr uint32_t kTrunCompositionOffset = 0x800;
// The 'senc' flag saying that records carry subsample maps.
constexpr uint32_t kSencSubsamples = 0x2;
// A group index above 0x10000 names a description of the fragment itself.
constexpr uint32_t kFragmentGroup = 0x10001;

// The system id of the common 'pssh' format, whose key id list any key
// system can read.
constexpr uint8_t kCommonSystemId[16] = {0x10, 0x77, 0xef, 0xec, 0xc0, 0xb2, 0x4d, 0x02,
                                         0xac, 0xe3, 0x3c, 0x1e, 0x52, 0xe2, 0xfb, 0x4b};

// A full box starts with one version byte and three flag bytes, so |head| must hold at least 4
// bytes.
uint32_t Flags(const Mp4Box& full_box) {
  return (static_cast<uint32_t>(full_box.head[1]) << 16) |
         (static_cast<uint32_t>(full_box.head[2]) << 8) | full_box.head[3];
}

Mp4Box Leaf(uint32_t type, std::vector<uint8_t> payload) {
  Mp4Box box;
  box.type = type;
  box.head = std::move(payload);
  return box;
}

Mp4Box Container(uint32_t type, std::vector<Mp4Box> children) {
  Mp4Box box;
  box.type = type;
  box.has_children = true;
  box.children = std::move(children);
  return box;
}

// Version and flags share one word: version 1 with flags 0 is written as 0x01000000.
std::vector<uint8_t> FullBoxHeader(uint8_t version, uint32_t flags) {
  std::vector<uint8_t> out;
  AppendU32(&out, (static_cast<uint32_t>(version) << 24) | flags);
  return out;
}

// Version 1 is the form of 'pssh' that lists key ids: here the system id, a count of one and the
// 16-byte |key_id|.
Mp4Box Pssh(const std::vector<uint8_t>& key_id) {
  std::vector<uint8_t> payload = FullBoxHeader(1, 0);
  payload.insert(payload.end(), std::begin(kCommonSystemId), std::end(kCommonSystemId));
  AppendU32(&payload, 1);
  payload.insert(payload.end(), key_id.begin(), key_id.end());
  AppendU32(&payload, 0);  // no system-specific data
  return Leaf(FourCC("pssh"), std::move(payload));
}

// Adds |box| to the track fragment ahead of its runs.
void AddToTraf(Mp4Box box, Mp4Box* traf) {
  // Inserting before the first 'trun' keeps successive additions in call order; with no 'trun' the
  // box goes last. The insertion may move the other children, so pointers to them must be looked
  // up again afterwards.
  auto run = std::find_if(traf->children.begin(), traf->children.end(),
                          [](const Mp4Box& b) { return b.type == FourCC("trun"); });
  traf->children.insert(run, std::move(box));
}

// One 'seig' description in a version 1 'sgpd', and the 'sbgp' putting all
// |samples| of the fragment into it.
void AppendSampleGroup(bool is_protected, const std::vector<uint8_t>& key_id, uint32_t samples,
                       Mp4Box* traf) {
  std::vector<uint8_t> sbgp = FullBoxHeader(0, 0);
  AppendU32(&sbgp, FourCC("seig"));
  AppendU32(&sbgp, 1);
  AppendU32(&sbgp, samples);
  AppendU32(&sbgp, kFragmentGroup);
  AddToTraf(Leaf(FourCC("sbgp"), std::move(sbgp)), traf);

  std::vector<uint8_t> sgpd = FullBoxHeader(1, 0);
  AppendU32(&sgpd, FourCC("seig"));
  // The entry below is four single bytes and a 16-byte key id, 4 + 16 = 20. A change to its fields
  // must change this length too.
  AppendU32(&sgpd, 20);  // default entry length
  AppendU32(&sgpd, 1);
  AppendU8(&sgpd, 0);
  AppendU8(&sgpd, 0);  // no pattern
  AppendU8(&sgpd, is_protected ? 1 : 0);
  AppendU8(&sgpd, is_protected ? kIvSize : 0);
  sgpd.insert(sgpd.end(), key_id.begin(), key_id.end());
  AddToTraf(Leaf(FourCC("sgpd"), std::move(sgpd)), traf);
}

// Offsets describe the payload as it was read, before any records are put ahead of the samples.
struct Sample {
  size_t offset = 0;  // in the fragment's 'mdat' payload
  uint32_t size = 0;
};

// |moof| and |mdat| are borrowed from the tree in EncryptFragmentedMp4 and are neighbours in its
// top-level list.
struct Fragment {
  Mp4Box* moof = nullptr;
  Mp4Box* mdat = nullptr;
  std::vector<Sample> samples;
  uint64_t duration = 0;  // in the track's timescale
};

// Values for samples whose run does not give its own. Those of the 'trex' come first and a
// fragment's 'tfhd' may replace them.
struct TrackDefaults {
  uint32_t duration = 0;
  uint32_t size = 0;
};

// Reads the samples of one fragment; |moof_offset| and |mdat_offset| are the
// boxes' places in the file.
bool ReadFragment(const TrackDefaults& trex, size_t moof_offset, size_t mdat_offset,
                  Fragment* fragment, std::string* error) {
  std::vector<Mp4Box*> trafs;
  for (Mp4Box& child : fragment->moof->children) {
    if (child.type == FourCC("traf"))
      trafs.push_back(&child);
  }
  // Later steps look up a single 'traf' and patch the runs of that one alone.
  if (trafs.size() != 1) {
    *error = "a fragment of one track fragment expected";
    return false;
  }
  const Mp4Box* tfhd = trafs[0]->Child(FourCC("tfhd"));
  if (!tfhd || tfhd->head.size() < 8) {
    *error = "no 'tfhd'";
    return false;
  }
  const uint32_t tfhd_flags = Flags(*tfhd);
  // With offsets counted from its own 'moof', a fragment needs patching only for its own growth.
  // An absolute base would also shift with every change earlier in the file.
  if (!(tfhd_flags & kTfhdDefaultBaseIsMoof) || (tfhd_flags & kTfhdBaseDataOffset)) {
    *error = "fragments must take their offsets from the 'moof'";
    return false;
  }
  TrackDefaults defaults = trex;
  // Skips version and flags, then the track id.
  size_t at = 8;
  auto next = [&](uint32_t* value) {
    if (at + 4 > tfhd->head.size())
      return false;
    *value = ReadU32(&tfhd->head[at]);
    at += 4;
    return true;
  };
  // Fields of no interest must still be read, or |at| would point at the wrong one for those that
  // follow.
  uint32_t unused = 0;
  if ((tfhd_flags & kTfhdSampleDescriptionIndex) && !next(&unused))
    return *error = "short 'tfhd'", false;
  if ((tfhd_flags & kTfhdDefaultDuration) && !next(&defaults.duration))
    return *error = "short 'tfhd'", false;
  if ((tfhd_flags & kTfhdDefaultSize) && !next(&defaults.size))
    return *error = "short 'tfhd'", false;
  if ((tfhd_flags & kTfhdDefaultFlags) && !next(&unused))
    return *error = "short 'tfhd'", false;

  // The payload is taken to follow an 8-byte box header.
  const size_t mdat_payload = mdat_offset + 8;
  for (const Mp4Box& trun : trafs[0]->children) {
    if (trun.type != FourCC("trun"))
      continue;
    const uint32_t flags = Flags(trun);
    if (!(flags & kTrunDataOffset) || trun.head.size() < 12) {
      *error = "a 'trun' without a data offset";
      return false;
    }
    const uint32_t count = ReadU32(&trun.head[4]);
    const int32_t data_offset = static_cast<int32_t>(ReadU32(&trun.head[8]));
    // The 12 bytes are version and flags, sample count and data offset; the optional first-sample
    // flags come before the sample entries.
    size_t pos = 12 + ((flags & kTrunFirstSampleFlags) ? 4 : 0);
    // With duration, size and composition offset present an entry is 12 bytes, so 50 samples need
    // 12 + 600 = 612 bytes of |head|.
    const size_t per_sample = 4 * (!!(flags & kTrunDuration) + !!(flags & kTrunSize) +
                                   !!(flags & kTrunFlags) + !!(flags & kTrunCompositionOffset));
    if (trun.head.size() < pos + per_sample * count) {
      *error = "short 'trun'";
      return false;
    }
    // Signed 64-bit arithmetic, since the data offset may be negative.
    const int64_t start = static_cast<int64_t>(moof_offset) + data_offset;
    // Checks the lower bound only, so the subtraction below cannot wrap; the upper bound is
    // checked for each sample in the loop.
    if (start < static_cast<int64_t>(mdat_payload)) {
      *error = "samples outside the 'mdat'";
      return false;
    }
    size_t offset = static_cast<size_t>(start) - mdat_payload;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t duration = defaults.duration;
      uint32_t size = defaults.size;
      if (flags & kTrunDuration) {
        duration = ReadU32(&trun.head[pos]);
        pos += 4;
      }
      if (flags & kTrunSize) {
        size = ReadU32(&trun.head[pos]);
        pos += 4;
      }
      // Sample flags and composition offset are not used, but |pos| has to pass them to reach the
      // next entry.
      pos += 4 * (!!(flags & kTrunFlags) + !!(flags & kTrunCompositionOffset));
      if (offset + size > fragment->mdat->head.size()) {
        *error = "samples outside the 'mdat'";
        return false;
      }
      fragment->samples.push_back({offset, size});
      // The sum over the fragments becomes the movie duration in 'mehd'.
      fragment->duration += duration;
      offset += size;
    }
  }
  return true;
}

// The subsample map that keeps each NAL unit's length and header byte
// clear, or false when the sample is not a run of length-prefixed units.
// The protected part of each unit is a whole number of AES blocks: the
// remainder stays clear after the header, as packagers do for decoders that
// decrypt block by block.
bool NalSubsamples(const uint8_t* data, size_t size, int length_size,
                   std::vector<std::pair<uint16_t, uint32_t>>* subsamples) {
  size_t pos = 0;
  while (pos < size) {
    // Requires the length field and one header byte, which also keeps the subtraction in the next
    // check from wrapping.
    if (size - pos < static_cast<size_t>(length_size) + 1)
      return false;
    size_t length = 0;
    for (int i = 0; i < length_size; ++i)
      length = (length << 8) | data[pos + i];
    if (length == 0 || length > size - pos - length_size)
      return false;
    // With 4-byte lengths, a unit of 100 bytes has a remainder of 99 % 16 = 3: 4 + 1 + 3 = 8 bytes
    // stay clear and 96 are protected, together the 104 bytes of the unit. The clear part is at
    // most 4 + 1 + 15 = 20 bytes, so it fits 16 bits.
    const size_t remainder = (length - 1) % 16;
    subsamples->push_back({static_cast<uint16_t>(length_size + 1 + remainder),
                           static_cast<uint32_t>(length - 1 - remainder)});
    pos += length_size + length;
  }
  return true;
}

// Init sets the key once and must succeed before Encrypt, which then handles one sample per call
// and overwrites it in place.
class SampleEncryptor {
 public:
  bool Init(const std::vector<uint8_t>& key) {
    key_ = crypto::SymmetricKey::Import(crypto::SymmetricKey::AES,
                                         std::string(key.begin(), key.end()));
    return key_ && encryptor_.Init(key_.get(), crypto::Encryptor::CTR, "");
  }

  // 'cenc' encryption: the protected ranges of a sample form one key
  // stream, started at the IV followed by a zero block counter.
  bool Encrypt(const std::vector<uint8_t>& iv,
               const std::vector<std::pair<uint16_t, uint32_t>>& subsamples, uint8_t* data,
               size_t size) {
    // The 8-byte IV fills the upper half of the counter block and the block count runs in the
    // lower half. Samples with different IVs therefore use different counter blocks under one key.
    std::string counter(iv.begin(), iv.end());
    counter.resize(16, '\0');
    // The ranges are joined before encryption so that the key stream runs on from one to the next
    // and does not restart after a clear gap.
    std::string protected_bytes;
    ForEachProtectedRange(subsamples, size, [&](size_t at, size_t length) {
      protected_bytes.append(reinterpret_cast<const char*>(data + at), length);
    });
    // A sample may have nothing to protect: a single unit of 10 bytes has a remainder of 9 and
    // stays clear altogether.
    if (protected_bytes.empty())
      return true;
    std::string cipher;
    if (!encryptor_.SetCounter(counter) || !encryptor_.Encrypt(protected_bytes, &cipher))
      return false;
    // CTR output is as long as its input, and the second walk visits the same ranges in the same
    // order, so |taken| leads each piece back to its place.
    size_t taken = 0;
    ForEachProtectedRange(subsamples, size, [&](size_t at, size_t length) {
      std::copy(cipher.begin() + taken, cipher.begin() + taken + length, data + at);
      taken += length;
    });
    return true;
  }

 private:
  // Without a map the whole sample is one protected range. Otherwise each pair is a clear length
  // followed by a protected length, and pairs that protect nothing are passed over.
  template <typename F>
  static void ForEachProtectedRange(
      const std::vector<std::pair<uint16_t, uint32_t>>& subsamples, size_t size, F f) {
    if (subsamples.empty()) {
      f(0, size);
      return;
    }
    size_t pos = 0;
    for (const auto& subsample : subsamples) {
      pos += subsample.first;
      if (subsample.second)
        f(pos, subsample.second);
      pos += subsample.second;
    }
  }

  // The encryptor is given a raw pointer to this key. Being declared first, the key is destroyed
  // after the encryptor.
  std::unique_ptr<crypto::SymmetricKey> key_;
  crypto::Encryptor encryptor_;
};

std::vector<uint8_t> TestKeyId() {
  return std::vector<uint8_t>(std::begin(kTestKeyId), std::end(kTestKeyId));
}

}  // namespace

bool RotatedTestKey(int index, std::vector<uint8_t>* key_id, std::vector<uint8_t>* key) {
  // The lookup's step p answers the id rotated by p(p+1)/2 with the key
  // rotated by p; fragment i takes step i (mod 16).
  const int step = index % 16;
  *key_id = TestKeyId();
  // Index 22 takes step 6: 6 * 7 / 2 = 21, and 21 % 16 = 5, so the id is rotated left by 5 bytes.
  std::rotate(key_id->begin(), key_id->begin() + (step * (step + 1) / 2) % 16, key_id->end());
  return LookupTestKeyVector(*key_id, true, key);
}

// All edits are made on the parsed copy and |file| is assigned only at the end, so a failure
// leaves its bytes as they were.
bool EncryptFragmentedMp4(std::vector<uint8_t>* file, CencLayout layout, std::string* error) {
  std::vector<Mp4Box> top;
  std::vector<Mp4BoxLocation> locations;
  // The tree is what gets edited but it holds no positions, so the same bytes are also listed for
  // their offsets.
  if (!ParseMp4Boxes(file->data(), file->size(), &top, error) ||
      !ListMp4Boxes(file->data(), file->size(), &locations, error)) {
    return false;
  }
  // The list is in file order, so entry i here is the offset of top[i].
  std::vector<size_t> top_offsets;
  for (const Mp4BoxLocation& location : locations) {
    if (location.depth == 0)
      top_offsets.push_back(location.offset);
  }

  Mp4Box* moov = nullptr;
  for (Mp4Box& box : top) {
    if (box.type == FourCC("moov"))
      moov = &box;
  }
  if (!moov)
    return *error = "no 'moov'", false;
  std::vector<Mp4Box*> traks;
  for (Mp4Box& child : moov->children) {
    if (child.type == FourCC("trak"))
      traks.push_back(&child);
  }
  if (traks.size() != 1)
    return *error = "a movie of one track expected", false;
  Mp4Box* trak = traks[0];
  Mp4Box* stsd = trak->Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl"), FourCC("stsd")});
  Mp4Box* mdhd = trak->Find({FourCC("mdia"), FourCC("mdhd")});
  Mp4Box* mvhd = moov->Child(FourCC("mvhd"));
  Mp4Box* mvex = moov->Child(FourCC("mvex"));
  Mp4Box* trex = mvex ? mvex->Child(FourCC("trex")) : nullptr;
  // The 24 bytes cover the furthest field read below, a version 1 timescale in bytes 20 to 23.
  if (!stsd || stsd->children.size() != 1 || !mdhd || !mvhd || !trex ||
      trex->head.size() < 24 || mdhd->head.size() < 24 || mvhd->head.size() < 24) {
    return *error = "not a fragmented movie of one sample entry", false;
  }
  Mp4Box& entry = stsd->children[0];
  // Kept because |entry.type| is overwritten later, while 'frma' still has to name the original
  // format.
  const uint32_t format = entry.type;
  bool is_video = false;
  int nal_length_size = 0;
  switch (format) {
    case FourCC("avc1"):
    case FourCC("avc3"): {
      const Mp4Box* avcc = entry.Child(FourCC("avcC"));
      if (!avcc || avcc->head.size() < 5)
        return *error = "no 'avcC'", false;
      // The low two bits hold the length size less one: a byte of 0xFF gives 3 + 1 = 4.
      nal_length_size = (avcc->head[4] & 3) + 1;
      is_video = true;
      break;
    }
    // |nal_length_size| stays 0 for these and for 'mp4a', so their samples are encrypted whole and
    // their records hold just the IV.
    case FourCC("vp09"):
    case FourCC("hev1"):
    case FourCC("hvc1"):
      is_video = true;
      break;
    case FourCC("mp4a"):
      break;
    default:
      return *error = "no encryption for sample entry '" + FourCCToString(format) + "'", false;
  }

  TrackDefaults trex_defaults;
  // Version and flags, track id and sample description index take the first 12 bytes.
  trex_defaults.duration = ReadU32(&trex->head[12]);
  trex_defaults.size = ReadU32(&trex->head[16]);

  std::vector<Fragment> fragments;
  // Fragments are read before anything is edited, while the offsets in the runs still agree with
  // |top_offsets|.
  for (size_t i = 0; i < top.size(); ++i) {
    if (top[i].type != FourCC("moof"))
      continue;
    // The 'mdat' has to come directly after its 'moof', as the offset of records stored in the
    // 'mdat' is worked out from the size of the 'moof' alone.
    if (i + 1 >= top.size() || top[i + 1].type != FourCC("mdat"))
      return *error = "a 'moof' without its 'mdat'", false;
    Fragment fragment;
    fragment.moof = &top[i];
    fragment.mdat = &top[i + 1];
    if (!ReadFragment(trex_defaults, top_offsets[i], top_offsets[i + 1], &fragment, error))
      return false;
    fragments.push_back(std::move(fragment));
  }
  if (fragments.empty())
    return *error = "no fragments", false;

  // The sample entry becomes the protected form of the same format.
  std::vector<uint8_t> tenc = FullBoxHeader(0, 0);
  AppendU8(&tenc, 0);
  AppendU8(&tenc, 0);
  AppendU8(&tenc, 1);  // protected; clear files say so per sample group
  AppendU8(&tenc, kIvSize);
  const std::vector<uint8_t> test_key_id = TestKeyId();
  tenc.insert(tenc.end(), test_key_id.begin(), test_key_id.end());
  // Names the format the entry had, since its own type now says only encrypted video or audio.
  std::vector<uint8_t> frma;
  AppendU32(&frma, format);
  std::vector<uint8_t> schm = FullBoxHeader(0, 0);
  AppendU32(&schm, FourCC("cenc"));
  AppendU32(&schm, 0x10000);  // version 1.0 of the scheme
  entry.type = is_video ? FourCC("encv") : FourCC("enca");
  entry.children.push_back(Container(
      FourCC("sinf"), {Leaf(FourCC("frma"), frma), Leaf(FourCC("schm"), schm),
                       Container(FourCC("schi"), {Leaf(FourCC("tenc"), tenc)})}));

  // The movie's duration, so the stream is not taken for a live one.
  uint64_t track_duration = 0;
  for (const Fragment& fragment : fragments)
    track_duration += fragment.duration;
  // Version 1 stores the two times ahead of the timescale in 64 bits: 4 + 8 + 8 = 20, against 4 +
  // 4 + 4 = 12 in version 0.
  const bool mvhd_v1 = mvhd->head[0] == 1;
  const bool mdhd_v1 = mdhd->head[0] == 1;
  const uint32_t movie_timescale = ReadU32(&mvhd->head[mvhd_v1 ? 20 : 12]);
  const uint32_t track_timescale = ReadU32(&mdhd->head[mdhd_v1 ? 20 : 12]);
  if (!movie_timescale || !track_timescale)
    return *error = "a timescale of 0", false;
  // Converts between timescales, multiplying first to keep precision: 180000 units at 90000 per
  // second become 2000 at 1000 per second.
  const uint64_t movie_duration = track_duration * movie_timescale / track_timescale;
  std::vector<uint8_t> mehd = FullBoxHeader(movie_duration > UINT32_MAX ? 1 : 0, 0);
  if (movie_duration > UINT32_MAX)
    AppendU64(&mehd, movie_duration);
  else
    AppendU32(&mehd, static_cast<uint32_t>(movie_duration));
  // Any 'mehd' already there is replaced, so that just one duration is stated. This may move the
  // 'trex', whose values were copied out earlier.
  mvex->children.erase(std::remove_if(mvex->children.begin(), mvex->children.end(),
                                      [](const Mp4Box& b) { return b.type == FourCC("mehd"); }),
                       mvex->children.end());
  mvex->children.insert(mvex->children.begin(), Leaf(FourCC("mehd"), mehd));
  // Last: this moves the boxes the pointers above point at.
  moov->children.push_back(Pssh(test_key_id));

  // Runs on across fragments and is not reset, because fragments may share a key and an IV must
  // not repeat under one key. The first sample gets IV 1.
  uint64_t sample_number = 0;
  for (size_t f = 0; f < fragments.size(); ++f) {
    Fragment& fragment = fragments[f];
    // Measured before anything is added, as the base for the offset shift at the end of the loop.
    const size_t old_moof_size = Mp4BoxSize(*fragment.moof);
    std::vector<uint8_t> key_id = test_key_id;
    std::vector<uint8_t> key(std::begin(kSecretKey), std::end(kSecretKey));
    if (layout == CencLayout::kKeyRotation) {
      if (!RotatedTestKey(static_cast<int>(f), &key_id, &key))
        return *error = "no rotated test key for fragment " + std::to_string(f), false;
      fragment.moof->children.push_back(Pssh(key_id));
    }
    // Looked up after the 'pssh' was added, since that addition may move the children of the
    // 'moof'.
    Mp4Box* traf = fragment.moof->Child(FourCC("traf"));
    const uint32_t sample_count = static_cast<uint32_t>(fragment.samples.size());
    size_t records_in_mdat = 0;

    if (layout == CencLayout::kClear) {
      // The 'tenc' declares the track protected, and this group overrides it for all samples of
      // the fragment. The sample bytes stay as they are.
      AppendSampleGroup(false, test_key_id, sample_count, traf);
    } else {
      if (layout == CencLayout::kKeyRotation)
        AppendSampleGroup(true, key_id, sample_count, traf);
      // A new encryptor for each fragment, as the key may differ from the one before.
      SampleEncryptor encryptor;
      if (!encryptor.Init(key))
        return *error = "cannot set up AES-CTR", false;

      // Each sample's record: its IV, then its subsample map.
      std::vector<std::vector<uint8_t>> records;
      for (const Sample& sample : fragment.samples) {
        // The offset is still right here because records go into the 'mdat' only after every
        // sample has been encrypted.
        uint8_t* data = fragment.mdat->head.data() + sample.offset;
        std::vector<uint8_t> iv;
        AppendU64(&iv, ++sample_number);
        std::vector<std::pair<uint16_t, uint32_t>> subsamples;
        if (nal_length_size && !NalSubsamples(data, sample.size, nal_length_size, &subsamples))
          return *error = "a sample that is not a run of NAL units", false;
        if (!encryptor.Encrypt(iv, subsamples, data, sample.size))
          return *error = "AES-CTR failed", false;
        std::vector<uint8_t> record = iv;
        // The map is a 16-bit count and 6 bytes per unit. Three units give a record of 8 + 2 + 18
        // = 28 bytes; without a map it is the 8 bytes of the IV.
        if (nal_length_size) {
          AppendU16(&record, static_cast<uint16_t>(subsamples.size()));
          for (const auto& subsample : subsamples) {
            AppendU16(&record, subsample.first);
            AppendU32(&record, subsample.second);
          }
        }
        records.push_back(std::move(record));
      }

      std::vector<uint8_t> all_records;
      for (const auto& record : records)
        all_records.insert(all_records.end(), record.begin(), record.end());
      const bool with_sizes = layout == CencLayout::kAuxInfoInMdat ||
                              layout == CencLayout::kSenc || layout == CencLayout::kKeyRotation;
      const bool with_senc = layout == CencLayout::kSenc || layout == CencLayout::kSencOnly ||
                             layout == CencLayout::kKeyRotation;
      if (with_sizes) {
        std::vector<uint8_t> saiz = FullBoxHeader(0, 0);
        const bool same_size = std::all_of(records.begin(), records.end(), [&](const auto& r) {
          return r.size() == records[0].size();
        });
        AppendU8(&saiz, same_size ? static_cast<uint8_t>(records[0].size()) : 0);
        AppendU32(&saiz, sample_count);
        // A default size of 0 tells the reader that a table with one size per sample follows.
        if (!same_size) {
          for (const auto& record : records) {
            // A table entry is a single byte: 40 units make 8 + 2 + 240 = 250 bytes, while 41 make
            // 256.
            if (record.size() > 255)
              return *error = "a sample of too many NAL units", false;
            AppendU8(&saiz, static_cast<uint8_t>(record.size()));
          }
        }
        AddToTraf(Leaf(FourCC("saiz"), std::move(saiz)), traf);
        std::vector<uint8_t> saio = FullBoxHeader(0, 0);
        AppendU32(&saio, 1);
        AppendU32(&saio, 0);  // set once the fragment's layout is known
        AddToTraf(Leaf(FourCC("saio"), std::move(saio)), traf);
      }
      // The 'senc' holds the same records in the same order, after version, flags and count.
      if (with_senc) {
        std::vector<uint8_t> senc = FullBoxHeader(0, nal_length_size ? kSencSubsamples : 0);
        AppendU32(&senc, sample_count);
        senc.insert(senc.end(), all_records.begin(), all_records.end());
        AddToTraf(Leaf(FourCC("senc"), std::move(senc)), traf);
      }
      if (layout == CencLayout::kAuxInfoInMdat) {
        // The records go ahead of the samples, which moves every sample by their total size;
        // |records_in_mdat| carries that into the shift below.
        fragment.mdat->head.insert(fragment.mdat->head.begin(), all_records.begin(),
                                   all_records.end());
        records_in_mdat = all_records.size();
      }

      // 'saio' counts from the 'moof', as the sample data offsets do.
      if (with_sizes) {
        // The 'saio' already has its full length with the 0 in place, so filling it in changes no
        // size. Any other box must be added to the 'moof' before this point.
        const size_t moof_size = Mp4BoxSize(*fragment.moof);
        uint64_t records_offset = moof_size + 8;  // just inside the 'mdat'
        if (with_senc) {
          // Adds up what lies before the records: the 'moof' header, the boxes ahead of the
          // 'traf', the 'traf' header and the boxes ahead of the 'senc'. With one 16-byte box
          // before the 'traf', its children start at 8 + 16 + 8 = 32.
          records_offset = 8;
          for (const Mp4Box& child : fragment.moof->children) {
            if (&child == traf)
              break;
            records_offset += Mp4BoxSize(child);
          }
          records_offset += 8;
          for (const Mp4Box& child : traf->children) {
            if (child.type == FourCC("senc"))
              break;
            records_offset += Mp4BoxSize(child);
          }
          records_offset += 8 + 4 + 4;  // the 'senc' header, version and flags, count
        }
        // The offset follows version and flags and the entry count, 4 bytes each.
        WriteU32(&traf->Child(FourCC("saio"))->head[8], static_cast<uint32_t>(records_offset));
      }
    }

    // The samples moved by the growth of the 'moof' and by the records put
    // ahead of them.
    const int64_t shift = static_cast<int64_t>(Mp4BoxSize(*fragment.moof)) -
                          static_cast<int64_t>(old_moof_size) +
                          static_cast<int64_t>(records_in_mdat);
    // Clear fragments need this too, since their sample group boxes enlarged the 'moof'. Every run
    // moves by the same amount.
    for (Mp4Box& trun : traf->children) {
      if (trun.type != FourCC("trun"))
        continue;
      // If the 'moof' grows from 200 to 260 bytes and 80 bytes of records go into the 'mdat', the
      // shift is 140 and an offset of 208 becomes 348.
      const int64_t offset = static_cast<int32_t>(ReadU32(&trun.head[8])) + shift;
      WriteU32(&trun.head[8], static_cast<uint32_t>(offset));
    }
  }

  // The random-access index at the end would point at the old offsets.
  top.erase(std::remove_if(top.begin(), top.end(),
                           [](const Mp4Box& b) { return b.type == FourCC("mfra"); }),
            top.end());
  *file = WriteMp4Boxes(top);
  return true;
}

}  // namespace test_tools
}  // namespace media
