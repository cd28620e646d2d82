/*
 * Exercises DecoderBuffer's construction, copying, block layout, attributes, comparison and text
 * form. Most tests start from the same short byte array, used for data and side data alike. The
 * layout tests read and overwrite the padding behind the data, which the class promises belongs to
 * the block. The comparison test changes one attribute at a time on otherwise equal buffers, and
 * the death tests cover the preconditions.
 */
#include "media/base/decoder_buffer.h"

#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "base/macros.h"
#include "gtest/gtest.h"

namespace media {

namespace {

const uint8_t kData[] = "hello";
// Counts the terminating NUL, so the size is 6.
const size_t kDataSize = arraysize(kData);

// Builds a new but equal config on each call: the buffer takes ownership of the one it is given,
// so a comparison needs a second object.
std::unique_ptr<DecryptConfig> MakeDecryptConfig() {
  return std::unique_ptr<DecryptConfig>(new DecryptConfig(
      "123456", "abcdefghijklmnop", {SubsampleEntry(10, 5), SubsampleEntry(15, 7)}));
}

}  // namespace

TEST(DecoderBufferTest, Constructors) {
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(0));
  // The padding alone makes a block, so a buffer of size 0 still has a data pointer and is not end
  // of stream.
  EXPECT_TRUE(buffer->data());
  EXPECT_EQ(0u, buffer->data_size());
  EXPECT_FALSE(buffer->end_of_stream());
  EXPECT_FALSE(buffer->is_key_frame());
  EXPECT_EQ(kNoTimestamp, buffer->splice_timestamp());

  scoped_refptr<DecoderBuffer> buffer2(new DecoderBuffer(10));
  EXPECT_EQ(10u, buffer2->data_size());
}

TEST(DecoderBufferTest, CreateEOSBuffer) {
  scoped_refptr<DecoderBuffer> buffer(DecoderBuffer::CreateEOSBuffer());
  EXPECT_TRUE(buffer->end_of_stream());
}

TEST(DecoderBufferTest, CopyFrom) {
  scoped_refptr<DecoderBuffer> buffer(DecoderBuffer::CopyFrom(kData, kDataSize));
  ASSERT_TRUE(buffer.get());
  // A different address with equal bytes proves a copy rather than a reference to the caller's
  // array.
  EXPECT_NE(kData, buffer->data());
  EXPECT_EQ(kDataSize, buffer->data_size());
  EXPECT_EQ(0, memcmp(buffer->data(), kData, kDataSize));
  EXPECT_FALSE(buffer->end_of_stream());
  EXPECT_FALSE(buffer->is_key_frame());
  EXPECT_EQ(kNoTimestamp, buffer->splice_timestamp());

  scoped_refptr<DecoderBuffer> buffer2(
      DecoderBuffer::CopyFrom(kData, kDataSize, kData, kDataSize));
  ASSERT_TRUE(buffer2.get());
  EXPECT_NE(kData, buffer2->data());
  EXPECT_EQ(kDataSize, buffer2->data_size());
  EXPECT_EQ(0, memcmp(buffer2->data(), kData, kDataSize));
  EXPECT_NE(kData, buffer2->side_data());
  EXPECT_EQ(kDataSize, buffer2->side_data_size());
  EXPECT_EQ(0, memcmp(buffer2->side_data(), kData, kDataSize));
  EXPECT_FALSE(buffer2->end_of_stream());
  EXPECT_FALSE(buffer2->is_key_frame());

  // A non-null pointer with no bytes is an empty buffer, not end of stream.
  scoped_refptr<DecoderBuffer> empty(DecoderBuffer::CopyFrom(kData, 0));
  EXPECT_FALSE(empty->end_of_stream());
  EXPECT_EQ(0u, empty->data_size());
}

