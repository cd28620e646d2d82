#ifndef TETHER_PUBLIC_INTERFACES_BINDINGS_INTERFACE_CONTROL_MESSAGES_H_
#define TETHER_PUBLIC_INTERFACES_BINDINGS_INTERFACE_CONTROL_MESSAGES_H_

// Wire layouts of the two control methods every interface answers: Run
// (query the version, flush) and RunOrClosePipe (require a version).

#include <stdint.h>

#include "tether/public/cpp/bindings/lib/bindings_internal.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"

namespace tether {
namespace interface_control {

constexpr uint32_t kRunMessageId = 0xFFFFFFFF;
constexpr uint32_t kRunOrClosePipeMessageId = 0xFFFFFFFE;

namespace internal {

using tether::internal::Pointer;
using tether::internal::StructHeader;
using tether::internal::ValidationContext;

#pragma pack(push, 1)

// A struct with no fields.
struct Empty_Data {
  StructHeader header;
  static bool Validate(const void* data, ValidationContext* context);
};
using QueryVersion_Data = Empty_Data;
using FlushForTesting_Data = Empty_Data;

// A struct of one u32 version.
struct Version_Data {
  StructHeader header;
  uint32_t version;
  uint32_t padding;
  static bool Validate(const void* data, ValidationContext* context);
};
using QueryVersionResult_Data = Version_Data;
using RequireVersion_Data = Version_Data;

// An inlined union of 16 bytes whose members are struct pointers.
struct Union_Data {
  uint32_t size;
  uint32_t tag;
  Pointer<void> data;

  bool is_null() const { return size == 0; }
};

struct RunMessageParams_Data {
  enum InputTag : uint32_t { QUERY_VERSION = 0, FLUSH_FOR_TESTING = 1 };
  StructHeader header;
  Union_Data input;
  static bool Validate(const void* data, ValidationContext* context);
};

struct RunResponseMessageParams_Data {
  enum OutputTag : uint32_t { QUERY_VERSION_RESULT = 0 };
  StructHeader header;
  Union_Data output;
};

struct RunOrClosePipeMessageParams_Data {
  enum InputTag : uint32_t { REQUIRE_VERSION = 0 };
  StructHeader header;
  Union_Data input;
  static bool Validate(const void* data, ValidationContext* context);
};

#pragma pack(pop)

static_assert(sizeof(Union_Data) == 16, "a union is 16 bytes");
static_assert(sizeof(RunMessageParams_Data) == 24, "RunMessageParams is 24 bytes");
static_assert(sizeof(RunResponseMessageParams_Data) == 24, "RunResponseMessageParams is 24 bytes");
static_assert(sizeof(Version_Data) == 16, "QueryVersionResult is 16 bytes");

}  // namespace internal
}  // namespace interface_control
}  // namespace tether

#endif  // TETHER_PUBLIC_INTERFACES_BINDINGS_INTERFACE_CONTROL_MESSAGES_H_
