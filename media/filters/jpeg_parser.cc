/*
 * Reads the marker segments of a baseline JPEG up to and including the first scan header.
 * ParseJpegPicture clears the result and checks the SOI marker, then ParseSOI walks the segments
 * and hands the known payloads to parsers that fill their parts of the shared JpegParseResult.
 * Those parsers get a pointer and a length already checked against the input, and read through
 * their own reader. A false from one of them ends the whole parse, so the result is complete only
 * when ParseJpegPicture returns true.
 */
#include "media/filters/jpeg_parser.h"

#include <string.h>

#include "base/big_endian.h"
#include "base/logging.h"

using base::BigEndianReader;

// Needs a variable named |reader| in scope and a function returning bool, since it returns false
// from that function when the bytes run out. Reading into a local first leaves |out| unchanged on
// failure, and the do/while lets the macro stand as one statement before a semicolon.
#define READ_U8_OR_RETURN_FALSE(out)                                           \
  do {                                                                         \
    uint8_t _out;                                                              \
    if (!reader.ReadU8(&_out)) {                                               \
      DVLOG(1) << "Error in stream: unexpected EOS while trying to read " #out; \
      return false;                                                            \
    }                                                                          \
    *(out) = _out;                                                             \
  } while (0)

// Same contract for two bytes, most significant first: 0x01 0x02 gives 258.
#define READ_U16_OR_RETURN_FALSE(out)                                          \
  do {                                                                         \
    uint16_t _out;                                                             \
    if (!reader.ReadU16(&_out)) {                                              \
      DVLOG(1) << "Error in stream: unexpected EOS while trying to read " #out; \
      return false;                                                            \
    }                                                                          \
    *(out) = _out;                                                             \
  } while (0)

