// Generated struct writers and readers: bytes written, validated and read
// back the way a message carries them.

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "gtest/gtest.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"
#include "media/tether/interfaces/media_types.tetherm.h"
#include "tether/public/cpp/bindings/lib/buffer.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "url/url_constants.h"

namespace media {
namespace tetherm {
namespace {

using tether::internal::Pointer;
using tether::internal::SerializationContext;
using tether::internal::ValidationError;

// One struct as it sits behind a pointer field: an 8-byte slot, then the
// struct and its children, in a buffer of exactly the prepared size.
template <typename T, typename Data>
class Wire {
 public:
  using Prepare = size_t (*)(const T&, SerializationContext*);
  using Serialize = void (*)(const T&, tether::internal::Buffer*, Pointer<Data>*,
                             SerializationContext*);
  using Deserialize = bool (*)(Data*, T*, SerializationContext*);

  // The three generated functions of one struct come in as plain pointers, so a single template
  // serves each struct under test. They have to belong to the same Data type, which WIRE_IN
  // ensures by building their names from one token.
  Wire(Prepare prepare, Serialize serialize, Deserialize deserialize)
      : prepare_(prepare), serialize_(serialize), deserialize_(deserialize) {}

  // Sizes the struct first, then writes it into a zeroed buffer with the pointer slot in front.
  // Both passes share context_, which also takes the handles that the struct gives up. context_ is
  // not cleared here, so the tests make a new Wire for each message.
  void Write(const T& input) {
    const size_t size = prepare_(input, &context_);
    // The division gives whole 8-byte words and relies on the prepared size being a multiple of 8.
    // A size of 128 gives 17 words, and a null struct of size 0 still gives one word for the slot.
    words_.assign((8 + size) / 8, 0);
    // The buffer is told the exact byte count, so a prepare step that counts wrongly is not hidden
    // by spare room.
    tether::internal::Buffer buffer(words_.data(), 8 + size);
    // The slot has to be the first allocation: object() reads it at offset 0, and bytes() takes
    // the struct to start 8 bytes in.
    auto* slot = static_cast<Pointer<Data>*>(buffer.Allocate(8));
    serialize_(input, &buffer, slot, &context_);
    // The slot is left out, so size() can be compared directly with the sum of the struct and its
    // children.
    written_ = size;
  }

  // Follows the slot's relative offset to the struct. A slot still 0 after Write gives nullptr,
  // which is how a null input shows.
  Data* object() { return reinterpret_cast<Pointer<Data>*>(words_.data())->Get(); }
  // Starts at the struct's own header, so an offsetof() into the Data type can be added to it
  // directly to reach a field in the written bytes.
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(words_.data()) + 8; }
  size_t size() const { return written_; }

  // Runs the generated validator over the written bytes and returns the error it reported, or
  // VALIDATION_ERROR_NONE. It uses the bytes as they stand at the call, so a test can damage them
  // after Write and see what the validator makes of them.
  ValidationError Validate() {
    // The observer has to exist before the validation starts, since it is what records the error
    // returned below.
    tether::internal::ValidationErrorObserverForTesting observer{base::Bind(&base::DoNothing)};
    // The range covers the struct and its children but not the slot, and the handle count comes
    // from the list that Write filled. A handle index in the bytes is checked against that count.
    tether::internal::ValidationContext validation(bytes(), size(), context_.handles.size(), 0);
    const bool valid = Data::Validate(object(), &validation);
    // A validator that refuses without reporting an error, or reports one and still accepts, fails
    // here in whichever test called it.
    EXPECT_EQ(valid, observer.last_error() == tether::internal::VALIDATION_ERROR_NONE);
    return observer.last_error();
  }

  // Reads with the context that Write used, so handle indexes in the bytes refer to the handles
  // moved there. It does not call Validate(), which lets tests read bytes that the validator
  // refuses. A false result means that some value could not be converted.
  bool Read(T* output) { return deserialize_(object(), output, &context_); }

