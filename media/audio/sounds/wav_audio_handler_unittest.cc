/*
 * Builds WAV files byte by byte in strings and checks what WavAudioHandler accepts, how it bounds
 * chunks and which floats it delivers. Small helpers nest the pieces: integers into a format
 * payload, payloads into chunks, chunks into a RIFF file, so a test can alter one field and leave
 * the rest valid. Because a handler only views its input, the tests keep each string in a named
 * variable for as long as they use the handler.
 */
#include "media/audio/sounds/wav_audio_handler.h"

#include <stdint.h>

#include <string>

#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

std::string LE16(uint16_t v) {
  // The braces make a string of exactly two characters, zero bytes included.
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string LE32(uint32_t v) {
  return LE16(v & 0xFFFF) + LE16(v >> 16);
}

// The size field counts the payload alone, without the 8 header bytes.
std::string Chunk(const std::string& id, const std::string& payload) {
  return id + LE32(static_cast<uint32_t>(payload.size())) + payload;
}

std::string FmtPayload(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  // Stereo 16-bit gives 4 bytes per frame, and 192000 bytes per second at 48000 Hz. The handler
  // reads neither value, so only the other fields decide the outcome of a test.
  const uint16_t block_align = static_cast<uint16_t>(channels * bits / 8);
  return LE16(format) + LE16(channels) + LE32(rate) + LE32(rate * block_align) +
         LE16(block_align) + LE16(bits);
}

std::string Riff(const std::string& chunks) {
  // The extra 4 bytes are the "WAVE" tag. The canonical file has chunks of 24 and 20 bytes, so it
  // stores 48 and is 56 bytes long.
  return "RIFF" + LE32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

// Stereo 16-bit: frames (0, 32767), (-32768, 16384), (1, -1).
std::string StereoSamples() {
  // As signed 16-bit values 0x8000 is -32768 and 0xFFFF is -1, so both ends of the range are
  // covered.
  return LE16(0) + LE16(32767) + LE16(0x8000) + LE16(16384) + LE16(1) + LE16(0xFFFF);
}

std::string CanonicalWav() {
  return Riff(Chunk("fmt ", FmtPayload(1, 2, 48000, 16)) + Chunk("data", StereoSamples()));
}

}  // namespace

TEST(WavAudioHandlerTest, ParsesCanonicalFile) {
  const std::string wav = CanonicalWav();
  std::unique_ptr<WavAudioHandler> handler = WavAudioHandler::Create(wav);
  ASSERT_TRUE(handler);
  EXPECT_EQ(2u, handler->num_channels());
  EXPECT_EQ(48000u, handler->sample_rate());
  EXPECT_EQ(16u, handler->bits_per_sample());
  EXPECT_EQ(3u, handler->total_frames());
  EXPECT_EQ(StereoSamples(), handler->data().as_string());
}

// Samples come before the format here, so the handler may interpret them only once the walk is
// done. The 5-byte chunk checks that the walk also steps correctly over an odd size.
TEST(WavAudioHandlerTest, SkipsUnknownChunksInAnyOrder) {
  const std::string wav = Riff(Chunk("data", StereoSamples()) + Chunk("LIST", "abcde") +
                               Chunk("fmt ", FmtPayload(1, 2, 8000, 16)));
  std::unique_ptr<WavAudioHandler> handler = WavAudioHandler::Create(wav);
  ASSERT_TRUE(handler);
  EXPECT_EQ(8000u, handler->sample_rate());
  EXPECT_EQ(3u, handler->total_frames());
}

TEST(WavAudioHandlerTest, MissingDataChunkGivesNoSamples) {
  const std::string wav = Riff(Chunk("fmt ", FmtPayload(1, 1, 8000, 8)));
  std::unique_ptr<WavAudioHandler> handler = WavAudioHandler::Create(wav);
  ASSERT_TRUE(handler);
  EXPECT_EQ(0u, handler->total_frames());
  EXPECT_TRUE(handler->AtEnd(0));
}

TEST(WavAudioHandlerTest, RejectsMalformedInput) {
  // Used in the last case, where a RIFF size of 4 ends the walk at byte 12 although the chunk's
  // bytes follow.
  const std::string fmt = Chunk("fmt ", FmtPayload(1, 2, 48000, 16));
  std::string riffx = CanonicalWav();
  riffx[3] = 'X';
  std::string avi = CanonicalWav();
  avi.replace(8, 4, "AVI ");
  // The format cases carry no data chunk, which alone would not cause a rejection, so it is the
  // format that fails them. The first two sit on either side of the 12-byte header check: 11 bytes
  // fail it, while 12 pass and then lack a format.
  const struct {
    const char* name;
    std::string wav;
  } kCases[] = {
      {"too small", CanonicalWav().substr(0, 11)},
      {"no chunks", CanonicalWav().substr(0, 12)},
      {"RIFX", riffx},
      {"AVI", avi},
      {"short fmt", Riff(Chunk("fmt ", FmtPayload(1, 2, 48000, 16).substr(0, 14)))},
      {"float", Riff(Chunk("fmt ", FmtPayload(3, 2, 48000, 32)))},
      {"extensible", Riff(Chunk("fmt ", FmtPayload(0xFFFE, 2, 48000, 16)))},
      {"no channels", Riff(Chunk("fmt ", FmtPayload(1, 0, 48000, 16)))},
      {"no rate", Riff(Chunk("fmt ", FmtPayload(1, 2, 0, 16)))},
      {"no bits", Riff(Chunk("fmt ", FmtPayload(1, 2, 48000, 0)))},
      // Widths the sample conversion cannot read.
      {"24 bits", Riff(Chunk("fmt ", FmtPayload(1, 2, 48000, 24)))},
      {"4 bits", Riff(Chunk("fmt ", FmtPayload(1, 1, 48000, 4)))},
      // The format chunk lies past the RIFF size.
      {"fmt outside RIFF", "RIFF" + LE32(4) + "WAVE" + fmt},
  };
  for (const auto& c : kCases)
    EXPECT_FALSE(WavAudioHandler::Create(c.wav)) << c.name;
}

TEST(WavAudioHandlerTest, OversizedSizesAreCutToTheInput) {
  // A RIFF size of 0xFFFFFFFF and a data chunk that claims more than is there.
  std::string wav = "RIFF" + LE32(0xFFFFFFFF) + "WAVE" + Chunk("fmt ", FmtPayload(1, 2, 48000, 16)) +
                    "data" + LE32(1000) + StereoSamples();
  std::unique_ptr<WavAudioHandler> handler = WavAudioHandler::Create(wav);
  ASSERT_TRUE(handler);
  // The claimed 1000 bytes shrink to the 12 present, which is three frames. In 32 bits the RIFF
  // size plus 8 would have wrapped to 7 and hidden the chunks.
  EXPECT_EQ(3u, handler->total_frames());

  // A payload size of 0xFFFFFFF8 must end the walk rather than wrap back to
  // the format chunk and loop.
  wav = Riff(Chunk("fmt ", FmtPayload(1, 2, 48000, 16)) + "JUNK" + LE32(0xFFFFFFF8) +
             Chunk("data", StereoSamples()));
  handler = WavAudioHandler::Create(wav);
  ASSERT_TRUE(handler);
  // The oversized chunk's payload starts at byte 44, and 44 + 0xFFFFFFF8 would be 36 in 32 bits,
  // its own header again. With 64-bit offsets the walk ends there, so the format is known but the
  // data chunk is not reached.
  EXPECT_EQ(0u, handler->total_frames());
}

TEST(WavAudioHandlerTest, CopyToConvertsAndZeroesTheTail) {
  const std::string wav = CanonicalWav();
  std::unique_ptr<WavAudioHandler> handler = WavAudioHandler::Create(wav);
  ASSERT_TRUE(handler);

  // Holds two of the three frames, so the first copy is limited by the bus and the next one by the
  // data.
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 2);
  size_t bytes = 0;
  ASSERT_TRUE(handler->CopyTo(bus.get(), 0, &bytes));
  EXPECT_EQ(8u, bytes);
  EXPECT_FLOAT_EQ(0.0f, bus->channel(0)[0]);
  // Full scale is reached on both sides because positive samples are divided by 32767 and negative
  // ones by 32768.
  EXPECT_FLOAT_EQ(1.0f, bus->channel(1)[0]);
  EXPECT_FLOAT_EQ(-1.0f, bus->channel(0)[1]);
  EXPECT_FLOAT_EQ(16384.0f / 32767, bus->channel(1)[1]);

  // One whole frame left, plus a partial one that is never copied.
  // The handler reads the caller's bytes, which must outlive it.
  const std::string with_tail =
      Riff(Chunk("fmt ", FmtPayload(1, 2, 48000, 16)) + Chunk("data", StereoSamples() + "\x01"));
  handler = WavAudioHandler::Create(with_tail);
  ASSERT_TRUE(handler);
  ASSERT_TRUE(handler->CopyTo(bus.get(), 8, &bytes));
  // From byte 8 of 13 there are 5 left: one 4-byte frame and a stray byte that is not counted.
  EXPECT_EQ(4u, bytes);
  EXPECT_FLOAT_EQ(1.0f / 32767, bus->channel(0)[0]);
  EXPECT_FLOAT_EQ(-1.0f / 32768, bus->channel(1)[0]);
  // The earlier copy left -1.0 and about 0.5 in this frame, so zeros here show that the tail was
  // really cleared.
  EXPECT_EQ(0.0f, bus->channel(0)[1]);
  EXPECT_EQ(0.0f, bus->channel(1)[1]);

  // At the end the bus is silenced and nothing is consumed.
  bus->channel(0)[0] = 0.5f;
  // The data is 13 bytes long, so 13 is the first cursor that counts as the end.
  EXPECT_TRUE(handler->AtEnd(13));
  ASSERT_TRUE(handler->CopyTo(bus.get(), 13, &bytes));
  EXPECT_EQ(0u, bytes);
  EXPECT_EQ(0.0f, bus->channel(0)[0]);
}

