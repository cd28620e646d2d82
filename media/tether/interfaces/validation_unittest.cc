// Hand-built messages against the generated validators.

#include <string.h>

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "gtest/gtest.h"
#include "media/tether/interfaces/audio_decoder.tetherm.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"
#include "media/tether/interfaces/decryptor.tetherm.h"
#include "media/tether/interfaces/demuxer_stream.tetherm.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "media/tether/interfaces/renderer.tetherm.h"
#include "tether/public/cpp/bindings/lib/message_builder.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace media {
namespace tetherm {
namespace {

using tether::internal::ValidationError;
using namespace tether::internal;  // The error names.

// Builds messages word by word, so that each rule of the generated validators can be broken alone.
// Ptr and Cat lay out the payload, Build wraps it in a message with a name, flags and real
// handles, and Check passes it to a validator and returns the reported error. The fixture's
// observer is shared by all checks of a test, so it is reset before each one.
constexpr uint32_t kRequest = 0;
constexpr uint32_t kExpectsResponse = 1;
constexpr uint32_t kResponse = 2;
// Stands outside the method ordinals. Its case passes with the payload {0, 0}, which would fail as
// a params header, so such a message is not checked against a method's params.
constexpr uint32_t kControl = 0xFFFFFFFF;

// A pointer field is two words: the forward offset, then 0.
std::vector<uint32_t> Ptr(uint32_t offset) {
  return {offset, 0};
}

// Joins the parts in order without padding. The offsets given to Ptr are worked out by hand from
// the sizes of the parts, so adding or resizing one means working out again each pointer that
// crosses it.
std::vector<uint32_t> Cat(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> words;
  for (const auto& part : parts)
    words.insert(words.end(), part.begin(), part.end());
  return words;
}

// The payload is words.size() * 4 bytes, taken as one block and copied as it is, so the struct
// headers inside are exactly what the caller wrote, wrong sizes included.
tether::Message Build(uint32_t name, uint32_t flags, const std::vector<uint32_t>& words,
                      size_t num_handles) {
  tether::internal::MessageBuilder builder(name, flags, words.size() * 4, 0);
  void* payload = builder.buffer()->Allocate(words.size() * 4);
  memcpy(payload, words.data(), words.size() * 4);
  tether::Message message = std::move(*builder.message());
  // Real handles are attached, but the payload refers to them only by their place in this list.
  // release() gives up ownership, so the pipe going out of scope does not close the handle now in
  // the message.
  for (size_t i = 0; i < num_handles; ++i) {
    tether::MessagePipe pipe;
    message.mutable_handles()->push_back(pipe.handle0.release());
  }
  return message;
}

class TethermValidationTest : public testing::Test {
 protected:
  TethermValidationTest() : observer_(base::Bind(&base::DoNothing)) {}

  // Takes the message by value because Accept() needs a mutable pointer, and a message with
  // handles can only be moved in.
  ValidationError Check(tether::MessageReceiver* validator, tether::Message message) {
    // Without the reset, an error from an earlier case would still be there after a message that
    // passes.
    observer_.set_last_error(VALIDATION_ERROR_NONE);
    bool accepted = validator->Accept(&message);
    // Accepting has to agree with reporting no error, whichever error the caller expects.
    EXPECT_EQ(accepted, observer_.last_error() == VALIDATION_ERROR_NONE);
    return observer_.last_error();
  }

