/*
 * Checks how the run and run-or-close-pipe values turn into bytes and back. Build serializes a
 * params value into a new message and hands out a pointer to the params struct inside that
 * message's payload; Validates checks the payload, and Deserialize reads the struct into a second
 * value for comparison. The pointer lives only as long as its message, so the tests keep the
 * message in scope while they use the data.
 */
#include "tether/public/interfaces/bindings/interface_control_messages.h"

#include <string.h>

#include <vector>

#include "gtest/gtest.h"
#include "tether/public/cpp/bindings/lib/message_builder.h"

namespace tether {
namespace interface_control {
namespace {

namespace wire = internal;

// Serializes |params| as the payload of a message of |name|.
template <typename Params, typename Data>
Message Build(uint32_t name, const Params& params, Data** data) {
  // The payload size is given here, before anything is written, so GetSerializedSize has to count
  // all the bytes Serialize will take from the buffer.
  tether::internal::MessageBuilder builder(name, 0, wire::GetSerializedSize(params), 0);
  tether::internal::SerializationContext context;
  wire::Serialize(params, builder.buffer(), data, &context);
  // Moving the message out leaves its payload in place, which is why the pointer stored in data
  // still works after the builder is gone.
  return std::move(*builder.message());
}

template <typename Data>
bool Validates(Message* message) {
  tether::internal::ValidationContext context(message->payload(), message->payload_num_bytes(),
                                              0, 0);
  return Data::Validate(message->payload(), &context);
}

std::vector<uint8_t> PayloadBytes(const Message& message) {
  return std::vector<uint8_t>(message.payload(), message.payload() + message.payload_num_bytes());
}

TEST(InterfaceControlMessagesTest, UnionsStartEmptyAndSettingAnotherTagReplacesTheMember) {
  RunOutputPtr output = RunOutput::New();
  EXPECT_TRUE(output->is_query_version_result());
  EXPECT_FALSE(output->get_query_version_result());

  RunInputPtr input = RunInput::New();
  input->set_query_version(QueryVersion::New());
  input->set_flush_for_testing(FlushForTesting::New());
  EXPECT_EQ(RunInput::Tag::FLUSH_FOR_TESTING, input->which());
  // Reading a member that is not the current one gives null here instead of stopping the test.
  EXPECT_FALSE(input->get_query_version());
  EXPECT_TRUE(input->get_flush_for_testing());
}

TEST(InterfaceControlMessagesTest, RunRequestsRoundTrip) {
  for (bool query : {true, false}) {
    RunMessageParams params;
    params.input = RunInput::New();
    if (query)
      params.input->set_query_version(QueryVersion::New());
    else
      params.input->set_flush_for_testing(FlushForTesting::New());
    wire::RunMessageParams_Data* data = nullptr;
    Message message = Build(kRunMessageId, params, &data);
    // The params take 24 bytes, an 8-byte header and a 16-byte inlined union; the chosen member is
    // a struct without fields, so just its 8-byte header follows.
    EXPECT_EQ(24u + 8u, message.payload_num_bytes());
    EXPECT_EQ(query ? 0u : 1u, data->input.tag);
    ASSERT_TRUE(Validates<wire::RunMessageParams_Data>(&message));

    RunMessageParams out;
    ASSERT_TRUE(wire::Deserialize(data, &out, nullptr));
    ASSERT_TRUE(out.input);
    EXPECT_EQ(params.input->which(), out.input->which());
  }
}

TEST(InterfaceControlMessagesTest, ResponseCarriesTheVersionOrSixteenZeroBytes) {
  RunResponseMessageParams with_version;
  with_version.output = RunOutput::New();
  with_version.output->set_query_version_result(QueryVersionResult::New(3));
  wire::RunResponseMessageParams_Data* data = nullptr;
  Message message = Build(kRunMessageId, with_version, &data);
  // Params header, union {size 16, tag 0, pointer 8}, then the result struct.
  const std::vector<uint8_t> expected = {24, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0,
                                         0,  0, 8, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0,
                                         0,  0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
  // The pointer value 8 counts from the pointer field itself: the field is at byte 16, so it leads
  // to byte 24, where the result struct starts; its version 3 is at byte 32.
  EXPECT_EQ(expected, PayloadBytes(message));
  RunResponseMessageParams out;
  ASSERT_TRUE(wire::Deserialize(data, &out, nullptr));
  ASSERT_TRUE(out.output && out.output->get_query_version_result());
  EXPECT_EQ(3u, out.output->get_query_version_result()->version);

  RunResponseMessageParams without_output;
  message = Build(kRunMessageId, without_output, &data);
  std::vector<uint8_t> empty(24, 0);
  empty[0] = 24;
  EXPECT_EQ(empty, PayloadBytes(message));
  // out still holds the first response's output, so this also shows that a null union clears an
  // earlier value.
  ASSERT_TRUE(wire::Deserialize(data, &out, nullptr));
  EXPECT_FALSE(out.output);
}

TEST(InterfaceControlMessagesTest, RequireVersionRoundTrips) {
  RunOrClosePipeMessageParams params;
  params.input = RunOrClosePipeInput::New();
  params.input->set_require_version(RequireVersion::New(7));
  wire::RunOrClosePipeMessageParams_Data* data = nullptr;
  Message message = Build(kRunOrClosePipeMessageId, params, &data);
  // 24 bytes of params plus 16 for RequireVersion: header 8, version 4, padding 4.
  EXPECT_EQ(40u, message.payload_num_bytes());
  ASSERT_TRUE(Validates<wire::RunOrClosePipeMessageParams_Data>(&message));

  RunOrClosePipeMessageParams out;
  ASSERT_TRUE(wire::Deserialize(data, &out, nullptr));
  ASSERT_TRUE(out.input && out.input->get_require_version());
  EXPECT_EQ(7u, out.input->get_require_version()->version);

  // A union without a member fails validation rather than reading nothing.
  RunOrClosePipeMessageParams no_input;
  message = Build(kRunOrClosePipeMessageId, no_input, &data);
  EXPECT_FALSE(Validates<wire::RunOrClosePipeMessageParams_Data>(&message));
}

}  // namespace
}  // namespace interface_control
}  // namespace tether
