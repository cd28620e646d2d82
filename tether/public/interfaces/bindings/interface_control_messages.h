#ifndef TETHER_PUBLIC_INTERFACES_BINDINGS_INTERFACE_CONTROL_MESSAGES_H_
#define TETHER_PUBLIC_INTERFACES_BINDINGS_INTERFACE_CONTROL_MESSAGES_H_

// Wire layouts of the two control methods every interface answers: Run
// (query the version, flush) and RunOrClosePipe (require a version).

#include <stdint.h>

#include <memory>

#include "tether/public/cpp/bindings/lib/bindings_internal.h"
#include "tether/public/cpp/bindings/lib/buffer.h"
#include "tether/public/cpp/bindings/lib/serialization_context.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"

namespace tether {
namespace interface_control {

constexpr uint32_t kRunMessageId = 0xFFFFFFFF;
constexpr uint32_t kRunOrClosePipeMessageId = 0xFFFFFFFE;

// In-memory forms of the payloads. A union holds its tag and one owned
// member; setting a member of another tag replaces the storage.

struct QueryVersion {
  static std::unique_ptr<QueryVersion> New() { return std::unique_ptr<QueryVersion>(new QueryVersion); }
};
using QueryVersionPtr = std::unique_ptr<QueryVersion>;

struct FlushForTesting {
  static std::unique_ptr<FlushForTesting> New() {
    return std::unique_ptr<FlushForTesting>(new FlushForTesting);
  }
};
using FlushForTestingPtr = std::unique_ptr<FlushForTesting>;

struct QueryVersionResult {
  static std::unique_ptr<QueryVersionResult> New(uint32_t version = 0) {
    std::unique_ptr<QueryVersionResult> result(new QueryVersionResult);
    result->version = version;
    return result;
  }
  uint32_t version = 0;
};
using QueryVersionResultPtr = std::unique_ptr<QueryVersionResult>;

struct RequireVersion {
  static std::unique_ptr<RequireVersion> New(uint32_t version = 0) {
    std::unique_ptr<RequireVersion> result(new RequireVersion);
    result->version = version;
    return result;
  }
  uint32_t version = 0;
};
using RequireVersionPtr = std::unique_ptr<RequireVersion>;

class RunInput {
 public:
  enum class Tag : uint32_t { QUERY_VERSION = 0, FLUSH_FOR_TESTING = 1 };

  // Starts as a query_version without a value.
  static std::unique_ptr<RunInput> New() { return std::unique_ptr<RunInput>(new RunInput); }

  Tag which() const { return tag_; }
  bool is_query_version() const { return tag_ == Tag::QUERY_VERSION; }
  bool is_flush_for_testing() const { return tag_ == Tag::FLUSH_FOR_TESTING; }
  // Null when the member of the current tag has no value.
  const QueryVersionPtr& get_query_version() const { return query_version_; }
  const FlushForTestingPtr& get_flush_for_testing() const { return flush_for_testing_; }

  void set_query_version(QueryVersionPtr value) {
    flush_for_testing_.reset();
    tag_ = Tag::QUERY_VERSION;
    query_version_ = std::move(value);
  }
  void set_flush_for_testing(FlushForTestingPtr value) {
    query_version_.reset();
    tag_ = Tag::FLUSH_FOR_TESTING;
    flush_for_testing_ = std::move(value);
  }

 private:
  RunInput() = default;

  Tag tag_ = Tag::QUERY_VERSION;
  QueryVersionPtr query_version_;
  FlushForTestingPtr flush_for_testing_;
};
using RunInputPtr = std::unique_ptr<RunInput>;

class RunOutput {
 public:
  enum class Tag : uint32_t { QUERY_VERSION_RESULT = 0 };

  // Starts as a query_version_result without a value.
  static std::unique_ptr<RunOutput> New() { return std::unique_ptr<RunOutput>(new RunOutput); }

  Tag which() const { return tag_; }
  bool is_query_version_result() const { return tag_ == Tag::QUERY_VERSION_RESULT; }
  const QueryVersionResultPtr& get_query_version_result() const { return query_version_result_; }
  void set_query_version_result(QueryVersionResultPtr value) {
    tag_ = Tag::QUERY_VERSION_RESULT;
    query_version_result_ = std::move(value);
  }

 private:
  RunOutput() = default;

  Tag tag_ = Tag::QUERY_VERSION_RESULT;
  QueryVersionResultPtr query_version_result_;
};
using RunOutputPtr = std::unique_ptr<RunOutput>;

class RunOrClosePipeInput {
 public:
  enum class Tag : uint32_t { REQUIRE_VERSION = 0 };

  // Starts as a require_version without a value.
  static std::unique_ptr<RunOrClosePipeInput> New() {
    return std::unique_ptr<RunOrClosePipeInput>(new RunOrClosePipeInput);
  }

  Tag which() const { return tag_; }
  bool is_require_version() const { return tag_ == Tag::REQUIRE_VERSION; }
  const RequireVersionPtr& get_require_version() const { return require_version_; }
  void set_require_version(RequireVersionPtr value) {
    tag_ = Tag::REQUIRE_VERSION;
    require_version_ = std::move(value);
  }

 private:
  RunOrClosePipeInput() = default;

  Tag tag_ = Tag::REQUIRE_VERSION;
  RequireVersionPtr require_version_;
};
using RunOrClosePipeInputPtr = std::unique_ptr<RunOrClosePipeInput>;

struct RunMessageParams {
  RunInputPtr input;
};

struct RunResponseMessageParams {
  // Null when the request has no output (a flush).
  RunOutputPtr output;
};

struct RunOrClosePipeMessageParams {
  RunOrClosePipeInputPtr input;
};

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

// Bytes the payload takes: the params struct and the member it points to.
size_t GetSerializedSize(const RunMessageParams& input);
size_t GetSerializedSize(const RunResponseMessageParams& input);
size_t GetSerializedSize(const RunOrClosePipeMessageParams& input);

// Writes into |buffer|, whose room GetSerializedSize gave. A null union
// (or a member without a value) is written as 16 zero bytes.
void Serialize(const RunMessageParams& input,
               tether::internal::Buffer* buffer,
               RunMessageParams_Data** output,
               tether::internal::SerializationContext* context);
void Serialize(const RunResponseMessageParams& input,
               tether::internal::Buffer* buffer,
               RunResponseMessageParams_Data** output,
               tether::internal::SerializationContext* context);
void Serialize(const RunOrClosePipeMessageParams& input,
               tether::internal::Buffer* buffer,
               RunOrClosePipeMessageParams_Data** output,
               tether::internal::SerializationContext* context);

// |input| must have been validated; false for a union tag not known here.
bool Deserialize(const RunMessageParams_Data* input,
                 RunMessageParams* output,
                 tether::internal::SerializationContext* context);
bool Deserialize(const RunResponseMessageParams_Data* input,
                 RunResponseMessageParams* output,
                 tether::internal::SerializationContext* context);
bool Deserialize(const RunOrClosePipeMessageParams_Data* input,
                 RunOrClosePipeMessageParams* output,
                 tether::internal::SerializationContext* context);

}  // namespace internal
}  // namespace interface_control
}  // namespace tether

#endif  // TETHER_PUBLIC_INTERFACES_BINDINGS_INTERFACE_CONTROL_MESSAGES_H_