  SerializationContext* context() { return &context_; }

 private:
  Prepare prepare_;
  Serialize serialize_;
  Deserialize deserialize_;
  // Carries state from prepare to serialize and on to deserialize; for a VideoFrame that includes
  // the shared buffer handle.
  SerializationContext context_;
  // 64-bit elements keep the slot and the struct aligned to 8 bytes for the casts in object() and
  // for the 64-bit fields.
  std::vector<uint64_t> words_;
  size_t written_ = 0;
};

// Pastes Name into the names of the Data type and its three functions. Type is passed separately
// because it is not always the struct's holder: Url is written from and read into a VURL.
#define WIRE_IN(Namespace, Name, Type)                                      \
  Wire<Type, Namespace::internal::Name##_Data>(                            \
      &Namespace::internal::Name##_PrepareToSerialize, &Namespace::internal::Name##_Serialize, \
      &Namespace::internal::Name##_Deserialize)
#define WIRE_OF(Name, Type) WIRE_IN(media::tetherm, Name, Type)

// Gives the fields values that differ from what New() leaves, so a field that is dropped or
// swapped on the way shows in the comparison. The nested scheme and pattern are both set, which
// makes this config valid as it stands; tests spoil one part of it at a time.
AudioDecoderConfigPtr MakeAudioConfig() {
  AudioDecoderConfigPtr config = AudioDecoderConfig::New();
  config->codec = kCodecOpus;
  config->sample_format = kSampleFormatF32;
  config->channel_layout = CHANNEL_LAYOUT_STEREO;
  config->samples_per_second = 48000;
  // Five bytes make the list end off an 8-byte boundary: 8 of header and 5 of data are 13, padded
  // to 16.
  config->extra_data = {1, 2, 3, 4, 5};
  config->seek_preroll = base::TimeDelta::FromMilliseconds(80);
  config->codec_delay = 312;
  config->encryption_scheme = EncryptionScheme::New();
  config->encryption_scheme->mode = media::EncryptionScheme::CIPHER_MODE_AES_CBC;
  // The pattern is null in a new scheme, so it has to be made before its block counts can be set.
  config->encryption_scheme->pattern = Pattern::New();
  config->encryption_scheme->pattern->encrypt_blocks = 1;
  config->encryption_scheme->pattern->skip_blocks = 9;
  return config;
}

TEST(TethermStructSerializationTest, AudioConfigRoundTrips) {
  auto wire = WIRE_OF(AudioDecoderConfig, AudioDecoderConfigPtr);
  wire.Write(MakeAudioConfig());
  // 56 for the config, 16 for five bytes, 16 for the preroll, 24 for the
  // scheme and 16 for its pattern.
  EXPECT_EQ(56u + 16 + 16 + 24 + 16, wire.size());
  // Validated before it is read, in the order a receiver would take a message.
  EXPECT_EQ(tether::internal::VALIDATION_ERROR_NONE, wire.Validate());

  // Starts null, so the struct checked below can only have been made by Read().
  AudioDecoderConfigPtr read;
  ASSERT_TRUE(wire.Read(&read));
  ASSERT_FALSE(read.is_null());
  EXPECT_EQ(kCodecOpus, read->codec);
  EXPECT_EQ(kSampleFormatF32, read->sample_format);
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, read->channel_layout);
  EXPECT_EQ(48000, read->samples_per_second);
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5}), read->extra_data);
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(80), read->seek_preroll);
  EXPECT_EQ(312, read->codec_delay);
  ASSERT_FALSE(read->encryption_scheme.is_null());
  EXPECT_EQ(media::EncryptionScheme::CIPHER_MODE_AES_CBC, read->encryption_scheme->mode);
  ASSERT_FALSE(read->encryption_scheme->pattern.is_null());
  EXPECT_EQ(1u, read->encryption_scheme->pattern->encrypt_blocks);
  EXPECT_EQ(9u, read->encryption_scheme->pattern->skip_blocks);
}

