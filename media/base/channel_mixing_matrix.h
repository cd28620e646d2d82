#ifndef MEDIA_BASE_CHANNEL_MIXING_MATRIX_H_
#define MEDIA_BASE_CHANNEL_MIXING_MATRIX_H_

#include <vector>

#include "base/macros.h"
#include "media/base/channel_layout.h"

namespace media {

// Decides how the channels of one layout are mixed into another: channels
// on both sides pass through, and each input channel the output lacks is
// folded into the nearest output channels with an equal-power gain.
class ChannelMixingMatrix {
 public:
  // A layout that the mixing rules do not handle is a programming error;
  // layouts that come from media must be screened with CanMix() first.
  ChannelMixingMatrix(ChannelLayout input_layout, int input_channels,
                      ChannelLayout output_layout, int output_channels);
  ~ChannelMixingMatrix();

  // Whether a matrix can be built from |input_layout| to |output_layout|.
  static bool CanMix(ChannelLayout input_layout, ChannelLayout output_layout);

  // Appends one row per output channel, each one gain per input channel, to
  // the empty |matrix|. Returns true when the matrix is a pure remapping, so
  // that channels can be copied instead of mixed.
  bool CreateTransformationMatrix(std::vector<std::vector<float>>* matrix);

 private:
  // Sets the gain of |input_ch| into |output_ch|; the input stays listed as
  // unaccounted.
  void MixWithoutAccounting(Channels input_ch, Channels output_ch, float scale);

  // MixWithoutAccounting() followed by removing |input_ch| from the list.
  void Mix(Channels input_ch, Channels output_ch, float scale);

  bool IsUnaccounted(Channels ch) const;

  bool HasInputChannel(Channels ch) const { return ChannelOrder(input_layout_, ch) >= 0; }
  bool HasOutputChannel(Channels ch) const { return ChannelOrder(output_layout_, ch) >= 0; }

  std::vector<std::vector<float>>* matrix_;

  ChannelLayout input_layout_;
  int input_channels_;
  ChannelLayout output_layout_;
  int output_channels_;

  // Input positions not yet routed to the output.
  std::vector<Channels> unaccounted_inputs_;

  DISALLOW_COPY_AND_ASSIGN(ChannelMixingMatrix);
};

}  // namespace media

#endif  // MEDIA_BASE_CHANNEL_MIXING_MATRIX_H_
