/*
 * Checks the message validators on small hand-built messages, comparing both the verdict and the
 * kind of error reported. The fixtures own an observer that records the last error; it keeps that
 * value between checks, so the loops set it back to VALIDATION_ERROR_NONE before each case. The
 * header, array, handle, pointer and union tests write fields straight into aligned memory, two
 * plain tests cover error texts and serialization, and the last fixture builds a whole sample
 * request, damages it through a callback and validates the header and then the body.
 */
#include <string.h>

#include <vector>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "tether/public/cpp/bindings/lib/array_internal.h"
#include "tether/public/cpp/bindings/lib/array_serialization.h"
#include "tether/public/cpp/bindings/lib/message_internal.h"
#include "tether/public/cpp/bindings/lib/native_struct_data.h"
#include "tether/public/cpp/bindings/lib/serialization_context.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"
#include "tether/public/cpp/bindings/message_header_validator.h"
#include "tether/public/cpp/bindings/tests/sample_message.h"
#include "gtest/gtest.h"

namespace tether {
namespace internal {
namespace {

// An 8-byte-aligned scratch message.
class Bytes {
 public:
  // Rounds up to whole words but remembers the requested size: 13 bytes take two words, or 16
  // bytes, while size() still says 13. The vector zero-fills the words, so fields a test doesn't
  // set read as 0 and pointers as null.
  explicit Bytes(size_t size) : words_((size + 7) / 8), size_(size) {}

  uint8_t* data() { return reinterpret_cast<uint8_t*>(words_.data()); }
  uint32_t size() const { return static_cast<uint32_t>(size_); }

  // The offset counts bytes, not elements of T, and isn't checked against the size.
  template <typename T>
  T* at(size_t offset) {
    return reinterpret_cast<T*>(data() + offset);
  }

 private:
  std::vector<uint64_t> words_;
  size_t size_;
};

class ValidationTest : public testing::Test {
 protected:
  // The callback does nothing because the tests ask last_error() instead.
  ValidationTest() : observer_(base::Bind(&base::DoNothing)) {}

  ValidationError last_error() const { return observer_.last_error(); }