TEST(TethermStructSerializationTest, BufferWithDecryptConfigRoundTrips) {
  DecoderBufferPtr buffer = DecoderBuffer::New();
  // A negative time shows that the sign survives the trip.
  buffer->timestamp = base::TimeDelta::FromMicroseconds(-40);
  buffer->duration = base::TimeDelta::FromMicroseconds(33366);
  buffer->data_size = 1234;
  buffer->is_key_frame = true;
  buffer->side_data = {7};
  buffer->decrypt_config = DecryptConfig::New();
  buffer->decrypt_config->key_id = "key";
  // Built from a count and a character, so the string holds exactly 16 bytes.
  buffer->decrypt_config->iv = std::string(16, 'i');
  // 3000000000 is above 2147483647, the largest signed 32-bit value, and would come back negative
  // if the count were carried as signed.
  buffer->decrypt_config->subsamples = {{1, 2}, {3000000000u, 4}};
  // The largest TimeDelta is an ordinary value on the wire and has to come back unchanged, not
  // clamped or refused.
  buffer->splice_timestamp = base::TimeDelta::Max();

  auto wire = WIRE_OF(DecoderBuffer, DecoderBufferPtr);
  wire.Write(buffer);
  EXPECT_EQ(tether::internal::VALIDATION_ERROR_NONE, wire.Validate());
  DecoderBufferPtr read;
  ASSERT_TRUE(wire.Read(&read));
  EXPECT_EQ(buffer->timestamp, read->timestamp);
  EXPECT_EQ(buffer->duration, read->duration);
  EXPECT_FALSE(read->is_end_of_stream);
  EXPECT_EQ(1234u, read->data_size);
  EXPECT_TRUE(read->is_key_frame);
  EXPECT_EQ(buffer->side_data, read->side_data);
  ASSERT_FALSE(read->decrypt_config.is_null());
  EXPECT_EQ("key", read->decrypt_config->key_id);
  EXPECT_EQ(std::string(16, 'i'), read->decrypt_config->iv);
  ASSERT_EQ(2u, read->decrypt_config->subsamples.size());
  // Checking the second entry also shows that the reader steps through the list by the right
  // element size.
  EXPECT_EQ(3000000000u, read->decrypt_config->subsamples[1].clear_bytes);
  EXPECT_EQ(4u, read->decrypt_config->subsamples[1].cypher_bytes);
  EXPECT_EQ(base::TimeDelta::Max(), read->splice_timestamp);

  // A nullable struct left null stays null.
  buffer->decrypt_config.reset();
  // A second Wire keeps the context and bytes of the first message out of this one.
  auto plain = WIRE_OF(DecoderBuffer, DecoderBufferPtr);
  plain.Write(buffer);
  EXPECT_EQ(tether::internal::VALIDATION_ERROR_NONE, plain.Validate());
  // read still holds the buffer of the first trip, config included, so the null below shows that
  // reading replaces the old value.
  ASSERT_TRUE(plain.Read(&read));
  EXPECT_TRUE(read->decrypt_config.is_null());
}

// The validator refuses a null string or list where the field is not
// nullable; the reader itself takes one as empty.
TEST(TethermStructSerializationTest, NullStringAndListReadAsEmpty) {
  DecryptConfigPtr config = DecryptConfig::New();
  config->key_id = "key";
  config->subsamples = {{1, 2}};
  auto wire = WIRE_OF(DecryptConfig, DecryptConfigPtr);
  wire.Write(config);
  // An offset of 0 is the wire form of null. The string's bytes stay in the buffer, but nothing
  // points to them any more.
  wire.object()->key_id.offset = 0;
  wire.object()->subsamples.offset = 0;
  EXPECT_EQ(tether::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, wire.Validate());
  DecryptConfigPtr read;
  // Succeeds on the same bytes that Validate() has just refused, since the two are separate steps.
  // The empty checks below show that the values written earlier are no longer reached.
  ASSERT_TRUE(wire.Read(&read));
  EXPECT_TRUE(read->key_id.empty());
  EXPECT_TRUE(read->subsamples.empty());
}

