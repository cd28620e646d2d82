/*
 * Checks the conversions between media objects and remoting's messages, often by sending an object
 * out and back and comparing the two. Data-pipe frames are read through ReadFrame, fed either by
 * DecoderBufferToByteArray or, for headers that function does not produce, by MakeFrame around a
 * message filled in by hand. Configs, promises and keys need no frame and pass through a pb
 * message alone. Other tests play a peer that sends cut frames, absent fields or extreme numbers,
 * and pin down which of these fall back to defaults and which give a null buffer or a false
 * return.
 */
#include "media/remoting/proto_utils.h"

#include <stdint.h>
#include <string.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/big_endian.h"
#include "media/base/cdm_key_information.h"
#include "media/base/decrypt_config.h"
#include "media/base/test_helpers.h"
#include "media/base/timestamp_constants.h"
#include "gtest/gtest.h"

namespace media {
namespace remoting {

namespace {

// The ASSERT macros return from this helper, not from the test that calls it: after a mismatch the
// remaining fields are skipped but the caller goes on.
void VerifyCdmPromiseResultsEqual(const CdmPromiseResult& cdm1, const CdmPromiseResult& cdm2) {
  ASSERT_EQ(cdm1.success(), cdm2.success());
  ASSERT_EQ(cdm1.exception(), cdm2.exception());
  ASSERT_EQ(cdm1.system_code(), cdm2.system_code());
  ASSERT_EQ(cdm1.error_message(), cdm2.error_message());
}

// The reader takes a 32-bit size, so the cast needs frames below 4 GiB, which those made here are
// by far.
scoped_refptr<DecoderBuffer> ReadFrame(const std::vector<uint8_t>& frame) {
  return ByteArrayToDecoderBuffer(frame.data(), static_cast<uint32_t>(frame.size()));
}

// A frame around any message, also those the writer never makes.
std::vector<uint8_t> MakeFrame(const pb::DecoderBuffer& message, uint32_t payload_size) {
  const std::string header = message.SerializeAsString();
  // The 7 bytes are the leading zero, the 16-bit header length and the 32-bit payload length. The
  // payload is never written below: it stays at the zeros the vector starts with. An empty message
  // with a payload of 3 gives 10 bytes: 0, then 0 0, then 0 0 0 3, then three zeros.
  std::vector<uint8_t> frame(7 + header.size() + payload_size, 0);
  base::BigEndianWriter writer(reinterpret_cast<char*>(frame.data()), frame.size());
  // The && runs the writes from left to right, which sets the order of the fields, and stops at
  // the first that does not fit. The cast needs a header of at most 65,535 bytes.
  EXPECT_TRUE(writer.WriteU8(0) && writer.WriteU16(static_cast<uint16_t>(header.size())) &&
              writer.WriteBytes(header.data(), header.size()) && writer.WriteU32(payload_size));
  return frame;
}

// A buffer with data byte i equal to i modulo 256.
scoped_refptr<DecoderBuffer> MakeBuffer(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i)
    data[i] = static_cast<uint8_t>(i);
  return DecoderBuffer::CopyFrom(data.data(), data.size());
}

}  // namespace

// Holds no set-up: each test makes its own buffers and messages, so their order does not matter.
class ProtoUtilsTest : public testing::Test {};

// An end-of-stream buffer has no payload or times to compare, so the flag is what has to survive
// the trip.
TEST_F(ProtoUtilsTest, PassEOSDecoderBuffer) {
  scoped_refptr<DecoderBuffer> output_buffer =
      ReadFrame(DecoderBufferToByteArray(*DecoderBuffer::CreateEOSBuffer()));
  ASSERT_TRUE(output_buffer);
  EXPECT_TRUE(output_buffer->end_of_stream());
}

TEST_F(ProtoUtilsTest, PassValidDecoderBuffer) {
  // sizeof counts the terminating zero too, so the side data is 3 bytes long.
  const uint8_t kSideData[] = "XX";
  scoped_refptr<DecoderBuffer> input_buffer = MakeBuffer(171);
  input_buffer->CopySideDataFrom(kSideData, sizeof(kSideData));
  input_buffer->set_timestamp(base::TimeDelta::FromMicroseconds(5000));
  input_buffer->set_duration(base::TimeDelta::FromMicroseconds(33));
  input_buffer->set_is_key_frame(true);
  // Front and back differ, so that a swap of the two would show. The subsample entries below
  // differ for the same reason.
  input_buffer->set_discard_padding(DecoderBuffer::DiscardPadding(
      base::TimeDelta::FromMicroseconds(1), base::TimeDelta::FromMicroseconds(2)));
  input_buffer->set_splice_timestamp(base::TimeDelta::FromMicroseconds(4000));
  // The IV has 16 bytes because the reader admits no other length but zero.
  input_buffer->set_decrypt_config(std::make_unique<DecryptConfig>(
      "key", std::string(16, 'i'),
      std::vector<SubsampleEntry>{SubsampleEntry(2, 10), SubsampleEntry(3, 20)}));

  scoped_refptr<DecoderBuffer> output_buffer =
      ReadFrame(DecoderBufferToByteArray(*input_buffer));

  // Asserted rather than expected, since the lines below dereference the buffer.
  ASSERT_TRUE(output_buffer);
  EXPECT_FALSE(output_buffer->end_of_stream());
  EXPECT_TRUE(output_buffer->is_key_frame());
  EXPECT_EQ(base::TimeDelta::FromMicroseconds(5000), output_buffer->timestamp());
  ASSERT_EQ(171u, output_buffer->data_size());
  ASSERT_EQ(sizeof(kSideData), output_buffer->side_data_size());
  // Every field, the subsamples in order.
  EXPECT_TRUE(output_buffer->MatchesForTesting(*input_buffer));
}

// kNoTimestamp is the smallest TimeDelta, thus a negative number on the wire. As a duration it
// must still be let through, although a plain negative such as -1 is refused.
TEST_F(ProtoUtilsTest, TimeSentinelsPassUnchanged) {
  scoped_refptr<DecoderBuffer> input_buffer = MakeBuffer(4);
  input_buffer->set_timestamp(kNoTimestamp);
  input_buffer->set_duration(kNoTimestamp);
  scoped_refptr<DecoderBuffer> output_buffer =
      ReadFrame(DecoderBufferToByteArray(*input_buffer));
  ASSERT_TRUE(output_buffer);
  EXPECT_EQ(kNoTimestamp, output_buffer->timestamp());
  EXPECT_EQ(kNoTimestamp, output_buffer->duration());
}

TEST_F(ProtoUtilsTest, ReaderRefusesMalformedFrames) {
  const std::vector<uint8_t> frame = DecoderBufferToByteArray(*MakeBuffer(16));

  // The first byte of a frame must be 0. The rest of this copy is unchanged, so that byte alone
  // causes the refusal.
  std::vector<uint8_t> leading_one = frame;
  leading_one[0] = 1;
  EXPECT_FALSE(ReadFrame(leading_one));
  // With a size of 0 the reader has to give up before it touches the pointer.
  EXPECT_FALSE(ByteArrayToDecoderBuffer(nullptr, 0));

  // Cut anywhere before the end of its payload.
  for (size_t size = 0; size < frame.size(); ++size)
    EXPECT_FALSE(ByteArrayToDecoderBuffer(frame.data(), static_cast<uint32_t>(size))) << size;

  // The N bytes are not a message: a length-delimited field running past
  // them.
  const std::vector<uint8_t> not_a_message = {0, 0, 2, 0x42, 0x05, 0, 0, 0, 0};
  // The framing around the message is sound: a length of 2, two bytes, then a payload length of 0.
  // So it is the parse that has to refuse it.
  EXPECT_FALSE(ReadFrame(not_a_message));

  // Bytes after the payload belong to the next frame.
  std::vector<uint8_t> followed = frame;
  // The payload length in the frame, not the size of the input, decides where the buffer ends:
  // with one byte more, the data is still 16 bytes.
  followed.push_back(0xAB);
  scoped_refptr<DecoderBuffer> buffer = ReadFrame(followed);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(16u, buffer->data_size());
}

// Headers the writer never makes but a peer may send.
TEST_F(ProtoUtilsTest, ReaderAppliesOnlyWhatTheHeaderHolds) {
  // Each case pairs a function that fills in the header with one that judges the buffer read. The
  // lambdas capture nothing, which is what lets them convert to plain function pointers.
  struct {
    const char* what;
    void (*fill)(pb::DecoderBuffer*);
    bool (*check)(const DecoderBuffer&);
  } const kCases[] = {
      {"no fields: the buffer's own defaults", [](pb::DecoderBuffer*) {},
       [](const DecoderBuffer& b) {
         // An absent splice timestamp has to stay kNoTimestamp. Reading the field without testing
         // for its presence would give 0, which is a real time.
         return b.splice_timestamp() == kNoTimestamp && !b.is_key_frame() &&
                b.discard_padding() == DecoderBuffer::DiscardPadding() && !b.side_data_size();
       }},
      {"back discard alone",
       [](pb::DecoderBuffer* m) { m->set_back_discard_usec(7); },
       [](const DecoderBuffer& b) {
         // The absent front half reads as zero. One half being present is enough for the pair to
         // be set.
         return b.discard_padding() ==
                DecoderBuffer::DiscardPadding(base::TimeDelta(),
                                              base::TimeDelta::FromMicroseconds(7));
       }},
      {"front discard alone",
       [](pb::DecoderBuffer* m) { m->set_front_discard_usec(7); },
       [](const DecoderBuffer& b) {
         return b.discard_padding() ==
                DecoderBuffer::DiscardPadding(base::TimeDelta::FromMicroseconds(7),
                                              base::TimeDelta());
       }},
      {"a decrypt config without an IV is none",
       [](pb::DecoderBuffer* m) { m->mutable_decrypt_config()->set_key_id("key"); },
       [](const DecoderBuffer& b) { return !b.decrypt_config(); }},
      {"a decrypt config without a key id is none",
       [](pb::DecoderBuffer* m) { m->mutable_decrypt_config()->set_iv(std::string(16, 'i')); },
       [](const DecoderBuffer& b) { return !b.decrypt_config(); }},
      {"an empty IV and no subsamples",
       [](pb::DecoderBuffer* m) {
         // Setting the IV makes the field present even without content, which is what separates
         // this case from the one with no IV, where the whole config is dropped.
         m->mutable_decrypt_config()->set_key_id("key");
         m->mutable_decrypt_config()->set_iv("");
       },
       [](const DecoderBuffer& b) {
         return b.decrypt_config() && b.decrypt_config()->iv().empty() &&
                b.decrypt_config()->subsamples().empty();
       }},
      {"a timestamp far in the past",
       [](pb::DecoderBuffer* m) { m->set_timestamp_usec(std::numeric_limits<int64_t>::min() + 1); },
       [](const DecoderBuffer& b) {
         // One above the value of kNoTimestamp, so it must come through as an ordinary time and
         // not be taken for the sentinel.
         return b.timestamp().InMicroseconds() == std::numeric_limits<int64_t>::min() + 1;
       }},
      {"the end-of-stream flag wins over every other field",
       [](pb::DecoderBuffer* m) {
         // A negative duration on its own gets a frame refused. Here the flag must be looked at
         // first, so that the other fields are not applied at all.
         m->set_is_eos(true);
         m->set_duration_usec(-5);
         m->mutable_decrypt_config()->set_key_id("");
         m->mutable_decrypt_config()->set_iv("");
       },
       [](const DecoderBuffer& b) { return b.end_of_stream(); }},
  };
  for (const auto& c : kCases) {
    // The cases share the assertions below, so the trace is what tells which one failed.
    SCOPED_TRACE(c.what);
    pb::DecoderBuffer message;
    c.fill(&message);
    scoped_refptr<DecoderBuffer> buffer = ReadFrame(MakeFrame(message, 3));
    // A null buffer ends the whole test here, leaving later cases unrun, because the check needs a
    // buffer to look at.
    ASSERT_TRUE(buffer);
    EXPECT_TRUE(c.check(*buffer));
  }
}

// The media buffer refuses these with a fatal check; a peer's frame must not
// end the process.
TEST_F(ProtoUtilsTest, ReaderRefusesBuffersTheMediaLibraryDoesNotAdmit) {
  // No check function is needed in this table: the one expected outcome is a null buffer.
  struct {
    const char* what;
    void (*fill)(pb::DecoderBuffer*);
  } const kCases[] = {
      {"negative duration", [](pb::DecoderBuffer* m) { m->set_duration_usec(-1); }},
      {"infinite duration",
       [](pb::DecoderBuffer* m) {
         // The infinite duration is the largest TimeDelta and travels as an ordinary 64-bit
         // number, so the reader has to recognise it by value.
         m->set_duration_usec(kInfiniteDuration.InMicroseconds());
       }},
      {"empty key id",
       [](pb::DecoderBuffer* m) {
         // The IV has a valid length, which leaves the key id as the sole ground for refusal. The
         // two cases after this one turn it round: a good key id with an IV too short or too long.
         m->mutable_decrypt_config()->set_key_id("");
         m->mutable_decrypt_config()->set_iv(std::string(16, 'i'));
       }},
      {"IV of 8 bytes",
       [](pb::DecoderBuffer* m) {
         m->mutable_decrypt_config()->set_key_id("key");
         m->mutable_decrypt_config()->set_iv(std::string(8, 'i'));
       }},
      {"IV of 17 bytes",
       [](pb::DecoderBuffer* m) {
         m->mutable_decrypt_config()->set_key_id("key");
         m->mutable_decrypt_config()->set_iv(std::string(17, 'i'));
       }},
  };
  for (const auto& c : kCases) {
    pb::DecoderBuffer message;
    c.fill(&message);
    // EXPECT lets the loop go on, so one run reports each case that fails.
    EXPECT_FALSE(ReadFrame(MakeFrame(message, 0))) << c.what;
  }
}

// The frame's length field has 16 bits: a longer header would keep only the
// low bits of its length and the reader would take its tail for the payload.
TEST_F(ProtoUtilsTest, WriterRefusesAHeaderLongerThanItsLengthField) {
  // An empty buffer's header holds 12 bytes of times and flags; side data
  // of S bytes adds a tag, a three-byte length and S, so 65,519 bytes fill
  // the field exactly.
  const size_t kLargestSideData = 65519;
  // Both sides of the limit: 12 + 1 + 3 + 65,519 is 65,535, the largest 16-bit number, and one
  // byte more no longer fits.
  for (size_t side_data_size : {kLargestSideData, kLargestSideData + 1}) {
    SCOPED_TRACE(side_data_size);
    scoped_refptr<DecoderBuffer> buffer = MakeBuffer(5);
    // Left unset, the splice timestamp would be kNoTimestamp, whose varint takes ten bytes where 0
    // takes one. The header would grow by nine bytes and the sum above would not hold.
    buffer->set_splice_timestamp(base::TimeDelta());
    const std::vector<uint8_t> side_data(side_data_size, 0x5A);
    buffer->CopySideDataFrom(side_data.data(), side_data.size());

    const std::vector<uint8_t> frame = DecoderBufferToByteArray(*buffer);

    if (side_data_size == kLargestSideData) {
      // 65,535 bytes of header, 7 of framing and 5 of payload make 65,547.
      ASSERT_EQ(kMaxFrameHeaderSize + 7 + 5, frame.size());
      EXPECT_EQ(0xFF, frame[1]);
      EXPECT_EQ(0xFF, frame[2]);
      scoped_refptr<DecoderBuffer> output_buffer = ReadFrame(frame);
      ASSERT_TRUE(output_buffer);
      EXPECT_TRUE(output_buffer->MatchesForTesting(*buffer));
    } else {
      // This header has 65,536 bytes, or 0x10000, whose low 16 bits are 0. A frame written
      // regardless would announce an empty header, so the writer returns no bytes.
      EXPECT_TRUE(frame.empty());
    }
  }
}

TEST_F(ProtoUtilsTest, AudioDecoderConfigConversionTest) {
  const char kExtraData[] = "ACEG";
  // The end pointer leaves out the terminating zero of the literal, so the extra data is exactly 4
  // bytes.
  const std::vector<uint8_t> extra_data(kExtraData, kExtraData + 4);
  AudioDecoderConfig audio_config(
      kCodecAAC, kSampleFormatF32, CHANNEL_LAYOUT_MONO, 48000, extra_data,
      EncryptionScheme(EncryptionScheme::CIPHER_MODE_AES_CTR, EncryptionScheme::Pattern(20, 40)));
  // The converter requires a valid config, so a mistake in the values above is reported here and
  // not as a failed conversion.
  ASSERT_TRUE(audio_config.IsValidConfig());

  pb::AudioDecoderConfig audio_message;
  ConvertAudioDecoderConfigToProto(audio_config, &audio_message);
  AudioDecoderConfig audio_output_config;
  ASSERT_TRUE(ConvertProtoToAudioDecoderConfig(audio_message, &audio_output_config));
  ASSERT_TRUE(audio_config.Matches(audio_output_config));
}

TEST_F(ProtoUtilsTest, VideoDecoderConfigConversionTest) {
  // One clear and one encrypted stream, since the writer treats the encryption scheme differently
  // for the two.
  for (const VideoDecoderConfig& video_config :
       {TestVideoConfig::Normal(), TestVideoConfig::NormalEncrypted()}) {
    ASSERT_TRUE(video_config.IsValidConfig());
    // A fresh message on each pass, so that a scheme set for one config cannot linger into the
    // next.
    pb::VideoDecoderConfig video_message;
    ConvertVideoDecoderConfigToProto(video_config, &video_message);
    // The scheme travels only for an encrypted stream.
    EXPECT_EQ(video_config.is_encrypted(), video_message.has_encryption_scheme());
    VideoDecoderConfig video_output_config;
    ASSERT_TRUE(ConvertProtoToVideoDecoderConfig(video_message, &video_output_config));
    EXPECT_TRUE(video_config.Matches(video_output_config));
  }
}

TEST_F(ProtoUtilsTest, ConfigsFromAPeerAreJudgedNotTrusted) {
  pb::AudioDecoderConfig audio_message;
  AudioDecoderConfig audio_config;
  // Every field absent: a config, but not a valid one.
  EXPECT_FALSE(ConvertProtoToAudioDecoderConfig(audio_message, &audio_config));
  // The remaining fields get good values, so that the sample rate decides the outcome in the loop
  // below.
  audio_message.set_codec(pb::AudioDecoderConfig::kCodecOpus);
  audio_message.set_sample_format(pb::AudioDecoderConfig::kSampleFormatF32);
  audio_message.set_channel_layout(pb::AudioDecoderConfig::CHANNEL_LAYOUT_STEREO);
  for (int rate : {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()}) {
    audio_message.set_samples_per_second(rate);
    EXPECT_FALSE(ConvertProtoToAudioDecoderConfig(audio_message, &audio_config)) << rate;
  }

  pb::VideoDecoderConfig video_message;
  VideoDecoderConfig video_config;
  EXPECT_FALSE(ConvertProtoToVideoDecoderConfig(video_message, &video_config));
  // Starting from a message that converts to a valid config means that the refusals below come
  // from the geometry changed in the loop.
  ConvertVideoDecoderConfigToProto(TestVideoConfig::Normal(), &video_message);
  // The extremes matter beyond their sign: with x at the largest int, the right edge of the
  // visible rect lies outside the range of an int, so the validity check has to cope with sums
  // that do not fit.
  for (int extent : {std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(extent);
    // The changes go into a copy, which leaves the good message intact for the next value.
    pb::VideoDecoderConfig message = video_message;
    message.mutable_coded_size()->set_width(extent);
    message.mutable_visible_rect()->set_x(extent);
    message.mutable_visible_rect()->set_height(extent);
    message.mutable_natural_size()->set_height(extent);
    EXPECT_FALSE(ConvertProtoToVideoDecoderConfig(message, &video_config));
  }
}

TEST_F(ProtoUtilsTest, PipelineStatisticsConversion) {
  pb::PipelineStatistics pb_stats;
  // The six values all differ, so a counter copied into the wrong field shows up in the
  // comparison.
  pb_stats.set_audio_bytes_decoded(123);
  pb_stats.set_video_bytes_decoded(456);
  pb_stats.set_video_frames_decoded(789);
  pb_stats.set_video_frames_dropped(21);
  pb_stats.set_audio_memory_usage(32);
  pb_stats.set_video_memory_usage(43);

  PipelineStatistics original;
  original.audio_bytes_decoded = 123u;
  original.video_bytes_decoded = 456u;
  original.video_frames_decoded = 789u;
  original.video_frames_dropped = 21u;
  original.audio_memory_usage = 32;
  original.video_memory_usage = 43;
  // The message has no such field, and the converter fills in the largest duration rather than
  // leaving whatever the caller had there.
  original.video_average_keyframe_distance = base::TimeDelta::Max();

  // Every byte of the output is written, the distance the message does not
  // carry included.
  PipelineStatistics converted;
  // The pattern stands in for stale memory. A field later added to PipelineStatistics but not set
  // by the converter would keep bytes of 0x32 and fail the memcmp, which takes in the whole
  // struct.
  memset(static_cast<void*>(&converted), 0x32, sizeof(converted));
  ConvertProtoToPipelineStatistics(pb_stats, &converted);
  EXPECT_EQ(0, memcmp(&original, &converted, sizeof(converted)));
}

TEST_F(ProtoUtilsTest, CdmPromiseResultConversion) {
  const CdmPromiseResult kResults[] = {
      CdmPromiseResult::SuccessResult(),
      CdmPromiseResult(CdmPromise::QUOTA_EXCEEDED_ERROR, 77, "full"),
      CdmPromiseResult(CdmPromise::NOT_SUPPORTED_ERROR, 0, ""),
  };
  for (const CdmPromiseResult& original : kResults) {
    pb::CdmPromise message;
    ConvertCdmPromiseToProto(original, &message);
    // A default result is a failure with UNKNOWN_ERROR, which matches none of the three originals,
    // so a conversion that writes nothing cannot pass.
    CdmPromiseResult converted;
    ASSERT_TRUE(ConvertProtoToCdmPromise(message, &converted));
    VerifyCdmPromiseResultsEqual(original, converted);
  }
}

TEST_F(ProtoUtilsTest, CdmPromisesFromAPeer) {
  // Starts with values that no conversion below produces, so that the first check can tell an
  // untouched result from a rewritten one.
  CdmPromiseResult result(CdmPromise::CLIENT_ERROR, 9, "kept");
  pb::CdmPromise message;
  message.set_exception(pb::CDM_EXCEPTION_OUTPUT_ERROR);
  // Without the success flag nothing is converted.
  EXPECT_FALSE(ConvertProtoToCdmPromise(message, &result));
  VerifyCdmPromiseResultsEqual(CdmPromiseResult(CdmPromise::CLIENT_ERROR, 9, "kept"), result);

  // Success wins over a rejection's fields.
  message.set_success(true);
  // The message still holds the output-error exception from above as well. None of it may reach
  // the result once the success flag is true.
  message.set_system_code(5);
  message.set_error_message("ignored");
  ASSERT_TRUE(ConvertProtoToCdmPromise(message, &result));
  VerifyCdmPromiseResultsEqual(CdmPromiseResult::SuccessResult(), result);

  // A bare rejection reads its absent fields as defaults, an exception the
  // parser did not recognise included.
  pb::CdmPromise rejection;
  // Raw bytes are used because the generated setter is meant for values of the enum, and this
  // exception is not one of them.
  const char kUnknownException[] = {0x20, 0x00, 0x28, 0x07};
  ASSERT_TRUE(rejection.ParseFromArray(kUnknownException, sizeof(kUnknownException)));
  ASSERT_TRUE(ConvertProtoToCdmPromise(rejection, &result));
  // An absent exception becomes NOT_SUPPORTED_ERROR, not the UNKNOWN_ERROR that a
  // default-constructed CdmPromiseResult has.
  VerifyCdmPromiseResultsEqual(CdmPromiseResult(CdmPromise::NOT_SUPPORTED_ERROR, 0, ""), result);

  // Only the promise member carries a promise.
  pb::RpcMessage rpc;
  // With another member set, the call must return false before it uses the outputs, two of which
  // are null here.
  rpc.set_integer_value(1);
  EXPECT_FALSE(ConvertProtoToCdmPromiseWithCdmIdSessionId(rpc, &result, nullptr, nullptr));
}

TEST_F(ProtoUtilsTest, CdmPromiseResultWithCdmIdSessionIdConversion) {
  const char kSessionId[] = "session3";
  const int kCdmId = 5;
  const CdmPromiseResult success_result = CdmPromiseResult::SuccessResult();
  pb::RpcMessage rpc;
  rpc.set_handle(1);
  // The pointer refers into the rpc, which owns the promise, so both writes below are seen by the
  // reads from the rpc without any further copying.
  pb::CdmPromise* promise_message = rpc.mutable_cdm_promise();

  ConvertCdmPromiseWithSessionIdToProto(success_result, kSessionId, promise_message);
  CdmPromiseResult output_result;
  std::string converted_session_id;
  ASSERT_TRUE(ConvertProtoToCdmPromiseWithCdmIdSessionId(rpc, &output_result, nullptr,
                                                         &converted_session_id));
  VerifyCdmPromiseResultsEqual(success_result, output_result);
  ASSERT_EQ(kSessionId, converted_session_id);

  // Written over the session-id promise in the same message. The read below passes null for the
  // session id, as the first read did for the CDM id: a caller asks for just what it needs.
  ConvertCdmPromiseWithCdmIdToProto(success_result, kCdmId, promise_message);
  // Back to a failure, or the success left by the first read could pass for the result of the
  // second.
  output_result = CdmPromiseResult();
  int converted_cdm_id = 0;
  ASSERT_TRUE(
      ConvertProtoToCdmPromiseWithCdmIdSessionId(rpc, &output_result, &converted_cdm_id, nullptr));
  VerifyCdmPromiseResultsEqual(success_result, output_result);
  ASSERT_EQ(kCdmId, converted_cdm_id);
}

TEST_F(ProtoUtilsTest, CdmKeyInformationConversion) {
  CdmKeysInfo keys;
  // Ids, statuses and system codes differ from key to key, so that a mixed-up order or field would
  // be noticed.
  keys.push_back(
      std::make_unique<CdmKeyInformation>("key11", CdmKeyInformation::OUTPUT_RESTRICTED, 100));
  keys.push_back(std::make_unique<CdmKeyInformation>("key12", CdmKeyInformation::EXPIRED, 11));
  keys.push_back(std::make_unique<CdmKeyInformation>("key13", CdmKeyInformation::RELEASED, 22));

  pb::CdmClientOnSessionKeysChange keychange_message;
  ConvertCdmKeyInfoToProto(keys, &keychange_message);
  ASSERT_EQ(3, keychange_message.key_information_size());

  // Appended after what the list already holds.
  CdmKeysInfo converted;
  converted.push_back(std::make_unique<CdmKeyInformation>("key10", CdmKeyInformation::USABLE, 1));
  // The message passed is a temporary copy that is gone before the checks, so the converted keys
  // must own their ids and not point into it.
  ConvertProtoToCdmKeyInfo(pb::CdmClientOnSessionKeysChange(keychange_message), &converted);
  ASSERT_EQ(keys.size() + 1, converted.size());
  // The key that was there first keeps its place and its system code of 1, which is why the loop
  // compares keys[i] with converted[i + 1].
  EXPECT_EQ(1u, converted[0]->system_code);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i]->key_id, converted[i + 1]->key_id);
    EXPECT_EQ(keys[i]->status, converted[i + 1]->status);
    EXPECT_EQ(keys[i]->system_code, converted[i + 1]->system_code);
  }

  // No keys in either direction: nothing is appended to the message, and nothing to the list read
  // back from it.
  CdmKeysInfo none;
  pb::CdmClientOnSessionKeysChange empty_message;
  ConvertCdmKeyInfoToProto(none, &empty_message);
  EXPECT_EQ(0, empty_message.key_information_size());
  ConvertProtoToCdmKeyInfo(empty_message, &none);
  EXPECT_TRUE(none.empty());
}

}  // namespace remoting
}  // namespace media
