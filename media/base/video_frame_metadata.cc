/*
 * Stores frame metadata in one dictionary, keyed by the decimal text of each enum value. Booleans,
 * integers and doubles use the dictionary's own value types, while strings, time deltas and time
 * ticks are stored as binary blobs. The blob getters share one lookup that rejects other value
 * types, and the time getters then also check the size. A blob carries no mark of which setter
 * wrote it, so callers must read a key with the getter that matches its setter.
 */
#include "media/base/video_frame_metadata.h"

#include <stdint.h>
#include <string.h>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"

namespace media {

namespace {

// The dictionary key of |key|: its decimal digits.
std::string ToInternalKey(VideoFrameMetadata::Key key) {
  // NUM_KEYS is only the count, so passing it ends the process; ROTATION (14) becomes "14".
  CHECK_LT(key, VideoFrameMetadata::NUM_KEYS);
  return base::IntToString(static_cast<int>(key));
}

// base::Value integers are 32-bit and a double is exact only up to 2^53, so the eight raw bytes
// are kept, in the machine's own byte order.
std::unique_ptr<base::Value> MakeInt64Blob(int64_t value) {
  return base::Value::CreateWithCopiedBuffer(reinterpret_cast<const char*>(&value),
                                             sizeof(value));
}

bool ReadInt64Blob(const base::Value* binary, int64_t* value) {
  // Covers both an absent key and a blob of another length: a 5-byte string is refused, but an
  // 8-byte one would be read as a time.
  if (!binary || binary->GetSize() != sizeof(*value))
    return false;
  // Copying avoids assuming that the buffer is aligned for an int64_t.
  memcpy(value, binary->GetBuffer(), sizeof(*value));
  return true;
}

}  // namespace

VideoFrameMetadata::VideoFrameMetadata() = default;

VideoFrameMetadata::~VideoFrameMetadata() = default;

bool VideoFrameMetadata::HasKey(Key key) const {
  return dictionary_.HasKey(ToInternalKey(key));
}

void VideoFrameMetadata::SetBoolean(Key key, bool value) {
  dictionary_.SetBooleanWithoutPathExpansion(ToInternalKey(key), value);
}

void VideoFrameMetadata::SetInteger(Key key, int value) {
  dictionary_.SetIntegerWithoutPathExpansion(ToInternalKey(key), value);
}

void VideoFrameMetadata::SetDouble(Key key, double value) {
  dictionary_.SetDoubleWithoutPathExpansion(ToInternalKey(key), value);
}

void VideoFrameMetadata::SetString(Key key, const std::string& value) {
  dictionary_.SetWithoutPathExpansion(
      ToInternalKey(key), base::Value::CreateWithCopiedBuffer(value.data(), value.size()));
}

void VideoFrameMetadata::SetTimeDelta(Key key, const base::TimeDelta& value) {
  dictionary_.SetWithoutPathExpansion(ToInternalKey(key),
                                      MakeInt64Blob(value.ToInternalValue()));
}

void VideoFrameMetadata::SetTimeTicks(Key key, const base::TimeTicks& value) {
  dictionary_.SetWithoutPathExpansion(ToInternalKey(key),
                                      MakeInt64Blob(value.ToInternalValue()));
}

void VideoFrameMetadata::SetValue(Key key, std::unique_ptr<base::Value> value) {
  // Null is fatal here; to the getters, a null lookup result means that the key is absent.
  CHECK(value);
  dictionary_.SetWithoutPathExpansion(ToInternalKey(key), std::move(value));
}

bool VideoFrameMetadata::GetBoolean(Key key, bool* value) const {
  CHECK(value);
  return dictionary_.GetBooleanWithoutPathExpansion(ToInternalKey(key), value);
}

bool VideoFrameMetadata::GetInteger(Key key, int* value) const {
  CHECK(value);
  return dictionary_.GetIntegerWithoutPathExpansion(ToInternalKey(key), value);
}

bool VideoFrameMetadata::GetDouble(Key key, double* value) const {
  CHECK(value);
  return dictionary_.GetDoubleWithoutPathExpansion(ToInternalKey(key), value);
}

bool VideoFrameMetadata::GetString(Key key, std::string* value) const {
  CHECK(value);
  const base::Value* binary = GetBinaryValue(key);
  // An empty string is still a stored blob, so it yields true and clears the output.
  if (binary)
    value->assign(binary->GetBuffer(), binary->GetSize());
  return !!binary;
}

bool VideoFrameMetadata::GetTimeDelta(Key key, base::TimeDelta* value) const {
  CHECK(value);
  int64_t internal;
  if (!ReadInt64Blob(GetBinaryValue(key), &internal))
    return false;
  *value = base::TimeDelta::FromInternalValue(internal);
  return true;
}

bool VideoFrameMetadata::GetTimeTicks(Key key, base::TimeTicks* value) const {
  CHECK(value);
  int64_t internal;
  if (!ReadInt64Blob(GetBinaryValue(key), &internal))
    return false;
  *value = base::TimeTicks::FromInternalValue(internal);
  return true;
}

const base::Value* VideoFrameMetadata::GetValue(Key key) const {
  const base::Value* result = nullptr;
  if (!dictionary_.GetWithoutPathExpansion(ToInternalKey(key), &result))
    return nullptr;
  // The pointer is borrowed and stays valid only until the entry is replaced, cleared or destroyed
  // with this object.
  return result;
}

bool VideoFrameMetadata::IsTrue(Key key) const {
  bool value = false;
  return GetBoolean(key, &value) && value;
}

void VideoFrameMetadata::MergeMetadataFrom(const VideoFrameMetadata* metadata) {
  // Values are deep-copied, so the source may go away afterwards; dictionaries present under the
  // same key on both sides are merged recursively.
  dictionary_.MergeDictionary(&metadata->dictionary_);
}

const base::Value* VideoFrameMetadata::GetBinaryValue(Key key) const {
  const base::Value* internal_value = GetValue(key);
  // GetBuffer() and GetSize() may be called only on BINARY values, so the type is checked here for
  // all blob getters.
  if (internal_value && internal_value->GetType() == base::Value::Type::BINARY)
    return internal_value;
  return nullptr;
}

}  // namespace media