  ValidationErrorObserverForTesting observer_;
};

// The response params of DecryptAndDecodeVideo carrying one frame whose
// handle word is |frame_data|.
std::vector<uint32_t> VideoFrameReply(uint32_t frame_data) {
  // The params take 24 bytes, and the pointer at byte 16 leads 8 further to the frame at 24. The
  // frame's 104 bytes end at 128, where coded_size starts; its pointer sits at 24 + 16 = 40, hence
  // the offset 88. end_of_stream is 1 whatever |frame_data| is, and the validator accepts both
  // frames, so it does not tie the flag to the handle.
  return Cat({
      {24, 0, 0, 0}, Ptr(8),  // status kSuccess; video_frame right after
      // VideoFrame at 24: format, end_of_stream, then the four pointers at
      // 40..64 to the objects at 128, 144, 168 and 184.
      {104, 0, 0, 1}, Ptr(128 - 40), Ptr(144 - 48), Ptr(168 - 56), Ptr(184 - 64),
      {frame_data, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
      {7, 0},                 // release_token
      {16, 0, 2, 2},          // coded_size
      {24, 0, 0, 0, 2, 2},    // visible_rect
      {16, 0, 2, 2},          // natural_size
      {16, 0, 0, 0},          // timestamp
  });
}

TEST_F(TethermValidationTest, GoldenMessages) {
  // The table below keeps plain pointers to these validators, so they are declared first and
  // outlive it.
  DemuxerStreamRequestValidator demuxer_requests;
  DemuxerStreamResponseValidator demuxer_responses;
  DecryptorRequestValidator decryptor_requests;
  DecryptorResponseValidator decryptor_responses;
  AudioDecoderRequestValidator audio_decoder_requests;
  RemoterRequestValidator remoter_requests;
  ContentDecryptionModuleClientRequestValidator cdm_client_requests;
  // Just a struct header, 8 bytes and version 0: the params of a method without arguments.
  const std::vector<uint32_t> kEmpty = {8, 0};

  // The flag is tested before the name: ordinal 3 without the response flag reports the flags, and
  // with it the unknown method. Handle indexes have to rise, so {0, 1} passes while {0, 0} and {1,
  // 0} fail. In the key list case the array starts at byte 40 with slots at 48, 56 and 64. The
  // first leads 24 further to the key at 72, whose id pointer at 80 leads to 96; the slot at 56 is
  // null and gives the error.
  struct Case {
    const char* what;
    tether::MessageReceiver* validator;
    uint32_t name;
    uint32_t flags;
    std::vector<uint32_t> payload;
    size_t num_handles;
    ValidationError expected;
  } cases[] = {
      {"control message", &demuxer_requests, kControl, kRequest, {0, 0}, 0, VALIDATION_ERROR_NONE},
      {"reply method without the flag", &demuxer_requests, 0, kRequest, kEmpty, 0,
       VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS},
      {"one-way method with the flag", &demuxer_requests, 2, kExpectsResponse, kEmpty, 0,
       VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS},
      {"unknown request ordinal", &demuxer_requests, 3, kRequest, kEmpty, 0,
       VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD},
      {"unknown response ordinal", &demuxer_responses, 3, kResponse, kEmpty, 0,
       VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD},
      {"response without the flag", &demuxer_responses, 3, kRequest, kEmpty, 0,
       VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS},
      {"version 0 longer than its size", &demuxer_requests, 1, kExpectsResponse, {16, 0, 0, 0}, 0,
       VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
      {"version 1 longer than its size", &demuxer_requests, 1, kExpectsResponse, {16, 1, 0, 0}, 0,
       VALIDATION_ERROR_NONE},
      {"header shorter than 8", &demuxer_requests, 1, kExpectsResponse, {4, 0}, 0,
       VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
      {"struct past the payload", &demuxer_requests, 1, kExpectsResponse, {16, 0}, 0,
       VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE},
      {"handles in order", &decryptor_requests, 0, kRequest, {16, 0, 0, 1}, 2,
       VALIDATION_ERROR_NONE},
      {"one handle twice", &decryptor_requests, 0, kRequest, {16, 0, 0, 0}, 2,
       VALIDATION_ERROR_ILLEGAL_HANDLE},
      {"handles out of order", &decryptor_requests, 0, kRequest, {16, 0, 1, 0}, 2,
       VALIDATION_ERROR_ILLEGAL_HANDLE},
      {"handle beyond the list", &decryptor_requests, 0, kRequest, {16, 0, 0, 2}, 2,
       VALIDATION_ERROR_ILLEGAL_HANDLE},
      {"invalid required handle", &decryptor_requests, 0, kRequest, {16, 0, 0xFFFFFFFF, 1}, 2,
       VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE},
      {"null required struct", &audio_decoder_requests, 3, kExpectsResponse, {16, 0, 0, 0}, 0,
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"pointer offset of 2^32", &audio_decoder_requests, 3, kExpectsResponse, {16, 0, 0, 1}, 0,
       VALIDATION_ERROR_ILLEGAL_POINTER},
      {"known stop reason", &remoter_requests, 2, kRequest, {16, 0, 5, 0}, 0,
       VALIDATION_ERROR_NONE},
      {"unknown stop reason", &remoter_requests, 2, kRequest, {16, 0, 6, 0}, 0,
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"negative stop reason", &remoter_requests, 2, kRequest, {16, 0, 0xFFFFFFFF, 0}, 0,
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"absent remoting streams", &remoter_requests, 1, kRequest,
       {24, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 0, VALIDATION_ERROR_NONE},
      {"video frame with its buffer", &decryptor_responses, 6, kResponse, VideoFrameReply(0), 1,
       VALIDATION_ERROR_NONE},
      {"end-of-stream frame without a buffer", &decryptor_responses, 6, kResponse,
       VideoFrameReply(0xFFFFFFFF), 0, VALIDATION_ERROR_NONE},
      {"released buffer with its token", &decryptor_requests, 9, kRequest,
       {32, 0, 0, 0, 4096, 0, 7, 0}, 1, VALIDATION_ERROR_NONE},
      {"released buffer without a token", &decryptor_requests, 9, kRequest,
       {24, 0, 0, 0, 4096, 0}, 1, VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
      {"null element of a key list", &cdm_client_requests, 2, kRequest,
       Cat({{32, 0}, Ptr(24), {0, 0}, Ptr(16),      // session_id, bool, keys_info
            {8, 0},                                 // empty session id
            {32, 3}, Ptr(24), Ptr(0), Ptr(0),       // three slots, the second null
            {24, 0}, Ptr(16), {0, 0}, {8, 0}}),     // one key with an empty id
       0, VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (auto& c : cases) {
    // The case's text is printed on a mismatch, and EXPECT lets the remaining cases run.
    EXPECT_EQ(c.expected,
              Check(c.validator, Build(c.name, c.flags, c.payload, c.num_handles)))
        << c.what;
  }
}

TEST_F(TethermValidationTest, NestingDeeperThanOneHundredIsRefused) {
  // OnVideoNaturalSizeChange: one pointer to a Size.
  const std::vector<uint32_t> words = Cat({{16, 0}, Ptr(8), {16, 0, 1, 1}});
  for (int start_depth : {99, 100}) {
    observer_.set_last_error(VALIDATION_ERROR_NONE);
    // Starting at a given depth saves building a hundred nested structs. The one pointer takes the
    // depth from 99 to 100, which is allowed, or from 100 to 101, which is not.
    ValidationContext context(words.data(), words.size() * 4, 0, 0, nullptr, "", start_depth);
    EXPECT_EQ(start_depth == 99,
              internal::RendererClient_OnVideoNaturalSizeChange_Params_Data::Validate(
                  words.data(), &context));
    EXPECT_EQ(start_depth == 99 ? VALIDATION_ERROR_NONE : VALIDATION_ERROR_MAX_RECURSION_DEPTH,
              observer_.last_error());
  }
}

}  // namespace
}  // namespace tetherm
}  // namespace media
