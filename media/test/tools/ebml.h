#ifndef MEDIA_TEST_TOOLS_EBML_H_
#define MEDIA_TEST_TOOLS_EBML_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

// EBML writing and reading for the test media tools: just what WebM needs.
namespace media {
namespace test_tools {

// |value| in its low |bytes| bytes, most significant first.
std::string BigEndian(uint64_t value, int bytes);

// The size field of an element whose end is not known when it is written.
std::string EbmlUnknownSize();

// An element id as written (its length marker included), e.g. 0x1A45DFA3.
std::string EbmlId(uint32_t id);

// A size field in the fewest bytes, or in |width| bytes (1 to 8) when given.
std::string EbmlSize(uint64_t size, int width = 0);

std::string EbmlElement(uint32_t id, const std::string& payload, int size_width = 0);
std::string EbmlUint(uint32_t id, uint64_t value);
std::string EbmlSigned(uint32_t id, int64_t value, int width);
std::string EbmlFloat(uint32_t id, double value);
std::string EbmlString(uint32_t id, const std::string& value);

// One element header as read: [offset, body) is id and size, [body, end)
// the payload. An unknown size runs to |end| of the enclosing range.
struct EbmlHeader {
  uint32_t id = 0;
  size_t offset = 0;
  size_t body = 0;
  size_t end = 0;
  bool unknown_size = false;
};

// Walks the elements of bytes [begin, end) of |data|, one level at a time.
class EbmlReader {
 public:
  EbmlReader(const std::string& data, size_t begin, size_t end);

  // The next element, or false at the end or on malformed bytes (then
  // failed() is true). An element that runs past the range is malformed.
  bool Next(EbmlHeader* header);
  bool failed() const { return failed_; }

  // Continue reading at |pos| (inside the range).
  void Seek(size_t pos) { pos_ = pos; }

 private:
  const std::string& data_;
  size_t pos_;
  size_t end_;
  bool failed_ = false;
};

// Reads an EBML variable-length integer at |pos| of |data| (before |end|):
// with |keep_marker| as an id, otherwise as a size. False when malformed.
bool ReadVint(const std::string& data, size_t pos, size_t end, bool keep_marker,
              uint64_t* value, int* length, bool* all_ones);

// Payload readers; false when the payload does not fit the type.
bool ReadUint(const std::string& data, const EbmlHeader& header, uint64_t* value);
bool ReadFloat(const std::string& data, const EbmlHeader& header, double* value);

}  // namespace test_tools
}  // namespace media

#endif  // MEDIA_TEST_TOOLS_EBML_H_
