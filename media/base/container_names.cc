/*
 * Guesses the container or codec of media data from its leading bytes, giving CONTAINER_UNKNOWN
 * when nothing fits. DetermineContainer() drives it: first the ISO box walk, then
 * LookupContainerByFirstBytes(), where a signature picks the checker to run, and last a fixed
 * sequence of checkers for formats that the first bytes do not single out. The checkers share no
 * state and leave with false at the first field that breaks their format. Order matters, since the
 * first one to accept decides the answer.
 */
#include "media/base/container_names.h"

#include <ctype.h>
#include <stddef.h>
#include <string.h>

#include <algorithm>

#include "base/logging.h"
#include "base/macros.h"
#include "media/base/bit_reader.h"

namespace media {

namespace container_names {

// Packs four characters into the value that Read32() gives for the same bytes, usable as a case
// label: TAG('R', 'I', 'F', 'F') is 0x52494646. The inner cast to uint8_t matters for characters
// such as '\xfd', which a signed char would sign-extend over the higher bytes.
#define TAG(a, b, c, d)                                                           \
  ((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |                       \
   (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |                       \
   (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |                        \
   static_cast<uint32_t>(static_cast<uint8_t>(d)))

// Leaves the enclosing function, or the enclosing lambda, with false when the condition fails. The
// do-while wrapper makes it a single statement, so it can stand in an unbraced if with an else.
#define RCHECK(x)     \
  do {                \
    if (!(x))         \
      return false;   \
  } while (0)

// Being a macro, it can be joined to a neighbouring literal, as kAssBomSignature does.
#define UTF8_BYTE_ORDER_MARK "\xef\xbb\xbf"

namespace {

// Reads |num_bits| that the caller has made sure are there.
uint64_t ReadBits(BitReader* reader, int num_bits) {
  // DCHECKs may be compiled out and the result of the read below is not looked at, so a caller
  // must size its window for all the fields it takes.
  DCHECK_GE(reader->bits_available(), num_bits);
  DCHECK((num_bits > 0) && (num_bits <= 64));
  uint64_t value = 0;
  reader->ReadBits(num_bits, &value);
  return value;
}

uint32_t Read16(const uint8_t* p) {
  return p[0] << 8 | p[1];
}

uint32_t Read24(const uint8_t* p) {
  return p[0] << 16 | p[1] << 8 | p[2];
}

// The top byte is widened before the shift, because p[0] promotes to int and a value of 0x80 or
// more shifted by 24 would not fit.
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// The little-endian counterpart, used for Bink fields: 2c 01 00 00 gives 300.
uint32_t Read32LE(const uint8_t* p) {
  return static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
}

// Whether |buffer| starts with the |prefix_size| bytes of |prefix|.
bool StartsWith(const uint8_t* buffer, size_t buffer_size, const uint8_t* prefix,
                size_t prefix_size) {
  // The size is compared first, so memcmp() does not read past a short buffer.
  return prefix_size <= buffer_size && memcmp(buffer, prefix, prefix_size) == 0;
}

// strlen() leaves out the terminating zero, so only the characters themselves have to match.
bool StartsWith(const uint8_t* buffer, size_t buffer_size, const char* prefix) {
  return StartsWith(buffer, buffer_size, reinterpret_cast<const uint8_t*>(prefix),
                    strlen(prefix));
}

// CheckAc3() refuses codes from 38 up, which keeps the table index in Ac3FrameSize() at 18 or
// below.
const int kAc3FrameSizeCodes = 38;

// The AC-3 frame size in bytes for frmsizecod and fscod (48, 44.1 and 32 kHz),
// from the nominal bit rates of ATSC A/52 with 1536 samples a frame.
int Ac3FrameSize(int frmsizecod, int fscod) {
  static const int kBitRates[] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                  192, 224, 256, 320, 384, 448, 512, 576, 640};
  static_assert(arraysize(kBitRates) * 2 == kAc3FrameSizeCodes, "two codes per bit rate");
  // Codes come in pairs that share a bit rate: 0 and 1 both give 32.
  const int rate = kBitRates[frmsizecod / 2];
  switch (fscod) {
    case 0:
      // A frame lasts 32 ms at 48 kHz, so 32 kbit/s gives 4 * 32 = 128 bytes.
      return 4 * rate;
    case 1:
      // At 44.1 kHz a frame is not a whole number of 16-bit words, so the count is rounded down
      // and the odd code of a pair adds one word: at 32 kbit/s, 69 words or 138 bytes for code 0
      // and 140 bytes for code 1.
      return 2 * (rate * 1000 * 1536 / (44100 * 16)) + 2 * (frmsizecod % 2);
    default:
      // CheckAc3() has already refused fscod 3, so this is 32 kHz: 48 ms a frame, 192 bytes at 32
      // kbit/s.
      return 6 * rate;
  }
}

// Frames that follow one another from the start of |buffer|, each header read
// over its first |header_size| bytes by |read_header|, which checks it and
// gives the frame's size (at least 1). The first header is always read; the
// walk ends, with yes, where the next header would not fit.
template <typename ReadHeader>
bool CheckFrameSequence(const uint8_t* buffer,
                        int buffer_size,
                        int header_size,
                        ReadHeader read_header) {
  // At least one byte beyond the header is required, so the loop body runs at least once and an
  // empty buffer fails.
  RCHECK(buffer_size > header_size);

  int offset = 0;
  while (offset + header_size < buffer_size) {
    // The reader sees the header alone, so the fields taken by |read_header| must fit in
    // |header_size| bytes.
    BitReader reader(buffer + offset, header_size);
    int frame_size = 0;
    RCHECK(read_header(&reader, &frame_size));
    DCHECK_GT(frame_size, 0);
    // A size of 0 would keep the walk on the same header for good, hence the demand for at least
    // 1. The payload is not looked at; a wrong size shows up as a bad header at the next offset.
    offset += frame_size;
  }
  return true;
}

// ADTS AAC frames.
bool CheckAac(const uint8_t* buffer, int buffer_size) {
  // The fields read here take 43 bits, which fit in the 6-byte window.
  return CheckFrameSequence(buffer, buffer_size, 6, [](BitReader* reader, int* frame_size) {
    RCHECK(ReadBits(reader, 12) == 0xfff);

    reader->SkipBits(1);

    // ADTS keeps the layer bits at 0, which tells it from MPEG audio, where
    // ValidMpegAudioFrameHeader() refuses layer 0.
    RCHECK(ReadBits(reader, 2) == 0);

    reader->SkipBits(1 + 2);

    // 15 would announce an explicitly coded sampling frequency, which ADTS does not allow.
    RCHECK(ReadBits(reader, 4) != 15);

    reader->SkipBits(1 + 3 + 1 + 1 + 1 + 1);

    *frame_size = ReadBits(reader, 13);
    // Zero would stop the walk in CheckFrameSequence() from advancing.
    return *frame_size > 0;
  });
}

const uint16_t kAc3SyncWord = 0x0b77;

// Bink video: plausible frame count, size, frame rate and track count.
bool CheckBink(const uint8_t* buffer, int buffer_size) {
  // The last field read below starts at offset 40 and ends at 44.
  RCHECK(buffer_size >= 44);
  RCHECK(Read32LE(buffer + 8) > 0);
  const uint32_t width = Read32LE(buffer + 20);
  RCHECK(width > 0 && width <= 32767);
  const uint32_t height = Read32LE(buffer + 24);
  RCHECK(height > 0 && height <= 32767);
  RCHECK(Read32LE(buffer + 28) > 0);
  RCHECK(Read32LE(buffer + 32) > 0);
  return Read32LE(buffer + 40) <= 256;
}

// Berkeley/IRCAM/CARL Sound Format
bool CheckIrcam(const uint8_t* buffer, int buffer_size) {
  // The caller has matched the magic number, so only the two words after it are checked.
  return buffer_size >= 12 && Read32(buffer + 4) != 0 && Read32(buffer + 8) != 0;
}

// ISO base media box walk.
bool CheckMov(const uint8_t* buffer, int buffer_size) {
  int offset = 0;
  // Size and type take 8 bytes. A buffer of 8 bytes or fewer skips the loop and yields true, which
  // is why DetermineContainer() calls this only from 9 bytes on.
  while (offset + 8 < buffer_size) {
    uint32_t atomsize = Read32(buffer + offset);
    uint32_t atomtype = Read32(buffer + offset + 4);
    switch (atomtype) {
      case TAG('f', 't', 'y', 'p'):
      case TAG('p', 'd', 'i', 'n'):
      case TAG('b', 'l', 'o', 'c'):
      case TAG('m', 'o', 'o', 'v'):
      case TAG('m', 'o', 'o', 'f'):
      case TAG('m', 'f', 'r', 'a'):
      case TAG('m', 'd', 'a', 't'):
      case TAG('f', 'r', 'e', 'e'):
      case TAG('s', 'k', 'i', 'p'):
      case TAG('m', 'e', 't', 'a'):
      case TAG('m', 'e', 'c', 'o'):
      case TAG('s', 't', 'y', 'p'):
      case TAG('s', 'i', 'd', 'x'):
      case TAG('s', 's', 'i', 'x'):
      case TAG('p', 'r', 'f', 't'):
        break;
      // One type outside the list rules the format out, even after good boxes.
      default:
        return false;
    }
    // A box past the end, of size 0 or with a 64-bit size beyond 32 bits
    // ends the walk: there is nothing more to check.
    if (atomsize == 1) {
      if (offset + 16 > buffer_size)
        break;
      if (Read32(buffer + offset + 8) != 0)
        break;
      // The 64-bit size follows the type, so its low word sits at offset 12; the high word has
      // just been found to be 0.
      atomsize = Read32(buffer + offset + 12);
    }
    if (atomsize == 0 || atomsize > static_cast<uint32_t>(buffer_size))
      break;
    offset += atomsize;
  }
  return true;
}

// The values are the raw two-bit codes of the frame header, so kSampleRateTable can be indexed by
// version directly.
enum MpegVersion { VERSION_2_5 = 0, VERSION_RESERVED, VERSION_2, VERSION_1 };
enum MpegLayer { L_RESERVED = 0, LAYER_3, LAYER_2, LAYER_1 };

// In Hz, by version code and then by sampling index. ValidMpegAudioFrameHeader() refuses version 1
// and index 3 before the lookup, so it does not divide by a zero entry.
const int kSampleRateTable[4][4] = {
    {11025, 12000, 8000, 0},   // v2.5
    {0, 0, 0, 0},              // not used
    {22050, 24000, 16000, 0},  // v2
    {44100, 48000, 32000, 0}   // v1
};

// Bit rates in kbit/s by header index. Index 0 means free format, whose frame size does not follow
// from the header; index 15 is refused before the lookup.
const int kBitRateTableV1L1[16] = {0,   32,  64,  96,  128, 160, 192, 224,
                                   256, 288, 320, 352, 384, 416, 448, 0};
const int kBitRateTableV1L2[16] = {0,   32,  48,  56,  64,  80,  96,  112,
                                   128, 160, 192, 224, 256, 320, 384, 0};
const int kBitRateTableV1L3[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                   112, 128, 160, 192, 224, 256, 320, 0};
const int kBitRateTableV2L1[16] = {0,   32,  48,  56,  64,  80,  96,  112,
                                   128, 144, 160, 176, 192, 224, 256, 0};
const int kBitRateTableV2L23[16] = {0,  8,  16, 24, 32,  40,  48,  56,
                                    64, 80, 96, 112, 128, 144, 160, 0};

// Checks one MPEG audio header and works out the distance to the next. |framesize| has a meaning
// only when the result is true; bit rate index 0 passes the field checks but still ends in false.
bool ValidMpegAudioFrameHeader(const uint8_t* header, int header_size, int* framesize) {
  DCHECK_GE(header_size, 4);
  *framesize = 0;
  BitReader reader(header, 4);

  RCHECK(ReadBits(&reader, 11) == 0x7ff);

  int version = ReadBits(&reader, 2);
  RCHECK(version != 1);

  int layer = ReadBits(&reader, 2);
  RCHECK(layer != 0);

  reader.SkipBits(1);

  int bitrate_index = ReadBits(&reader, 4);
  RCHECK(bitrate_index != 0xf);

  int sampling_index = ReadBits(&reader, 2);
  RCHECK(sampling_index != 3);

  int padding = ReadBits(&reader, 1);

  int sampling_rate = kSampleRateTable[version][sampling_index];
  int bitrate;
  if (version == VERSION_1) {
    if (layer == LAYER_1)
      bitrate = kBitRateTableV1L1[bitrate_index];
    else if (layer == LAYER_2)
      bitrate = kBitRateTableV1L2[bitrate_index];
    else
      bitrate = kBitRateTableV1L3[bitrate_index];
  } else {
    // Versions 2 and 2.5 share their tables, and there Layers II and III share one as well.
    if (layer == LAYER_1)
      bitrate = kBitRateTableV2L1[bitrate_index];
    else
      bitrate = kBitRateTableV2L23[bitrate_index];
  }
  if (layer == LAYER_1)
    *framesize = ((12000 * bitrate) / sampling_rate + padding) * 4;
  else
    *framesize = (144000 * bitrate) / sampling_rate + padding;
  return (bitrate > 0 && sampling_rate > 0);
}

// Where the frames after an ID3v2 tag start: its header, its footer when
// flagged, and its sync-safe size.
int GetMp3HeaderSize(const uint8_t* buffer, int buffer_size) {
  DCHECK_GE(buffer_size, 9);
  // Each size byte carries 7 bits, and the 10 added are the tag header itself. Size bytes 00 00 02
  // 01 give 2 * 128 + 1 + 10 = 267.
  int size = ((buffer[6] & 0x7f) << 21) + ((buffer[7] & 0x7f) << 14) +
             ((buffer[8] & 0x7f) << 7) + (buffer[9] & 0x7f) + 10;
  if (buffer[5] & 0x10)
    size += 10;
  return size;
}

// An EBML element id with its length marker, or -1 when none fits.
int GetElementId(BitReader* reader) {
  if (reader->bits_available() >= 8) {
    int num_bits_to_read = 0;
    static int prefix[] = {0x80, 0x4000, 0x200000, 0x10000000};
    // The zero bits before the first 1 tell the length: each adds a byte, and so 7 value bits. The
    // byte ec starts with 1, so 7 bits follow and 6c | 80 restores ec; 42 86 starts with 01, so 14
    // bits follow and 0286 | 4000 gives 4286.
    for (int i = 0; i < 4; ++i) {
      num_bits_to_read += 7;
      if (ReadBits(reader, 1) == 1) {
        // An id cut off by the end of the buffer also comes out as -1, which CheckWebm() refuses
        // as an unknown tag.
        if (reader->bits_available() < num_bits_to_read)
          break;
        return ReadBits(reader, num_bits_to_read) | prefix[i];
      }
    }
  }
  return -1;
}

// An EBML size without its marker; when none can be read, more bytes than
// are left, so the caller's size check fails.
uint64_t GetVint(BitReader* reader) {
  if (reader->bits_available() >= 8) {
    int num_bits_to_read = 0;
    // The scheme of GetElementId() with up to 8 bytes, but the marker is dropped: 9f gives 31, and
    // 40 20 gives 32.
    for (int i = 0; i < 8; ++i) {
      num_bits_to_read += 7;
      if (ReadBits(reader, 1) == 1) {
        if (reader->bits_available() < num_bits_to_read)
          break;
        return ReadBits(reader, num_bits_to_read);
      }
    }
  }
  return (reader->bits_available() / 8) + 2;
}

// EBML header with a "webm" or "matroska" DocType.
bool CheckWebm(const uint8_t* buffer, int buffer_size) {
  RCHECK(buffer_size > 12);

  BitReader reader(buffer, buffer_size);

  RCHECK(GetElementId(&reader) == 0x1a45dfa3);

  // A size can have 56 bits. Capping it at the largest int keeps the cast from wrapping to a small
  // or negative value, and a capped size still fails the comparison below.
  int header_size = static_cast<int>(std::min<uint64_t>(GetVint(&reader), 0x7fffffff));
  RCHECK(reader.bits_available() / 8 >= header_size);

  while (reader.bits_available() > 0) {
    int tag = GetElementId(&reader);
    int tagsize = static_cast<int>(std::min<uint64_t>(GetVint(&reader), 0x7fffffff));
    switch (tag) {
      case 0x4286:  // EBMLVersion
      case 0x42f7:  // EBMLReadVersion
      case 0x42f2:  // EBMLMaxIdLength
      case 0x42f3:  // EBMLMaxSizeLength
      case 0x4287:  // DocTypeVersion
      case 0x4285:  // DocTypeReadVersion
      case 0xec:    // void
      case 0xbf:    // CRC32
        // This also bounds tagsize * 8 in the next step, as that many bits are known to be left.
        RCHECK(reader.bits_available() / 8 >= tagsize);
        RCHECK(reader.SkipBits(tagsize * 8));
        break;

      case 0x4282:  // EBMLDocType
        RCHECK(reader.bits_available() >= 32);
        // The tag's size is not consulted: four characters, or eight for Matroska, settle the
        // answer.
        switch (ReadBits(&reader, 32)) {
          case TAG('w', 'e', 'b', 'm'):
            return true;
          case TAG('m', 'a', 't', 'r'):
            RCHECK(reader.bits_available() >= 32);
            return (ReadBits(&reader, 32) == TAG('o', 's', 'k', 'a'));
        }
        return false;

      default:  // Unrecognized tag
        return false;
    }
  }
  return false;
}

// DTS audio frames (the 16-bit big-endian core form).
bool CheckDts(const uint8_t* buffer, int buffer_size) {
  // The fields read here take 87 bits, which fit in the 11-byte window.
  return CheckFrameSequence(buffer, buffer_size, 11, [](BitReader* reader, int* frame_size) {
    RCHECK(ReadBits(reader, 32) == 0x7ffe8001);

    reader->SkipBits(1 + 5);

    RCHECK(ReadBits(reader, 1) == 0);

    RCHECK(ReadBits(reader, 7) >= 5);

    const int size = ReadBits(reader, 14);
    // A stored value of 95 means 96 bytes, the smallest frame accepted.
    RCHECK(size >= 95);

    reader->SkipBits(6);

    size_t sfreq = static_cast<size_t>(ReadBits(reader, 4));
    RCHECK(sfreq == 1 || sfreq == 2 || sfreq == 3 || sfreq == 6 || sfreq == 7 || sfreq == 8 ||
           sfreq == 11 || sfreq == 12 || sfreq == 13);

    RCHECK(ReadBits(reader, 5) <= 25);

    RCHECK(ReadBits(reader, 1) == 0);

    reader->SkipBits(1 + 1 + 1 + 1);

    int audio_id = ReadBits(reader, 3);
    RCHECK(audio_id == 0 || audio_id == 2 || audio_id == 6);

    reader->SkipBits(1 + 1);

    RCHECK(ReadBits(reader, 2) != 3);

    // The field holds the frame's size less one.
    *frame_size = size + 1;
    return true;
  });
}

// Core Audio Format: the file header and its description chunk.
bool CheckCaf(const uint8_t* buffer, int buffer_size) {
  // An 8-byte file header, a 12-byte chunk header and the 32-byte description make 52.
  RCHECK(buffer_size >= 52);
  BitReader reader(buffer, buffer_size);

  RCHECK(ReadBits(&reader, 32) == TAG('c', 'a', 'f', 'f'));

  RCHECK(ReadBits(&reader, 16) == 1);

  reader.SkipBits(16);

  RCHECK(ReadBits(&reader, 32) == TAG('d', 'e', 's', 'c'));
  RCHECK(ReadBits(&reader, 64) == 32);

  // The sample rate is a 64-bit float, compared here by its raw bits.
  RCHECK(ReadBits(&reader, 64) != 0);

  RCHECK(ReadBits(&reader, 32) != 0);

  // Format flags and bytes per packet may be 0, the latter for packets of varying size, so they
  // are not checked.
  reader.SkipBits(32 + 32);

  RCHECK(ReadBits(&reader, 32) != 0);
  return true;
}

// Any M3U playlist of the extended kind can start like this, so CheckHls() also wants one of the
// three tags below.
const char kHlsSignature[] = "#EXTM3U";
const char kHls1[] = "#EXT-X-STREAM-INF:";
const char kHls2[] = "#EXT-X-TARGETDURATION:";
const char kHls3[] = "#EXT-X-MEDIA-SEQUENCE:";

// An M3U8 playlist with one of the HLS tags.
bool CheckHls(const uint8_t* buffer, int buffer_size) {

  if (StartsWith(buffer, buffer_size, kHlsSignature)) {
    int offset = strlen(kHlsSignature);
    while (offset < buffer_size) {
      // Tags are looked for at any '#', not only at the start of a line. The size passed on
      // shrinks with the offset, so StartsWith() stays inside the buffer.
      if (buffer[offset] == '#') {
        if (StartsWith(buffer + offset, buffer_size - offset, kHls1) ||
            StartsWith(buffer + offset, buffer_size - offset, kHls2) ||
            StartsWith(buffer + offset, buffer_size - offset, kHls3)) {
          return true;
        }
      }
      ++offset;
    }
  }
  return false;
}

// Every 33rd byte of GSM 06.10 frames starts with the nibble 0xD.
bool CheckGsm(const uint8_t* buffer, int buffer_size) {
  // Offsets 0, 33 and so on up to 1023 give at least 32 nibbles that have to agree, which makes a
  // chance match unlikely.
  RCHECK(buffer_size >= 1024);

  int offset = 0;
  while (offset < buffer_size) {
    RCHECK((buffer[offset] & 0xf0) == 0xd0);
    offset += 33;
  }
  return true;
}

// Advances |*offset| to the first start code (of the low |prefix_bits| bits
// of |start_code|) at which |window| bytes remain before the end.
bool AdvanceToStartCode(const uint8_t* buffer, int buffer_size, int* offset, int window,
                        int prefix_bits, uint32_t start_code) {
  DCHECK_GE(prefix_bits, 8);
  DCHECK_LE(prefix_bits, 24);
  uint32_t mask = 0xffffffff >> (32 - prefix_bits);
  int start = *offset;
  const int shift = 24 - prefix_bits;
  // Three bytes are read at each position, so |window| must be at least 2; callers pass 4 to 9.
  // Only the top |prefix_bits| count: with 20 bits and code 0x10 the shift is 4, and the bytes 00
  // 01 05 match. On failure |*offset| goes back to where it was.
  while (*offset + window < buffer_size) {
    if (((Read24(buffer + *offset) >> shift) & mask) == start_code)
      return true;
    ++(*offset);
  }
  *offset = start;
  return false;
}

// MPEG-1 or MPEG-2 program stream.
bool CheckMpeg2Ps(const uint8_t* buffer, int buffer_size) {
  RCHECK(buffer_size > 14);

  int offset = 0;
  while (offset + 14 < buffer_size) {
    // Fourteen bytes hold an MPEG-2 pack header without its stuffing; an MPEG-1 one takes 12.
    BitReader reader(buffer + offset, 14);

    RCHECK(ReadBits(&reader, 24) == 1);
    RCHECK(ReadBits(&reader, 8) == 0xba);

    bool is_mpeg2;
    // The top bits tell the versions apart: 01 opens the MPEG-2 form and 0010 the MPEG-1 form,
    // hence the two further bits checked below.
    int version = ReadBits(&reader, 2);
    if (version == 1) {
      is_mpeg2 = true;
    } else if (version == 0) {
      RCHECK(ReadBits(&reader, 2) == 2);
      is_mpeg2 = false;
    } else {
      return false;
    }

    reader.SkipBits(3);

    // Marker bits fixed at 1 separate the pieces of the clock value; a 0 in any of them rules the
    // format out.
    RCHECK(ReadBits(&reader, 1) == 1);

    reader.SkipBits(15);

    RCHECK(ReadBits(&reader, 1) == 1);

    reader.SkipBits(15);

    RCHECK(ReadBits(&reader, 1) == 1);

    if (is_mpeg2) {
      reader.SkipBits(9 + 1);

      reader.SkipBits(22);

      RCHECK(ReadBits(&reader, 2) == 3);

      reader.SkipBits(5);

      int pack_stuffing_length = ReadBits(&reader, 3);
      // Up to 7 stuffing bytes may follow; skipping them leads to the next start code.
      offset += 14 + pack_stuffing_length;
    } else {
      RCHECK(ReadBits(&reader, 1) == 1);

      reader.SkipBits(22);

      RCHECK(ReadBits(&reader, 1) == 1);

      offset += 12;
    }

    // Walks the packets of this pack. Anything but a start code leaves the loop and is then
    // refused as a pack header above, unless fewer than 15 bytes are left.
    while (offset + 6 < buffer_size && Read24(buffer + offset) == 1) {
      int stream_id = buffer[offset + 3];

      // The version found in the last pack header decides which ids are refused.
      if (is_mpeg2)
        RCHECK(stream_id < 0xfc || stream_id > 0xfe);
      else
        RCHECK(stream_id != 0xbc && stream_id < 0xf0);

      if (stream_id == 0xb9)  // program end code
        return true;
      // The offset stays on the pack header, which the outer loop then parses.
      if (stream_id == 0xba)  // new pack header
        break;

      int pes_length = Read16(buffer + offset + 4);
      // Zero would tell nothing about where the next packet starts, so it counts as a failure.
      RCHECK(pes_length > 0);
      offset = offset + 6 + pes_length;
    }
  }
  // Running out of data is a success: the size check at the top made sure that at least one pack
  // header was read.
  return true;
}

const uint8_t kMpeg2SyncWord = 0x47;

// MPEG-2 transport stream of 188, 192, 204 or 208 byte packets.
bool CheckMpeg2Ts(const uint8_t* buffer, int buffer_size) {
  // The sync search stops at offset 20 at the latest and the packet length test looks up to 204
  // bytes further, so 250 bytes keep both in bounds.
  RCHECK(buffer_size >= 250);

  int offset = 0;
  int packet_length = -1;
  // Up to 20 bytes may precede the first sync byte. If byte 20 is not one either, the first check
  // in the next loop fails.
  while (buffer[offset] != kMpeg2SyncWord && offset < 20) {
    ++offset;
  }

  while (offset + 6 < buffer_size) {
    BitReader reader(buffer + offset, 6);

    RCHECK(ReadBits(&reader, 8) == kMpeg2SyncWord);

    reader.SkipBits(1 + 1 + 1);

    int pid = ReadBits(&reader, 13);
    // PIDs 3 to 15 are reserved.
    RCHECK(pid < 3 || pid > 15);

    reader.SkipBits(2);

    int adaptation_field_control = ReadBits(&reader, 2);
    // 1 means payload only, 2 an adaptation field only and 3 both; 0 is reserved.
    RCHECK(adaptation_field_control != 0);

    if (adaptation_field_control >= 2) {
      reader.SkipBits(4);

      int adaptation_field_length = ReadBits(&reader, 8);
      // After 4 header bytes and the length byte, 183 of the 188 bytes remain. An adaptation field
      // alone must fill them, while one before a payload must leave at least a byte.
      if (adaptation_field_control == 2)
        RCHECK(adaptation_field_length == 183);
      else
        RCHECK(adaptation_field_length <= 182);
    }

    // The first packet fixes the length for all later ones. 208 is assumed when the others do not
    // fit, and the sync check of the next round confirms or refuses it.
    if (packet_length < 0) {
      if (buffer[offset + 188] == kMpeg2SyncWord)
        packet_length = 188;
      else if (buffer[offset + 192] == kMpeg2SyncWord)
        packet_length = 192;
      else if (buffer[offset + 204] == kMpeg2SyncWord)
        packet_length = 204;
      else
        packet_length = 208;
    }
    offset += packet_length;
  }
  return true;
}

enum Mpeg4StartCodes {
  VISUAL_OBJECT_SEQUENCE_START_CODE = 0xb0,
  VISUAL_OBJECT_SEQUENCE_END_CODE = 0xb1,
  VISUAL_OBJECT_START_CODE = 0xb5,
  VOP_START_CODE = 0xb6
};

// The profile_and_level_indication values that ISO/IEC 14496-2 defines.
bool IsKnownMpeg4VisualProfile(uint64_t profile) {
  static const uint8_t kRanges[][2] = {
      {0x01, 0x03}, {0x11, 0x12}, {0x21, 0x22}, {0x32, 0x34}, {0x42, 0x42},
      {0x61, 0x64}, {0x71, 0x72}, {0x81, 0x82}, {0x91, 0x94}, {0xa1, 0xa3},
      {0xb1, 0xb4}, {0xc1, 0xc2}, {0xd1, 0xe3},
  };
  for (const auto& range : kRanges) {
    if (profile >= range[0] && profile <= range[1])
      return true;
  }
  return false;
}

// MPEG-4 part 2 visual elementary stream.
bool CheckMpeg4Bs(const uint8_t* buffer, int buffer_size) {
  RCHECK(buffer_size > 6);

  int sequence_start_count = 0;
  int sequence_end_count = 0;
  int visual_object_count = 0;
  int vop_count = 0;
  int offset = 0;
  while (offset + 6 < buffer_size) {
    if (!AdvanceToStartCode(buffer, buffer_size, &offset, 6, 24, 1))
      break;

    // Six bytes are enough for 24 bits of prefix, 8 of code and at most 12 of fields.
    BitReader reader(buffer + offset, 6);
    reader.SkipBits(24);

    int start_code = ReadBits(&reader, 8);
    RCHECK(start_code < 0x30 || start_code > 0xaf);  // 30..AF and
    RCHECK(start_code < 0xb7 || start_code > 0xb9);  // B7..B9 reserved

    switch (start_code) {
      case VISUAL_OBJECT_SEQUENCE_START_CODE: {
        ++sequence_start_count;
        RCHECK(IsKnownMpeg4VisualProfile(ReadBits(&reader, 8)));
        break;
      }

      case VISUAL_OBJECT_SEQUENCE_END_CODE:
        // The counts must be equal at each end code: start, end, start, end passes, while start,
        // start, end fails with 1 against 2.
        RCHECK(++sequence_end_count == sequence_start_count);
        break;

      case VISUAL_OBJECT_START_CODE: {
        ++visual_object_count;
        // Version and priority are present only when this flag is set; the type follows in both
        // cases.
        if (ReadBits(&reader, 1) == 1) {
          int visual_object_verid = ReadBits(&reader, 4);
          RCHECK(visual_object_verid > 0 && visual_object_verid < 3);
          RCHECK(ReadBits(&reader, 3) != 0);
        }
        int visual_object_type = ReadBits(&reader, 4);
        RCHECK(visual_object_type > 0 && visual_object_type < 6);
        break;
      }

      case VOP_START_CODE:
        RCHECK(++vop_count <= visual_object_count);
        break;
    }
    offset += 6;
    if (offset + 6 >= buffer_size)
      break;
  }

  return (sequence_start_count > 0 && visual_object_count > 0);
}

// Motion JPEG: a walk over its markers.
bool CheckMjpeg(const uint8_t* buffer, int buffer_size) {
  RCHECK(buffer_size >= 16);

  int offset = 0;
  int last_restart = -1;
  int num_codes = 0;
  while (offset + 5 < buffer_size) {
    // Each round must land exactly on a marker, which is how a wrong segment length shows.
    RCHECK(buffer[offset] == 0xff);
    uint8_t code = buffer[offset + 1];
    RCHECK(code >= 0xc0 || code == 1);

    // ff may be repeated as fill before a marker, so only one byte is passed over.
    if (code == 0xff) {
      ++offset;
      continue;
    }

    if (code == 0xd9)
      return true;

    if (code == 0xd8 || code == 1) {
      offset += 2;
    } else if (code >= 0xd0 && code <= 0xd7) {
      int restart = code & 0x07;
      // The markers count from 0 to 7 and start over, so after 7 comes 0.
      if (last_restart >= 0)
        RCHECK(restart == (last_restart + 1) % 8);
      last_restart = restart;
      offset += 2;
    } else {
      // The stored length counts its own two bytes but not the marker's, hence the 2.
      int length = Read16(buffer + offset + 2) + 2;

      if (code == 0xda) {
        int number_components = buffer[offset + 4];
        // With 3 components the stored length is 12, so 14 with the marker, which equals 8 + 2 *
        // 3.
        RCHECK(length == 8 + 2 * number_components);

        offset += length;
        while (offset + 2 < buffer_size) {
          // A data byte of ff is followed by 00 inside a scan, so ff before any other value ends
          // it.
          if (buffer[offset] == 0xff && buffer[offset + 1] != 0)
            break;
          ++offset;
        }
      } else {
        offset += length;
      }
    }
    ++num_codes;
  }
  // An end-of-image marker returns earlier; when the data stops before one, at least two markers
  // must have passed.
  return (num_codes > 1);
}

enum VC1StartCodes {
  VC1_FRAME_START_CODE = 0x0d,
  VC1_ENTRY_POINT_START_CODE = 0x0e,
  VC1_SEQUENCE_START_CODE = 0x0f
};

// VC-1 elementary stream, or an RCV file.
bool CheckVc1(const uint8_t* buffer, int buffer_size) {
  RCHECK(buffer_size >= 24);

  if (buffer[0] == 0xc5 && Read32(buffer + 4) == 0x04 && Read32(buffer + 20) == 0x0c) {
    // The 12 bytes between the two fixed words hold 32 bits of profile data and then two sizes,
    // each limited to 8192.
    BitReader reader(buffer + 8, 12);

    int profile = ReadBits(&reader, 4);
    if (profile == 0 || profile == 4) {  // simple or main
      reader.SkipBits(3 + 5 + 1);

      RCHECK(ReadBits(&reader, 1) == 0);

      reader.SkipBits(1);

      RCHECK(ReadBits(&reader, 1) == 1);

      reader.SkipBits(1 + 1 + 2 + 1);

      RCHECK(ReadBits(&reader, 1) == 0);

      reader.SkipBits(1 + 1 + 1 + 3 + 2 + 1);

      RCHECK(ReadBits(&reader, 1) == 1);

    } else {
      RCHECK(profile == 12);
      RCHECK(ReadBits(&reader, 28) == 0);
    }

    RCHECK(ReadBits(&reader, 32) <= 8192);
    RCHECK(ReadBits(&reader, 32) <= 8192);
    return true;
  }

  int offset = 0;
  int sequence_start_code = 0;
  int frame_start_code = 0;
  while (true) {
    if (!AdvanceToStartCode(buffer, buffer_size, &offset, 5, 24, 1)) {
      // With no start code left, both a sequence header and a frame must have been seen.
      return (sequence_start_code > 0 && frame_start_code > 0);
    }

    BitReader reader(buffer + offset, 5);
    RCHECK(ReadBits(&reader, 24) == 1);

    switch (ReadBits(&reader, 8)) {
      case VC1_SEQUENCE_START_CODE: {
        ++sequence_start_code;
        switch (ReadBits(&reader, 2)) {
          case 0:  // simple
          case 1:  // main
            RCHECK(ReadBits(&reader, 2) == 0);
            break;
          case 2:  // complex
            return false;
          case 3:  // advanced
            RCHECK(ReadBits(&reader, 3) <= 4);  // Verify level = 0..4
            RCHECK(ReadBits(&reader, 2) == 1);  // Verify colordiff_format = 1
            break;
        }
        break;
      }

      case VC1_ENTRY_POINT_START_CODE:
        // An entry point depends on a sequence header, so one must have come before it.
        RCHECK(sequence_start_code > 0);
        break;

      case VC1_FRAME_START_CODE:
        ++frame_start_code;
        break;
    }
    offset += 5;
    if (offset + 5 >= buffer_size)
      return (sequence_start_code > 0 && frame_start_code > 0);
  }
}

// DV DIF blocks of 80 bytes.
bool CheckDv(const uint8_t* buffer, int buffer_size) {
  // State that the lambda carries from block to block. No 4-bit sequence number equals -1, so the
  // data must open with a header block.
  int current_sequence_number = -1;
  int last_block_number[6] = {0};
  auto read_block = [&](BitReader* reader, int* block_size) {
    int section = ReadBits(reader, 3);
    RCHECK(section < 5);

    RCHECK(ReadBits(reader, 1) == 1);

    reader->SkipBits(4);

    int sequence_number = ReadBits(reader, 4);

    reader->SkipBits(1);

    RCHECK(ReadBits(reader, 3) == 7);

    int block_number = ReadBits(reader, 8);

    if (section == 0) {  // Header.
      reader->SkipBits(1);
      RCHECK(ReadBits(reader, 1) == 0);
      RCHECK(ReadBits(reader, 11) == 0x7ff);
      reader->SkipBits(4);
      RCHECK(ReadBits(reader, 4) == 0xf);
      reader->SkipBits(4);
      RCHECK(ReadBits(reader, 4) == 0xf);
      reader->SkipBits(4);
      RCHECK(ReadBits(reader, 4) == 0xf);
      reader->SkipBits(3);
      RCHECK(ReadBits(reader, 24) == 0xffffff);
      current_sequence_number = sequence_number;
      // A header opens a new sequence, where block numbers start over in each section; -1 lets
      // block 0 pass the test below.
      for (size_t i = 0; i < arraysize(last_block_number); ++i)
        last_block_number[i] = -1;
    } else {
      RCHECK(sequence_number == current_sequence_number);
      // Numbers must rise within a section, though gaps are allowed.
      RCHECK(block_number > last_block_number[section]);
      last_block_number[section] = block_number;
    }

    *block_size = 80;
    return true;
  };
  // The header branch reads 88 bits, exactly the 11 bytes of the window.
  return CheckFrameSequence(buffer, buffer_size, 11, read_block);
}

// H.261 pictures with a group of blocks after each picture header.
bool CheckH261(const uint8_t* buffer, int buffer_size) {
  RCHECK(buffer_size > 16);

  int offset = 0;
  bool seen_start_code = false;
  while (true) {
    if (!AdvanceToStartCode(buffer, buffer_size, &offset, 4, 20, 0x10)) {
      return seen_start_code;
    }

    // The reader runs to the end of the buffer because the optional part of the header has no
    // fixed length.
    BitReader reader(buffer + offset, buffer_size - offset);
    RCHECK(ReadBits(&reader, 20) == 0x10);

    reader.SkipBits(5 + 6);

    int extra = ReadBits(&reader, 1);
    // Each flag of 1 announces 8 bits of extra data and another flag. When the buffer ends in
    // here, the answer rests on the headers already accepted.
    while (extra == 1) {
      if (!reader.SkipBits(8))
        return seen_start_code;
      if (!reader.ReadBits(1, &extra))
        return seen_start_code;
    }

    int next;
    if (!reader.ReadBits(16, &next))
      return seen_start_code;
    // Fifteen zeros and a one open the first group of blocks.
    RCHECK(next == 1);

    seen_start_code = true;
    offset += 4;
  }
}

// H.263 picture headers.
bool CheckH263(const uint8_t* buffer, int buffer_size) {
  RCHECK(buffer_size > 16);

  int offset = 0;
  bool seen_start_code = false;
  while (true) {
    if (!AdvanceToStartCode(buffer, buffer_size, &offset, 9, 22, 0x20)) {
      return seen_start_code;
    }

    // Nine bytes are 72 bits, and the longest path below takes 68 of them.
    BitReader reader(buffer + offset, 9);
    RCHECK(ReadBits(&reader, 22) == 0x20);

    reader.SkipBits(8);

    RCHECK(ReadBits(&reader, 2) == 2);

    reader.SkipBits(1 + 1 + 1);

    int format = ReadBits(&reader, 3);
    RCHECK(format != 0 && format != 6);  // Forbidden or reserved.

    // Format 7 announces an extended header, in which the actual format follows only when ufep is
    // 1.
    if (format == 7) {
      int ufep = ReadBits(&reader, 3);
      if (ufep == 1) {
        format = ReadBits(&reader, 3);
        RCHECK(format != 0 && format != 7);  // Reserved.
        reader.SkipBits(11);
        RCHECK(ReadBits(&reader, 4) == 8);  // Not allowed.
      } else {
        RCHECK(ufep == 0);  // Only 0 and 1 allowed.
      }

      int picture_type_code = ReadBits(&reader, 3);
      RCHECK(picture_type_code != 6 && picture_type_code != 7);  // Reserved.

      reader.SkipBits(1 + 1 + 1);

      RCHECK(ReadBits(&reader, 3) == 1);  // Not allowed.
    }

    seen_start_code = true;
    offset += 9;
    // One valid header is enough once there is no room for another.
    if (offset + 9 >= buffer_size)
      return true;
  }
}

// H.264 Annex B byte stream with at least one parameter set.
bool CheckH264(const uint8_t* buffer, int buffer_size) {
  RCHECK(buffer_size > 4);

  int offset = 0;
  int parameter_count = 0;
  while (true) {
    if (!AdvanceToStartCode(buffer, buffer_size, &offset, 4, 24, 1)) {
      return parameter_count > 0;
    }

    BitReader reader(buffer + offset, 4);
    RCHECK(ReadBits(&reader, 24) == 1);

    // This is the forbidden_zero_bit of the NAL unit header.
    RCHECK(ReadBits(&reader, 1) == 0);

    int nal_ref_idc = ReadBits(&reader, 2);
    int nal_unit_type = ReadBits(&reader, 5);

    // nal_ref_idc has to agree with the type: not 0 for an IDR slice, 0 for the group from SEI to
    // filler data. Types not listed pass unchecked.
    switch (nal_unit_type) {
      case 5:  // Coded slice of an IDR picture.
        RCHECK(nal_ref_idc != 0);
        break;
      case 6:   // Supplemental enhancement information (SEI).
      case 9:   // Access unit delimiter.
      case 10:  // End of sequence.
      case 11:  // End of stream.
      case 12:  // Filler data.
        RCHECK(nal_ref_idc == 0);
        break;
      case 7:  // Sequence parameter set.
      case 8:  // Picture parameter set.
        ++parameter_count;
        break;
    }

    // Only the prefix and the NAL header are skipped; AdvanceToStartCode() then steps through the
    // payload.
    offset += 4;
    if (offset + 4 >= buffer_size)
      return parameter_count > 0;
  }
}

// Skips white space; false when it runs to the end.
bool SkipWhiteSpace(const uint8_t* buffer, int buffer_size, int* offset) {
  // The bytes are unsigned, so isspace() gets a value in its valid range.
  while (*offset < buffer_size && isspace(buffer[*offset]))
    ++(*offset);
  return *offset < buffer_size;
}

// A number of at most |max_digits| digits after white space. Unless it is
// |last|, its digits must not reach the end of the buffer.
bool VerifyNumber(const uint8_t* buffer, int buffer_size, int* offset, int max_digits,
                  bool last) {
  RCHECK(SkipWhiteSpace(buffer, buffer_size, offset));
  int numSeen = 0;
  // Digits beyond the limit are left for the caller's next check: 1234 with a limit of 3 stops at
  // the 4, where a separator is expected.
  while (numSeen < max_digits && *offset < buffer_size && isdigit(buffer[*offset])) {
    ++numSeen;
    ++(*offset);
  }
  RCHECK(numSeen > 0);
  return last || *offset < buffer_size;
}

// The byte |c| with at least one more byte after it.
bool VerifyCharacter(const uint8_t* buffer, int buffer_size, int* offset, char c1, char c2) {
  RCHECK(*offset < buffer_size);
  char c = static_cast<char>(buffer[(*offset)++]);
  // A |c2| of 0 means there is no alternative; testing for it keeps a zero byte in the data from
  // matching.
  RCHECK(c == c1 || (c == c2 && c2 != 0));
  return *offset < buffer_size;
}

// A SubRip cue number and timing line.
bool CheckSrt(const uint8_t* buffer, int buffer_size) {
  RCHECK(buffer_size > 20);

  int offset = StartsWith(buffer, buffer_size, UTF8_BYTE_ORDER_MARK) ? 3 : 0;
  RCHECK(VerifyNumber(buffer, buffer_size, &offset, 100, false));
  // VerifyNumber() made sure of a byte after the digits, so this read is in bounds. A line break
  // must follow the cue number directly.
  RCHECK(buffer[offset] == '\n' || buffer[offset] == '\r');
  while (offset < buffer_size && (buffer[offset] == '\n' || buffer[offset] == '\r'))
    ++offset;

  // Matches a line such as 00:00:01,000 --> 00:00:02,000. Hours may have up to 100 digits, minutes
  // and seconds 2 and milliseconds 3, with a comma or a point before them.
  RCHECK(VerifyNumber(buffer, buffer_size, &offset, 100, false));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, ':', 0));
  RCHECK(VerifyNumber(buffer, buffer_size, &offset, 2, false));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, ':', 0));
  RCHECK(VerifyNumber(buffer, buffer_size, &offset, 2, false));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, ',', '.'));
  RCHECK(VerifyNumber(buffer, buffer_size, &offset, 3, false));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, ' ', 0));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, '-', 0));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, '-', 0));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, '>', 0));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, ' ', 0));
  RCHECK(VerifyNumber(buffer, buffer_size, &offset, 100, false));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, ':', 0));
  RCHECK(VerifyNumber(buffer, buffer_size, &offset, 2, false));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, ':', 0));
  RCHECK(VerifyNumber(buffer, buffer_size, &offset, 2, false));
  RCHECK(VerifyCharacter(buffer, buffer_size, &offset, ',', '.'));
  // The buffer may end right after this number, hence true for |last|.
  RCHECK(VerifyNumber(buffer, buffer_size, &offset, 3, true));
  return true;
}

