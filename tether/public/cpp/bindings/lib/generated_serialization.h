#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_GENERATED_SERIALIZATION_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_GENERATED_SERIALIZATION_H_

// The pieces generated writers and readers share: strings, byte arrays,
// handles, and the enums and structs that keep their own pickled form.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/pickle.h"
#include "ipc/ipc_param_traits.h"
#include "tether/public/cpp/bindings/lib/array_internal.h"
#include "tether/public/cpp/bindings/lib/bindings_internal.h"
#include "tether/public/cpp/bindings/lib/buffer.h"
#include "tether/public/cpp/bindings/lib/native_struct_data.h"
#include "tether/public/cpp/bindings/lib/serialization_context.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/message.h"

namespace tether {
namespace internal {

// A non-nullable field left null or invalid: the receiver will refuse the
// message. Recorded by a test observer, else a fatal log; writing goes on.
void ReportNullOrInvalidField(ValidationError error, const char* description);

// A version-2 header may point at no payload, but no method's params struct
// is ever absent: refuse that before a stub would read from nothing.
template <typename ParamsData>
bool ValidateParams(Message* message, ValidationContext* context) {
  if (!message->payload()) {
    ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
    return false;
  }
  return ParamsData::Validate(message->payload(), context);
}

// A null arrived for a type without a null value: logs and returns false.
bool CallSetToNullIfExists();

template <typename T>
size_t PrepareArrayOf(size_t num_elements) {
  return Align(sizeof(ArrayHeader) + sizeof(T) * num_elements);
}

inline size_t PrepareString(const std::string& input) {
  return PrepareArrayOf<char>(input.size());
}

inline size_t PrepareByteArray(const std::vector<uint8_t>& input) {
  return PrepareArrayOf<uint8_t>(input.size());
}

template <typename T>
void SerializeBytes(const T* data, size_t size, Buffer* buf, Pointer<Array_Data<T>>* output) {
  Array_Data<T>* result = Array_Data<T>::New(size, buf);
  if (result && size)
    memcpy(result->storage(), data, size);
  output->Set(result);
}

inline void SerializeString(const std::string& input,
                            Buffer* buf,
                            Pointer<Array_Data<char>>* output) {
  SerializeBytes(input.data(), input.size(), buf, output);
}

inline void SerializeByteArray(const std::vector<uint8_t>& input,
                               Buffer* buf,
                               Pointer<Array_Data<uint8_t>>* output) {
  SerializeBytes(input.data(), input.size(), buf, output);
}

// The validator lets a null through only where the field is nullable, and
// those are read as absent before getting here; a null reads as empty.
inline bool DeserializeString(const Array_Data<char>* input, std::string* output) {
  if (!input) {
    output->clear();
    return true;
  }
  output->assign(input->storage(), input->size());
  return true;
}

inline bool DeserializeByteArray(const Array_Data<uint8_t>* input,
                                 std::vector<uint8_t>* output) {
  if (!input) {
    output->clear();
    return true;
  }
  output->assign(input->storage(), input->storage() + input->size());
  return true;
}

template <typename ScopedHandleType>
Handle_Data SerializeHandle(ScopedHandleType* input, SerializationContext* context) {
  return context->handles.AddHandle(tether::Handle(input->release().value()));
}

template <typename ScopedHandleType>
ScopedHandleType TakeHandleAs(const Handle_Data& input, SerializationContext* context) {
  using HandleType = decltype(std::declval<ScopedHandleType&>().release());
  return ScopedHandleType(HandleType(context->handles.TakeHandle(input).value()));
}

// A native enum is the 4-byte payload of the pickle its traits write.
template <typename T>
int32_t SerializeNativeEnum(const T& input) {
  base::Pickle pickle;
  IPC::ParamTraits<T>::Write(&pickle, input);
  CHECK(sizeof(int32_t) >= pickle.payload_size());
  int32_t result = 0;
  memcpy(&result, pickle.payload(), pickle.payload_size());
  return result;
}

template <typename T>
bool DeserializeNativeEnum(int32_t input, T* output) {
  const uint32_t data[2] = {sizeof(int32_t), static_cast<uint32_t>(input)};
  base::Pickle pickle(reinterpret_cast<const char*>(data), sizeof(data));
  base::PickleIterator iter(pickle);
  return IPC::ParamTraits<T>::Read(&pickle, &iter, output);
}

// A native struct is its pickle's payload carried as an array of bytes.
template <typename T>
size_t PrepareNativeStruct(const T& input) {
  base::PickleSizer sizer;
  IPC::ParamTraits<T>::GetSize(&sizer, input);
  return Align(sizeof(ArrayHeader) + sizer.payload_size());
}

template <typename T>
void SerializeNativeStruct(const T& input, Buffer* buf, Pointer<NativeStruct_Data>* output) {
  base::PickleSizer sizer;
  IPC::ParamTraits<T>::GetSize(&sizer, input);
  base::Pickle pickle;
  IPC::ParamTraits<T>::Write(&pickle, input);
  CHECK(sizer.payload_size() == pickle.payload_size());
  const size_t total_size = sizeof(ArrayHeader) + pickle.payload_size();
  CHECK(total_size < std::numeric_limits<uint32_t>::max());
  Array_Data<uint8_t>* result = Array_Data<uint8_t>::New(pickle.payload_size(), buf);
  if (pickle.payload_size())
    memcpy(result->storage(), pickle.payload(), pickle.payload_size());
  output->Set(reinterpret_cast<NativeStruct_Data*>(result));
}

// The array's header, its first word holding the payload size, heads the
// pickle the traits read; the message itself is left as it is.
template <typename T>
bool DeserializeNativeStruct(const NativeStruct_Data* input, T* output) {
  if (!input)
    return false;
  DCHECK(input->header.num_bytes >= sizeof(ArrayHeader));
  const uint32_t payload_size = input->header.num_bytes - sizeof(ArrayHeader);
  std::vector<uint32_t> data((sizeof(ArrayHeader) + payload_size + 3) / 4);
  data[0] = payload_size;
  memcpy(&data[2], reinterpret_cast<const char*>(input) + sizeof(ArrayHeader), payload_size);
  base::Pickle pickle(reinterpret_cast<const char*>(data.data()),
                      static_cast<int>(sizeof(ArrayHeader) + payload_size));
  base::PickleIterator iter(pickle);
  return IPC::ParamTraits<T>::Read(&pickle, &iter, output);
}

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_GENERATED_SERIALIZATION_H_
