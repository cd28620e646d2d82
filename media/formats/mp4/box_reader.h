#ifndef MEDIA_FORMATS_MP4_BOX_READER_H_
#define MEDIA_FORMATS_MP4_BOX_READER_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <utility>
#include <vector>

#include "base/compiler_specific.h"
#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "media/base/media_log.h"
#include "media/formats/mp4/fourccs.h"

namespace media {
namespace mp4 {

// Every requirement of a box parser is one check: on failure it logs the
// condition as written and returns false from the calling function.
#define RCHECK(condition)                                        \
  do {                                                           \
    if (!(condition)) {                                          \
      LOG(ERROR) << "Failure while parsing MP4: " << #condition; \
      return false;                                              \
    }                                                            \
  } while (0)

class BoxReader;

// One parsed box type.
struct Box {
  virtual ~Box();

  // Reads the payload from |reader|, whose header has been read.
  virtual bool Parse(BoxReader* reader) = 0;

  // The type of the boxes this class parses.
  virtual FourCC BoxType() const = 0;
};

// Big-endian reads over a buffer it does not own; no read passes its end,
// and a failed read consumes nothing and leaves its output untouched.
class BufferReader {
 public:
  BufferReader(const uint8_t* buf, size_t size);

  // True when |count| (below 2^31 - 1) bytes remain after the position.
  bool HasBytes(uint64_t count) const {
    return pos_ <= buf_size_ && count < static_cast<uint64_t>(kMaxCount) &&
           buf_size_ - pos_ >= count;
  }

  bool Read1(uint8_t* v);
  bool Read2(uint16_t* v);
  bool Read2s(int16_t* v);
  bool Read4(uint32_t* v);
  bool Read4s(int32_t* v);
  bool Read8(uint64_t* v);
  bool Read8s(int64_t* v);

  bool ReadFourCC(FourCC* v);

  bool ReadVec(std::vector<uint8_t>* t, uint64_t count);

  // Widening reads: unsigned with zeros, signed with the sign.
  bool Read4Into8(uint64_t* v);
  bool Read4sInto8s(int64_t* v);

  bool SkipBytes(uint64_t bytes);

  const uint8_t* data() const { return buf_; }
  size_t size() const { return buf_size_; }
  size_t pos() const { return pos_; }

 protected:
  static const int32_t kMaxCount = 0x7fffffff;

  const uint8_t* buf_;
  size_t buf_size_;
  size_t pos_;

  template <typename T>
  bool Read(T* t);
};

// Reads one box: its header, and then its payload through the BufferReader
// operations, or its children, indexed once (ScanChildren) and pulled out by
// type, or read in one pass (ReadAllChildren). A child reader reads its
// parent's bytes in place.
class BoxReader : public BufferReader {
 public:
  // A reader whose header is not read yet. With |is_eos| set the buffer
  // holds all the bytes that will ever arrive.
  BoxReader(const uint8_t* buf, const size_t buf_size, const scoped_refptr<MediaLog>& media_log,
            bool is_eos);
  BoxReader(const BoxReader& other);
  BoxReader(BoxReader&& other);
  ~BoxReader();

  // The box at the start of |buf|, when it is whole and of a type allowed at
  // the top level. Null otherwise: with |*err| false when more bytes are
  // needed, true when the bytes can never form a valid box.
  static BoxReader* ReadTopLevelBox(const uint8_t* buf, const size_t buf_size,
                                    const scoped_refptr<MediaLog>& media_log, bool* err);

  // The type and size of the whole, valid top-level box at the start of
  // |buf|, without keeping a reader; |*err| as for ReadTopLevelBox.
  static bool StartTopLevelBox(const uint8_t* buf, const size_t buf_size,
                               const scoped_refptr<MediaLog>& media_log, FourCC* type,
                               size_t* box_size, bool* err);

  // A reader over boxes laid back to back with no enclosing header, to be
  // read as its children.
  static BoxReader* ReadConcatentatedBoxes(const uint8_t* buf, const size_t buf_size);

  static bool IsValidTopLevelBox(const FourCC& type, const scoped_refptr<MediaLog>& media_log);

  // How many box headers all readers of the process have read, complete or
  // not: the tests show with it that appends cost no rescans.
  static int64_t HeaderReadCount();