const uint8_t kAsfSignature[] = {0x30, 0x26, 0xb2, 0x75, 0x8e, 0x66, 0xcf, 0x11,
                                 0xa6, 0xd9, 0x00, 0xaa, 0x00, 0x62, 0xce, 0x6c};
const uint8_t kWtvSignature[] = {0xb7, 0xd8, 0x00, 0x20, 0x37, 0x49, 0xda, 0x11,
                                 0xa6, 0x4e, 0x00, 0x07, 0xe9, 0x5e, 0xad, 0x8d};
const char kAmrSignature[] = "#!AMR";
const char kAssSignature[] = "[Script Info]";
const char kAssBomSignature[] = UTF8_BYTE_ORDER_MARK "[Script Info]";

// Attempt to determine the file type from the first bytes; the result is
// final only when it is not CONTAINER_UNKNOWN.
MediaContainerName LookupContainerByFirstBytes(const uint8_t* buffer, int buffer_size) {
  // The longest read below without a size check of its own is Read32(buffer + 8), which ends at
  // byte 12.
  if (buffer_size < 12)
    return CONTAINER_UNKNOWN;

  uint32_t first4 = Read32(buffer);
  // A match often only selects what to verify. When that check fails, break leads on to the
  // shorter signatures further down instead of ending the search.
  switch (first4) {
    case 0x1a45dfa3:
      if (CheckWebm(buffer, buffer_size))
        return CONTAINER_WEBM;
      break;

    case 0x3026b275:
      if (StartsWith(buffer, buffer_size, kAsfSignature, sizeof(kAsfSignature)))
        return CONTAINER_ASF;
      break;

    case TAG('#', '!', 'A', 'M'):
      if (StartsWith(buffer, buffer_size, kAmrSignature))
        return CONTAINER_AMR;
      break;

    case TAG('#', 'E', 'X', 'T'):
      if (CheckHls(buffer, buffer_size))
        return CONTAINER_HLS;
      break;

    case TAG('.', 'R', 'M', 'F'):
      if (buffer[4] == 0 && buffer[5] == 0)
        return CONTAINER_RM;
      break;

    case TAG('.', 'r', 'a', '\xfd'):
      return CONTAINER_RM;

    case TAG('B', 'I', 'K', 'b'):
    case TAG('B', 'I', 'K', 'd'):
    case TAG('B', 'I', 'K', 'f'):
    case TAG('B', 'I', 'K', 'g'):
    case TAG('B', 'I', 'K', 'h'):
    case TAG('B', 'I', 'K', 'i'):
      if (CheckBink(buffer, buffer_size))
        return CONTAINER_BINK;
      break;

    case TAG('c', 'a', 'f', 'f'):
      if (CheckCaf(buffer, buffer_size))
        return CONTAINER_CAF;
      break;

    case TAG('D', 'E', 'X', 'A'):
      // The two 16-bit values end at byte 15, beyond the 12 bytes ensured above, so the size is
      // tested first.
      if (buffer_size > 15 && Read16(buffer + 11) <= 2048 && Read16(buffer + 13) <= 2048)
        return CONTAINER_DXA;
      break;

    case TAG('D', 'T', 'S', 'H'):
      if (Read32(buffer + 4) == TAG('D', 'H', 'D', 'R'))
        return CONTAINER_DTSHD;
      break;

    case 0x64a30100:
    case 0x64a30200:
    case 0x64a30300:
    case 0x64a30400:
    case 0x0001a364:
    case 0x0002a364:
    case 0x0003a364:
      if (CheckIrcam(buffer, buffer_size))
        return CONTAINER_IRCAM;
      break;

    case TAG('f', 'L', 'a', 'C'):
      return CONTAINER_FLAC;

    case TAG('F', 'L', 'V', 0):
    case TAG('F', 'L', 'V', 1):
    case TAG('F', 'L', 'V', 2):
    case TAG('F', 'L', 'V', 3):
    case TAG('F', 'L', 'V', 4):
      // Bytes 5 to 8 are the 32-bit data offset: its top byte must be 0 and the rest at least 9,
      // the size of the FLV header.
      if (buffer[5] == 0 && Read24(buffer + 6) > 8)
        return CONTAINER_FLV;
      break;

    case TAG('F', 'O', 'R', 'M'):
      // FORM, like RIFF further down, is shared by several formats; the type after the chunk size
      // tells them apart.
      switch (Read32(buffer + 8)) {
        case TAG('A', 'I', 'F', 'F'):
        case TAG('A', 'I', 'F', 'C'):
          return CONTAINER_AIFF;
      }
      break;

    case TAG('M', 'A', 'C', ' '):
      return CONTAINER_APE;

    case TAG('O', 'N', '2', ' '):
      if (Read32(buffer + 8) == TAG('O', 'N', '2', 'f'))
        return CONTAINER_AVI;
      break;

    case TAG('O', 'g', 'g', 'S'):
      if (buffer[5] <= 7)
        return CONTAINER_OGG;
      break;

    case TAG('R', 'F', '6', '4'):
      if (buffer_size > 16 && Read32(buffer + 12) == TAG('d', 's', '6', '4'))
        return CONTAINER_WAV;
      break;

    case TAG('R', 'I', 'F', 'F'):
      switch (Read32(buffer + 8)) {
        case TAG('A', 'V', 'I', ' '):
        case TAG('A', 'V', 'I', 'X'):
        case TAG('A', 'V', 'I', '\x19'):
        case TAG('A', 'M', 'V', ' '):
          return CONTAINER_AVI;
        case TAG('W', 'A', 'V', 'E'):
          return CONTAINER_WAV;
      }
      break;

    case TAG('[', 'S', 'c', 'r'):
      if (StartsWith(buffer, buffer_size, kAssSignature))
        return CONTAINER_ASS;
      break;

    case TAG('\xef', '\xbb', '\xbf', '['):
      if (StartsWith(buffer, buffer_size, kAssBomSignature))
        return CONTAINER_ASS;
      break;

    case 0x7ffe8001:
    case 0xfe7f0180:
    case 0x1fffe800:
    case 0xff1f00e8:
      if (CheckDts(buffer, buffer_size))
        return CONTAINER_DTS;
      break;

    case 0xb7d80020:
      if (StartsWith(buffer, buffer_size, kWtvSignature, sizeof(kWtvSignature)))
        return CONTAINER_WTV;
      break;
  }

  // Clearing the last byte lets a three-character signature match whatever version byte follows
  // it.
  uint32_t first3 = first4 & 0xffffff00;
  switch (first3) {
    case TAG('C', 'W', 'S', 0):
    case TAG('F', 'W', 'S', 0):
      return CONTAINER_SWF;

    case TAG('I', 'D', '3', 0):
      if (CheckMp3(buffer, buffer_size, true))
        return CONTAINER_MP3;
      break;
  }

  uint32_t first2 = Read16(buffer);
  switch (first2) {
    case kAc3SyncWord:
      // Both formats share the sync word and keep the stream id at the same bits. CheckAc3() wants
      // it below 10 and CheckEac3() from 11 to 16, so no first frame passes both.
      if (CheckAc3(buffer, buffer_size))
        return CONTAINER_AC3;
      if (CheckEac3(buffer, buffer_size))
        return CONTAINER_EAC3;
      break;

    // These are the 12 sync bits with the layer at 0 and the one-bit fields on either side of it
    // free.
    case 0xfff0:
    case 0xfff1:
    case 0xfff8:
    case 0xfff9:
      if (CheckAac(buffer, buffer_size))
        return CONTAINER_AAC;
      break;
  }

  // MPEG audio can start with zero bytes or with many different headers, so it is tried without a
  // signature, after the others.
  if (CheckMp3(buffer, buffer_size, false))
    return CONTAINER_MP3;

  return CONTAINER_UNKNOWN;
}

}  // namespace

