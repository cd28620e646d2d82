#ifndef MEDIA_BASE_AUDIO_SAMPLE_TYPES_H_
#define MEDIA_BASE_AUDIO_SAMPLE_TYPES_H_

#include <stdint.h>

#include <limits>

// Per sample type: its range, the value of silence and the conversions to
// and from the nominal full scale [-1.0, 1.0]. Integer types scale their
// negative and positive halves separately so that both ends of the integer
// range land exactly on -1.0 and +1.0.

namespace media {

template <typename SampleType>
class FixedSampleTypeTraits {
 public:
  using ValueType = SampleType;

  static constexpr SampleType kMinValue = std::numeric_limits<SampleType>::min();
  static constexpr SampleType kMaxValue = std::numeric_limits<SampleType>::max();
  // Unsigned samples are biased: 128 is silence for 8 bits.
  static constexpr SampleType kZeroPointValue =
      std::numeric_limits<SampleType>::is_signed ? 0 : kMaxValue / 2 + 1;

  static float ToFloat(SampleType source_value) { return ToNominal<float>(source_value); }
  static double ToDouble(SampleType source_value) { return ToNominal<double>(source_value); }
  static SampleType FromFloat(float source_value) { return FromNominal<float>(source_value); }
  static SampleType FromDouble(double source_value) {
    return FromNominal<double>(source_value);
  }

 private:
  // Sizes of the two halves around the zero point.
  template <typename F>
  static constexpr F NegativeHalf() {
    return static_cast<F>(static_cast<int64_t>(kZeroPointValue) - kMinValue);
  }
  template <typename F>
  static constexpr F PositiveHalf() {
    return static_cast<F>(static_cast<int64_t>(kMaxValue) - kZeroPointValue);
  }

  // Scaling multiplies by the reciprocal of the working precision, which is
  // what every stream of the system is pinned to.
  template <typename F>
  static F ToNominal(SampleType source_value) {
    const F offset =
        static_cast<F>(static_cast<int64_t>(source_value) - static_cast<int64_t>(kZeroPointValue));
    static constexpr F kReciprocalNegative = F(1) / NegativeHalf<F>();
    static constexpr F kReciprocalPositive = F(1) / PositiveHalf<F>();
    return offset < 0 ? offset * kReciprocalNegative : offset * kReciprocalPositive;
  }

  template <typename F>
  static SampleType FromNominal(F source_value) {
    if (source_value < 0) {
      if (source_value <= -1)
        return kMinValue;
      return static_cast<SampleType>(source_value * NegativeHalf<F>() +
                                     static_cast<F>(kZeroPointValue));
    }
    if (source_value >= 1)
      return kMaxValue;
    return static_cast<SampleType>(source_value * PositiveHalf<F>() +
                                   static_cast<F>(kZeroPointValue));
  }
};

template <typename SampleType>
class FloatSampleTypeTraits {
 public:
  using ValueType = SampleType;

  static constexpr SampleType kMinValue = -1.0f;
  static constexpr SampleType kMaxValue = 1.0f;
  static constexpr SampleType kZeroPointValue = 0.0f;

  // Float samples pass through unclamped.
  static float ToFloat(SampleType source_value) { return static_cast<float>(source_value); }
  static double ToDouble(SampleType source_value) { return static_cast<double>(source_value); }
  static SampleType FromFloat(float source_value) { return static_cast<SampleType>(source_value); }
  static SampleType FromDouble(double source_value) {
    return static_cast<SampleType>(source_value);
  }
};

using UnsignedInt8SampleTypeTraits = FixedSampleTypeTraits<uint8_t>;
using SignedInt16SampleTypeTraits = FixedSampleTypeTraits<int16_t>;
using SignedInt32SampleTypeTraits = FixedSampleTypeTraits<int32_t>;
using Float32SampleTypeTraits = FloatSampleTypeTraits<float>;
using Float64SampleTypeTraits = FloatSampleTypeTraits<double>;

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_SAMPLE_TYPES_H_
