#ifndef BASE_VALUES_H_
#define BASE_VALUES_H_

#include <stddef.h>
#include <stdint.h>

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/macros.h"
#include "base/strings/string_piece.h"

namespace base {

class DictionaryValue;
class ListValue;
class Value;

class JSONWriter;
namespace internal {
class JSONParser;
}  // namespace internal

// A dynamically typed value, the in-memory form of a JSON document: null,
// boolean, integer, double, string, binary blob, dictionary or list, where
// dictionaries and lists own their children and so form a tree. Values are
// not shared; copying is explicit (DeepCopy). Every Value has the same size:
// DictionaryValue and ListValue add no members.
class Value {
 public:
  using BlobStorage = std::vector<char>;
  class DictStorage;
  using ListStorage = std::vector<std::unique_ptr<Value>>;

  enum class Type {
    NULL_TYPE = 0,
    BOOLEAN,
    INTEGER,
    DOUBLE,
    STRING,
    BINARY,
    DICTIONARY,
    LIST,
  };

  static std::unique_ptr<Value> CreateNullValue();
  // A binary value holding a copy of |size| bytes at |buffer|.
  static std::unique_ptr<Value> CreateWithCopiedBuffer(const char* buffer, size_t size);

  Value();  // null
  explicit Value(bool in_bool);
  explicit Value(int in_int);
  // JSON has no NaN or infinity: a non-finite argument is an error and
  // stores 0.0.
  explicit Value(double in_double);
  // Strings are UTF-8. The const char* form keeps a literal from turning
  // into a bool.
  explicit Value(const char* in_string);
  explicit Value(const std::string& in_string);
  explicit Value(StringPiece in_string);
  ~Value();

  // Values come from a pool of blocks of their size; see values.cc.
  static void* operator new(size_t size);
  static void operator delete(void* memory);

  static const char* GetTypeName(Type type);

  Type GetType() const { return type_; }
  bool is_blob() const { return type_ == Type::BINARY; }

  // Binary values only; anything else ends the process.
  size_t GetSize() const;
  const char* GetBuffer() const;

  // True when the value has the asked-for type; the payload is then copied
  // to |out| when it is non-null, else |out| is untouched. GetAsDouble also
  // accepts an integer.
  bool GetAsBoolean(bool* out) const;
  bool GetAsInteger(int* out) const;
  bool GetAsDouble(double* out) const;
  bool GetAsString(std::string* out) const;
  bool GetAsList(ListValue** out);
  bool GetAsList(const ListValue** out) const;
  bool GetAsDictionary(DictionaryValue** out);
  bool GetAsDictionary(const DictionaryValue** out) const;

  // A new value of the same type and content, owned by the caller.
  Value* DeepCopy() const;

 protected:
  // For the container subclasses.
  explicit Value(Type type);

  // The payload that belongs to the tag; only that member is constructed.
  Type type_;
  union {
    bool bool_value_;
    int int_value_;
    double double_value_;
    std::string string_value_;
    BlobStorage binary_value_;
    std::unique_ptr<DictStorage> dict_ptr_;
    ListStorage list_;
  };

 private:
  // The parser builds containers in place and hands over validated text;
  // the writer reads strings in place.
  friend class internal::JSONParser;
  friend class JSONWriter;

  explicit Value(BlobStorage&& in_blob);
  // For text the caller has already found to be valid UTF-8.
  struct ValidUTF8 {};
  Value(ValidUTF8, StringPiece in_string);
  Value(ValidUTF8, std::string&& in_string);

  void InternalCleanup();

  DISALLOW_COPY_AND_ASSIGN(Value);
};

// A dictionary's entries in one array sorted by key (byte-wise, as
// std::string compares): a lookup is a binary search, a walk is a walk
// through memory, and a dictionary costs one allocation rather than one per
// entry. Entries never hold null. Adding in ascending key order, as writers
// walking a sorted source do, appends; keys added out of order gather in a
// second sorted run at the end, merged into the first once it outgrows the
// square root of the size, so that adding stays cheap at any size.
class Value::DictStorage {
 public:
  using value_type = std::pair<std::string, std::unique_ptr<Value>>;

  // Walks the entries in key order.
  class Cursor {
   public:
    explicit Cursor(const DictStorage& storage);

    bool IsAtEnd() const { return !current_; }
    const value_type& entry() const { return *current_; }
    void Advance() {
      if (current_ < sorted_end_)
        ++sorted_;
      else
        ++recent_;
      Pick();
    }

   private:
    void Pick() {
      if (recent_ == end_)
        current_ = sorted_ != sorted_end_ ? sorted_ : nullptr;
      else
        PickFromBoth();
    }
    void PickFromBoth();

    const value_type* sorted_;
    const value_type* sorted_end_;  // where the recent run starts
    const value_type* recent_;
    const value_type* end_;
    const value_type* current_;
  };

  DictStorage();
  ~DictStorage();

  // From the values' pool of blocks.
  static void* operator new(size_t size);
  static void operator delete(void* memory);

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // The entry under |key|, or null.
  const value_type* Find(StringPiece key) const;
  // Stores |value| under |key|, destroying any value there; returns |value|.
  Value* Set(StringPiece key, std::unique_ptr<Value> value);
  void clear();

  // An entry read but not stored yet: the key's text lives elsewhere.
  struct PendingEntry {
    StringPiece key;
    std::unique_ptr<Value> value;
  };