TEST(WavAudioHandlerTest, CopiesSamplesAtAnOddOffset) {
  // A 3-byte chunk puts the samples at an odd address.
  const std::string wav = Riff(Chunk("fmt ", FmtPayload(1, 2, 48000, 16)) + Chunk("odd!", "abc") +
                               Chunk("data", StereoSamples()));
  // The samples begin at byte 12 + 24 + 11 + 8 = 55 of the file, which sends CopyTo through its
  // aligned copy.
  std::unique_ptr<WavAudioHandler> handler = WavAudioHandler::Create(wav);
  ASSERT_TRUE(handler);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 3);
  size_t bytes = 0;
  ASSERT_TRUE(handler->CopyTo(bus.get(), 0, &bytes));
  EXPECT_EQ(12u, bytes);
  EXPECT_FLOAT_EQ(1.0f, bus->channel(1)[0]);
  EXPECT_FLOAT_EQ(-1.0f, bus->channel(0)[1]);
  EXPECT_FLOAT_EQ(-1.0f / 32768, bus->channel(1)[2]);
}

TEST(WavAudioHandlerTest, CopyToRefusesAWrongBus) {
  const std::string wav = CanonicalWav();
  std::unique_ptr<WavAudioHandler> handler = WavAudioHandler::Create(wav);
  ASSERT_TRUE(handler);
  // A nonzero start value shows that CopyTo resets the count even when it refuses the bus.
  size_t bytes = 7;
  EXPECT_FALSE(handler->CopyTo(nullptr, 0, &bytes));
  EXPECT_EQ(0u, bytes);
  std::unique_ptr<AudioBus> mono = AudioBus::Create(1, 4);
  bytes = 7;
  EXPECT_FALSE(handler->CopyTo(mono.get(), 0, &bytes));
  EXPECT_EQ(0u, bytes);
}

}  // namespace media