TEST(DecoderBufferTest, PaddingAlignment) {
  scoped_refptr<DecoderBuffer> buffer(DecoderBuffer::CopyFrom(kData, kDataSize));
  ASSERT_TRUE(buffer.get());

  // The padding after the data is zeroed and belongs to the block.
  uint8_t padding[DecoderBuffer::kPaddingSize];
  memcpy(padding, buffer->data() + kDataSize, sizeof(padding));
  for (uint8_t byte : padding)
    EXPECT_EQ(0, byte);

  // Writing all 64 padding bytes and reading them back shows they can be used as memory; a memory
  // checker would report it if the block ended sooner.
  memset(buffer->writable_data() + kDataSize, 0xFF, DecoderBuffer::kPaddingSize);
  memcpy(padding, buffer->data() + kDataSize, sizeof(padding));
  for (uint8_t byte : padding)
    EXPECT_EQ(0xFF, byte);

  // The mask is 32 - 1 = 31, so the low five address bits must be zero.
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(buffer->data()) & (DecoderBuffer::kAlignmentSize - 1));
  EXPECT_FALSE(buffer->is_key_frame());

  // Side data gets the same treatment.
  buffer->CopySideDataFrom(kData, kDataSize);
  EXPECT_EQ(0u,
            reinterpret_cast<uintptr_t>(buffer->side_data()) & (DecoderBuffer::kAlignmentSize - 1));
  for (size_t i = 0; i < DecoderBuffer::kPaddingSize; ++i)
    EXPECT_EQ(0, buffer->side_data()[kDataSize + i]);
}

// The allocator's own placement of each block varies; every size and every
// block of a size must still come out aligned, with its padding zeroed, also
// when it reuses a block whose padding the last owner wrote over.
TEST(DecoderBufferTest, EveryBlockIsAlignedAndPadded) {
  // The sizes sit on and around 16, 32 and 1024, where rounding or a change of block size would
  // show, with 0 and 64 KiB as the extremes.
  const size_t kSizes[] = {0, 1, 15, 16, 17, 31, 32, 33, 1000, 1024, 1025, 64 * 1024};
  // The second pass can receive blocks that the first one released with dirty padding.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t size : kSizes) {
      SCOPED_TRACE(size);
      // One byte more, so that even size 0 copies from a real pointer.
      const std::vector<uint8_t> bytes(size + 1, 0xAB);
      std::vector<scoped_refptr<DecoderBuffer>> buffers;
      // Eight buffers of a size are held at once, so the blocks are distinct and can lie at
      // different offsets from a 32-byte boundary.
      for (int i = 0; i < 8; ++i) {
        buffers.push_back(DecoderBuffer::CopyFrom(bytes.data(), size));
        // For size 0 the call would only remove side data, so there is none to check.
        if (size)
          buffers.back()->CopySideDataFrom(bytes.data(), size);
      }
      for (const scoped_refptr<DecoderBuffer>& buffer : buffers) {
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(buffer->data()) %
                          DecoderBuffer::kAlignmentSize);
        EXPECT_EQ(0, memcmp(buffer->data(), bytes.data(), size));
        // ASSERT stops at the first wrong byte instead of reporting up to 64 of them.
        for (size_t i = 0; i < DecoderBuffer::kPaddingSize; ++i)
          ASSERT_EQ(0, buffer->data()[size + i]);
        if (!size)
          continue;
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(buffer->side_data()) %
                          DecoderBuffer::kAlignmentSize);
        for (size_t i = 0; i < DecoderBuffer::kPaddingSize; ++i)
          ASSERT_EQ(0, buffer->side_data()[size + i]);
      }
      // Dirties the padding just before the buffers are released at the end of this iteration. If
      // allocation did not zero it, a later buffer given the same block would read 0xFF.
      for (const scoped_refptr<DecoderBuffer>& buffer : buffers) {
        memset(buffer->writable_data() + size, 0xFF, DecoderBuffer::kPaddingSize);
        if (size) {
          // Side data has no writable accessor, hence the cast.
          uint8_t* side_data = const_cast<uint8_t*>(buffer->side_data());
          memset(side_data + size, 0xFF, DecoderBuffer::kPaddingSize);
        }
      }
    }
  }
}