bool CheckAc3(const uint8_t* buffer, int buffer_size) {
  return CheckFrameSequence(buffer, buffer_size, 6, [](BitReader* reader, int* frame_size) {
    RCHECK(ReadBits(reader, 16) == kAc3SyncWord);

    reader->SkipBits(16);

    int sample_rate_code = ReadBits(reader, 2);
    RCHECK(sample_rate_code != 3);  // Reserved.

    int frame_size_code = ReadBits(reader, 6);
    RCHECK(frame_size_code < kAc3FrameSizeCodes);  // Undefined.

    RCHECK(ReadBits(reader, 5) < 10);  // Normally 8 or 6, 16 used by EAC3.

    *frame_size = Ac3FrameSize(frame_size_code, sample_rate_code);
    return true;
  });
}

bool CheckEac3(const uint8_t* buffer, int buffer_size) {
  return CheckFrameSequence(buffer, buffer_size, 6, [](BitReader* reader, int* frame_size) {
    RCHECK(ReadBits(reader, 16) == kAc3SyncWord);

    RCHECK(ReadBits(reader, 2) != 3);

    reader->SkipBits(3);

    *frame_size = (ReadBits(reader, 11) + 1) * 2;
    // The size is coded as 16-bit words less one: a field of 3 gives 8 bytes and passes, while 2
    // gives 6 and fails.
    RCHECK(*frame_size >= 7);

    reader->SkipBits(2 + 2 + 3 + 1);

    int bit_stream_id = ReadBits(reader, 5);
    return bit_stream_id >= 11 && bit_stream_id <= 16;
  });
}

