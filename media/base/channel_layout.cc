#include "media/base/channel_layout.h"

#include <stddef.h>

#include "base/logging.h"

namespace media {

static const int kLayoutToChannels[] = {
    0,  // CHANNEL_LAYOUT_NONE
    0,  // CHANNEL_LAYOUT_UNSUPPORTED
    1,  // CHANNEL_LAYOUT_MONO
    2,  // CHANNEL_LAYOUT_STEREO
    3,  // CHANNEL_LAYOUT_2_1
    3,  // CHANNEL_LAYOUT_SURROUND
    4,  // CHANNEL_LAYOUT_4_0
    4,  // CHANNEL_LAYOUT_2_2
    4,  // CHANNEL_LAYOUT_QUAD
    5,  // CHANNEL_LAYOUT_5_0
    6,  // CHANNEL_LAYOUT_5_1
    5,  // CHANNEL_LAYOUT_5_0_BACK
    6,  // CHANNEL_LAYOUT_5_1_BACK
    7,  // CHANNEL_LAYOUT_7_0
    8,  // CHANNEL_LAYOUT_7_1
    8,  // CHANNEL_LAYOUT_7_1_WIDE
    2,  // CHANNEL_LAYOUT_STEREO_DOWNMIX
    3,  // CHANNEL_LAYOUT_2POINT1
    4,  // CHANNEL_LAYOUT_3_1
    5,  // CHANNEL_LAYOUT_4_1
    6,  // CHANNEL_LAYOUT_6_0
    6,  // CHANNEL_LAYOUT_6_0_FRONT
    6,  // CHANNEL_LAYOUT_HEXAGONAL
    7,  // CHANNEL_LAYOUT_6_1
    7,  // CHANNEL_LAYOUT_6_1_BACK
    7,  // CHANNEL_LAYOUT_6_1_FRONT
    7,  // CHANNEL_LAYOUT_7_0_FRONT
    8,  // CHANNEL_LAYOUT_7_1_WIDE_BACK
    8,  // CHANNEL_LAYOUT_OCTAGONAL
    0,  // CHANNEL_LAYOUT_DISCRETE
    3,  // CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC
    5,  // CHANNEL_LAYOUT_4_1_QUAD_SIDE
};

// Row: layout; column: speaker position (Channels); entry: that speaker's
// channel index in the layout, or -1.
static const int kChannelOrderings[CHANNEL_LAYOUT_MAX + 1][CHANNELS_MAX + 1] = {
    //  L   R   C LFE  BL  BR  LC  RC  BC  SL  SR
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // NONE
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // UNSUPPORTED
    {-1, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1},   // MONO
    {0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1},    // STEREO
    {0, 1, -1, -1, -1, -1, -1, -1, 2, -1, -1},     // 2_1
    {0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1},     // SURROUND
    {0, 1, 2, -1, -1, -1, -1, -1, 3, -1, -1},      // 4_0
    {0, 1, -1, -1, -1, -1, -1, -1, -1, 2, 3},      // 2_2
    {0, 1, -1, -1, 2, 3, -1, -1, -1, -1, -1},      // QUAD
    {0, 1, 2, -1, -1, -1, -1, -1, -1, 3, 4},       // 5_0
    {0, 1, 2, 3, -1, -1, -1, -1, -1, 4, 5},        // 5_1
    {0, 1, 2, -1, 3, 4, -1, -1, -1, -1, -1},       // 5_0_BACK
    {0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1},        // 5_1_BACK
    {0, 1, 2, -1, 5, 6, -1, -1, -1, 3, 4},         // 7_0
    {0, 1, 2, 3, 6, 7, -1, -1, -1, 4, 5},          // 7_1
    {0, 1, 2, 3, -1, -1, 6, 7, -1, 4, 5},          // 7_1_WIDE
    {0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1},    // STEREO_DOWNMIX
    {0, 1, -1, 2, -1, -1, -1, -1, -1, -1, -1},     // 2POINT1
    {0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1},      // 3_1
    {0, 1, 2, 4, -1, -1, -1, -1, 3, -1, -1},       // 4_1
    {0, 1, 2, -1, -1, -1, -1, -1, 5, 3, 4},        // 6_0
    {0, 1, -1, -1, -1, -1, 4, 5, -1, 2, 3},        // 6_0_FRONT
    {0, 1, 2, -1, 3, 4, -1, -1, 5, -1, -1},        // HEXAGONAL
    {0, 1, 2, 3, -1, -1, -1, -1, 6, 4, 5},         // 6_1
    {0, 1, 2, 3, 4, 5, -1, -1, 6, -1, -1},         // 6_1_BACK
    {0, 1, -1, 6, -1, -1, 4, 5, -1, 2, 3},         // 6_1_FRONT
    {0, 1, 2, -1, -1, -1, 5, 6, -1, 3, 4},         // 7_0_FRONT
    {0, 1, 2, 3, 4, 5, 6, 7, -1, -1, -1},          // 7_1_WIDE_BACK
    {0, 1, 2, -1, 5, 6, -1, -1, 7, 3, 4},          // OCTAGONAL
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // DISCRETE
    {0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1},     // STEREO_AND_KEYBOARD_MIC
    {0, 1, -1, 4, -1, -1, -1, -1, -1, 2, 3},       // 4_1_QUAD_SIDE
};
static_assert(arraysize(kLayoutToChannels) == CHANNEL_LAYOUT_MAX + 1,
              "every layout needs a channel count");

int ChannelLayoutToChannelCount(ChannelLayout layout) {
  DCHECK_LT(static_cast<size_t>(layout), arraysize(kLayoutToChannels));
  return kLayoutToChannels[layout];
}

int ChannelOrder(ChannelLayout layout, Channels channel) {
  DCHECK_LT(static_cast<size_t>(layout), arraysize(kChannelOrderings));
  DCHECK_LT(static_cast<size_t>(channel), arraysize(kChannelOrderings[0]));
  return kChannelOrderings[layout][channel];
}

ChannelLayout GuessChannelLayout(int channels) {
  switch (channels) {
    case 1:
      return CHANNEL_LAYOUT_MONO;
    case 2:
      return CHANNEL_LAYOUT_STEREO;
    case 3:
      return CHANNEL_LAYOUT_SURROUND;
    case 4:
      return CHANNEL_LAYOUT_QUAD;
    case 5:
      return CHANNEL_LAYOUT_5_0;
    case 6:
      return CHANNEL_LAYOUT_5_1;
    case 7:
      return CHANNEL_LAYOUT_6_1;
    case 8:
      return CHANNEL_LAYOUT_7_1;
    default:
      DVLOG(1) << "Unsupported channel count: " << channels;
  }
  return CHANNEL_LAYOUT_UNSUPPORTED;
}

}  // namespace media
