/*
 * Implements a tagged value type with its dictionary and list forms, the storage behind
 * dictionaries and, outside sanitizer builds, a pooled allocator for their blocks. The type tag
 * set at construction decides which member is alive, and cleanup and copying switch on it again.
 * DictionaryValue walks dotted paths one level at a time and leaves lookup to DictStorage, which
 * keeps its entries in two sorted runs and merges them now and then. Blocks come from a thread's
 * own magazines, then from a locked shared stock, and finally from new slabs.
 */
#include "base/values.h"

#include <pthread.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <ostream>
#include <utility>

#include "base/logging.h"
#include "base/memory/ptr_util.h"
#include "base/strings/string_util.h"

namespace base {

namespace {

// Indexed by the numeric value of Value::Type, so the order must follow the enum; the assertion
// below checks the number of entries, not their order.
const char* const kTypeNames[] = {"null",   "boolean", "integer",    "double",
                                  "string", "binary",  "dictionary", "list"};
static_assert(arraysize(kTypeNames) == static_cast<size_t>(Value::Type::LIST) + 1,
              "kTypeNames has one entry per Value::Type");
// The containers inherit Value's operator new and its fixed-size blocks, so a data member added to
// either would overrun the block.
static_assert(sizeof(DictionaryValue) == sizeof(Value) && sizeof(ListValue) == sizeof(Value),
              "the containers add no members");

}  // namespace

// Value blocks --------------------------------------------------------------

namespace {

// AddressSanitizer and MemorySanitizer must see every value's lifetime.
#if defined(__SANITIZE_ADDRESS__)
#define VALUE_BLOCKS_FROM_THE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VALUE_BLOCKS_FROM_THE_HEAP 1
#endif
#endif

#if !defined(VALUE_BLOCKS_FROM_THE_HEAP)

// Trees are made of thousands of values, all of one size, made and destroyed
// together. Their blocks are carved out of slabs that are never returned to
// the system (the pool keeps the peak number of values alive at once) and
// pass between threads in magazines: arrays of free blocks, so that taking
// or returning a block touches the array and not the block. A thread holds
// two magazines at most, so that runs of taking and of returning both go
// without the lock, trades them with a shared stock beyond that, and hands
// them back at exit.
const size_t kBlockSize = sizeof(Value);
// A slab fills exactly one magazine, so this number also sets how much is asked of the system at a
// time: 1024 * sizeof(Value) bytes.
const size_t kMagazineBlocks = 1024;

// Blocks lie back to back in a slab, so a size that is a multiple of the alignment keeps them
// aligned once the first one is.
static_assert(kBlockSize % alignof(Value) == 0, "blocks keep values aligned");
static_assert(kBlockSize >= sizeof(Value::DictStorage) &&
                  kBlockSize % alignof(Value::DictStorage) == 0,
              "dictionary storage takes blocks too");

// A stack of free blocks: the entries below count are valid, and the block returned last is taken
// first.
struct Magazine {
  size_t count = 0;
  void* blocks[kMagazineBlocks];
};

// The stock that threads trade with. The public methods below Get take lock_; PopFilled and
// PopEmpty expect it to be held already and must not lock again, as std::mutex is not recursive.
class SharedBlocks {
 public:
  static SharedBlocks* Get() {
    // The instance is never deleted, so values freed late in shutdown still find it.
    static SharedBlocks* const instance = new SharedBlocks;
    return instance;
  }

  // A magazine holding blocks, for |empty| (null, or one to keep).
  Magazine* TakeFilled(Magazine* empty) {
    std::lock_guard<std::mutex> hold(lock_);
    // Stored before the pop: if PopFilled has to carve a new slab, it can fill this very magazine
    // instead of allocating another.
    if (empty)
      empties_.push_back(empty);
    return PopFilled();
  }

  // An empty magazine, for |filled| (null, or one to keep).
  Magazine* TakeEmpty(Magazine* filled) {
    std::lock_guard<std::mutex> hold(lock_);
    // |filled| must hold at least one block, because AllocateBlockSlow pops from whatever filled_
    // hands out without looking at its count.
    if (filled)
      filled_.push_back(filled);
    return PopEmpty();
  }

  // An exiting thread's magazine may be partly full. One block is enough to count as filled, so no
  // block drops out of use.
  void Give(Magazine* magazine) {
    std::lock_guard<std::mutex> hold(lock_);
    (magazine->count ? filled_ : empties_).push_back(magazine);
  }

  // Single blocks, for threads whose own magazines are gone.
  void* TakeBlock() {
    std::lock_guard<std::mutex> hold(lock_);
    // loose_ is a single magazine serving the exiting threads. Once drained it joins the empties,
    // and a filled one takes its place.
    if (!loose_ || !loose_->count) {
      if (loose_)
        empties_.push_back(loose_);
      loose_ = PopFilled();
    }
    return loose_->blocks[--loose_->count];
  }

  void GiveBlock(void* block) {
    std::lock_guard<std::mutex> hold(lock_);
    // A full loose_ moves to the filled stock, where any thread may pick it up.
    if (!loose_ || loose_->count == kMagazineBlocks) {
      if (loose_)
        filled_.push_back(loose_);
      loose_ = PopEmpty();
    }
    loose_->blocks[loose_->count++] = block;
  }

