// The bytes the remoting messages take on the wire, which both ends of a
// remoting session must agree on.

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/strings/string_number_conversions.h"
#include "media/base/cdm_key_information.h"
#include "media/base/decoder_buffer.h"
#include "media/base/timestamp_constants.h"
#include "media/remoting/proto/rpc.pb.h"
#include "media/remoting/proto_utils.h"
#include "gtest/gtest.h"

namespace media {
namespace remoting {
namespace {

// Ignores spaces and turns each pair of digits into one byte: "48 01" becomes the digits 4801 and
// then the bytes 0x48 and 0x01. A pair that is not hexadecimal fails the test but does not stop
// the loop.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  std::string digits;
  for (char c : hex) {
    if (c != ' ')
      digits.push_back(c);
  }
  // The i + 1 bound keeps substr() to whole pairs; a lone last digit is dropped.
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    uint32_t value = 0;
    EXPECT_TRUE(base::HexStringToUInt(digits.substr(i, 2), &value)) << hex;
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

// The inverse of FromHex() for text in one fixed form: upper-case digits, two per byte, one space
// between bytes. The table's strings must keep to that form, since they are compared as text.
std::string ToHex(const std::string& bytes) {
  std::string hex;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i)
      hex += " ";
    hex += base::HexEncode(bytes.data() + i, 1);
  }
  return hex;
}

std::string ToString(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

scoped_refptr<DecoderBuffer> ReadFrame(const std::string& frame) {
  return ByteArrayToDecoderBuffer(reinterpret_cast<const uint8_t*>(frame.data()),
                                  static_cast<uint32_t>(frame.size()));
}

template <typename Message>
bool Parse(const std::string& bytes, Message* message) {
  // ParseFromArray() clears the message first, so a message can be reused without traces of an
  // earlier parse.
  return message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
}

// Parses |golden| and writes it again: unknown fields and values must come
// back unchanged.
template <typename Message>
std::string Reserialize(const std::string& golden) {
  // Works for proto2 messages because they keep what they do not recognise as unknown fields and
  // write it out again.
  Message message;
  EXPECT_TRUE(Parse(golden, &message));
  return message.SerializeAsString();
}

// One row of the table: the bytes as text, a writer that must produce them and a reader that must
// understand them. Both are plain function pointers, so a row's lambdas cannot capture and get the
// golden bytes as an argument.
struct GoldenCase {
  const char* what;
  const char* hex;
  // What the writer makes; given the golden bytes for the rows that start
  // from them.
  std::string (*write)(const std::string& golden);
  // Whether a reader of the golden bytes sees what the row stands for.
  bool (*read)(const std::string& golden);
};

// A field starts with a tag, the field number times 8 plus the wire type. In the first row 0x48 is
// 72, or 9 * 8 + 0: field 9 as a varint, followed by 1 for true. A changed field number or type
// therefore changes these bytes.
const GoldenCase kGoldenCases[] = {
    {"end-of-stream DecoderBuffer", "48 01",
     [](const std::string&) {
       pb::DecoderBuffer message;
       message.set_is_eos(true);
       return message.SerializeAsString();
     },
     [](const std::string& golden) {
       pb::DecoderBuffer message;
       // The timestamp must be absent, not merely zero: a proto2 field that was not set takes no
       // bytes.
       return Parse(golden, &message) && message.is_eos() && !message.has_timestamp_usec();
     }},
    {"video profile -1 is a ten-byte varint", "18 FF FF FF FF FF FF FF FF FF 01",
     [](const std::string&) {
       // A negative enum value is sign-extended to 64 bits before encoding. A varint holds 7 bits
       // per byte, so nine bytes carry 63 bits and a tenth, 01, carries the last.
       pb::VideoDecoderConfig message;
       message.set_profile(pb::VideoDecoderConfig::VIDEO_CODEC_PROFILE_UNKNOWN);
       return message.SerializeAsString();
     },
     [](const std::string& golden) {
       pb::VideoDecoderConfig message;
       return Parse(golden, &message) && message.has_profile() && message.profile() == -1;
     }},
    {"resolved promise", "20 01",
     [](const std::string&) {
       pb::CdmPromise message;
       ConvertCdmPromiseToProto(CdmPromiseResult::SuccessResult(), &message);
       return message.SerializeAsString();
     },
     [](const std::string& golden) {
       pb::CdmPromise message;
       CdmPromiseResult result;
       return Parse(golden, &message) && ConvertProtoToCdmPromise(message, &result) &&
              result.success();
     }},
    {"resolved promise in the envelope", "C2 25 02 20 01",
     [](const std::string&) {
       // The tag takes two bytes here: C2 25 is 0x42 + 0x25 * 128 = 4802, or 600 * 8 + 2, field
       // 600 with a length. The length 2 follows, then the same two bytes as in the row above.
       pb::RpcMessage message;
       ConvertCdmPromiseToProto(CdmPromiseResult::SuccessResult(), message.mutable_cdm_promise());
       return message.SerializeAsString();
     },
     [](const std::string& golden) {
       pb::RpcMessage message;
       CdmPromiseResult result;
       return Parse(golden, &message) &&
              ConvertProtoToCdmPromiseWithCdmIdSessionId(message, &result, nullptr, nullptr) &&
              result.success();
     }},
    {"rejection writes its zero and empty fields", "20 00 28 02 30 00 3A 00",
     [](const std::string&) {
       // Fields that were set are written even when they hold zero or an empty string, so 30 00
       // and 3A 00 appear in the output.
       pb::CdmPromise message;
       ConvertCdmPromiseToProto(CdmPromiseResult(CdmPromise::INVALID_ACCESS_ERROR, 0, ""),
                                &message);
       return message.SerializeAsString();
     },
     [](const std::string& golden) {
       pb::CdmPromise message;
       CdmPromiseResult result;
       // The has_ checks tell a system code of 0 and an empty message apart from fields that were
       // never sent.
       return Parse(golden, &message) && ConvertProtoToCdmPromise(message, &result) &&
              !result.success() && result.exception() == CdmPromise::INVALID_ACCESS_ERROR &&
              message.has_system_code() && message.has_error_message();
     }},
    {"key information with a zero byte in its id", "0A 02 00 01 10 06 18 AC 02",
     [](const std::string&) {
       // The explicit length 2 matters: without it the string would end at its first zero byte and
       // the id would be empty. The system code 300 becomes AC 02, which is 44 + 2 * 128.
       CdmKeysInfo keys;
       keys.push_back(std::make_unique<CdmKeyInformation>(std::string("\x00\x01", 2),
                                                          CdmKeyInformation::RELEASED, 300));
       pb::CdmClientOnSessionKeysChange message;
       ConvertCdmKeyInfoToProto(keys, &message);
       // Writes the single entry, not the list around it, so the golden bytes carry no list tag or
       // length. The reader matches this by parsing into a newly added entry.
       return message.key_information(0).SerializeAsString();
     },
     [](const std::string& golden) {
       pb::CdmClientOnSessionKeysChange message;
       if (!Parse(golden, message.add_key_information()))
         return false;
       CdmKeysInfo keys;
       ConvertProtoToCdmKeyInfo(message, &keys);
       return keys.size() == 1 && keys[0]->key_id == std::vector<uint8_t>{0, 1} &&
              keys[0]->status == CdmKeyInformation::RELEASED && keys[0]->system_code == 300;
     }},
    {"expiry update as a little-endian double", "0A 01 73 11 00 00 00 00 00 00 F8 3F",
     [](const std::string&) {
       // 1.5 has an exact binary form, 0x3FF8000000000000, and is stored lowest byte first, so the
       // row ends in F8 3F.
       pb::CdmClientOnSessionExpirationUpdate message;
       message.set_session_id("s");
       message.set_expiry_time(1.5);
       return message.SerializeAsString();
     },
     [](const std::string& golden) {
       pb::CdmClientOnSessionExpirationUpdate message;
       return Parse(golden, &message) && message.session_id() == "s" &&
              message.expiry_time() == 1.5;
     }},
    {"default envelope", "",
     [](const std::string&) { return pb::RpcMessage().SerializeAsString(); },
     [](const std::string& golden) {
       pb::RpcMessage message;
       return Parse(golden, &message) && !message.has_handle() && !message.has_proc() &&
              message.rpc_oneof_case() == pb::RpcMessage::RPC_ONEOF_NOT_SET;
     }},
    {"proc 999 parses as absent and is written back", "10 E7 07",
     Reserialize<pb::RpcMessage>,
     [](const std::string& golden) {
       // E7 07 is 103 + 7 * 128 = 999, which the enum does not list. Proto2 files such a value
       // under the unknown fields: has_proc() is false and proc() gives its default, while writing
       // the message brings the value back.
       pb::RpcMessage message;
       return Parse(golden, &message) && !message.has_proc() && message.proc() == 0;
     }},
    {"exception 7 parses as absent and is written back", "28 07",
     Reserialize<pb::CdmPromise>,
     [](const std::string& golden) {
       pb::CdmPromise message;
       return Parse(golden, &message) && !message.has_exception() && message.exception() == 0;
     }},
    {"a negative exception parses as absent", "28 FF FF FF FF FF FF FF FF FF 01",
     Reserialize<pb::CdmPromise>,
     [](const std::string& golden) {
       // The ten bytes are -1, sign-extended as in the video profile row; here the enum does not
       // list it, so the field reads as absent.
       pb::CdmPromise message;
       return Parse(golden, &message) && !message.has_exception();
     }},
    {"audio codec 17 parses as the unknown codec", "08 11",
     Reserialize<pb::AudioDecoderConfig>,
     [](const std::string& golden) {
       // 0x11 is 17. A reader whose enum lacks that codec gets the field's default, so it sees an
       // unknown codec and not a wrong one.
       pb::AudioDecoderConfig message;
       return Parse(golden, &message) && !message.has_codec() &&
              message.codec() == pb::AudioDecoderConfig::kUnknownAudioCodec;
     }},
    {"an unknown field leaves the known ones alone and follows them", "48 01 50 05",
     [](const std::string&) { return Reserialize<pb::DecoderBuffer>(FromHex("50 05 48 01")); },
     [](const std::string& golden) {
       // The writer's input has the unknown field 10 first, as 50 05. Known fields are written
       // before unknown ones, so the golden bytes hold the same two fields in the other order.
       pb::DecoderBuffer message;
       return Parse(golden, &message) && message.is_eos() && !message.has_timestamp_usec();
     }},
    {"handle -1 is a ten-byte varint", "08 FF FF FF FF FF FF FF FF FF 01",
     [](const std::string&) {
       // -1 is kInvalidRpcHandle. A negative int32 is sign-extended to 64 bits as well, so it
       // costs ten bytes where a small positive handle costs one.
       pb::RpcMessage message;
       message.set_handle(-1);
       return message.SerializeAsString();
     },
     [](const std::string& golden) {
       pb::RpcMessage message;
       return Parse(golden, &message) && message.handle() == -1;
     }},
    {"end-of-stream frame", "00 00 02 48 01 00 00 00 00",
     [](const std::string&) {
       // The bytes 48 01 are the end-of-stream message of the first row, and the 02 before them is
       // its length.
       return ToString(DecoderBufferToByteArray(*DecoderBuffer::CreateEOSBuffer()));
     },
     [](const std::string& golden) {
       scoped_refptr<DecoderBuffer> buffer = ReadFrame(golden);
       // Tests the pointer first, so that a frame which yields no buffer fails the row and does
       // not crash the test.
       return buffer && buffer->end_of_stream();
     }},
    {"frame of an empty buffer at time zero",
     "00 00 15 08 00 10 00 18 00 28 00 30 00 38 80 80 80 80 80 80 80 80 80 01 00 00 00 00",
     [](const std::string&) {
       // Zero times and discard padding; the splice timestamp is kNoTimestamp.
       scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(0));
       // The 15 is the message's length, 21 bytes. Its last field holds kNoTimestamp: nine varint
       // bytes of 80 supply 63 zero bits and the final 01 sets bit 63, which is the smallest
       // int64. The zero times are written because they were set.
       return ToString(DecoderBufferToByteArray(*buffer));
     },
     [](const std::string& golden) {
       scoped_refptr<DecoderBuffer> buffer = ReadFrame(golden);
       return buffer && !buffer->end_of_stream() && buffer->data_size() == 0 &&
              buffer->splice_timestamp() == kNoTimestamp;
     }},
};

// Checks the two directions separately: a writer and a reader that changed together would still
// agree with each other, but not with the fixed bytes.
TEST(RpcWireFormatTest, GoldenBytes) {
  for (const GoldenCase& c : kGoldenCases) {
    SCOPED_TRACE(c.what);
    const std::string golden = FromHex(c.hex);
    // Compares hex text, not raw bytes, so that a failure prints something readable.
    EXPECT_EQ(c.hex, ToHex(c.write(golden)));
    EXPECT_TRUE(c.read(golden));
  }
}

TEST(RpcWireFormatTest, OneArgumentAtATime) {
  pb::RpcMessage message;
  message.set_integer_value(7);
  message.set_double_value(2.5);
  EXPECT_EQ(pb::RpcMessage::kDoubleValue, message.rpc_oneof_case());
  // An inactive oneof member reads as its default; the 7 was discarded when the double was set.
  EXPECT_EQ(0, message.integer_value());

  // On the wire the member that comes last wins.
  pb::RpcMessage parsed;
  // 18 07 is integer_value 7, since 0x18 is 3 * 8 + 0. Joining two serialised messages gives one
  // valid message, which makes it possible to send both members.
  ASSERT_TRUE(Parse(FromHex("18 07") + message.SerializeAsString(), &parsed));
  EXPECT_EQ(pb::RpcMessage::kDoubleValue, parsed.rpc_oneof_case());
  ASSERT_TRUE(Parse(message.SerializeAsString() + FromHex("18 07"), &parsed));
  EXPECT_EQ(pb::RpcMessage::kIntegerValue, parsed.rpc_oneof_case());
  EXPECT_EQ(7, parsed.integer_value());
}

TEST(RpcWireFormatTest, VideoProfileDefaultsToUnknown) {
  pb::VideoDecoderConfig message;
  EXPECT_EQ(pb::VideoDecoderConfig::VIDEO_CODEC_PROFILE_UNKNOWN, message.profile());
  // Gives Clear() something to undo. The field then goes back to its default of -1, not to zero,
  // and takes no bytes.
  message.set_profile(pb::VideoDecoderConfig::VP8PROFILE_ANY);
  message.Clear();
  EXPECT_EQ(-1, message.profile());
  EXPECT_EQ(0u, message.ByteSizeLong());
}

// SharedSession::OnMessageFromSink() shuts the session down when parsing fails, so it matters
// which bytes count as malformed. 0x0C is 1 * 8 + 4, and wire type 4 ends a group that was never
// begun.
TEST(RpcWireFormatTest, MalformedBytesDoNotParse) {
  const char* const kMalformed[] = {
      "08",           // a varint cut short
      "42 05 08 01",  // a length past the end
      "0C",           // an end-group tag that closes nothing
  };
  for (const char* hex : kMalformed) {
    pb::RpcMessage message;
    EXPECT_FALSE(Parse(FromHex(hex), &message)) << hex;
  }
}

// The full names use dots for the package and for nesting, while the generated C++ class joins
// nested names with an underscore.
TEST(RpcWireFormatTest, TypeNames) {
  EXPECT_EQ("media.remoting.pb.RpcMessage", pb::RpcMessage().GetTypeName());
  EXPECT_EQ("media.remoting.pb.DecryptConfig.SubSample",
            pb::DecryptConfig_SubSample().GetTypeName());
}

}  // namespace
}  // namespace remoting
}  // namespace media
