#ifndef BASE_PICKLE_H_
#define BASE_PICKLE_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/compiler_specific.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/strings/string_piece.h"

namespace base {

class Pickle;

// Reads the fields of a Pickle back in the order they were written. A read
// that does not fit fails and leaves the iterator at the end, so every later
// read fails too. The iterator must not outlive the pickle's data.
class PickleIterator {
 public:
  PickleIterator() : payload_(nullptr), read_index_(0), end_index_(0) {}
  explicit PickleIterator(const Pickle& pickle);

  bool ReadBool(bool* result) WARN_UNUSED_RESULT;
  bool ReadInt(int* result) WARN_UNUSED_RESULT;
  bool ReadUInt32(uint32_t* result) WARN_UNUSED_RESULT;
  bool ReadInt64(int64_t* result) WARN_UNUSED_RESULT;
  bool ReadUInt64(uint64_t* result) WARN_UNUSED_RESULT;
  bool ReadDouble(double* result) WARN_UNUSED_RESULT;
  bool ReadString(std::string* result) WARN_UNUSED_RESULT;
  // Points |*data| into the pickle's payload; nothing is copied.
  bool ReadBytes(const char** data, int length) WARN_UNUSED_RESULT;

 private:
  template <typename Type>
  bool ReadBuiltinType(Type* result);

  // Returns where the next |num_bytes| start and moves past them (rounded up
  // to the field alignment), or returns null and moves to the end.
  const char* GetReadPointerAndAdvance(size_t num_bytes);
  const char* GetReadPointerAndAdvance(int num_bytes);

  const char* payload_;  // first payload byte
  size_t read_index_;    // offset of the next field
  size_t end_index_;     // payload size
};

// Counts the payload bytes a sequence of writes would take, without writing.
class PickleSizer {
 public:
  PickleSizer() : payload_size_(0) {}

  size_t payload_size() const { return payload_size_; }

  void AddBool() { AddInt(); }
  void AddInt() { AddBytesStatic<4>(); }
  void AddUInt32() { AddBytesStatic<4>(); }
  void AddInt64() { AddBytesStatic<8>(); }
  void AddUInt64() { AddBytesStatic<8>(); }
  void AddDouble() { AddBytesStatic<8>(); }
  void AddString(const StringPiece& value);
  void AddBytes(int length);

  template <size_t length>
  void AddBytesStatic();

 private:
  size_t payload_size_;
};

// A growable binary message: typed fields appended behind a header whose
// first 4 bytes hold the payload size (host byte order). Every field starts
// at a multiple of 4 from the payload start and is zero-padded to the next
// one, so 8-byte values are 4-byte aligned.
//
// A pickle either owns a buffer it writes into, or is a read-only view of
// external data (which must outlive it and is never copied or freed).
class Pickle {
 public:
  // A handle carried beside the bytes by message types that support them
  // (the IPC system's messages); the base pickle carries none.
  class Attachment : public RefCountedThreadSafe<Attachment> {
   public:
    Attachment();

   protected:
    friend class RefCountedThreadSafe<Attachment>;
    virtual ~Attachment();

    DISALLOW_COPY_AND_ASSIGN(Attachment);
  };

  // An empty, writable pickle with a 4-byte header.
  Pickle();

  // A read-only view of |data|. When the stored payload size does not fit
  // in |data_len| or leaves a header that is not a non-zero multiple of 4,
  // the view has an empty payload.
  Pickle(const char* data, int data_len);

  virtual ~Pickle();

  // The serialized pickle: header then payload.
  const void* data() const { return header_; }
  size_t size() const { return header_size_ + payload_size(); }

  size_t payload_size() const;
  const char* payload() const { return reinterpret_cast<const char*>(header_) + header_size_; }

  // Header plus capacity for a writable pickle; 0 for a read-only view,
  // whose memory is not the pickle's.
  size_t GetTotalAllocatedSize() const;

  // Writers always succeed on a writable pickle.
  bool WriteBool(bool value) { return WriteInt(value ? 1 : 0); }
  bool WriteInt(int value) { return WritePOD(value); }
  bool WriteUInt32(uint32_t value) { return WritePOD(value); }
  bool WriteInt64(int64_t value) { return WritePOD(value); }
  bool WriteUInt64(uint64_t value) { return WritePOD(value); }
  bool WriteDouble(double value) { return WritePOD(value); }
  // A 4-byte signed length, then the bytes; no terminating zero.
  bool WriteString(const StringPiece& value);
  // The bytes alone; the reader must know the length.
  bool WriteBytes(const void* data, int length);

  template <size_t length>
  void WriteBytesStatic(const void* data);

  // Attachments; the base pickle refuses to write or read any.
  virtual bool WriteAttachment(scoped_refptr<Attachment> attachment);
  virtual bool ReadAttachment(PickleIterator* iter,
                              scoped_refptr<Attachment>* attachment) const;
  virtual bool HasAttachments() const;

  // Payload unit: every capacity is a multiple of it.
  static const size_t kPayloadUnit;

 private:
  friend class PickleIterator;

  struct Header {
    uint32_t payload_size;  // bytes after the header
  };

  template <typename T>
  bool WritePOD(const T& data) {
    WriteBytesStatic<sizeof(data)>(&data);
    return true;
  }

  char* mutable_payload() { return reinterpret_cast<char*>(header_) + header_size_; }

  void Resize(size_t new_capacity);

  // Reserves room for one field of |length| bytes plus its zero padding and
  // returns where the field's bytes go.
  void* ClaimUninitializedBytesInternal(size_t length);
  void WriteBytesCommon(const void* data, size_t length);

  Header* header_;
  size_t header_size_;
  size_t capacity_after_header_;  // kCapacityReadOnly for a read-only view
  size_t write_offset_;           // payload size of a writable pickle

  static const size_t kCapacityReadOnly;

  DISALLOW_COPY_AND_ASSIGN(Pickle);
};

}  // namespace base

#endif  // BASE_PICKLE_H_