 private:
  // The handlers take the lock just before fork and release it in parent and child, so the child
  // also gets the vectors in a consistent state and not halfway through another thread's change.
  SharedBlocks() {
    // A child of fork must not inherit the lock taken.
    pthread_atfork([] { Get()->lock_.lock(); }, [] { Get()->lock_.unlock(); },
                   [] { Get()->lock_.unlock(); });
  }

  Magazine* PopFilled() {
    if (!filled_.empty()) {
      Magazine* const magazine = filled_.back();
      filled_.pop_back();
      return magazine;
    }
    // A new slab fills the magazine, in address order.
    Magazine* const magazine = PopEmpty();
    char* const slab = static_cast<char*>(::operator new(kBlockSize * kMagazineBlocks));
    slabs_.push_back(slab);
    // Filled backwards because blocks are popped from the end: blocks[1023] gets the start of the
    // slab, so the first block taken has the lowest address and the next ones follow upwards.
    for (size_t i = 0; i < kMagazineBlocks; ++i)
      magazine->blocks[i] = slab + (kMagazineBlocks - 1 - i) * kBlockSize;
    magazine->count = kMagazineBlocks;
    return magazine;
  }

  Magazine* PopEmpty() {
    if (empties_.empty())
      return new Magazine;
    Magazine* const magazine = empties_.back();
    empties_.pop_back();
    return magazine;
  }

