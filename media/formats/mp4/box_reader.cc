/*
 * Reads big-endian integers, byte runs and nested boxes from a memory buffer that it borrows, so
 * the bytes must outlive the readers. Data enters through static functions of BoxReader, which
 * check a header or, for concatenated boxes, take the whole buffer as payload. ReadHeader leaves
 * the position at the payload; fields are read from there, and ScanChildren then indexes the rest
 * by type. ReadChild and its variants parse entries from that index, and the destructor logs what
 * is left in it.
 */
#include "media/formats/mp4/box_reader.h"

#include <string.h>

#include <atomic>
#include <memory>

#include "base/strings/stringprintf.h"

namespace media {
namespace mp4 {

// Takes the high byte first, so 0x66747970 gives "ftyp". A single byte outside printable ASCII
// turns the whole value into unpadded hex: 1 gives "0x1".
std::string FourCCToString(FourCC fourcc) {
  char buf[5];
  buf[0] = static_cast<char>((fourcc >> 24) & 0xff);
  buf[1] = static_cast<char>((fourcc >> 16) & 0xff);
  buf[2] = static_cast<char>((fourcc >> 8) & 0xff);
  buf[3] = static_cast<char>(fourcc & 0xff);
  buf[4] = 0;
  for (int i = 0; i < 4; ++i) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, the second test catches them.
    if (buf[i] < 0x20 || buf[i] > 0x7e)
      return base::StringPrintf("0x%x", static_cast<uint32_t>(fourcc));
  }
  return std::string(buf);
}

namespace {
// Relaxed order is enough for this counter, since no other data depends on it.
std::atomic<int64_t> g_header_reads(0);
}  // namespace

Box::~Box() {}

BufferReader::BufferReader(const uint8_t* buf, size_t size)
    : buf_(buf), buf_size_(size), pos_(0) {
  // A null buffer aborts even when the size is 0.
  CHECK(buf);
}

bool BufferReader::Read1(uint8_t* v) {
  RCHECK(HasBytes(1));
  *v = buf_[pos_++];
  return true;
}

// Gathers the bytes unsigned and lets the final cast give the sign: ff fe becomes 0xfffe, which is
// -2 as int16_t and 65534 as uint16_t.
template <typename T>
bool BufferReader::Read(T* v) {
  RCHECK(HasBytes(sizeof(T)));
  uint64_t tmp = 0;
  for (size_t i = 0; i < sizeof(T); i++)
    tmp = (tmp << 8) + buf_[pos_++];
  *v = static_cast<T>(tmp);
  return true;
}

bool BufferReader::Read2(uint16_t* v) { return Read(v); }
bool BufferReader::Read2s(int16_t* v) { return Read(v); }
bool BufferReader::Read4(uint32_t* v) { return Read(v); }
bool BufferReader::Read4s(int32_t* v) { return Read(v); }
bool BufferReader::Read8(uint64_t* v) { return Read(v); }
bool BufferReader::Read8s(int64_t* v) { return Read(v); }

bool BufferReader::ReadFourCC(FourCC* v) {
  uint32_t tmp;
  if (!Read4(&tmp))
    return false;
  *v = static_cast<FourCC>(tmp);
  return true;
}

bool BufferReader::ReadVec(std::vector<uint8_t>* vec, uint64_t count) {
  // Checked before the assign, so a count taken from the data can't size the vector beyond the
  // bytes present. A count of 0 empties it.
  RCHECK(HasBytes(count));
  vec->assign(buf_ + pos_, buf_ + pos_ + count);
  pos_ += count;
  return true;
}

bool BufferReader::SkipBytes(uint64_t bytes) {
  RCHECK(HasBytes(bytes));
  pos_ += bytes;
  return true;
}

bool BufferReader::Read4Into8(uint64_t* v) {
  uint32_t tmp;
  RCHECK(Read4(&tmp));
  *v = tmp;
  return true;
}

// Going through int32_t keeps the sign: ff ff ff ff gives -1 here but 4294967295 from Read4Into8.
bool BufferReader::Read4sInto8s(int64_t* v) {
  int32_t tmp;
  RCHECK(Read4s(&tmp));
  *v = tmp;
  return true;
}

BoxReader::BoxReader(const uint8_t* buf, const size_t buf_size,
                     const scoped_refptr<MediaLog>& media_log, bool is_eos)
    : BufferReader(buf, buf_size),
      media_log_(media_log),
      box_size_(0),
      box_size_known_(false),
      type_(static_cast<FourCC>(0)),
      version_(0),
      flags_(0),
      scanned_(false),
      is_eos_(is_eos) {}

BoxReader::BoxReader(const BoxReader& other) = default;
BoxReader::BoxReader(BoxReader&& other) = default;

BoxReader::~BoxReader() {
  if (scanned_ && !children_.empty()) {
    for (const auto& child : children_)
      DVLOG(1) << "Skipping unknown box: " << FourCCToString(child.first);
  }
}

// static
BoxReader* BoxReader::ReadTopLevelBox(const uint8_t* buf, const size_t buf_size,
                                      const scoped_refptr<MediaLog>& media_log, bool* err) {
  // Frees the reader on the early returns; on success the caller owns the released pointer.
  std::unique_ptr<BoxReader> reader(new BoxReader(buf, buf_size, media_log, false));
  if (!reader->ReadHeader(err))
    return nullptr;

  // ReadHeader() only succeeds for a box that lies whole in the buffer.
  CHECK_LE(reader->box_size(), buf_size);
  if (!IsValidTopLevelBox(reader->type(), media_log)) {
    *err = true;
    return nullptr;
  }
  return reader.release();
}

// static
bool BoxReader::StartTopLevelBox(const uint8_t* buf, const size_t buf_size,
                                 const scoped_refptr<MediaLog>& media_log, FourCC* type,
                                 size_t* box_size, bool* err) {
  BoxReader reader(buf, buf_size, media_log, false);
  if (!reader.ReadHeader(err))
    return false;
  if (!IsValidTopLevelBox(reader.type(), media_log)) {
    *err = true;
    return false;
  }
  *type = reader.type();
  *box_size = reader.box_size();
  return true;
}

// static
BoxReader* BoxReader::ReadConcatentatedBoxes(const uint8_t* buf, const size_t buf_size) {
  BoxReader* reader = new BoxReader(buf, buf_size, new MediaLog(), true);

  // The whole buffer is the payload of an unnamed box.
  reader->box_size_ = buf_size;
  // No header is read, so the position stays 0 and this flag must be set by hand, or ScanChildren
  // and box_size() would refuse the reader.
  reader->box_size_known_ = true;
  return reader;
}

// static
bool BoxReader::IsValidTopLevelBox(const FourCC& type, const scoped_refptr<MediaLog>& media_log) {
  switch (type) {
    case FOURCC_FTYP:
    case FOURCC_PDIN:
    case FOURCC_BLOC:
    case FOURCC_MOOV:
    case FOURCC_MOOF:
    case FOURCC_MFRA:
    case FOURCC_MDAT:
    case FOURCC_FREE:
    case FOURCC_SKIP:
    case FOURCC_META:
    case FOURCC_MECO:
    case FOURCC_STYP:
    case FOURCC_SIDX:
    case FOURCC_SSIX:
    case FOURCC_PRFT:
    case FOURCC_UUID:
    case FOURCC_EMSG:
      return true;
    default:
      MEDIA_LOG(DEBUG, media_log) << "Unrecognized top-level box type " << FourCCToString(type);
      return false;
  }
}

// Children start at the current position, so the box's own fields must be read before this call.
bool BoxReader::ScanChildren() {
  RCHECK(box_size_known_);
  CHECK(!scanned_);
  scanned_ = true;

  bool err = false;
  while (pos_ < box_size_) {
    BoxReader child(buf_ + pos_, box_size_ - pos_, media_log_, is_eos_);
    if (!child.ReadHeader(&err))
      break;
    const size_t child_size = child.box_size();
    children_.emplace(child.type(), std::move(child));
    pos_ += child_size;
  }
  // In a 44-byte box with an 8-byte header and children of 12 and 20 bytes, the position goes 8,
  // 20, 40. The last 4 bytes can't hold a header, so the scan fails even if err stayed false.
  return !err && pos_ == box_size_;
}

bool BoxReader::HasChild(Box* child) {
  CHECK(scanned_);
  CHECK(child);
  return children_.count(child->BoxType()) > 0;
}

bool BoxReader::ReadChild(Box* child) {
  CHECK(scanned_);
  FourCC child_type = child->BoxType();

  ChildMap::iterator itr = children_.find(child_type);
  RCHECK(itr != children_.end());
  DVLOG(2) << "Found a " << FourCCToString(child_type) << " box.";
  // A failed parse returns before the erase, so the entry stays indexed.
  RCHECK(child->Parse(&itr->second));
  children_.erase(itr);
  return true;
}

bool BoxReader::MaybeReadChild(Box* child) {
  if (!children_.count(child->BoxType()))
    return true;
  return ReadChild(child);
}

// The top byte is the version and the low 24 bits the flags: 0x01000002 gives version 1, flags 2.
bool BoxReader::ReadFullBoxHeader() {
  uint32_t vflags;
  RCHECK(Read4(&vflags));
  version_ = vflags >> 24;
  flags_ = vflags & 0xffffff;
  return true;
}

// static
int64_t BoxReader::HeaderReadCount() {
  return g_header_reads.load(std::memory_order_relaxed);
}

bool BoxReader::ReadHeader(bool* err) {
  uint64_t box_size = 0;
  *err = false;
  g_header_reads.fetch_add(1, std::memory_order_relaxed);

  if (!HasBytes(8)) {
    // More bytes may come, unless this is all there is.
    *err = is_eos_;
    return false;
  }
  // CHECK evaluates its condition in every build, so the reads may sit inside it; in a DCHECK they
  // could vanish.
  CHECK(Read4Into8(&box_size) && ReadFourCC(&type_));

  if (box_size == 0) {
    if (is_eos_) {
      // A box that runs to the end of the data.
      box_size = buf_size_;
    } else {
      MEDIA_LOG(DEBUG, media_log_) << "ISO BMFF boxes that run to EOS are not supported";
      *err = true;
      return false;
    }
  } else if (box_size == 1) {
    if (!HasBytes(8)) {
      *err = is_eos_;
      return false;
    }
    // The position is now 16, so a 64-bit size below 16 is rejected further down.
    CHECK(Read8(&box_size));
  }

  // Sizes beyond the reader's limit or smaller than the header just read are
  // invalid whatever arrives later.
  if (box_size > static_cast<uint64_t>(kMaxCount) || box_size < pos_) {
    *err = true;
    return false;
  }

  // The whole box is not in the buffer yet.
  if (box_size > buf_size_) {
    *err = is_eos_;
    return false;
  }

  // Set only on success, so box_size() aborts after a failed header read.
  box_size_ = box_size;
  box_size_known_ = true;
  return true;
}

}  // namespace mp4
}  // namespace media