// With nothing to write, the prepared size is 0 and the buffer is the 8-byte slot alone, still
// zero. Validate() is not called, as there is no struct for it to look at.
TEST(TethermStructSerializationTest, NullStructIsANullPointer) {
  auto wire = WIRE_OF(AudioDecoderConfig, AudioDecoderConfigPtr);
  wire.Write(nullptr);
  EXPECT_EQ(0u, wire.size());
  EXPECT_EQ(nullptr, wire.object());
  // The output starts as a filled config, so a reader that returned true without touching it would
  // fail the null check.
  AudioDecoderConfigPtr read = MakeAudioConfig();
  ASSERT_TRUE(wire.Read(&read));
  EXPECT_TRUE(read.is_null());
}

// The reader knows version 0 only: a later version's larger struct passes and
// its extra bytes are ignored; a version-0 header must give the exact size.
TEST(TethermStructSerializationTest, HeaderVersionsAndSizes) {
  // num_bytes is the size the header claims, while the buffer stays at 24 bytes. With version 1 a
  // claim of 16 passes because it still covers the version 0 fields, and 8 fails because it covers
  // only the header.
  struct Case {
    uint32_t version;
    uint32_t num_bytes;
    ValidationError expected;
  } cases[] = {
      {0, 16, tether::internal::VALIDATION_ERROR_NONE},
      {0, 24, tether::internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
      {1, 24, tether::internal::VALIDATION_ERROR_NONE},
      {1, 16, tether::internal::VALIDATION_ERROR_NONE},
      {1, 8, tether::internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << c.num_bytes);
    // A Pattern (16 bytes) followed by 8 bytes a later version would add.
    uint32_t words[6] = {c.num_bytes, c.version, 5, 6, 0xAAAAAAAA, 0xBBBBBBBB};
    tether::internal::ValidationErrorObserverForTesting observer{base::Bind(&base::DoNothing)};
    // The range is the full 24 bytes, so the larger claim stays inside it and a refusal comes from
    // the header rule rather than from the memory range.
    tether::internal::ValidationContext validation(words, sizeof(words), 0, 0);
    internal::Pattern_Data::Validate(words, &validation);
    EXPECT_EQ(c.expected, observer.last_error());
    // A refused header is not read, because the reader relies on the validator having accepted the
    // struct's size.
    if (c.expected != tether::internal::VALIDATION_ERROR_NONE)
      continue;
    SerializationContext context;
    PatternPtr read;
    ASSERT_TRUE(internal::Pattern_Deserialize(reinterpret_cast<internal::Pattern_Data*>(words),
                                              &read, &context));
    // The same 5 and 6 are expected for each accepted header, so the words 0xAAAAAAAA and
    // 0xBBBBBBBB never reach a field.
    EXPECT_EQ(5u, read->encrypt_blocks);
    EXPECT_EQ(6u, read->skip_blocks);
  }
}

// Native enums pass the validator and are refused when read, whichever
// field is out of its traits' range.
TEST(TethermStructSerializationTest, OutOfRangeNativeEnumRefused) {
  // offset is counted from the struct's header and value is what gets written there. The table
  // tests both sides of the limit for codec, with the maximum itself accepted and one more
  // refused; -1 covers the lower end.
  struct Case {
    size_t offset;
    int32_t value;
    bool readable;
  } cases[] = {
      {offsetof(internal::AudioDecoderConfig_Data, codec), kAudioCodecMax, true},
      {offsetof(internal::AudioDecoderConfig_Data, codec), kAudioCodecMax + 1, false},
      {offsetof(internal::AudioDecoderConfig_Data, codec), -1, false},
      {offsetof(internal::AudioDecoderConfig_Data, sample_format), kSampleFormatMax + 1, false},
      {offsetof(internal::AudioDecoderConfig_Data, channel_layout), CHANNEL_LAYOUT_MAX + 1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", value " << c.value);
    // Each case writes a fresh config, so a value patched in by one case cannot make the next one
    // fail.
    auto wire = WIRE_OF(AudioDecoderConfig, AudioDecoderConfigPtr);
    wire.Write(MakeAudioConfig());
    // Patches the field after writing, so the bad number comes straight from the wire and does not
    // pass through the writer. memcpy copies the four bytes without a typed access to the buffer.
    memcpy(wire.bytes() + c.offset, &c.value, sizeof(c.value));
    EXPECT_EQ(tether::internal::VALIDATION_ERROR_NONE, wire.Validate());
    AudioDecoderConfigPtr read;
    EXPECT_EQ(c.readable, wire.Read(&read));
  }

  // A profile range starts below 0.
  VideoDecoderConfigPtr config = VideoDecoderConfig::New();
  // The scheme and its pattern are filled in so that the patched profile alone decides whether the
  // read succeeds.
  config->encryption_scheme = EncryptionScheme::New();
  config->encryption_scheme->pattern = Pattern::New();
  // The lowest profile has to be readable although it is negative, and the number just below it
  // has to fail. A check against 0 would wrongly refuse the first.
  for (int32_t profile : {static_cast<int32_t>(VIDEO_CODEC_PROFILE_MIN),
                          static_cast<int32_t>(VIDEO_CODEC_PROFILE_MIN) - 1}) {
    auto wire = WIRE_OF(VideoDecoderConfig, VideoDecoderConfigPtr);
    wire.Write(config);
    memcpy(wire.bytes() + offsetof(internal::VideoDecoderConfig_Data, profile), &profile, 4);
    VideoDecoderConfigPtr read;
    EXPECT_EQ(profile == VIDEO_CODEC_PROFILE_MIN, wire.Read(&read)) << profile;
  }
}

// Follows one shared buffer handle from the frame to the context and into the frame that is read.
// Write() takes the holder by const reference and still empties frame_data, because the struct
// behind a const holder can be changed; a frame can therefore be sent with its buffer only once.
TEST(TethermStructSerializationTest, FrameHandleMovesIntoTheContext) {
  VideoFramePtr frame = VideoFrame::New();
  frame->format = PIXEL_FORMAT_I420;
  frame->coded_size = gfx::Size(4, 2);
  frame->visible_rect = gfx::Rect(1, 1, 2, 1);
  frame->natural_size = gfx::Size(2, 1);
  frame->frame_data = tether::SharedBufferHandle::Create(64);
  ASSERT_TRUE(frame->frame_data.is_valid());
  // Noted before the write, since afterwards the frame no longer has a handle to compare with.
  const uint32_t handle_value = frame->frame_data.get().value();
  frame->frame_data_size = 64;
  frame->u_offset = 8;
  frame->v_offset = 10;

  auto wire = WIRE_OF(VideoFrame, VideoFramePtr);
  wire.Write(frame);
  EXPECT_FALSE(frame->frame_data.is_valid());
  EXPECT_EQ(1u, wire.context()->handles.size());
  // The context's one handle makes index 0 valid here; with an empty list the same bytes would
  // refer to a handle that is not there.
  EXPECT_EQ(tether::internal::VALIDATION_ERROR_NONE, wire.Validate());
  VideoFramePtr read;
  ASSERT_TRUE(wire.Read(&read));
  // An equal value means that the handle itself was passed on, not a duplicate of it.
  EXPECT_EQ(handle_value, read->frame_data.get().value());
  EXPECT_EQ(gfx::Rect(1, 1, 2, 1), read->visible_rect);
  EXPECT_EQ(gfx::Size(2, 1), read->natural_size);
  EXPECT_EQ(10u, read->v_offset);

  // An end-of-stream frame carries no buffer.
  VideoFramePtr end = VideoFrame::New();
  end->end_of_stream = true;
  auto eos = WIRE_OF(VideoFrame, VideoFramePtr);
  eos.Write(end);
  EXPECT_EQ(0u, eos.context()->handles.size());
  EXPECT_EQ(tether::internal::VALIDATION_ERROR_NONE, eos.Validate());
  // read still holds the first frame and its buffer, so the invalid handle below shows that the
  // old frame was replaced.
  ASSERT_TRUE(eos.Read(&read));
  EXPECT_TRUE(read->end_of_stream);
  EXPECT_FALSE(read->frame_data.is_valid());
}

// Covers a byte list next to two 4-byte fields. The status is a native enum, so it also goes
// through the range check made on reading.
TEST(TethermStructSerializationTest, KeyInformationRoundTrips) {
  CdmKeyInformationPtr info = CdmKeyInformation::New();
  info->key_id = {0xAB, 0xCD};
  info->status = media::CdmKeyInformation::EXPIRED;
  info->system_code = 77;
  auto wire = WIRE_OF(CdmKeyInformation, CdmKeyInformationPtr);
  wire.Write(info);
  EXPECT_EQ(tether::internal::VALIDATION_ERROR_NONE, wire.Validate());
  CdmKeyInformationPtr read;
  ASSERT_TRUE(wire.Read(&read));
  EXPECT_EQ(info->key_id, read->key_id);
  EXPECT_EQ(media::CdmKeyInformation::EXPIRED, read->status);
  EXPECT_EQ(77u, read->system_code);
}

// A non-nullable struct left null is sent all the same, with a warning the
// test observer takes instead of the fatal log; the receiver refuses it.
TEST(TethermStructSerializationTest, NullNonNullableFieldWarnsAndIsRefused) {
  // Has to be in place before Write(), which is where the warning is raised.
  tether::internal::SerializationWarningObserverForTesting warnings;
  AudioDecoderConfigPtr config = MakeAudioConfig();
  config->encryption_scheme.reset();
  auto wire = WIRE_OF(AudioDecoderConfig, AudioDecoderConfigPtr);
  wire.Write(config);
  // The sender's warning and the receiver's refusal carry the same error code but come from
  // separate checks, so both are tested.
  EXPECT_EQ(tether::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, warnings.last_warning());
  EXPECT_EQ(tether::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, wire.Validate());
}

// The common structs read into the library types with their own rules.
TEST(TethermStructSerializationTest, MappedTypes) {
  using tether::common::tetherm::UnguessableTokenDataView;
  // One context serves all the reads below, as none of these structs carries a handle.
  SerializationContext context;

  // A Size by hand: 16 bytes, version 0, width -1 and height 5. A negative width is refused when
  // read; it is not turned into 0.
  uint32_t size_words[4] = {16, 0, static_cast<uint32_t>(-1), 5};
  gfx::Size size;
  EXPECT_FALSE(gfx::tetherm::internal::Size_Deserialize(
      reinterpret_cast<gfx::tetherm::internal::Size_Data*>(size_words), &size, &context));
  // Only the width changes, so the width alone caused the failure above.
  size_words[2] = 3;
  ASSERT_TRUE(gfx::tetherm::internal::Size_Deserialize(
      reinterpret_cast<gfx::tetherm::internal::Size_Data*>(size_words), &size, &context));
  EXPECT_EQ(gfx::Size(3, 5), size);

  // A Rect by hand: 24 bytes, version 0, then x, y, width and height. The right edge would be
  // 2147483000 + 1000 = 2147484000, past the 32-bit limit of 2147483647.
  int32_t rect_words[6] = {24, 0, 2147483000, 0, 1000, 1};
  gfx::Rect rect;
  ASSERT_TRUE(gfx::tetherm::internal::Rect_Deserialize(
      reinterpret_cast<gfx::tetherm::internal::Rect_Data*>(rect_words), &rect, &context));
  // The width is cut so that the right edge fits: 2147483647 - 2147483000 = 647. The read
  // succeeds, unlike that of a negative size.
  EXPECT_EQ(647, rect.width());

  // The first 64-bit word holds the header, with 24 in its low half as the size and version 0 in
  // the high half on a little-endian machine. The high and low halves of the token follow, and
  // both being 0 is refused.
  uint64_t token_words[3] = {24, 0, 0};
  base::UnguessableToken token;
  auto* token_data = reinterpret_cast<tether::common::tetherm::internal::UnguessableToken_Data*>(
      token_words);
  EXPECT_FALSE(tether::common::tetherm::internal::UnguessableToken_Deserialize(token_data, &token,
                                                                              &context));
  // One non-zero half is enough: high stays 0 and the token is accepted.
  token_words[2] = 1;
  ASSERT_TRUE(tether::common::tetherm::internal::UnguessableToken_Deserialize(token_data, &token,
                                                                             &context));
  EXPECT_FALSE(token.is_empty());

  // A null where the type has no null value fails.
  base::TimeDelta delta;
  EXPECT_FALSE(
      tether::common::tetherm::internal::TimeDelta_Deserialize(nullptr, &delta, &context));
}

TEST(TethermStructSerializationTest, UrlLengthLimit) {
  const std::string prefix = "https://example.com/";
  // Filled up to exactly url::kMaxURLChars, the longest spec that is still sent as it is.
  const std::string longest = prefix + std::string(url::kMaxURLChars - prefix.size(), 'a');
  auto wire = WIRE_IN(url::tetherm, Url, VURL);
  wire.Write(VURL(longest));
  VURL read;
  ASSERT_TRUE(wire.Read(&read));
  EXPECT_EQ(longest, read.spec());

  // One byte more goes out empty and reads as the empty URL...
  auto over = WIRE_IN(url::tetherm, Url, VURL);
  over.Write(VURL(longest + "a"));
  // 16 bytes for the Url struct and 8 for the header of a string with no characters, so none of
  // the long spec was written.
  EXPECT_EQ(16u + 8, over.size());
  ASSERT_TRUE(over.Read(&read));
  // The read succeeds although the URL is not valid, because the empty URL is a permitted value on
  // the wire.
  EXPECT_FALSE(read.is_valid());
  EXPECT_TRUE(read.raw_spec().empty());

  // ...and forced onto the wire fails to read, as does a spec that is no URL.
  for (const std::string& spec : {longest + "a", std::string("no url")}) {
    SerializationContext context;
    // Three words hold the 16-byte Url struct and the 8-byte string header, and the rest hold the
    // text. For "no url", (6 + 8) / 8 gives one more word.
    std::vector<uint64_t> words(3 + (spec.size() + 8) / 8, 0);
    auto* bytes = reinterpret_cast<uint32_t*>(words.data());
    // The struct's size; the version after it stays 0 from the zeroed vector.
    bytes[0] = 16;
    // The pointer sits at byte 8 and its offset counts from there, so 8 leads to the string header
    // at byte 16.
    words[1] = 8;
    // Byte 16 holds the string's size with its header, and the next word the number of characters:
    // 14 and 6 for "no url".
    bytes[4] = static_cast<uint32_t>(8 + spec.size());
    bytes[5] = static_cast<uint32_t>(spec.size());
    // Word 3 is byte 24, right behind the string header.
    memcpy(&words[3], spec.data(), spec.size());
    EXPECT_FALSE(url::tetherm::internal::Url_Deserialize(
        reinterpret_cast<url::tetherm::internal::Url_Data*>(words.data()), &read, &context))
        << spec.size();
  }
}

}  // namespace
}  // namespace tetherm
}  // namespace media
