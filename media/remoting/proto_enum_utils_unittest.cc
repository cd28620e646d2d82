#include "media/remoting/proto_enum_utils.h"

#include <vector>

#include "gtest/gtest.h"

namespace media {
namespace remoting {
namespace {

template <typename F>
struct ArgumentOf;
template <typename R, typename A>
struct ArgumentOf<R (*)(A)> {
  using type = A;
};

// A mapping seen through the numbers it takes and gives.
template <auto kMap>
base::Optional<int> MapNumber(int value) {
  auto result = kMap(static_cast<typename ArgumentOf<decltype(kMap)>::type>(value));
  if (!result)
    return base::nullopt;
  return static_cast<int>(*result);
}

using NumberMap = base::Optional<int> (*)(int);

struct EnumCase {
  const char* what;
  int first;
  int last;
  // Numbers just outside the range that the enumerations on both sides can
  // still hold.
  std::vector<int> out_of_range;
  NumberMap to_media;  // Null where only the other direction exists.
  NumberMap to_proto;
};

TEST(ProtoEnumUtilsTest, EachMappingKeepsTheNumbersOfItsRangeAndNothingElse) {
  const EnumCase kCases[] = {
      {"cipher mode", 0, 2, {-1, 3}, MapNumber<&ToMediaEncryptionSchemeCipherMode>,
       MapNumber<&ToProtoEncryptionSchemeCipherMode>},
      {"audio codec", 0, 16, {-1, 17}, MapNumber<&ToMediaAudioCodec>,
       MapNumber<&ToProtoAudioDecoderConfigCodec>},
      {"sample format", 0, 10, {-1, 11}, MapNumber<&ToMediaSampleFormat>,
       MapNumber<&ToProtoAudioDecoderConfigSampleFormat>},
      {"channel layout", 0, 31, {-1, 32}, MapNumber<&ToMediaChannelLayout>,
       MapNumber<&ToProtoAudioDecoderConfigChannelLayout>},
      {"video codec", 0, 8, {-1, 9}, MapNumber<&ToMediaVideoCodec>,
       MapNumber<&ToProtoVideoDecoderConfigCodec>},
      {"codec profile", -1, 18, {-2, 19}, MapNumber<&ToMediaVideoCodecProfile>,
       MapNumber<&ToProtoVideoDecoderConfigProfile>},
      {"pixel format", 0, 27, {-1, 28}, MapNumber<&ToMediaVideoPixelFormat>,
       MapNumber<&ToProtoVideoDecoderConfigFormat>},
      {"colour space", 0, 3, {-1, 4}, MapNumber<&ToMediaColorSpace>,
       MapNumber<&ToProtoVideoDecoderConfigColorSpace>},
      {"buffering state", 0, 1, {-1, 2}, MapNumber<&ToMediaBufferingState>, nullptr},
      // The media enumerations below have no fixed underlying type: 7 and 3
      // are the numbers past the range they can hold.
      {"key status", 0, 6, {7}, MapNumber<&ToMediaCdmKeyInformationKeyStatus>,
       MapNumber<&ToProtoCdmKeyInformation>},
      {"promise exception", 0, 6, {7}, MapNumber<&ToCdmPromiseException>,
       MapNumber<&ToProtoCdmException>},
      {"demuxer read status", 0, 2, {3}, nullptr, MapNumber<&ToProtoDemuxerStreamStatus>},
  };
  for (const EnumCase& c : kCases) {
    SCOPED_TRACE(c.what);
    for (NumberMap map : {c.to_media, c.to_proto}) {
      if (!map)
        continue;
      for (int value = c.first; value <= c.last; ++value)
        EXPECT_EQ(base::Optional<int>(value), map(value)) << value;
      for (int value : c.out_of_range)
        EXPECT_FALSE(map(value)) << value;
    }
  }
}

}  // namespace
}  // namespace remoting
}  // namespace media
