#ifndef MEDIA_BASE_DECODER_BUFFER_H_
#define MEDIA_BASE_DECODER_BUFFER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <utility>

#include "base/logging.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/decrypt_config.h"
#include "media/base/timestamp_constants.h"

namespace media {

// One compressed sample (an encoded frame, a text cue, a bitstream chunk)
// with its timing, key-frame flag, optional side data and, when encrypted,
// its DecryptConfig. The end-of-stream buffer carries nothing and answers
// only end_of_stream().
//
// Data and side data are aligned to kAlignmentSize and followed by
// kPaddingSize zero bytes that belong to the block, so readers working in
// wide units (FFmpeg among them) may run past the end.
class DecoderBuffer : public base::RefCountedThreadSafe<DecoderBuffer> {
 public:
  enum {
    kPaddingSize = 64,
    kAlignmentSize = 32,
  };

  // A buffer of |size| bytes whose contents are not initialised. A size of 0
  // still makes storage, so the result is not end of stream.
  explicit DecoderBuffer(size_t size);

  // Copies |data| (not null) into a new buffer.
  static scoped_refptr<DecoderBuffer> CopyFrom(const uint8_t* data, size_t size);

  // Copies |data| and |side_data| (neither null) into a new buffer.
  static scoped_refptr<DecoderBuffer> CopyFrom(const uint8_t* data,
                                               size_t size,
                                               const uint8_t* side_data,
                                               size_t side_data_size);

  static scoped_refptr<DecoderBuffer> CreateEOSBuffer();

  // Buffers come from the thread's block cache, as their data does: one is
  // made per sample, often on another thread than the one releasing it.
  static void* operator new(size_t size);
  static void operator delete(void* buffer);

  base::TimeDelta timestamp() const {
    DCHECK(!end_of_stream());
    return timestamp_;
  }

  // Virtual so that derived buffers can keep attached buffers in step.
  virtual void set_timestamp(base::TimeDelta timestamp);

  base::TimeDelta duration() const {
    DCHECK(!end_of_stream());
    return duration_;
  }

  void set_duration(base::TimeDelta duration) {
    DCHECK(!end_of_stream());
    DCHECK(duration == kNoTimestamp ||
           (duration >= base::TimeDelta() && duration != kInfiniteDuration))
        << duration.InSecondsF();
    duration_ = duration;
  }

  const uint8_t* data() const {
    DCHECK(!end_of_stream());
    return data_.get();
  }

  uint8_t* writable_data() const {
    DCHECK(!end_of_stream());
    return data_.get();
  }

  size_t data_size() const {
    DCHECK(!end_of_stream());
    return size_;
  }

  const uint8_t* side_data() const {
    DCHECK(!end_of_stream());
    return side_data_.get();
  }

  size_t side_data_size() const {
    DCHECK(!end_of_stream());
    return side_data_size_;
  }

  // Decoded output to drop at the front (first) and back (second).
  typedef std::pair<base::TimeDelta, base::TimeDelta> DiscardPadding;
  const DiscardPadding& discard_padding() const {
    DCHECK(!end_of_stream());
    return discard_padding_;
  }

  void set_discard_padding(const DiscardPadding& discard_padding) {
    DCHECK(!end_of_stream());
    discard_padding_ = discard_padding;
  }

  // Null for a clear sample.
  const DecryptConfig* decrypt_config() const {
    DCHECK(!end_of_stream());
    return decrypt_config_.get();
  }

  void set_decrypt_config(std::unique_ptr<DecryptConfig> decrypt_config) {
    DCHECK(!end_of_stream());
    decrypt_config_ = std::move(decrypt_config);
  }

  bool end_of_stream() const { return data_ == nullptr; }

  base::TimeDelta splice_timestamp() const {
    DCHECK(!end_of_stream());
    return splice_timestamp_;
  }

  void set_splice_timestamp(base::TimeDelta splice_timestamp) {
    DCHECK(!end_of_stream());
    splice_timestamp_ = splice_timestamp;
  }

  bool is_key_frame() const {
    DCHECK(!end_of_stream());
    return is_key_frame_;
  }

  void set_is_key_frame(bool is_key_frame) {
    DCHECK(!end_of_stream());
    is_key_frame_ = is_key_frame;
  }

  // Field-by-field comparison for test matchers.
  bool MatchesForTesting(const DecoderBuffer& buffer) const;

  // One line describing the buffer, for logs.
  std::string AsHumanReadableString() const;

  // Replaces the side data; a size of 0 removes it. The caller passes at
  // least |side_data_size| readable bytes.
  void CopySideDataFrom(const uint8_t* side_data, size_t side_data_size);

  // Gives this buffer every attribute of |source| that decoding and
  // rendering read: timing, discard padding, splice timestamp, key-frame
  // flag and side data. The data and the decrypt config stay this buffer's,
  // so a decrypted copy of a sample decodes as the sample would. Neither
  // buffer may be end of stream.
  void CopyAttributesFrom(const DecoderBuffer& source);

 protected:
  friend class base::RefCountedThreadSafe<DecoderBuffer>;

  // Copies |size| bytes from |data| and |side_data_size| bytes from
  // |side_data|. A null |data| (with size 0 and no side data) makes an
  // end-of-stream buffer.
  DecoderBuffer(const uint8_t* data,
                size_t size,
                const uint8_t* side_data,
                size_t side_data_size);

  virtual ~DecoderBuffer();

 private:
  // Frees a block given its aligned start and how far that lies past the
  // start malloc returned.
  struct PaddedBlockDeleter {
    uint8_t offset;
    void operator()(uint8_t* data) const;
  };
  typedef std::unique_ptr<uint8_t, PaddedBlockDeleter> AlignedData;

  // A block of |size| bytes, aligned to kAlignmentSize, plus zeroed padding.
  static AlignedData AllocatePadded(size_t size);

  void Initialize();

  base::TimeDelta timestamp_;
  base::TimeDelta duration_;

  size_t size_;
  AlignedData data_;
  size_t side_data_size_;
  AlignedData side_data_;
  std::unique_ptr<DecryptConfig> decrypt_config_;
  DiscardPadding discard_padding_;
  base::TimeDelta splice_timestamp_;
  bool is_key_frame_;

  DISALLOW_COPY_AND_ASSIGN(DecoderBuffer);
};

}  // namespace media

#endif  // MEDIA_BASE_DECODER_BUFFER_H_