  // Indexes the children; true only when they fill the box exactly.
  bool ScanChildren() WARN_UNUSED_RESULT;

  // Whether a child of |child|'s type is indexed.
  bool HasChild(Box* child) WARN_UNUSED_RESULT;

  // Parses the first indexed child of |child|'s type into |child| and drops
  // it from the index; false when there is none or it fails to parse.
  bool ReadChild(Box* child) WARN_UNUSED_RESULT;

  // As ReadChild, but an absent child is no failure.
  bool MaybeReadChild(Box* child) WARN_UNUSED_RESULT;

  // Parses every indexed child of T's type, in file order, into |children|,
  // which must be empty. ReadChildren requires at least one.
  template <typename T>
  bool ReadChildren(std::vector<T>* children) WARN_UNUSED_RESULT;
  template <typename T>
  bool MaybeReadChildren(std::vector<T>* children) WARN_UNUSED_RESULT;

  // Parses every child as a T in one pass, whatever its type; the second
  // form requires each to be of T's type.
  template <typename T>
  bool ReadAllChildren(std::vector<T>* children) WARN_UNUSED_RESULT;
  template <typename T>
  bool ReadAllChildrenAndCheckFourCC(std::vector<T>* children) WARN_UNUSED_RESULT;

  // The version and flags word of a full box.
  bool ReadFullBoxHeader() WARN_UNUSED_RESULT;

  FourCC type() const { return type_; }
  uint8_t version() const { return version_; }
  uint32_t flags() const { return flags_; }
  const scoped_refptr<MediaLog>& media_log() const { return media_log_; }

  size_t box_size() const {
    CHECK(box_size_known_);
    return static_cast<size_t>(box_size_);
  }

 private:
  // Reads the size and type. False with |*err| false when more bytes are
  // needed, with |*err| true when the header is invalid.
  bool ReadHeader(bool* err);

  template <typename T>
  bool ReadAllChildrenInternal(std::vector<T>* children, bool check_box_type);

  scoped_refptr<MediaLog> media_log_;
  uint64_t box_size_;
  bool box_size_known_;
  FourCC type_;
  uint8_t version_;
  uint32_t flags_;

  typedef std::multimap<FourCC, BoxReader> ChildMap;
  ChildMap children_;
  bool scanned_;

  // Everything that will ever arrive is in the buffer: shortness is then an
  // error rather than a request for more bytes.
  const bool is_eos_;
};

template <typename T>
bool BoxReader::ReadChildren(std::vector<T>* children) {
  RCHECK(MaybeReadChildren(children) && !children->empty());
  return true;
}

template <typename T>
bool BoxReader::MaybeReadChildren(std::vector<T>* children) {
  CHECK(scanned_);
  CHECK(children->empty());

  const FourCC child_type = T().BoxType();
  auto range = children_.equal_range(child_type);
  children->resize(std::distance(range.first, range.second));
  auto child_itr = children->begin();
  for (auto itr = range.first; itr != range.second; ++itr, ++child_itr)
    RCHECK(child_itr->Parse(&itr->second));
  children_.erase(range.first, range.second);

  DVLOG(2) << "Found " << children->size() << " " << FourCCToString(child_type) << " boxes.";
  return true;
}

template <typename T>
bool BoxReader::ReadAllChildren(std::vector<T>* children) {
  return ReadAllChildrenInternal(children, false);
}

template <typename T>
bool BoxReader::ReadAllChildrenAndCheckFourCC(std::vector<T>* children) {
  return ReadAllChildrenInternal(children, true);
}

template <typename T>
bool BoxReader::ReadAllChildrenInternal(std::vector<T>* children, bool check_box_type) {
  CHECK(!scanned_);
  scanned_ = true;
  RCHECK(box_size_known_);

  while (pos_ < box_size_) {
    BoxReader child_reader(buf_ + pos_, box_size_ - pos_, media_log_, is_eos_);
    bool err;
    if (!child_reader.ReadHeader(&err))
      return false;

    T child;
    RCHECK(!check_box_type || child_reader.type() == child.BoxType());
    RCHECK(child.Parse(&child_reader));
    children->push_back(std::move(child));
    pos_ += child_reader.box_size();
  }
  return true;
}

}  // namespace mp4
}  // namespace media

#endif  // MEDIA_FORMATS_MP4_BOX_READER_H_