// data() and writable_data() must return the same address, so bytes written through one are read
// through the other.
TEST(DecoderBufferTest, ReadingWriting) {
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(kDataSize));
  ASSERT_TRUE(buffer->writable_data());
  ASSERT_EQ(kDataSize, buffer->data_size());
  memcpy(buffer->writable_data(), kData, kDataSize);
  const uint8_t* read_only_data = buffer->data();
  ASSERT_EQ(read_only_data, buffer->writable_data());
  ASSERT_EQ(0, memcmp(read_only_data, kData, kDataSize));
  EXPECT_FALSE(buffer->end_of_stream());
}

TEST(DecoderBufferTest, DecryptConfig) {
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(0));
  EXPECT_FALSE(buffer->decrypt_config());

  std::unique_ptr<DecryptConfig> decrypt_config = MakeDecryptConfig();
  buffer->set_decrypt_config(MakeDecryptConfig());
  ASSERT_TRUE(buffer->decrypt_config());
  // Compares contents, since the buffer owns a different object from the one kept here.
  EXPECT_TRUE(buffer->decrypt_config()->Matches(*decrypt_config));
}

TEST(DecoderBufferTest, IsKeyFrame) {
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(0));
  EXPECT_FALSE(buffer->is_key_frame());

  buffer->set_is_key_frame(false);
  EXPECT_FALSE(buffer->is_key_frame());

  buffer->set_is_key_frame(true);
  EXPECT_TRUE(buffer->is_key_frame());
}

// The size alone decides: the pointer is valid, yet size 0 drops the block and side_data() becomes
// null.
TEST(DecoderBufferTest, CopySideDataFromZeroRemovesSideData) {
  scoped_refptr<DecoderBuffer> buffer(
      DecoderBuffer::CopyFrom(kData, kDataSize, kData, kDataSize));
  buffer->CopySideDataFrom(kData, 0);
  EXPECT_FALSE(buffer->side_data());
  EXPECT_EQ(0u, buffer->side_data_size());
}

TEST(DecoderBufferTest, MatchesForTesting) {
  scoped_refptr<DecoderBuffer> eos(DecoderBuffer::CreateEOSBuffer());
  scoped_refptr<DecoderBuffer> empty(new DecoderBuffer(0));
  EXPECT_TRUE(eos->MatchesForTesting(*DecoderBuffer::CreateEOSBuffer()));
  // Both hold no bytes, but only one is end of stream; the check runs in both directions because
  // each side may be the special one.
  EXPECT_FALSE(eos->MatchesForTesting(*empty));
  EXPECT_FALSE(empty->MatchesForTesting(*eos));

  // Returns an equal but separate buffer each time, so every change below starts from the same
  // state.
  auto make = [] {
    scoped_refptr<DecoderBuffer> buffer(
        DecoderBuffer::CopyFrom(kData, kDataSize, kData, kDataSize));
    buffer->set_timestamp(base::TimeDelta::FromSeconds(1));
    buffer->set_duration(base::TimeDelta::FromMilliseconds(20));
    return buffer;
  };
  scoped_refptr<DecoderBuffer> buffer = make();
  EXPECT_TRUE(buffer->MatchesForTesting(*make()));

  // Each difference alone breaks the match.
  const struct {
    const char* what;
    // A plain function pointer suffices because the lambdas capture nothing.
    void (*change)(DecoderBuffer* buffer);
  } kChanges[] = {
      {"timestamp", [](DecoderBuffer* b) { b->set_timestamp(base::TimeDelta()); }},
      {"duration", [](DecoderBuffer* b) { b->set_duration(base::TimeDelta()); }},
      {"key frame", [](DecoderBuffer* b) { b->set_is_key_frame(true); }},
      {"splice", [](DecoderBuffer* b) { b->set_splice_timestamp(base::TimeDelta()); }},
      {"front padding",
       [](DecoderBuffer* b) {
         // Front and back padding are changed separately, by the smallest step of 1 us, to show
         // that both halves of the pair are compared.
         b->set_discard_padding(std::make_pair(base::TimeDelta::FromMicroseconds(1),
                                               base::TimeDelta()));
       }},
      {"back padding",
       [](DecoderBuffer* b) {
         b->set_discard_padding(std::make_pair(base::TimeDelta(),
                                               base::TimeDelta::FromMicroseconds(1)));
       }},
      {"data byte", [](DecoderBuffer* b) { b->writable_data()[0] ^= 1; }},
      {"side data", [](DecoderBuffer* b) { b->CopySideDataFrom(kData, kDataSize - 1); }},
      {"decrypt config", [](DecoderBuffer* b) { b->set_decrypt_config(MakeDecryptConfig()); }},
  };
  for (const auto& c : kChanges) {
    // A fresh buffer per case keeps one change from hiding the next. The side data case differs in
    // length, 5 bytes against 6, and the decrypt config case has a config on one side only.
    scoped_refptr<DecoderBuffer> other = make();
    c.change(other.get());
    EXPECT_FALSE(buffer->MatchesForTesting(*other)) << c.what;
  }

  // With a config on both sides the result comes from DecryptConfig::Matches(), which must accept
  // two separate but equal objects.
  scoped_refptr<DecoderBuffer> encrypted = make();
  encrypted->set_decrypt_config(MakeDecryptConfig());
  scoped_refptr<DecoderBuffer> encrypted2 = make();
  encrypted2->set_decrypt_config(MakeDecryptConfig());
  EXPECT_TRUE(encrypted->MatchesForTesting(*encrypted2));
}