  // Replaces the contents by the entries in [first, last), which are taken
  // in the order they were read: of equal keys the last one wins.
  // |order_hint|, when given, holds the order that sorted an earlier run of
  // entries: objects of one shape tend to follow each other, so it is tried
  // before sorting, and replaced by the order found.
  void AssignFrom(PendingEntry* first, PendingEntry* last, std::vector<uint32_t>* order_hint);

 private:
  value_type* FindEntry(StringPiece key);
  void MergeRuns();

  // Two sorted runs: [0, sorted_size_) and the recent one after it, with no
  // key in both.
  std::vector<value_type> entries_;
  size_t sorted_size_ = 0;

  DISALLOW_COPY_AND_ASSIGN(DictStorage);
};

// A dictionary: keys (UTF-8, any bytes, dots included) in byte-wise order,
// each owning its value. Paths split at '.' walk nested dictionaries; the
// WithoutPathExpansion forms take the key literally.
class DictionaryValue : public Value {
 public:
  DictionaryValue();

  // Whether the literal key is present.
  bool HasKey(StringPiece key) const;

  size_t size() const { return dict_ptr_->size(); }
  bool empty() const { return dict_ptr_->empty(); }

  // Removes and destroys every entry.
  void Clear();

  // Stores |in_value| at |path|, creating (or replacing non-dictionaries
  // with) the dictionaries along it; returns the stored value.
  Value* Set(StringPiece path, std::unique_ptr<Value> in_value);
  Value* Set(StringPiece path, Value* in_value);  // takes ownership
  void SetBoolean(StringPiece path, bool in_value);
  void SetInteger(StringPiece path, int in_value);
  void SetDouble(StringPiece path, double in_value);
  void SetString(StringPiece path, StringPiece in_value);

  // Stores under the literal key, destroying any previous value there.
  Value* SetWithoutPathExpansion(StringPiece key, std::unique_ptr<Value> in_value);
  void SetBooleanWithoutPathExpansion(StringPiece path, bool in_value);
  void SetIntegerWithoutPathExpansion(StringPiece path, int in_value);
  void SetDoubleWithoutPathExpansion(StringPiece path, double in_value);
  void SetStringWithoutPathExpansion(StringPiece path, StringPiece in_value);

  // Finds the value at |path|; |*out| (when non-null) receives it, still
  // owned by the dictionary.
  bool Get(StringPiece path, const Value** out) const;
  bool Get(StringPiece path, Value** out);
  bool GetInteger(StringPiece path, int* out) const;
  bool GetString(StringPiece path, std::string* out) const;
  bool GetList(StringPiece path, const ListValue** out) const;
  bool GetList(StringPiece path, ListValue** out);

  bool GetWithoutPathExpansion(StringPiece key, const Value** out) const;
  bool GetWithoutPathExpansion(StringPiece key, Value** out);
  bool GetBooleanWithoutPathExpansion(StringPiece key, bool* out) const;
  bool GetIntegerWithoutPathExpansion(StringPiece key, int* out) const;
  bool GetDoubleWithoutPathExpansion(StringPiece key, double* out) const;

  // Copies every entry of |dictionary| in, merging recursively where both
  // sides hold a dictionary under a key and replacing with a deep copy
  // otherwise. Entries only here are kept.
  void MergeDictionary(const DictionaryValue* dictionary);

  std::unique_ptr<DictionaryValue> CreateDeepCopy() const;

  // Walks the entries in key order. The dictionary must not change meanwhile.
  class Iterator {
   public:
    explicit Iterator(const DictionaryValue& target);
    ~Iterator();

    bool IsAtEnd() const { return cursor_.IsAtEnd(); }
    void Advance() { cursor_.Advance(); }

    const std::string& key() const { return cursor_.entry().first; }
    const Value& value() const { return *cursor_.entry().second; }

   private:
    DictStorage::Cursor cursor_;
  };

 private:
  DISALLOW_COPY_AND_ASSIGN(DictionaryValue);
};

// A list of owned values, in order.
class ListValue : public Value {
 public:
  using iterator = ListStorage::iterator;
  using const_iterator = ListStorage::const_iterator;

  ListValue();

  size_t GetSize() const { return list_.size(); }
  bool empty() const { return list_.empty(); }

  void Append(std::unique_ptr<Value> in_value);
  void AppendBoolean(bool in_value);
  void AppendInteger(int in_value);
  void AppendDouble(double in_value);
  void AppendString(StringPiece in_value);

  // Replaces the element at |index|, or pads with nulls up to |index| and
  // appends. False (and no change) for a null value.
  bool Set(size_t index, std::unique_ptr<Value> in_value);
  bool Set(size_t index, Value* in_value);  // takes ownership

  // The element at |index|, still owned by the list.
  bool Get(size_t index, const Value** out) const;
  bool GetString(size_t index, std::string* out) const;
  bool GetDictionary(size_t index, DictionaryValue** out);
  bool GetDictionary(size_t index, const DictionaryValue** out) const;

  iterator begin() { return list_.begin(); }
  iterator end() { return list_.end(); }
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 private:
  DISALLOW_COPY_AND_ASSIGN(ListValue);
};

// The interface of value writers (the JSON serializers).
class ValueSerializer {
 public:
  virtual ~ValueSerializer();

  virtual bool Serialize(const Value& root) = 0;
};

// Prints the type name; numbers outside the enumeration print as
// "Invalid Type (index = N)".
std::ostream& operator<<(std::ostream& out, const Value::Type& type);

}  // namespace base

#endif  // BASE_VALUES_H_
