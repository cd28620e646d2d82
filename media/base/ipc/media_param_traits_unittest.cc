/*
 * Pins down the pickled form of the media types: an enumeration takes four bytes and passes within
 * its bounds only, and a subsample entry is two words in a fixed order. CheckRange() covers the
 * enumerations by round trips inside the range and by raw ints outside it. Short payloads and the
 * fatal write have cases of their own.
 */
#include "media/base/ipc/media_param_traits.h"

#include <string.h>

#include "gtest/gtest.h"

namespace media {
namespace {

// Bypasses Write(), which would stop on an out-of-range value, and hands Read() the raw int.
template <typename T>
bool ReadAs(int value, T* out) {
  base::Pickle pickle;
  pickle.WriteInt(value);
  base::PickleIterator iter(pickle);
  return IPC::ParamTraits<T>::Read(&pickle, &iter, out);
}

// Every value in [min, max] survives a write and a read; the neighbours
// outside are refused and leave the output alone.
template <typename T>
void CheckRange(const char* name, int min, int max) {
  SCOPED_TRACE(name);
  for (int value = min; value <= max; ++value) {
    base::Pickle pickle;
    IPC::ParamTraits<T>::Write(&pickle, static_cast<T>(value));
    EXPECT_EQ(4u, pickle.payload_size());
    base::PickleIterator iter(pickle);
    // Starts off the minimum where the range allows, so that a Read() returning true without
    // storing anything fails on the first value.
    T out = static_cast<T>(max == min ? min : min + 1);
    ASSERT_TRUE(IPC::ParamTraits<T>::Read(&pickle, &iter, &out));
    EXPECT_EQ(value, static_cast<int>(out));
  }
  // The extreme ints exercise the wraparound in the range check, far from both bounds.
  for (int value : {min - 1, max + 1, INT32_MIN, INT32_MAX}) {
    // Skips a probe that is legal after all, as INT32_MAX would be for a range reaching that far.
    if (value >= min && value <= max)
      continue;
    T out = static_cast<T>(min);
    EXPECT_FALSE(ReadAs(value, &out)) << value;
    EXPECT_EQ(min, static_cast<int>(out));
  }
}

// The bounds are plain numbers, not the enumerations' own maximums, so moving a maximum fails here
// until the number is changed with it.
TEST(MediaParamTraitsTest, EnumerationsKeepTheirRanges) {
  CheckRange<AudioCodec>("AudioCodec", 0, 16);
  CheckRange<BufferingState>("BufferingState", 0, 1);
  CheckRange<CdmKeyInformation::KeyStatus>("KeyStatus", 0, 6);
  CheckRange<ChannelLayout>("ChannelLayout", 0, 31);
  CheckRange<ColorSpace>("ColorSpace", 0, 3);
  CheckRange<DecodeStatus>("DecodeStatus", 0, 2);
  CheckRange<Decryptor::Status>("Decryptor::Status", 0, 3);
  CheckRange<Decryptor::StreamType>("Decryptor::StreamType", 0, 1);
  CheckRange<DemuxerStream::Status>("DemuxerStream::Status", 0, 2);
  CheckRange<DemuxerStream::Type>("DemuxerStream::Type", 0, 3);
  CheckRange<EmeInitDataType>("EmeInitDataType", 0, 3);
  CheckRange<EncryptionScheme::CipherMode>("CipherMode", 0, 2);
  CheckRange<CdmPromise::Exception>("Exception", 0, 6);
  CheckRange<ContentDecryptionModule::MessageType>("MessageType", 0, 2);
  CheckRange<CdmSessionType>("CdmSessionType", 0, 2);
  CheckRange<SampleFormat>("SampleFormat", 0, 10);
  CheckRange<VideoCodec>("VideoCodec", 0, 8);
  CheckRange<VideoCodecProfile>("VideoCodecProfile", -1, 18);
  CheckRange<VideoPixelFormat>("VideoPixelFormat", 0, 27);
}

TEST(MediaParamTraitsTest, ShortPayloadIsRefused) {
  base::Pickle pickle;
  pickle.WriteUInt32(7);
  base::PickleIterator iter(pickle);
  uint32_t skipped;
  // Uses up the only word, so the enumeration's ReadInt() finds nothing left.
  ASSERT_TRUE(iter.ReadUInt32(&skipped));
  AudioCodec codec = kCodecMP3;
  EXPECT_FALSE(IPC::ParamTraits<AudioCodec>::Read(&pickle, &iter, &codec));
  EXPECT_EQ(kCodecMP3, codec);
}

TEST(MediaParamTraitsTest, SendingOutOfRangeStops) {
  base::Pickle pickle;
  // 17 is one past the largest codec. The pattern matches the text of the failed CHECK, in which
  // the macro has put the enumeration's maximum by name.
  EXPECT_DEATH(IPC::ParamTraits<AudioCodec>::Write(&pickle, static_cast<AudioCodec>(17)),
               "static_cast<int>\\(media::AudioCodec::kAudioCodecMax\\)");
}

TEST(MediaParamTraitsTest, SubsampleEntryIsTwoCounts) {
  base::PickleSizer sizer;
  IPC::ParamTraits<SubsampleEntry>::GetSize(&sizer, SubsampleEntry(10, 20));
  EXPECT_EQ(8u, sizer.payload_size());

  base::Pickle pickle;
  IPC::ParamTraits<SubsampleEntry>::Write(&pickle, SubsampleEntry(10, 20));
  ASSERT_EQ(8u, pickle.payload_size());
  uint32_t words[2];
  // Looks at the raw payload, since a round trip alone would not notice Write() and Read() both
  // swapping the two counts.
  memcpy(words, pickle.payload(), sizeof(words));
  EXPECT_EQ(10u, words[0]);
  EXPECT_EQ(20u, words[1]);

  base::PickleIterator iter(pickle);
  SubsampleEntry entry;
  ASSERT_TRUE(IPC::ParamTraits<SubsampleEntry>::Read(&pickle, &iter, &entry));
  EXPECT_EQ(10u, entry.clear_bytes);
  EXPECT_EQ(20u, entry.cypher_bytes);
  // Both words are consumed by now, so a second entry cannot be read.
  EXPECT_FALSE(IPC::ParamTraits<SubsampleEntry>::Read(&pickle, &iter, &entry));
}

}  // namespace
}  // namespace media
