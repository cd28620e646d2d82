#ifndef GPU_COMMAND_BUFFER_COMMON_ID_TYPE_H_
#define GPU_COMMAND_BUFFER_COMMON_ID_TYPE_H_

namespace gpu {

// A typed wrapper of an integer id, so that ids of different things cannot
// be mixed up. TypeMarker only tells the types apart; kInvalidValue is the
// value of a default-constructed (null) id.
template <typename TypeMarker, typename WrappedType, WrappedType kInvalidValue>
class IdType {
 public:
  constexpr IdType() : value_(kInvalidValue) {}

  static constexpr IdType FromUnsafeValue(WrappedType value) {
    return IdType(value);
  }
  constexpr WrappedType GetUnsafeValue() const { return value_; }

  constexpr bool is_null() const { return value_ == kInvalidValue; }

  constexpr bool operator==(const IdType& other) const {
    return value_ == other.value_;
  }
  constexpr bool operator!=(const IdType& other) const {
    return value_ != other.value_;
  }
  constexpr bool operator<(const IdType& other) const {
    return value_ < other.value_;
  }

 private:
  constexpr explicit IdType(WrappedType value) : value_(value) {}

  WrappedType value_;
};

}  // namespace gpu

#endif  // GPU_COMMAND_BUFFER_COMMON_ID_TYPE_H_