  std::mutex lock_;
  std::vector<Magazine*> filled_;
  std::vector<Magazine*> empties_;
  Magazine* loose_ = nullptr;
  std::vector<char*> slabs_;  // never freed; also keeps them reachable
};

// A thread's magazines. Plain data, so that reaching it costs nothing beyond
// the thread's own storage.
struct ThreadBlocks {
  Magazine* current;  // blocks are taken from and returned to this one
  Magazine* spare;
  bool retiring_armed;
  bool gone;  // the thread is exiting: the shared stock serves it
};
// Starts out zeroed, as thread-local storage does: a new thread has no magazines and both flags
// false, so its first allocation or release takes the slow path.
thread_local ThreadBlocks t_blocks;

// Hands a thread's magazines back when it exits.
struct ThreadBlocksRetirer {
  ~ThreadBlocksRetirer() {
    ThreadBlocks& cache = t_blocks;
    // Destructors that run later on this thread may still free values. The flag sends those to the
    // shared stock instead of starting magazines that would not be handed back.
    cache.gone = true;
    for (Magazine* magazine : {cache.current, cache.spare}) {
      if (magazine)
        SharedBlocks::Get()->Give(magazine);
    }
    // Null pointers make the inline paths fall through to the slow ones, where |gone| is checked.
    // Left set, they would let this thread touch magazines that another may already own.
    cache.current = cache.spare = nullptr;
  }
  void Arm() {}
};
thread_local ThreadBlocksRetirer t_blocks_retirer;

// False once the thread is exiting.
bool PrepareCache(ThreadBlocks* cache) {
  if (cache->gone)
    return false;
  // The slow paths come through here before a thread gets its first magazine, so no thread holds
  // magazines without a retirer to hand them back.
  if (!cache->retiring_armed) {
    cache->retiring_armed = true;
    t_blocks_retirer.Arm();  // constructs it, so that it runs at exit
  }
  return true;
}

// Entered when the current magazine is missing or drained. A spare with blocks is swapped in
// without the lock; otherwise the drained one is traded for a filled one. Either way at least one
// block is there, so the pop at the end needs no check.
void* AllocateBlockSlow(ThreadBlocks* cache) {
  if (!PrepareCache(cache))
    return SharedBlocks::Get()->TakeBlock();
  if (cache->spare && cache->spare->count)
    std::swap(cache->current, cache->spare);
  else
    cache->current = SharedBlocks::Get()->TakeFilled(cache->current);
  return cache->current->blocks[--cache->current->count];
}

// The usual case is a read from an array with no lock, since a thread's magazines are touched by
// that thread alone.
inline void* AllocateBlock() {
  ThreadBlocks& cache = t_blocks;
  Magazine* const magazine = cache.current;
  if (magazine && magazine->count)
    return magazine->blocks[--magazine->count];
  return AllocateBlockSlow(&cache);
}

// Entered when the current magazine is missing or full. An empty spare is swapped in; failing
// that, an empty magazine comes from the shared stock. The thread then holds one full and one
// nearly empty magazine, so about a thousand takes or returns in a row can follow before the lock
// is needed again.
void FreeBlockSlow(ThreadBlocks* cache, void* block) {
  if (!PrepareCache(cache)) {
    SharedBlocks::Get()->GiveBlock(block);
    return;
  }
  if (!cache->current) {
    cache->current = SharedBlocks::Get()->TakeEmpty(nullptr);
  } else if (cache->spare && !cache->spare->count) {
    std::swap(cache->current, cache->spare);
  } else {
    // The full current one becomes the spare; the old spare goes.
    Magazine* const empty = SharedBlocks::Get()->TakeEmpty(cache->spare);
    cache->spare = cache->current;
    cache->current = empty;
  }
  cache->current->blocks[cache->current->count++] = block;
}

// Blocks carry no owner: one taken on another thread simply joins the magazine of the thread that
// frees it.
inline void FreeBlockOf(void* block) {
  ThreadBlocks& cache = t_blocks;
  Magazine* const magazine = cache.current;
  if (magazine && magazine->count < kMagazineBlocks) {
    magazine->blocks[magazine->count++] = block;
    return;
  }
  FreeBlockSlow(&cache, block);
}

#endif  // !defined(VALUE_BLOCKS_FROM_THE_HEAP)

}  // namespace

// static
void* Value::operator new(size_t size) {
  // Derived classes inherit this operator, while a block has room for exactly sizeof(Value) bytes.
  DCHECK_EQ(sizeof(Value), size);
#if defined(VALUE_BLOCKS_FROM_THE_HEAP)
  return ::operator new(size);
#else
  return AllocateBlock();
#endif
}

// static
void Value::operator delete(void* memory) {
  // A null pushed into a magazine would later be handed out as a block.
  if (!memory)
    return;
#if defined(VALUE_BLOCKS_FROM_THE_HEAP)
  ::operator delete(memory);
#else
  FreeBlockOf(memory);
#endif
}

// static
void* Value::DictStorage::operator new(size_t size) {
  // Dictionary storage may be smaller than a block, hence a bound here where Value asks for
  // equality.
  DCHECK_LE(size, sizeof(Value));
#if defined(VALUE_BLOCKS_FROM_THE_HEAP)
  return ::operator new(size);
#else
  return AllocateBlock();
#endif
}

// static
void Value::DictStorage::operator delete(void* memory) {
  // Both kinds share one pool, so a block that held dictionary storage may next hold a Value.
  Value::operator delete(memory);
}

// Value ---------------------------------------------------------------------

// static
std::unique_ptr<Value> Value::CreateNullValue() {
  return std::unique_ptr<Value>(new Value());
}

// static
std::unique_ptr<Value> Value::CreateWithCopiedBuffer(const char* buffer, size_t size) {
  return std::unique_ptr<Value>(new Value(BlobStorage(buffer, buffer + size)));
}

Value::Value() : type_(Type::NULL_TYPE) {}

// Members of class type start as raw memory, so they are built with placement new; assigning to
// them would act on an object that does not exist yet. InternalCleanup needs a matching case for
// each.
Value::Value(Type type) : type_(type) {
  switch (type_) {
    case Type::NULL_TYPE:
      break;
    case Type::BOOLEAN:
      bool_value_ = false;
      break;
    case Type::INTEGER:
      int_value_ = 0;
      break;
    case Type::DOUBLE:
      double_value_ = 0.0;
      break;
    case Type::STRING:
      new (&string_value_) std::string();
      break;
    case Type::BINARY:
      new (&binary_value_) BlobStorage();
      break;
    case Type::DICTIONARY:
      // The storage is made at once, which lets the dictionary methods dereference dict_ptr_
      // without a check.
      new (&dict_ptr_) std::unique_ptr<DictStorage>(new DictStorage());
      break;
    case Type::LIST:
      new (&list_) ListStorage();
      break;
  }
}

Value::Value(bool in_bool) : type_(Type::BOOLEAN), bool_value_(in_bool) {}

Value::Value(int in_int) : type_(Type::INTEGER), int_value_(in_int) {}

Value::Value(double in_double) : type_(Type::DOUBLE), double_value_(in_double) {
  // With DCHECKs compiled out, a NaN or an infinity is stored as 0.0.
  if (!std::isfinite(double_value_)) {
    DCHECK(false) << "Non-finite (i.e. NaN or positive/negative infinity) "
                  << "values cannot be represented in JSON";
    double_value_ = 0.0;
  }
}

// Without this overload a string literal would turn into a boolean: the built-in conversion from
// pointer to bool beats a user-defined one to a string class.
Value::Value(const char* in_string) : Value(StringPiece(in_string)) {}

Value::Value(const std::string& in_string) : type_(Type::STRING) {
  new (&string_value_) std::string(in_string);
  DCHECK(IsStringUTF8(string_value_));
}

Value::Value(StringPiece in_string) : type_(Type::STRING) {
  new (&string_value_) std::string(in_string.as_string());
  DCHECK(IsStringUTF8(string_value_));
}

// The tag selects the overloads that skip the UTF-8 check, a scan of the whole string; the caller
// vouches for the bytes.
Value::Value(ValidUTF8, StringPiece in_string) : type_(Type::STRING) {
  new (&string_value_) std::string(in_string.data(), in_string.size());
}

Value::Value(ValidUTF8, std::string&& in_string) : type_(Type::STRING) {
  new (&string_value_) std::string(std::move(in_string));
}

Value::Value(BlobStorage&& in_blob) : type_(Type::BINARY) {
  new (&binary_value_) BlobStorage(std::move(in_blob));
}

Value::~Value() {
  InternalCleanup();
}

// Destroys the member that type_ says is alive; any other destructor would run on memory never
// constructed as its type. type_ stays as it was, so a second call would destroy the same member
// twice.
void Value::InternalCleanup() {
  switch (type_) {
    case Type::NULL_TYPE:
    case Type::BOOLEAN:
    case Type::INTEGER:
    case Type::DOUBLE:
      break;
    case Type::STRING:
      string_value_.~basic_string();
      break;
    case Type::BINARY:
      binary_value_.~BlobStorage();
      break;
    case Type::DICTIONARY:
      // Deleting the storage destroys the child values, which come back through this method: the
      // recursion goes as deep as the tree.
      dict_ptr_.~unique_ptr<DictStorage>();
      break;
    case Type::LIST:
      list_.~ListStorage();
      break;
  }
}

// static
const char* Value::GetTypeName(Value::Type type) {
  DCHECK_GE(static_cast<int>(type), 0);
  DCHECK_LT(static_cast<size_t>(type), arraysize(kTypeNames));
  return kTypeNames[static_cast<size_t>(type)];
}

size_t Value::GetSize() const {
  // CHECK stays active in release builds, where reading binary_value_ of another type would take
  // unrelated bytes for a buffer.
  CHECK(is_blob());
  return binary_value_.size();
}

const char* Value::GetBuffer() const {
  CHECK(is_blob());
  // Points into the value's own storage, so it is valid no longer than the value.
  return binary_value_.data();
}

// |out| may be null, which makes the call a plain type test. On a mismatch |out| is left
// untouched. The other GetAs methods keep to the same rules.
bool Value::GetAsBoolean(bool* out) const {
  if (out && type_ == Type::BOOLEAN)
    *out = bool_value_;
  return type_ == Type::BOOLEAN;
}

bool Value::GetAsInteger(int* out) const {
  if (out && type_ == Type::INTEGER)
    *out = int_value_;
  return type_ == Type::INTEGER;
}

bool Value::GetAsDouble(double* out) const {
  if (type_ == Type::DOUBLE) {
    if (out)
      *out = double_value_;
    return true;
  }
  // An integer is accepted too, as a double holds any 32-bit int exactly. The reverse does not
  // hold: GetAsInteger refuses a double.
  if (type_ == Type::INTEGER) {
    if (out)
      *out = int_value_;
    return true;
  }
  return false;
}

bool Value::GetAsString(std::string* out) const {
  if (out && type_ == Type::STRING)
    *out = string_value_;
  return type_ == Type::STRING;
}

// |out| receives this same object under its list type, not a copy, so the caller must not delete
// it.
bool Value::GetAsList(ListValue** out) {
  if (out && type_ == Type::LIST)
    *out = static_cast<ListValue*>(this);
  return type_ == Type::LIST;
}

bool Value::GetAsList(const ListValue** out) const {
  if (out && type_ == Type::LIST)
    *out = static_cast<const ListValue*>(this);
  return type_ == Type::LIST;
}

bool Value::GetAsDictionary(DictionaryValue** out) {
  if (out && type_ == Type::DICTIONARY)
    *out = static_cast<DictionaryValue*>(this);
  return type_ == Type::DICTIONARY;
}

bool Value::GetAsDictionary(const DictionaryValue** out) const {
  if (out && type_ == Type::DICTIONARY)
    *out = static_cast<const DictionaryValue*>(this);
  return type_ == Type::DICTIONARY;
}

// The caller owns the returned tree, which shares no nodes with this one.
Value* Value::DeepCopy() const {
  switch (type_) {
    case Type::NULL_TYPE:
      return new Value();
    case Type::BOOLEAN:
      return new Value(bool_value_);
    case Type::INTEGER:
      return new Value(int_value_);
    case Type::DOUBLE:
      return new Value(double_value_);
    case Type::STRING:
      return new Value(string_value_);
    case Type::BINARY:
      return new Value(BlobStorage(binary_value_));
    case Type::DICTIONARY: {
      DictionaryValue* result = new DictionaryValue;
      // The cursor yields keys in ascending order, so each insertion takes the append path of
      // DictStorage::Set and the copy ends up as one sorted run with nothing to merge.
      for (DictStorage::Cursor entry(*dict_ptr_); !entry.IsAtEnd(); entry.Advance()) {
        result->SetWithoutPathExpansion(entry.entry().first,
                                        WrapUnique(entry.entry().second->DeepCopy()));
      }
      return result;
    }
    case Type::LIST: {
      ListValue* result = new ListValue;
      for (const auto& entry : list_)
        result->Append(WrapUnique(entry->DeepCopy()));
      return result;
    }
  }
  NOTREACHED();
  return new Value();
}

std::ostream& operator<<(std::ostream& out, const Value::Type& type) {
  const int index = static_cast<int>(type);
  // An out-of-range type is printed by its index and kept away from GetTypeName, whose DCHECKs
  // would fail on it.
  if (index < 0 || static_cast<size_t>(index) >= arraysize(kTypeNames))
    return out << "Invalid Type (index = " << index << ")";
  return out << Value::GetTypeName(type);
}

// DictionaryValue -----------------------------------------------------------

DictionaryValue::DictionaryValue() : Value(Type::DICTIONARY) {}

// The key is taken as it stands: a dot in it does not start a path.
bool DictionaryValue::HasKey(StringPiece key) const {
  DCHECK(IsStringUTF8(key));
  const DictStorage::value_type* current_entry = dict_ptr_->Find(key);
  DCHECK(!current_entry || current_entry->second);
  return current_entry != nullptr;
}

void DictionaryValue::Clear() {
  dict_ptr_->clear();
}

// For the path a.b.c the loop steps into a, then b, and the last line stores under c. A part that
// is missing, or holds something other than a dictionary, gets a new dictionary, and whatever it
// held is destroyed. An empty part, as in a..b, is an ordinary empty key.
Value* DictionaryValue::Set(StringPiece path, std::unique_ptr<Value> in_value) {
  DCHECK(IsStringUTF8(path));
  DCHECK(in_value);

  StringPiece current_path(path);
  DictionaryValue* current_dictionary = this;
  for (size_t delimiter_position = current_path.find('.');
       delimiter_position != StringPiece::npos;
       delimiter_position = current_path.find('.')) {
    // Walk into the next dictionary, making it if needed.
    StringPiece key = current_path.substr(0, delimiter_position);
    DictionaryValue* child_dictionary = nullptr;
    Value* child = nullptr;
    if (!current_dictionary->GetWithoutPathExpansion(key, &child) ||
        !child->GetAsDictionary(&child_dictionary)) {
      // The stored pointer comes back from the call, so the new child needs no second lookup.
      child_dictionary = static_cast<DictionaryValue*>(current_dictionary->SetWithoutPathExpansion(
          key, std::unique_ptr<Value>(new DictionaryValue)));
    }

    current_dictionary = child_dictionary;
    current_path = current_path.substr(delimiter_position + 1);
  }

  return current_dictionary->SetWithoutPathExpansion(current_path, std::move(in_value));
}

// Takes ownership of |in_value|.
Value* DictionaryValue::Set(StringPiece path, Value* in_value) {
  return Set(path, std::unique_ptr<Value>(in_value));
}

void DictionaryValue::SetBoolean(StringPiece path, bool in_value) {
  Set(path, std::unique_ptr<Value>(new Value(in_value)));
}

void DictionaryValue::SetInteger(StringPiece path, int in_value) {
  Set(path, std::unique_ptr<Value>(new Value(in_value)));
}

void DictionaryValue::SetDouble(StringPiece path, double in_value) {
  Set(path, std::unique_ptr<Value>(new Value(in_value)));
}

void DictionaryValue::SetString(StringPiece path, StringPiece in_value) {
  Set(path, std::unique_ptr<Value>(new Value(in_value)));
}

// Stores under the key as it stands, dots included. A value already there is destroyed, so
// pointers from earlier lookups of the key dangle. The returned pointer stays good until this
// entry is replaced or removed.
Value* DictionaryValue::SetWithoutPathExpansion(StringPiece key,
                                                std::unique_ptr<Value> in_value) {
  DCHECK(in_value);
  return dict_ptr_->Set(key, std::move(in_value));
}

void DictionaryValue::SetBooleanWithoutPathExpansion(StringPiece path, bool in_value) {
  SetWithoutPathExpansion(path, std::unique_ptr<Value>(new Value(in_value)));
}

void DictionaryValue::SetIntegerWithoutPathExpansion(StringPiece path, int in_value) {
  SetWithoutPathExpansion(path, std::unique_ptr<Value>(new Value(in_value)));
}

void DictionaryValue::SetDoubleWithoutPathExpansion(StringPiece path, double in_value) {
  SetWithoutPathExpansion(path, std::unique_ptr<Value>(new Value(in_value)));
}

void DictionaryValue::SetStringWithoutPathExpansion(StringPiece path, StringPiece in_value) {
  SetWithoutPathExpansion(path, std::unique_ptr<Value>(new Value(in_value)));
}

// Walks the path as Set does but creates nothing: a part that is missing or is no dictionary gives
// false and leaves |out| alone.
bool DictionaryValue::Get(StringPiece path, const Value** out) const {
  DCHECK(IsStringUTF8(path));
  StringPiece current_path(path);
  const DictionaryValue* current_dictionary = this;
  for (size_t delimiter_position = current_path.find('.');
       delimiter_position != StringPiece::npos;
       delimiter_position = current_path.find('.')) {
    const Value* child = nullptr;
    const DictionaryValue* child_dictionary = nullptr;
    if (!current_dictionary->GetWithoutPathExpansion(current_path.substr(0, delimiter_position),
                                                     &child) ||
        !child->GetAsDictionary(&child_dictionary)) {
      return false;
    }
    current_dictionary = child_dictionary;
    current_path = current_path.substr(delimiter_position + 1);
  }

  return current_dictionary->GetWithoutPathExpansion(current_path, out);
}

// The const overload does the lookup. Handing out a mutable pointer is fine because this
// dictionary is itself not const here.
bool DictionaryValue::Get(StringPiece path, Value** out) {
  return static_cast<const DictionaryValue&>(*this).Get(path, const_cast<const Value**>(out));
}

// |value| is set only if Get succeeds, so the && also keeps an uninitialized pointer from being
// read. The typed getters below lean on this too.
bool DictionaryValue::GetInteger(StringPiece path, int* out) const {
  const Value* value;
  return Get(path, &value) && value->GetAsInteger(out);
}

bool DictionaryValue::GetString(StringPiece path, std::string* out) const {
  const Value* value;
  return Get(path, &value) && value->GetAsString(out);
}

bool DictionaryValue::GetList(StringPiece path, const ListValue** out) const {
  const Value* value;
  return Get(path, &value) && value->GetAsList(out);
}

bool DictionaryValue::GetList(StringPiece path, ListValue** out) {
  return static_cast<const DictionaryValue&>(*this).GetList(path,
                                                            const_cast<const ListValue**>(out));
}

bool DictionaryValue::GetWithoutPathExpansion(StringPiece key, const Value** out) const {
  DCHECK(IsStringUTF8(key));
  const DictStorage::value_type* entry = dict_ptr_->Find(key);
  if (!entry)
    return false;
  // With a null |out| the call only tells whether the key is present.
  if (out)
    *out = entry->second.get();
  return true;
}

bool DictionaryValue::GetWithoutPathExpansion(StringPiece key, Value** out) {
  return static_cast<const DictionaryValue&>(*this).GetWithoutPathExpansion(
      key, const_cast<const Value**>(out));
}

bool DictionaryValue::GetBooleanWithoutPathExpansion(StringPiece key, bool* out) const {
  const Value* value;
  return GetWithoutPathExpansion(key, &value) && value->GetAsBoolean(out);
}

bool DictionaryValue::GetIntegerWithoutPathExpansion(StringPiece key, int* out) const {
  const Value* value;
  return GetWithoutPathExpansion(key, &value) && value->GetAsInteger(out);
}

bool DictionaryValue::GetDoubleWithoutPathExpansion(StringPiece key, double* out) const {
  const Value* value;
  return GetWithoutPathExpansion(key, &value) && value->GetAsDouble(out);
}

// Copies the entries of |dictionary| into this one and leaves the source as it is. Two
// dictionaries under one key are merged in turn; in any other clash the incoming value wins.
// Merging {a: {y: 3}, b: {z: 4}} into {a: {x: 1}, b: 2} gives {a: {x: 1, y: 3}, b: {z: 4}}.
void DictionaryValue::MergeDictionary(const DictionaryValue* dictionary) {
  for (DictionaryValue::Iterator it(*dictionary); !it.IsAtEnd(); it.Advance()) {
    const Value* merge_value = &it.value();
    // Merge dictionaries where both sides hold one.
    const DictionaryValue* merge_dictionary = nullptr;
    if (merge_value->GetAsDictionary(&merge_dictionary)) {
      Value* sub_value = nullptr;
      DictionaryValue* sub_dictionary = nullptr;
      if (GetWithoutPathExpansion(it.key(), &sub_value) &&
          sub_value->GetAsDictionary(&sub_dictionary)) {
        sub_dictionary->MergeDictionary(merge_dictionary);
        continue;
      }
    }
    // A deep copy, because the source goes on owning its own value.
    SetWithoutPathExpansion(it.key(), std::unique_ptr<Value>(merge_value->DeepCopy()));
  }
}

std::unique_ptr<DictionaryValue> DictionaryValue::CreateDeepCopy() const {
  return std::unique_ptr<DictionaryValue>(static_cast<DictionaryValue*>(DeepCopy()));
}

DictionaryValue::Iterator::Iterator(const DictionaryValue& target)
    : cursor_(*target.dict_ptr_) {}

DictionaryValue::Iterator::~Iterator() {}

// Value::DictStorage --------------------------------------------------------

namespace {

using DictEntry = Value::DictStorage::value_type;

// Byte-wise order, as std::string compares. Keys mostly differ early, where
// a call to memcmp costs more than the comparison; long shared prefixes are
// left to it.
inline bool KeyLess(StringPiece a, StringPiece b) {
  const size_t length = std::min(a.size(), b.size());
  // Bytes compare as unsigned. The UTF-8 lead byte 0xC3 has to sort after 'z' (0x7A), but as a
  // signed char it would be negative and sort before it.
  for (size_t i = 0; i < length; ++i) {
    if (a[i] != b[i])
      return static_cast<uint8_t>(a[i]) < static_cast<uint8_t>(b[i]);
  }
  // If one key is a prefix of the other, the shorter comes first: ab before abc.
  return a.size() < b.size();
}

inline bool EntryKeyLess(const DictEntry& entry, StringPiece key) {
  return KeyLess(entry.first, key);
}

using PendingEntry = Value::DictStorage::PendingEntry;

inline bool PendingLess(const PendingEntry* a, const PendingEntry* b) {
  return KeyLess(a->key, b->key);
}

// Sorts by key, keeping entries with equal keys in their original order.
void StableSortByKey(const PendingEntry** first, const PendingEntry** last) {
  if (last - first > 32) {
    std::stable_sort(first, last, PendingLess);
    return;
  }
  // Objects are small: an insertion sort of pointers, with no buffer.
  for (const PendingEntry** i = first + 1; i < last; ++i) {
    const PendingEntry* const entry = *i;
    const PendingEntry** j = i;
    // Moves an entry only past strictly greater keys, so equal keys keep their order. AssignFrom
    // relies on that to tell which of them was read last.
    for (; j > first && PendingLess(entry, j[-1]); --j)
      *j = j[-1];
    *j = entry;
  }
}

}  // namespace

Value::DictStorage::DictStorage() {}

Value::DictStorage::~DictStorage() {}

// Walks the two runs side by side. They share one vector, so the end of the first is the start of
// the second. The cursor holds raw pointers, which go stale once entries are added or removed.
Value::DictStorage::Cursor::Cursor(const DictStorage& storage)
    : sorted_(storage.entries_.data()),
      sorted_end_(storage.entries_.data() + storage.sorted_size_),
      recent_(sorted_end_),
      end_(storage.entries_.data() + storage.entries_.size()),
      current_(nullptr) {
  Pick();
}

// Picks the smaller head of the two runs: with b, d sorted and c recent, it gives b and then c.
// Ties do not arise, since a key lives in one run only. Recent entries must remain when this is
// called, as recent_ is not checked against its end.
void Value::DictStorage::Cursor::PickFromBoth() {
  if (sorted_ == sorted_end_ || KeyLess(recent_->first, sorted_->first))
    current_ = recent_;
  else
    current_ = sorted_;
}

// FindEntry changes nothing itself; it is non-const so that Set can assign through the result. The
// return type puts the constness back.
const Value::DictStorage::value_type* Value::DictStorage::Find(StringPiece key) const {
  return const_cast<DictStorage*>(this)->FindEntry(key);
}

// Entries below sorted_size_ form the main run and those from there on the recent run. Each
// ascends strictly and no key is in both, so two binary searches suffice and the first hit is the
// only one.
Value::DictStorage::value_type* Value::DictStorage::FindEntry(StringPiece key) {
  const auto sorted_end = entries_.begin() + static_cast<ptrdiff_t>(sorted_size_);
  auto it = std::lower_bound(entries_.begin(), sorted_end, key, EntryKeyLess);
  // lower_bound stops at the first key not less than |key|, which may be a greater one, hence the
  // test for equality.
  if (it != sorted_end && StringPiece(it->first) == key)
    return &*it;
  if (sorted_end == entries_.end())
    return nullptr;
  it = std::lower_bound(sorted_end, entries_.end(), key, EntryKeyLess);
  if (it != entries_.end() && StringPiece(it->first) == key)
    return &*it;
  return nullptr;
}

// Appends a key above all others while there is no recent run, replaces the value of a key already
// present, and inserts any other key into the recent run, so that only that short run has to
// shift.
Value* Value::DictStorage::Set(StringPiece key, std::unique_ptr<Value> value) {
  // Read before |value| is moved from. It stays valid when entries shift, since they hold pointers
  // and the Value itself does not move.
  Value* const stored = value.get();
  // Keys arriving in order append.
  if (sorted_size_ == entries_.size() &&
      (entries_.empty() || KeyLess(entries_.back().first, key))) {
    entries_.emplace_back(key.as_string(), std::move(value));
    ++sorted_size_;
    return stored;
  }
  if (value_type* entry = FindEntry(key)) {
    entry->second = std::move(value);
    return stored;
  }
  auto it = std::lower_bound(entries_.begin() + static_cast<ptrdiff_t>(sorted_size_),
                             entries_.end(), key, EntryKeyLess);
  entries_.emplace(it, key.as_string(), std::move(value));
  const size_t recent_size = entries_.size() - sorted_size_;
  // Merges once the recent run has more than 16 entries and its size squared exceeds the main run:
  // at 17 recent entries beside 100 sorted ones (289 > 100), at 101 beside 10000 (10201 > 10000).
  // Insertions stay cheap that way and full merges rare.
  if (recent_size > 16 && recent_size * recent_size > sorted_size_)
    MergeRuns();
  return stored;
}

// Entries move here, so pointers to entries and cursors go stale, while pointers to the Values
// behind them stay good.
void Value::DictStorage::MergeRuns() {
  std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<ptrdiff_t>(sorted_size_),
                     entries_.end(), [](const value_type& a, const value_type& b) {
                       return KeyLess(a.first, b.first);
                     });
  // With no recent run left, the append path of Set is open again.
  sorted_size_ = entries_.size();
}