bool CheckMp3(const uint8_t* buffer, int buffer_size, bool has_id3_tag) {
  RCHECK(buffer_size >= 10);  // Must be enough to read the initial header.

  int framesize;
  int numSeen = 0;
  int offset = 0;
  if (has_id3_tag) {
    // A tag longer than the buffer puts |offset| past the end; the loop is then skipped and the
    // answer is no.
    offset = GetMp3HeaderSize(buffer, buffer_size);
  } else {
    while (offset < buffer_size && buffer[offset] == 0)
      ++offset;
  }

  while (offset + 3 < buffer_size) {
    RCHECK(ValidMpegAudioFrameHeader(buffer + offset, buffer_size - offset, &framesize));

    // The sync pattern has only 11 bits, so a single header proves little. The eleventh good one
    // ends the walk early; if the buffer runs out first, three are enough.
    if (++numSeen > 10)
      return true;
    offset += framesize;
  }
  return numSeen > 2;
}

MediaContainerName DetermineContainer(const uint8_t* buffer, int buffer_size) {
  DCHECK(buffer);
  if (buffer_size < 5)
    return CONTAINER_UNKNOWN;

  // An ISO file starts with a box size that varies, so the switch in LookupContainerByFirstBytes()
  // has no signature for it.
  if (buffer_size >= 9 && CheckMov(buffer, buffer_size))
    return CONTAINER_MOV;

  MediaContainerName result = LookupContainerByFirstBytes(buffer, buffer_size);
  if (result != CONTAINER_UNKNOWN)
    return result;

  // From here on each checker searches or walks the data itself. Data that satisfies several of
  // them goes to the earliest, so reordering can change answers.
  if (CheckMpeg2Ps(buffer, buffer_size))
    return CONTAINER_MPEG2PS;
  if (CheckMpeg2Ts(buffer, buffer_size))
    return CONTAINER_MPEG2TS;
  if (CheckMjpeg(buffer, buffer_size))
    return CONTAINER_MJPEG;
  if (CheckDv(buffer, buffer_size))
    return CONTAINER_DV;
  if (CheckH261(buffer, buffer_size))
    return CONTAINER_H261;
  if (CheckH263(buffer, buffer_size))
    return CONTAINER_H263;
  if (CheckH264(buffer, buffer_size))
    return CONTAINER_H264;
  if (CheckMpeg4Bs(buffer, buffer_size))
    return CONTAINER_MPEG4BS;
  if (CheckVc1(buffer, buffer_size))
    return CONTAINER_VC1;
  if (CheckSrt(buffer, buffer_size))
    return CONTAINER_SRT;
  if (CheckGsm(buffer, buffer_size))
    return CONTAINER_GSM;

  int offset = 1;  // No need to start at byte 0 due to First4 check.
  // Data may begin in the middle of a frame, so the first sync word after byte 0 is tried as well.
  // Only that one is: if both checks fail there, the search does not go on.
  if (AdvanceToStartCode(buffer, buffer_size, &offset, 4, 16, kAc3SyncWord)) {
    if (CheckAc3(buffer + offset, buffer_size - offset))
      return CONTAINER_AC3;
    if (CheckEac3(buffer + offset, buffer_size - offset))
      return CONTAINER_EAC3;
  }

  return CONTAINER_UNKNOWN;
}

}  // namespace container_names

}  // namespace media
