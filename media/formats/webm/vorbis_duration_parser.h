#ifndef MEDIA_FORMATS_WEBM_VORBIS_DURATION_PARSER_H_
#define MEDIA_FORMATS_WEBM_VORBIS_DURATION_PARSER_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace media {

// Reads how many samples Vorbis audio packets add, from the block sizes of
// the identification header and the block flags of the setup header's modes.
// A packet decodes to the second half of the previous packet's block and the
// first half of its own, so its samples are prev_block / 4 + block / 4, and
// the first packet of a run gives no count. The modes end the setup header
// and are read from its end back; the rest of it is not parsed.
class VorbisDurationParser {
 public:
  VorbisDurationParser();
  ~VorbisDurationParser();

  // Reads the headers from a WebM CodecPrivate: the three header packets in
  // Xiph lacing. False, leaving the parser unusable, when they cannot be read.
  bool InitFromCodecPrivate(const uint8_t* data, size_t size);

  // Reads the identification and setup header packets.
  bool Init(const uint8_t* identification, size_t identification_size,
            const uint8_t* setup, size_t setup_size);

  bool initialized() const { return !mode_block_flags_.empty(); }
  int sample_rate() const { return sample_rate_; }

  // The block size of an audio packet, or 0 when it is no audio packet of
  // this stream.
  int BlockSize(const uint8_t* packet, size_t size) const;

  // Reads the next packet of a run: the samples between its start and the
  // next packet's, or -1 when that is unknown (the first packet of a run, or
  // one that cannot be read, which also ends the run).
  int ReadPacket(const uint8_t* packet, size_t size);

  // Starts a new run.
  void Reset() { previous_block_size_ = 0; }

  int short_block_size() const { return block_sizes_[0]; }
  int long_block_size() const { return block_sizes_[1]; }

  // The block size of the last packet read, or 0 when the run has ended.
  int last_block_size() const { return previous_block_size_; }

 private:
  bool ReadModes(const uint8_t* setup, size_t size);

  int sample_rate_ = 0;
  int block_sizes_[2] = {0, 0};
  std::vector<bool> mode_block_flags_;
  int mode_bits_ = 0;
  int previous_block_size_ = 0;
};

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_VORBIS_DURATION_PARSER_H_