void Value::DictStorage::clear() {
  entries_.clear();
  // Has to be reset along with the entries: FindEntry and Set use begin() + sorted_size_ as a
  // position in the vector.
  sorted_size_ = 0;
}

// Replaces the contents with the pending entries as one strictly ascending run, whatever order
// they arrive in. It tries the cheapest way first: entries already in order, then the order in
// |order_hint|, then a sort. Values are moved out of the pending entries. |order_hint| may be
// null; a sort rewrites it, so the next object with its keys laid out alike can skip sorting.
void Value::DictStorage::AssignFrom(PendingEntry* first,
                                    PendingEntry* last,
                                    std::vector<uint32_t>* order_hint) {
  clear();
  const size_t count = static_cast<size_t>(last - first);
  // Enough for the case without repeated keys, so no store below reallocates.
  entries_.reserve(count);
  auto store = [this](PendingEntry* entry) {
    entries_.emplace_back(std::piecewise_construct,
                          std::forward_as_tuple(entry->key.data(), entry->key.size()),
                          std::forward_as_tuple(std::move(entry->value)));
  };

  // (Index loops: an empty run may have no storage at all.)
  bool sorted = true;
  // KeyLess is strict, so two equal neighbours count as unsorted and end up in the sort below,
  // which drops repeats.
  for (size_t i = 1; i < count && sorted; ++i)
    sorted = KeyLess(first[i - 1].key, first[i].key);
  if (sorted) {
    for (size_t i = 0; i < count; ++i)
      store(first + i);
    sorted_size_ = entries_.size();
    return;
  }

  // An order under which the keys strictly ascend is the sorted one, with
  // no key repeated.
  if (order_hint && order_hint->size() == count) {
    // For keys read as c, a, b the hint 1, 2, 0 sorts them. Its indexes are used without a range
    // check and must be below count, as those written by an earlier call with the same count are.
    // Strict ascent also rules out an index used twice, so no value is moved from twice.
    const uint32_t* const order = order_hint->data();
    bool hint_sorts = true;
    for (size_t i = 1; i < count && hint_sorts; ++i)
      hint_sorts = KeyLess(first[order[i - 1]].key, first[order[i]].key);
    if (hint_sorts) {
      for (size_t i = 0; i < count; ++i)
        store(first + order[i]);
      sorted_size_ = entries_.size();
      return;
    }
  }

  // Up to 64 pointers fit on the stack; larger objects use a heap array. Sorting pointers leaves
  // the entries themselves in reading order, so their indexes can still be worked out afterwards.
  const PendingEntry* stack_order[64];
  std::vector<const PendingEntry*> heap_order;
  const PendingEntry** order = stack_order;
  if (count > arraysize(stack_order)) {
    heap_order.resize(count);
    order = heap_order.data();
  }
  for (size_t i = 0; i < count; ++i)
    order[i] = first + i;
  StableSortByKey(order, order + count);

  // Written before repeats are dropped, because a hint must list all count positions to be
  // considered. If keys repeat, the same keys fail the strict check next time and are sorted
  // again.
  if (order_hint) {
    order_hint->resize(count);
    for (size_t i = 0; i < count; ++i)
      (*order_hint)[i] = static_cast<uint32_t>(order[i] - first);
  }
  // Entries a=1, b=2, a=3 sort to a=1, a=3, b=2. The first is skipped because its neighbour has
  // the same key, which leaves a=3 and b=2.
  for (size_t i = 0; i < count; ++i) {
    // Of a run of equal keys only the last read is kept.
    if (i + 1 < count && order[i]->key == order[i + 1]->key)
      continue;
    // The entries arrived through the non-const |first|, so moving a value out after the cast is
    // allowed.
    store(const_cast<PendingEntry*>(order[i]));
  }
  sorted_size_ = entries_.size();
}