TEST(DecoderBufferTest, AsHumanReadableString) {
  EXPECT_EQ("end of stream", DecoderBuffer::CreateEOSBuffer()->AsHumanReadableString());

  scoped_refptr<DecoderBuffer> buffer(DecoderBuffer::CopyFrom(kData, kDataSize));
  // Times print in microseconds, so 1 s reads 1000000; the duration was never set and reads 0.
  buffer->set_timestamp(base::TimeDelta::FromSeconds(1));
  EXPECT_EQ(
      "timestamp: 1000000 duration: 0 size: 6 side_data_size: 0 is_key_frame: 0 "
      "encrypted: 0 discard_padding (ms): (0, 0)",
      buffer->AsHumanReadableString());

  // kNoTimestamp is not given a name in the text: it prints as the smallest 64-bit integer.
  buffer->set_timestamp(kNoTimestamp);
  // Covers both ways of converting padding: -2500 us divides to -2 ms, while the infinite duration
  // keeps its raw value rather than losing three digits.
  buffer->set_discard_padding(
      std::make_pair(base::TimeDelta::FromMicroseconds(-2500), kInfiniteDuration));
  buffer->set_decrypt_config(std::unique_ptr<DecryptConfig>(
      new DecryptConfig("\x01", "", {SubsampleEntry(10, 5)})));
  EXPECT_EQ(
      "timestamp: -9223372036854775808 duration: 0 size: 6 side_data_size: 0 "
      "is_key_frame: 0 encrypted: 1 discard_padding (ms): (-2, 9223372036854775807) "
      "decrypt:key_id:'01' iv:'' subsamples:[(clear:10, cypher:5)]",
      buffer->AsHumanReadableString());
}

// kNoTimestamp is negative and would fail the range test, so set_duration() has to let it through
// by name.
TEST(DecoderBufferTest, SetDurationAcceptsNoTimestamp) {
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(0));
  buffer->set_duration(kNoTimestamp);
  EXPECT_EQ(kNoTimestamp, buffer->duration());
}

// The null copy hits a CHECK and the other three hit DCHECKs, so those die only where DCHECKs are
// enabled. Infinity and -1 us fail different halves of the duration range but report the same
// condition text.
TEST(DecoderBufferDeathTest, ProgrammingErrors) {
  EXPECT_DEATH(DecoderBuffer::CreateEOSBuffer()->timestamp(), "!end_of_stream\\(\\)");
  EXPECT_DEATH(DecoderBuffer::CopyFrom(nullptr, 0), "Check failed: data");
  EXPECT_DEATH(make_scoped_refptr(new DecoderBuffer(0))->set_duration(kInfiniteDuration),
               "duration == kNoTimestamp");
  EXPECT_DEATH(make_scoped_refptr(new DecoderBuffer(0))
                   ->set_duration(base::TimeDelta::FromMicroseconds(-1)),
               "duration == kNoTimestamp");
}

}  // namespace media