  ValidationErrorObserverForTesting observer_;
};

// A non-zero total makes the buffer longer or shorter than the header claims; 0 makes them equal.
// The row with num_bytes 4 passes 24, so the three fields written here still have room.
Bytes Header(uint32_t num_bytes, uint32_t version, uint32_t flags, size_t total = 0) {
  Bytes bytes(total ? total : num_bytes);
  auto* header = bytes.at<MessageHeader>(0);
  header->num_bytes = num_bytes;
  header->version = version;
  header->flags = flags;
  return bytes;
}

// Size and version must agree: the accepted rows pair version 0 with 24 bytes, 1 with 32, 2 with
// 48 and 3 with 56. Flag 1 needs a request id, which version 0 has no room for. Flags 1 and 2 each
// pass alone but are refused together as 3. The last row has a good pair, yet its 32 bytes don't
// fit the 24-byte buffer.
TEST_F(ValidationTest, MessageHeadersByVersion) {
  struct Case {
    uint32_t num_bytes;
    uint32_t version;
    uint32_t flags;
    size_t total;
    bool valid;
    ValidationError error;
  } cases[] = {
      {24, 0, 0, 0, true, VALIDATION_ERROR_NONE},
      {24, 0, 1, 0, false, VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID},
      {32, 1, 3, 0, false, VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS},
      {32, 1, 1, 0, true, VALIDATION_ERROR_NONE},
      {24, 1, 1, 0, false, VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
      {48, 2, 2, 0, true, VALIDATION_ERROR_NONE},
      {56, 3, 4, 0, true, VALIDATION_ERROR_NONE},
      {40, 3, 0, 0, false, VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
      {32, 0, 0, 40, false, VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
      {4, 0, 0, 24, false, VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
      {32, 1, 1, 24, false, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE},
  };
  for (const Case& c : cases) {
    Bytes bytes = Header(c.num_bytes, c.version, c.flags, c.total);
    observer_.set_last_error(VALIDATION_ERROR_NONE);
    EXPECT_EQ(c.valid, ValidateMessageHeader(bytes.data(), bytes.size(), nullptr, "test"))
        << c.num_bytes << " v" << c.version;
    EXPECT_EQ(c.error, last_error()) << c.num_bytes << " v" << c.version;
  }

  // From offset 4 the 24 bytes still fit into the 32, so alignment is the fault being tested.
  Bytes misaligned(32);
  EXPECT_FALSE(ValidateMessageHeader(misaligned.data() + 4, 24, nullptr, "test"));
  EXPECT_EQ(VALIDATION_ERROR_MISALIGNED_OBJECT, last_error());
}

TEST_F(ValidationTest, VersionTwoPayloadAndInterfaceIds) {
  // A payload pointing back into the header is refused without a report.
  Bytes bytes = Header(48, 2, 0, 64);
  auto* header = bytes.at<MessageHeaderV2>(0);
  header->payload.offset = 8;  // the payload field itself, inside the header
  EXPECT_FALSE(ValidateMessageHeader(bytes.data(), bytes.size(), nullptr, "test"));
  // The verdict is false although no error was recorded, so the return value decides and
  // last_error() alone can't prove a message valid.
  EXPECT_EQ(VALIDATION_ERROR_NONE, last_error());

  // 0 and 0xFFFFFFFF are refused as interface ids; 5 stands for an ordinary one.
  const uint32_t ids[] = {0u, 0xFFFFFFFFu, 5u};
  for (uint32_t id : ids) {
    // Laid out as a 48-byte header, 8 bytes of payload at 48, and the id array at 56: 8 bytes of
    // array header, one 4-byte id at 64 and 4 bytes of padding, 72 in all.
    Bytes with_ids = Header(48, 2, 0, 48 + 8 + 16);
    auto* v2 = with_ids.at<MessageHeaderV2>(0);
    v2->payload.Set(with_ids.data() + 48);
    auto* array = with_ids.at<ArrayHeader>(56);
    // 8 for the array header plus 4 for the single id; the padding isn't counted.
    array->num_bytes = 12;
    array->num_elements = 1;
    *with_ids.at<uint32_t>(64) = id;
    v2->payload_interface_ids.Set(reinterpret_cast<Array_Data<uint32_t>*>(array));
    observer_.set_last_error(VALIDATION_ERROR_NONE);
    EXPECT_EQ(id == 5u, ValidateMessageHeader(with_ids.data(), with_ids.size(), nullptr, "test"))
        << id;
    EXPECT_EQ(id == 5u ? VALIDATION_ERROR_NONE : VALIDATION_ERROR_ILLEGAL_INTERFACE_ID,
              last_error());
  }
}

TEST_F(ValidationTest, ByteArrayHeaderAndClaimedRange) {
  Bytes bytes(32);
  auto* array = bytes.at<ArrayHeader>(0);
  array->num_elements = 5;
  // Five one-byte elements behind an 8-byte header need 13 bytes, so 12 is one short.
  array->num_bytes = 12;
  const ContainerValidateParams params;
  {
    // A context remembers what has been claimed, so each validation of the same array gets a fresh
    // one.
    ValidationContext context(bytes.data(), bytes.size(), 0, 0);
    EXPECT_FALSE(Array_Data<uint8_t>::Validate(array, &context, &params));
    EXPECT_EQ(VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER, last_error());
  }
  array->num_bytes = 13;
  ValidationContext context(bytes.data(), bytes.size(), 0, 0);
  EXPECT_TRUE(Array_Data<uint8_t>::Validate(array, &context, &params));
  // Offset 12 lies inside the 13 bytes the array has just claimed. Offset 16, the next 8-byte
  // boundary, is still free.
  EXPECT_FALSE(context.ClaimMemory(bytes.data() + 12, 8));
  EXPECT_TRUE(context.ClaimMemory(bytes.data() + 16, 8));

  // The 13 bytes are still right for the content; what fails is the count, as these params ask for
  // 4 elements and the array holds 5.
  const ContainerValidateParams fixed(4, false, nullptr);
  ValidationContext fixed_context(bytes.data(), bytes.size(), 0, 0);
  EXPECT_FALSE(Array_Data<uint8_t>::Validate(array, &fixed_context, &fixed));
  EXPECT_EQ(VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER, last_error());
}

TEST_F(ValidationTest, HandlesAreClaimedOnceInIncreasingOrder) {
  // No memory is needed here: the context only tracks three handles, indices 0 to 2, and no
  // interface ids.
  ValidationContext context(nullptr, 0, 3, 0);
  // The nullable check accepts the invalid index and uses up no handle, so index 1 can still be
  // claimed next.
  EXPECT_TRUE(ValidateHandleOrInterface(Handle_Data(kInvalidHandleIndex), &context));
  EXPECT_TRUE(ValidateHandleOrInterface(Handle_Data(1), &context));
  EXPECT_FALSE(ValidateHandleOrInterface(Handle_Data(1), &context));
  EXPECT_EQ(VALIDATION_ERROR_ILLEGAL_HANDLE, last_error());
  // Index 0 was never claimed but lies below the claimed 1, so it can't be taken any more; 3 is
  // past the end.
  EXPECT_FALSE(ValidateHandleOrInterface(Handle_Data(0), &context));
  EXPECT_FALSE(ValidateHandleOrInterface(Handle_Data(3), &context));
  // Still succeeds, which shows that the refused claims before it didn't use up index 2.
  EXPECT_TRUE(ValidateHandleOrInterface(Handle_Data(2), &context));

  // A default Handle_Data counts as invalid, which only the non-nullable check refuses.
  EXPECT_FALSE(ValidateHandleOrInterfaceNonNullable(Handle_Data(), "invalid field", &context));
  EXPECT_EQ(VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, last_error());
  const AssociatedInterface_Data no_interface = {kInvalidHandleIndex, 0};
  EXPECT_FALSE(ValidateHandleOrInterfaceNonNullable(no_interface, "invalid field", &context));
  EXPECT_EQ(VALIDATION_ERROR_UNEXPECTED_INVALID_INTERFACE_ID, last_error());
  // Id index 0 would be the first interface id, but the context was given none.
  const AssociatedInterface_Data out_of_range = {0, 0};
  EXPECT_FALSE(ValidateHandleOrInterface(out_of_range, &context));
  EXPECT_EQ(VALIDATION_ERROR_ILLEGAL_INTERFACE_ID, last_error());
}

// A struct that points at another of its kind.
struct Link {
  StructHeader header;
  Pointer<Link> next;

  // Claims this struct's own memory before following next, so claims run forward through the
  // message. For a non-null target ValidateStruct comes back here, one level deeper per link; a
  // null next ends the chain successfully.
  static bool Validate(const void* data, ValidationContext* context) {
    if (!ValidateStructHeaderAndClaimMemory(data, context))
      return false;
    return ValidateStruct(static_cast<const Link*>(data)->next, context);
  }
};

TEST_F(ValidationTest, NestingIsLimitedToOneHundredLevels) {
  // The top-level struct and |chain| links below it: chain + 1 pointer
  // fields are checked, the last (null) one at depth chain + 1.
  for (size_t chain : {99u, 100u}) {
    // The structs lie back to back in chain order, so each next points to memory not claimed yet
    // and depth is the only limit reached.
    Bytes bytes(sizeof(Link) * (chain + 1));
    for (size_t i = 0; i <= chain; ++i) {
      Link* link = bytes.at<Link>(i * sizeof(Link));
      link->header = {sizeof(Link), 0};
      // The last link keeps the zero from the buffer's initialisation, which is the null that ends
      // the chain.
      if (i < chain)
        link->next.Set(bytes.at<Link>((i + 1) * sizeof(Link)));
    }
    observer_.set_last_error(VALIDATION_ERROR_NONE);
    ValidationContext context(bytes.data(), bytes.size(), 0, 0);
    EXPECT_EQ(chain == 99u, Link::Validate(bytes.data(), &context)) << chain;
    EXPECT_EQ(chain == 99u ? VALIDATION_ERROR_NONE : VALIDATION_ERROR_MAX_RECURSION_DEPTH,
              last_error());
  }
}

TEST_F(ValidationTest, PointersAndUnions) {
  Bytes bytes(48);
  auto* pointer = bytes.at<Pointer<Link>>(0);
  // 2^32, one more than 32 bits can hold. It's reported as an illegal pointer, not as a bad memory
  // range.
  pointer->offset = 0x100000000ull;
  ValidationContext context(bytes.data(), bytes.size(), 0, 0);
  EXPECT_FALSE(ValidateStruct(*pointer, &context));
  EXPECT_EQ(VALIDATION_ERROR_ILLEGAL_POINTER, last_error());

  uint32_t* union_data = bytes.at<uint32_t>(8);
  // The first word of a union is its size; 16 bytes from offset 8 claim everything up to 24.
  union_data[0] = 16;
  EXPECT_TRUE(ValidateNonInlinedUnionHeaderAndClaimMemory(union_data, &context));
  // Bytes from 24 on are free, so it is the size of 8 that is refused here.
  bytes.at<uint32_t>(24)[0] = 8;
  EXPECT_FALSE(ValidateNonInlinedUnionHeaderAndClaimMemory(bytes.at<uint32_t>(24), &context));
  EXPECT_EQ(VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE, last_error());
  // 44 is not a multiple of 8. Alignment is what gets reported, though 16 bytes wouldn't fit
  // before the end at 48 either.
  EXPECT_FALSE(ValidateNonInlinedUnionHeaderAndClaimMemory(bytes.at<uint32_t>(44), &context));
  EXPECT_EQ(VALIDATION_ERROR_MISALIGNED_OBJECT, last_error());
}

TEST_F(ValidationTest, NativeStructsAreByteArrays) {
  Bytes bytes(16);
  auto* array = bytes.at<ArrayHeader>(0);
  array->num_elements = 3;
  // An 8-byte array header plus 3 data bytes. The 10 set further down is one short and gives the
  // same error as for an ordinary byte array.
  array->num_bytes = 11;
  ValidationContext context(bytes.data(), bytes.size(), 0, 0);
  EXPECT_TRUE(NativeStruct_Data::Validate(array, &context));
  array->num_bytes = 10;
  ValidationContext short_context(bytes.data(), bytes.size(), 0, 0);
  EXPECT_FALSE(NativeStruct_Data::Validate(array, &short_context));
  EXPECT_EQ(VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER, last_error());
}

TEST(ValidationErrorsTest, NamesAndTexts) {
  EXPECT_STREQ("VALIDATION_ERROR_MAX_RECURSION_DEPTH",
               ValidationErrorToString(VALIDATION_ERROR_MAX_RECURSION_DEPTH));
  // 19 matches no named error, so the lookup falls back to a fixed text instead of failing.
  EXPECT_STREQ("Unknown error", ValidationErrorToString(static_cast<ValidationError>(19)));
  EXPECT_EQ("null in array: array size - 3; index - 1",
            MakeMessageWithArrayIndex("null in array", 3, 1));
  EXPECT_EQ("wrong: array size - 3; expected size - 4",
            MakeMessageWithExpectedArraySize("wrong", 3, 4));
}

TEST(SerializationTest, HandleVectorAndByteArrays) {
  SerializedHandleVector handles;
  // Adding an invalid handle stores nothing: it's encoded as the invalid index, the vector stays
  // empty, and taking that index gives an invalid handle back.
  EXPECT_EQ(kInvalidHandleIndex, handles.AddHandle(tether::Handle()).value);
  EXPECT_EQ(0u, handles.size());
  EXPECT_FALSE(handles.TakeHandle(Handle_Data(kInvalidHandleIndex)).is_valid());

  // Room for exactly two arrays: the empty one takes its 8-byte header, and the one with 3
  // elements takes 11 bytes, padded to 16.
  Bytes bytes(24);
  Buffer buffer(bytes.data(), bytes.size());
  Array_Data<uint8_t>* empty = Array_Data<uint8_t>::New(0, &buffer);
  // Starts with content to show that deserializing replaces the old elements, even when the array
  // is empty.
  std::vector<uint8_t> output = {1, 2, 3};
  EXPECT_TRUE(ByteArraySerializer::DeserializeElements(empty, &output, nullptr));
  EXPECT_TRUE(output.empty());

  Array_Data<uint8_t>* three = Array_Data<uint8_t>::New(3, &buffer);
  ByteArraySerializer::SerializeElements({7, 8, 9}, three, nullptr);
  EXPECT_TRUE(ByteArraySerializer::DeserializeElements(three, &output, nullptr));
  EXPECT_EQ((std::vector<uint8_t>{7, 8, 9}), output);
  // The second array sits at offset 8, right behind the empty one. Its num_bytes is 8 + 3 and
  // leaves out the padding.
  EXPECT_EQ(11u, bytes.at<ArrayHeader>(8)->num_bytes);
}

}  // namespace
}  // namespace internal
}  // namespace tether

namespace tether {
namespace test {
namespace {

class SampleRequestTest : public testing::Test {
 protected:
  SampleRequestTest() : observer_(base::Bind(&base::DoNothing)) {}

  // Builds |variant|, lets |corrupt| damage it and validates the result.
  template <typename Corrupt>
  internal::ValidationError Check(uint32_t variant, Corrupt corrupt) {
    const size_t size = SampleRequestSize(variant);
    std::vector<uint64_t> words(size / 8);
    internal::Buffer buffer(words.data(), size);
    BuildSampleRequest(variant, &buffer);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(words.data());
    // The params struct starts at byte 32. Damage is done after building, so the builder has
    // already filled in every size and offset.
    corrupt(reinterpret_cast<Sample_Params_Data*>(bytes + 32));
    observer_.set_last_error(internal::VALIDATION_ERROR_NONE);
    const bool valid = internal::ValidateMessageHeader(bytes, static_cast<uint32_t>(size), nullptr,
                                                       "test") &&
                       ValidateSampleRequest(bytes, static_cast<uint32_t>(size),
                                             kSampleNumHandles, nullptr);
    // For these requests a refusal must come with an error and a success without one. A refusal
    // that records nothing, like the payload case in VersionTwoPayloadAndInterfaceIds, would fail
    // here.
    EXPECT_EQ(valid, observer_.last_error() == internal::VALIDATION_ERROR_NONE);
    return observer_.last_error();
  }

  internal::ValidationErrorObserverForTesting observer_;
};

// The variant acts as four bits that switch optional parts on, so 0 to 15 covers each combination.
TEST_F(SampleRequestTest, EveryVariantBuiltValidates) {
  for (uint32_t variant = 0; variant < 16; ++variant)
    EXPECT_EQ(internal::VALIDATION_ERROR_NONE, Check(variant, [](Sample_Params_Data*) {}));
}

TEST_F(SampleRequestTest, CorruptionsReportTheirError) {
  EXPECT_EQ(internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
            Check(0, [](Sample_Params_Data* p) { p->bytes.offset = 0; }));
  EXPECT_EQ(internal::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
            Check(0, [](Sample_Params_Data* p) { p->handle = internal::Handle_Data(); }));
  EXPECT_EQ(internal::VALIDATION_ERROR_ILLEGAL_HANDLE,
            Check(0, [](Sample_Params_Data* p) { p->handle = internal::Handle_Data(4); }));
  EXPECT_EQ(internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG,
            Check(0, [](Sample_Params_Data* p) { p->choice.tag = 2; }));
  // A size of 0 marks an inline union as null, hence the null pointer error rather than one about
  // its tag.
  EXPECT_EQ(internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
            Check(0, [](Sample_Params_Data* p) { p->choice.size = 0; }));
  EXPECT_EQ(internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER,
            Check(0, [](Sample_Params_Data* p) { p->header.num_bytes = 56; }));
  // Handle 0 is the params' own; the array may not claim it again.
  EXPECT_EQ(internal::VALIDATION_ERROR_ILLEGAL_HANDLE, Check(4, [](Sample_Params_Data* p) {
              p->handles.Get()->storage()[0] = internal::Handle_Data(0);
            }));
  // Variant 4 is used because it carries the handles array. Its elements may not be invalid, so an
  // empty entry is refused.
  EXPECT_EQ(internal::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
            Check(4, [](Sample_Params_Data* p) {
              p->handles.Get()->storage()[1] = internal::Handle_Data();
            }));
  // The inner struct pointed at twice: the second claim overlaps.
  EXPECT_EQ(internal::VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE,
            Check(3, [](Sample_Params_Data* p) { p->choice.data.inner.Set(p->inner.Get()); }));
  // Variant 1 has the inner struct; moving its aligned target by 4 puts it between two 8-byte
  // boundaries.
  EXPECT_EQ(internal::VALIDATION_ERROR_MISALIGNED_OBJECT,
            Check(1, [](Sample_Params_Data* p) { p->inner.offset += 4; }));
}

}  // namespace
}  // namespace test
}  // namespace tether