// ListValue -----------------------------------------------------------------

ListValue::ListValue() : Value(Type::LIST) {}

// Elements must not be null: DeepCopy and the typed getters dereference them without a check.
void ListValue::Append(std::unique_ptr<Value> in_value) {
  DCHECK(in_value);
  list_.push_back(std::move(in_value));
}

void ListValue::AppendBoolean(bool in_value) {
  Append(std::unique_ptr<Value>(new Value(in_value)));
}

void ListValue::AppendInteger(int in_value) {
  Append(std::unique_ptr<Value>(new Value(in_value)));
}

void ListValue::AppendDouble(double in_value) {
  Append(std::unique_ptr<Value>(new Value(in_value)));
}

void ListValue::AppendString(StringPiece in_value) {
  Append(std::unique_ptr<Value>(new Value(in_value)));
}

// Replaces the element at |index| or grows the list to reach it. Setting index 3 in a list of one
// adds null values at 1 and 2 and then the new one at 3. A null |in_value| gives false and changes
// nothing.
bool ListValue::Set(size_t index, std::unique_ptr<Value> in_value) {
  if (!in_value)
    return false;

  if (index < list_.size()) {
    DCHECK(list_[index] != in_value);
    list_[index] = std::move(in_value);
  } else {
    // Pad with nulls up to |index|.
    while (list_.size() < index)
      list_.push_back(CreateNullValue());
    list_.push_back(std::move(in_value));
  }
  return true;
}

bool ListValue::Set(size_t index, Value* in_value) {
  // Storing an element over itself would destroy it.
  DCHECK(index >= list_.size() || list_[index].get() != in_value);
  // Ownership passes to the list here; the caller must not delete |in_value| afterwards.
  return Set(index, WrapUnique(in_value));
}

// An index past the end gives false and leaves |out| alone. The pointer handed out still belongs
// to the list.
bool ListValue::Get(size_t index, const Value** out) const {
  if (index >= list_.size())
    return false;
  if (out)
    *out = list_[index].get();
  return true;
}

// False covers both an index past the end and an element of another type.
bool ListValue::GetString(size_t index, std::string* out) const {
  const Value* value;
  return Get(index, &value) && value->GetAsString(out);
}

bool ListValue::GetDictionary(size_t index, DictionaryValue** out) {
  return static_cast<const ListValue&>(*this).GetDictionary(
      index, const_cast<const DictionaryValue**>(out));
}

bool ListValue::GetDictionary(size_t index, const DictionaryValue** out) const {
  const Value* value;
  return Get(index, &value) && value->GetAsDictionary(out);
}

// ValueSerializer -----------------------------------------------------------

ValueSerializer::~ValueSerializer() {}

}  // namespace base
