/*
 * Copies byte vectors into and out of their message form. Serialize allocates the array in a
 * Buffer, has SerializeElements fill it and returns it through output. DeserializeElements goes
 * the other way and relies on the count in the array's header, so the array must have been
 * validated before.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_ARRAY_SERIALIZATION_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_ARRAY_SERIALIZATION_H_

#include <stdint.h>
#include <string.h>

#include <vector>

#include "base/logging.h"
#include "tether/public/cpp/bindings/lib/array_internal.h"
#include "tether/public/cpp/bindings/lib/serialization_context.h"

namespace tether {
namespace internal {

// std::vector<uint8_t> as an array of u8, one block copy each way.
struct ByteArraySerializer {
  static void Serialize(const std::vector<uint8_t>& input,
                        Buffer* buf,
                        Array_Data<uint8_t>** output,
                        const ContainerValidateParams* validate_params,
                        SerializationContext* context) {
    // A wrong count is fatal unless the warning is observed. If it is, writing goes on with the
    // actual size: with 16 expected and 4 given, an array of 4 is still produced.
    if (validate_params->expected_num_elements != 0 &&
        input.size() != validate_params->expected_num_elements) {
      const bool observed = ReportSerializationWarning(VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER);
      LOG_IF(FATAL, !observed)
          << "The outgoing message will trigger "
          << ValidationErrorToString(VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER)
          << " at the receiving side ("
          << MakeMessageWithExpectedArraySize("fixed-size array has wrong number of elements",
                                              input.size(),
                                              validate_params->expected_num_elements)
          << ").";
    }
    // New returns null for a size above kMaxNumElements; then nothing is copied and *output
    // becomes null.
    Array_Data<uint8_t>* result = Array_Data<uint8_t>::New(input.size(), buf);
    if (result)
      SerializeElements(input, result, context);
    *output = result;
  }

  static void SerializeElements(const std::vector<uint8_t>& input,
                                Array_Data<uint8_t>* output,
                                SerializationContext*) {
    // An empty vector's data() may be null, and memcpy must not be given a null pointer even for
    // zero bytes.
    if (!input.empty())
      memcpy(output->storage(), input.data(), input.size());
  }

  static bool DeserializeElements(const Array_Data<uint8_t>* input,
                                  std::vector<uint8_t>* output,
                                  SerializationContext*) {
    // A vector that already has the right size is kept as it is, since every byte is overwritten
    // below.
    if (output->size() != input->size())
      output->resize(input->size());
    if (input->size())
      memcpy(output->data(), input->storage(), input->size());
    return true;
  }
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_ARRAY_SERIALIZATION_H_
