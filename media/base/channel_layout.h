#ifndef MEDIA_BASE_CHANNEL_LAYOUT_H_
#define MEDIA_BASE_CHANNEL_LAYOUT_H_

#include <stdint.h>

namespace media {

// Which speakers a stream's channels feed. The values travel over IPC and the
// remoting wire format: never renumber them.
enum ChannelLayout : int32_t {
  CHANNEL_LAYOUT_NONE = 0,
  CHANNEL_LAYOUT_UNSUPPORTED = 1,
  // Front C
  CHANNEL_LAYOUT_MONO = 2,
  // Front L, Front R
  CHANNEL_LAYOUT_STEREO = 3,
  // Front L, Front R, Back C
  CHANNEL_LAYOUT_2_1 = 4,
  // Front L, Front R, Front C
  CHANNEL_LAYOUT_SURROUND = 5,
  // Front L, Front R, Front C, Back C
  CHANNEL_LAYOUT_4_0 = 6,
  // Front L, Front R, Side L, Side R
  CHANNEL_LAYOUT_2_2 = 7,
  // Front L, Front R, Back L, Back R
  CHANNEL_LAYOUT_QUAD = 8,
  // Front L, Front R, Front C, Side L, Side R
  CHANNEL_LAYOUT_5_0 = 9,
  // Front L, Front R, Front C, LFE, Side L, Side R
  CHANNEL_LAYOUT_5_1 = 10,
  // Front L, Front R, Front C, Back L, Back R
  CHANNEL_LAYOUT_5_0_BACK = 11,
  // Front L, Front R, Front C, LFE, Back L, Back R
  CHANNEL_LAYOUT_5_1_BACK = 12,
  // Front L, Front R, Front C, Side L, Side R, Back L, Back R
  CHANNEL_LAYOUT_7_0 = 13,
  // Front L, Front R, Front C, LFE, Side L, Side R, Back L, Back R
  CHANNEL_LAYOUT_7_1 = 14,
  // Front L, Front R, Front C, LFE, Side L, Side R, Front LofC, Front RofC
  CHANNEL_LAYOUT_7_1_WIDE = 15,
  // Stereo L, Stereo R of a downmix track
  CHANNEL_LAYOUT_STEREO_DOWNMIX = 16,
  // Stereo L, Stereo R, LFE
  CHANNEL_LAYOUT_2POINT1 = 17,
  // Stereo L, Stereo R, Front C, LFE
  CHANNEL_LAYOUT_3_1 = 18,
  // Stereo L, Stereo R, Front C, Rear C, LFE
  CHANNEL_LAYOUT_4_1 = 19,
  // Stereo L, Stereo R, Front C, Side L, Side R, Back C
  CHANNEL_LAYOUT_6_0 = 20,
  // Stereo L, Stereo R, Side L, Side R, Front LofC, Front RofC
  CHANNEL_LAYOUT_6_0_FRONT = 21,
  // Stereo L, Stereo R, Front C, Rear L, Rear R, Rear C
  CHANNEL_LAYOUT_HEXAGONAL = 22,
  // Stereo L, Stereo R, Front C, LFE, Side L, Side R, Rear Center
  CHANNEL_LAYOUT_6_1 = 23,
  // Stereo L, Stereo R, Front C, LFE, Back L, Back R, Rear Center
  CHANNEL_LAYOUT_6_1_BACK = 24,
  // Stereo L, Stereo R, Side L, Side R, Front LofC, Front RofC, LFE
  CHANNEL_LAYOUT_6_1_FRONT = 25,
  // Front L, Front R, Front C, Side L, Side R, Front LofC, Front RofC
  CHANNEL_LAYOUT_7_0_FRONT = 26,
  // Front L, Front R, Front C, LFE, Back L, Back R, Front LofC, Front RofC
  CHANNEL_LAYOUT_7_1_WIDE_BACK = 27,
  // Front L, Front R, Front C, Side L, Side R, Rear L, Back R, Back C.
  CHANNEL_LAYOUT_OCTAGONAL = 28,
  // Channels are not explicitly mapped to speakers; the count travels
  // beside the layout.
  CHANNEL_LAYOUT_DISCRETE = 29,
  // Front L, Front R, Front C; the centre is the keyboard microphone.
  CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC = 30,
  // Front L, Front R, Side L, Side R, LFE
  CHANNEL_LAYOUT_4_1_QUAD_SIDE = 31,

  CHANNEL_LAYOUT_MAX = CHANNEL_LAYOUT_4_1_QUAD_SIDE
};

// Speaker positions: the columns of the channel-order table.
enum Channels : int32_t {
  LEFT = 0,
  RIGHT,
  CENTER,
  LFE,
  BACK_LEFT,
  BACK_RIGHT,
  LEFT_OF_CENTER,
  RIGHT_OF_CENTER,
  BACK_CENTER,
  SIDE_LEFT,
  SIDE_RIGHT,
  CHANNELS_MAX = SIDE_RIGHT,  // Must always equal the largest value ever logged.
};

// The index of |channel| within |layout|'s channel order, or -1 when the
// layout has no such speaker.
int ChannelOrder(ChannelLayout layout, Channels channel);

// The number of channels in |layout|; 0 for the none, unsupported and
// discrete layouts.
int ChannelLayoutToChannelCount(ChannelLayout layout);

// A default layout for a bare channel count; CHANNEL_LAYOUT_UNSUPPORTED when
// there is none.
ChannelLayout GuessChannelLayout(int channels);

}  // namespace media

#endif  // MEDIA_BASE_CHANNEL_LAYOUT_H_