namespace media {

namespace {

// The division drops the remainder after mul - 1 is added, so exact multiples stay as they are:
// with mul 16, 33 gives 48 / 16 * 16 = 48 and 32 gives 47 / 16 * 16 = 32.
int RoundUp(int value, int mul) {
  DCHECK_GE(value, 0);
  DCHECK_GE(mul, 1);
  return (value + mul - 1) / mul * mul;
}

// Fields are written to |frame_header| as they are read, before the checks, so after a false it
// may be partly filled.
bool ParseSOF(const char* buffer, size_t length, JpegFrameHeader* frame_header) {
  DCHECK(buffer);
  DCHECK(frame_header);
  BigEndianReader reader(buffer, length);

  uint8_t precision;
  READ_U8_OR_RETURN_FALSE(&precision);
  READ_U16_OR_RETURN_FALSE(&frame_header->visible_height);
  READ_U16_OR_RETURN_FALSE(&frame_header->visible_width);
  READ_U8_OR_RETURN_FALSE(&frame_header->num_components);

  if (precision != 8) {
    DLOG(ERROR) << "Only support 8-bit precision, not " << static_cast<int>(precision)
                << " bit for baseline";
    return false;
  }
  // The upper limit keeps the loop below inside the components array of 4 entries.
  if (frame_header->num_components == 0 ||
      frame_header->num_components > kJpegMaxComponents) {
    DLOG(ERROR) << "num_components=" << static_cast<int>(frame_header->num_components)
                << " is not supported";
    return false;
  }

  int max_h_factor = 0;
  int max_v_factor = 0;
  for (size_t i = 0; i < frame_header->num_components; i++) {
    JpegComponent& component = frame_header->components[i];
    READ_U8_OR_RETURN_FALSE(&component.id);
    if (component.id > frame_header->num_components) {
      DLOG(ERROR) << "component id (" << static_cast<int>(component.id)
                  << ") should be <= num_components ("
                  << static_cast<int>(frame_header->num_components) << ")";
      return false;
    }
    uint8_t hv;
    READ_U8_OR_RETURN_FALSE(&hv);
    // One byte packs both factors, the horizontal one in the high four bits: 0x21 gives 2 and 1.
    component.horizontal_sampling_factor = hv / 16;
    component.vertical_sampling_factor = hv % 16;
    if (component.horizontal_sampling_factor > max_h_factor)
      max_h_factor = component.horizontal_sampling_factor;
    if (component.vertical_sampling_factor > max_v_factor)
      max_v_factor = component.vertical_sampling_factor;
    // The maxima may already hold a rejected value here, but the return comes before they are
    // used. Once the loop completes, both are between 1 and 4, so the rounding multiples below lie
    // between 8 and 32.
    if (!(component.horizontal_sampling_factor >= 1 &&
          component.horizontal_sampling_factor <= 4)) {
      DVLOG(1) << "Invalid horizontal sampling factor "
               << static_cast<int>(component.horizontal_sampling_factor);
      return false;
    }
    if (!(component.vertical_sampling_factor >= 1 && component.vertical_sampling_factor <= 4)) {
      DVLOG(1) << "Invalid vertical sampling factor "
               << static_cast<int>(component.vertical_sampling_factor);
      return false;
    }
    READ_U8_OR_RETURN_FALSE(&component.quantization_table_selector);
  }

  // Whole minimum coded units of 8x8 blocks times the largest factors.
  frame_header->coded_width = RoundUp(frame_header->visible_width, max_h_factor * 8);
  // A visible height of 1080 with a largest factor of 2 rounds up to a multiple of 16: 1088.
  frame_header->coded_height = RoundUp(frame_header->visible_height, max_v_factor * 8);

  return true;
}

// One segment may carry several tables back to back, each an id byte and 64 values, so two tables
// take 130 bytes. The loop must use up the payload exactly; a leftover too short for a table fails
// the parse. A repeated id overwrites the earlier table.
bool ParseDQT(const char* buffer, size_t length, JpegQuantizationTable* q_table) {
  DCHECK(buffer);
  DCHECK(q_table);
  BigEndianReader reader(buffer, length);
  while (reader.remaining() > 0) {
    uint8_t precision_and_table_id;
    READ_U8_OR_RETURN_FALSE(&precision_and_table_id);
    uint8_t precision = precision_and_table_id / 16;
    uint8_t table_id = precision_and_table_id % 16;
    if (!(precision <= 1)) {
      DVLOG(1) << "Invalid precision " << static_cast<int>(precision);
      return false;
    }
    if (precision == 1) {  // 1 means 16-bit precision
      DLOG(ERROR) << "An 8-bit DCT-based process shall not use a 16-bit "
                  << "precision quantization table";
      return false;
    }
    if (table_id >= kJpegMaxQuantizationTableNum) {
      DLOG(ERROR) << "Quantization table id (" << static_cast<int>(table_id)
                  << ") exceeded " << kJpegMaxQuantizationTableNum;
      return false;
    }

    if (!reader.ReadBytes(&q_table[table_id].value, sizeof(q_table[table_id].value)))
      return false;
    q_table[table_id].valid = true;
  }
  return true;
}

// A table is a class and id byte, 16 counts of codes by length, then as many values as the counts
// add up to. Class 1 goes to |ac_table| and class 0 to |dc_table|, both arrays of 2.
bool ParseDHT(const char* buffer, size_t length, JpegHuffmanTable* dc_table,
              JpegHuffmanTable* ac_table) {
  DCHECK(buffer);
  DCHECK(dc_table);
  DCHECK(ac_table);
  BigEndianReader reader(buffer, length);
  while (reader.remaining() > 0) {
    uint8_t table_class_and_id;
    READ_U8_OR_RETURN_FALSE(&table_class_and_id);
    int table_class = table_class_and_id / 16;
    int table_id = table_class_and_id % 16;
    if (!(table_class <= 1)) {
      DVLOG(1) << "Invalid table class " << table_class;
      return false;
    }
    if (table_id >= 2) {
      DLOG(ERROR) << "Table id(" << table_id << ") >= 2 is invalid for baseline profile";
      return false;
    }

    JpegHuffmanTable* table;
    if (table_class == 1)
      table = &ac_table[table_id];
    else
      table = &dc_table[table_id];

    size_t count = 0;
    if (!reader.ReadBytes(&table->code_length, sizeof(table->code_length)))
      return false;
    for (size_t i = 0; i < sizeof(table->code_length); i++)
      count += table->code_length[i];

    // Sixteen counts of up to 255 can add up to 4080, so this must come before the read into the
    // 256-byte code_value. With fewer values the rest of the array is left as it was.
    if (!(count <= sizeof(table->code_value))) {
      DVLOG(1) << "Invalid code count " << count;
      return false;
    }
    if (!reader.ReadBytes(&table->code_value, count))
      return false;
    table->valid = true;
  }
  return true;
}

// The payload must be exactly two bytes; a longer one fails even though the interval has been
// written.
bool ParseDRI(const char* buffer, size_t length, uint16_t* restart_interval) {
  DCHECK(buffer);
  DCHECK(restart_interval);
  BigEndianReader reader(buffer, length);
  return reader.ReadU16(restart_interval) && reader.remaining() == 0;
}

// Needs a |frame_header| that ParseSOF has accepted: the scan must list the same components in the
// same order, and the frame's limit of 4 is what keeps the loop inside scan->components.
bool ParseSOS(const char* buffer, size_t length, const JpegFrameHeader& frame_header,
              JpegScanHeader* scan) {
  DCHECK(buffer);
  DCHECK(scan);
  BigEndianReader reader(buffer, length);
  READ_U8_OR_RETURN_FALSE(&scan->num_components);
  if (scan->num_components != frame_header.num_components) {
    DLOG(ERROR) << "The number of scan components (" << static_cast<int>(scan->num_components)
                << ") mismatches the number of image components ("
                << static_cast<int>(frame_header.num_components) << ")";
    return false;
  }

  for (int i = 0; i < scan->num_components; i++) {
    JpegScanHeader::Component* component = &scan->components[i];
    READ_U8_OR_RETURN_FALSE(&component->component_selector);
    uint8_t dc_and_ac_selector;
    READ_U8_OR_RETURN_FALSE(&dc_and_ac_selector);
    component->dc_selector = dc_and_ac_selector / 16;
    component->ac_selector = dc_and_ac_selector % 16;
    if (component->component_selector != frame_header.components[i].id) {
      DLOG(ERROR) << "component selector mismatches image component id";
      return false;
    }
    // Selectors come from four bits, but the result holds 2 tables of each class, so 0 and 1 are
    // the valid indexes.
    if (component->dc_selector >= kJpegMaxHuffmanTableNumBaseline) {
      DLOG(ERROR) << "DC selector (" << static_cast<int>(component->dc_selector)
                  << ") should be 0 or 1 for baseline mode";
      return false;
    }
    if (component->ac_selector >= kJpegMaxHuffmanTableNumBaseline) {
      DLOG(ERROR) << "AC selector (" << static_cast<int>(component->ac_selector)
                  << ") should be 0 or 1 for baseline mode";
      return false;
    }
  }

  uint8_t spectral_selection_start;
  uint8_t spectral_selection_end;
  uint8_t point_transform;
  READ_U8_OR_RETURN_FALSE(&spectral_selection_start);
  READ_U8_OR_RETURN_FALSE(&spectral_selection_end);
  READ_U8_OR_RETURN_FALSE(&point_transform);
  if (spectral_selection_start != 0 || spectral_selection_end != 63) {
    DLOG(ERROR) << "Spectral selection should be 0,63 for baseline mode";
    return false;
  }
  if (point_transform != 0) {
    DLOG(ERROR) << "Point transform should be 0 for baseline mode";
    return false;
  }

  return true;
}

// Expects |buffer| to start just after the SOI marker. Each turn reads a marker, its length and
// its payload; SOS ends the loop, and input that runs out earlier returns false.
bool ParseSOI(const char* buffer, size_t length, JpegParseResult* result) {
  DCHECK(buffer);
  DCHECK(result);
  BigEndianReader reader(buffer, length);
  uint8_t marker1;
  uint8_t marker2;
  bool has_marker_dqt = false;
  bool has_marker_sof = false;
  bool has_marker_sos = false;

  // Everything after the first scan header is scan data.
  while (!has_marker_sos) {
    READ_U8_OR_RETURN_FALSE(&marker1);
    if (marker1 != JPEG_MARKER_PREFIX)
      return false;

    do {
      READ_U8_OR_RETURN_FALSE(&marker2);
    } while (marker2 == JPEG_MARKER_PREFIX);  // skip fill bytes

    // These markers stand alone: they have no length field to read.
    if (marker2 == 0x01 || (marker2 >= JPEG_RST0 && marker2 <= JPEG_EOI)) {
      DLOG(ERROR) << "Unexpected marker " << static_cast<int>(marker2) << " before the scan";
      return false;
    }

    uint16_t size;
    READ_U16_OR_RETURN_FALSE(&size);
    // The size includes the size field itself.
    if (size < sizeof(size)) {
      DLOG(ERROR) << "Ill-formed JPEG. Segment size (" << size
                  << ") is smaller than size field (" << sizeof(size) << ")";
      return false;
    }
    // From here |size| is the payload alone: a DQT segment with one table states 67 and leaves 65.
    size -= sizeof(size);

    // This check keeps the segment parsers inside the input and leaves enough bytes for the Skip
    // below.
    if (reader.remaining() < size) {
      DLOG(ERROR) << "Ill-formed JPEG. Remaining size (" << reader.remaining()
                  << ") is smaller than header specified (" << size << ")";
      return false;
    }

    switch (marker2) {
      case JPEG_SOF0:
        if (!ParseSOF(reader.ptr(), size, &result->frame_header)) {
          DLOG(ERROR) << "ParseSOF failed";
          return false;
        }
        has_marker_sof = true;
        break;
      // 0xC4 is absent from these cases because it is DHT. The log derives the number from the
      // marker: 0xC2 - 0xC0 = 2.
      case JPEG_SOF1:
      case JPEG_SOF2:
      case JPEG_SOF3:
      case JPEG_SOF5:
      case JPEG_SOF6:
      case JPEG_SOF7:
      case JPEG_SOF9:
      case JPEG_SOF10:
      case JPEG_SOF11:
      case JPEG_SOF13:
      case JPEG_SOF14:
      case JPEG_SOF15:
        DLOG(ERROR) << "Only SOF0 (baseline) is supported, but got SOF" << (marker2 - JPEG_SOF0);
        return false;
      case JPEG_DQT:
        if (!ParseDQT(reader.ptr(), size, result->q_table)) {
          DLOG(ERROR) << "ParseDQT failed";
          return false;
        }
        has_marker_dqt = true;
        break;
      case JPEG_DHT:
        if (!ParseDHT(reader.ptr(), size, result->dc_table, result->ac_table)) {
          DLOG(ERROR) << "ParseDHT failed";
          return false;
        }
        break;
      case JPEG_DRI:
        if (!ParseDRI(reader.ptr(), size, &result->restart_interval)) {
          DLOG(ERROR) << "ParseDRI failed";
          return false;
        }
        break;
      case JPEG_SOS:
        // A scan needs the frame it belongs to.
        if (!has_marker_sof) {
          DLOG(ERROR) << "No SOF0 marker before the scan";
          return false;
        }
        if (!ParseSOS(reader.ptr(), size, result->frame_header, &result->scan)) {
          DLOG(ERROR) << "ParseSOS failed";
          return false;
        }
        has_marker_sos = true;
        break;
      default:
        DVLOG(4) << "unknown marker " << static_cast<int>(marker2);
        break;
    }
    // The parsers above worked on their own readers, so this one still stands at the start of the
    // payload. After SOS the skip lands on the first byte of scan data.
    reader.Skip(size);
  }

  // DQT may come before or after SOF0, so its presence is checked once the loop is done. A missing
  // DHT is accepted; the Huffman tables then keep valid == false.
  if (!has_marker_dqt) {
    DLOG(ERROR) << "No DQT marker found";
    return false;
  }

  // Points into the caller's buffer, which must therefore outlive the use of |result|.
  result->data = reinterpret_cast<const uint8_t*>(reader.ptr());
  result->data_size = reader.remaining();

  return true;
}

}  // namespace

bool ParseJpegPicture(const uint8_t* buffer, size_t length, JpegParseResult* result) {
  DCHECK(buffer);
  DCHECK(result);
  BigEndianReader reader(reinterpret_cast<const char*>(buffer), length);
  // Zeroing makes the tables start with valid == false and gives a restart interval of 0 when no
  // DRI segment appears.
  memset(static_cast<void*>(result), 0, sizeof(JpegParseResult));

  uint8_t marker1, marker2;
  READ_U8_OR_RETURN_FALSE(&marker1);
  READ_U8_OR_RETURN_FALSE(&marker2);
  if (marker1 != JPEG_MARKER_PREFIX || marker2 != JPEG_SOI) {
    DLOG(ERROR) << "Not a JPEG";
    return false;
  }

  if (!ParseSOI(reader.ptr(), reader.remaining(), result))
    return false;
  result->image_size = length;
  return true;
}

}  // namespace media
