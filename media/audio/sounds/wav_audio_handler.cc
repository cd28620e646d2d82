/*
 * Walks the chunks of an in-memory RIFF/WAVE file and converts its integer PCM samples into
 * AudioBus floats. Create checks the header, collects the format and the sample bytes, and builds
 * a handler only for a format that CopyTo can convert. The handler stores a view of the samples
 * and no playback position: callers keep a byte cursor, pass it to AtEnd and CopyTo, and advance
 * it by the count they get back.
 */
#include "media/audio/sounds/wav_audio_handler.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

const char kChunkId[] = "RIFF";
const char kFormat[] = "WAVE";
// The trailing space belongs to the four-character id.
const char kFmtSubchunkId[] = "fmt ";
const char kDataSubchunkId[] = "data";

const size_t kRiffHeaderSize = 12;
const size_t kChunkHeaderSize = 8;
// Covers the fields up to the bits per sample, which occupy bytes 14 and 15.
const size_t kFmtChunkMinSize = 16;
const uint16_t kAudioFormatPCM = 1;

// Goes through uint8_t because a signed char would spread its sign bit over the result: bytes 0x80
// 0xBB must give 0xBB80, or 48000.
uint16_t ReadLE16(const char* p) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(p);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t ReadLE32(const char* p) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(p);
  // Each byte is widened before shifting; a top byte of 0x80 or more would not fit an int once
  // shifted by 24.
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// AudioBus converts 1, 2 and 4 bytes per sample only.
bool IsSupportedSampleWidth(uint16_t bits_per_sample) {
  return bits_per_sample == 8 || bits_per_sample == 16 || bits_per_sample == 32;
}

}  // namespace

WavAudioHandler::WavAudioHandler(base::StringPiece data,
                                 uint16_t num_channels,
                                 uint32_t sample_rate,
                                 uint16_t bits_per_sample)
    : data_(data),
      num_channels_(num_channels),
      sample_rate_(sample_rate),
      bits_per_sample_(bits_per_sample) {
  // The frame count divides by the channel count and sample width; Create has already turned zeros
  // away with a logged error.
  CHECK_NE(num_channels_, 0u);
  CHECK_NE(sample_rate_, 0u);
  CHECK_NE(bits_per_sample_, 0u);
  // Counts whole frames: 12 bytes of stereo 16-bit give 12 * 8 / 2 / 16 = 3, and so do 13 bytes.
  // Widening first keeps the multiplication from overflowing a 32-bit size_t.
  const uint64_t frames =
      static_cast<uint64_t>(data_.size()) * 8 / num_channels_ / bits_per_sample_;
  total_frames_ = static_cast<uint32_t>(frames);
}

WavAudioHandler::~WavAudioHandler() = default;

// static
std::unique_ptr<WavAudioHandler> WavAudioHandler::Create(base::StringPiece wav_data) {
  if (wav_data.size() < kRiffHeaderSize) {
    LOG(ERROR) << "wav_data is too small";
    return nullptr;
  }
  if (wav_data.substr(0, 4) != kChunkId || wav_data.substr(8, 4) != kFormat) {
    LOG(ERROR) << "incorrect wav header";
    return nullptr;
  }

  // 64-bit offsets: chunk sizes near 2^32 must not fold back to small ones.
  const uint64_t total = wav_data.size();
  // The RIFF size leaves out the first 8 bytes of the file, hence the addition. The walk ends
  // there or at the end of the input, whichever comes first.
  const uint64_t end = std::min<uint64_t>(uint64_t{ReadLE32(wav_data.data() + 4)} + 8, total);

  bool got_format = false;
  uint16_t audio_format = 0;
  uint16_t num_channels = 0;
  uint32_t sample_rate = 0;
  uint16_t bits_per_sample = 0;
  base::StringPiece data;

  uint64_t offset = kRiffHeaderSize;
  // Testing offset < end first keeps the unsigned subtraction from wrapping. Each round moves on
  // by at least the 8 header bytes, so the walk ends even with zero-sized chunks.
  while (offset < end && end - offset >= kChunkHeaderSize) {
    const char* header = wav_data.data() + offset;
    const base::StringPiece id(header, 4);
    const uint64_t declared = ReadLE32(header + 4);
    const uint64_t payload_start = offset + kChunkHeaderSize;
    // Only the view is cut to the input; the walk still advances by the declared size. A chunk
    // claiming 1000 bytes with 12 present yields 12 and ends the walk.
    const size_t available = static_cast<size_t>(std::min(declared, total - payload_start));
    const base::StringPiece payload(wav_data.data() + payload_start, available);

    if (id == kFmtSubchunkId) {
      if (payload.size() < kFmtChunkMinSize) {
        LOG(ERROR) << "Data size " << payload.size() << " is too short.";
        return nullptr;
      }
      // Bytes 8 to 13 are not looked at, and neither is anything after byte 15. Should the chunk
      // occur twice, the later one wins.
      audio_format = ReadLE16(payload.data());
      num_channels = ReadLE16(payload.data() + 2);
      sample_rate = ReadLE32(payload.data() + 4);
      bits_per_sample = ReadLE16(payload.data() + 14);
      got_format = true;
    } else if (id == kDataSubchunkId) {
      data = payload;
    } else {
      VLOG(1) << "Skipping unknown data chunk: " << id << ".";
    }
    offset = payload_start + declared;
  }

  // Checked after the walk, since the format may follow the samples. A missing data chunk is no
  // error and gives a handler with zero frames.
  if (!got_format) {
    LOG(ERROR) << "Invalid: No \"" << kFmtSubchunkId << "\" header found!";
    return nullptr;
  }
  if (bits_per_sample == 0 || sample_rate == 0 || num_channels == 0 ||
      audio_format != kAudioFormatPCM || !IsSupportedSampleWidth(bits_per_sample)) {
    LOG(ERROR) << "Format is invalid. "
               << "num_channels: " << num_channels << " "
               << "sample_rate: " << sample_rate << " "
               << "bits_per_sample: " << bits_per_sample;
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<WavAudioHandler>(
      new WavAudioHandler(data, num_channels, sample_rate, bits_per_sample));
}

bool WavAudioHandler::AtEnd(size_t cursor) const {
  return cursor >= data_.size();
}

bool WavAudioHandler::CopyTo(AudioBus* bus, size_t cursor, size_t* bytes_written) const {
  *bytes_written = 0;
  if (!bus)
    return false;
  if (bus->channels() != num_channels_) {
    VLOG(1) << "Number of channels mismatch.";
    return false;
  }
  // Has to come before the subtraction below, which would wrap for a cursor beyond the data.
  if (AtEnd(cursor)) {
    bus->Zero();
    return true;
  }
  const int bytes_per_sample = bits_per_sample_ / 8;
  const size_t bytes_per_frame = static_cast<size_t>(num_channels_) * bytes_per_sample;
  // Only whole frames count: with 5 bytes left and 4-byte frames, one frame is copied.
  const int frames = static_cast<int>(std::min<size_t>(
      static_cast<size_t>(bus->frames()), (data_.size() - cursor) / bytes_per_frame));

  // Chunks are not padded, so samples may sit at any address; the
  // conversion reads whole samples and needs them aligned.
  const char* source = data_.data() + cursor;
  // int32_t elements give an alignment that suits every accepted width. The size is rounded up, so
  // 6 bytes take two elements; 8-bit data never needs the copy.
  std::vector<int32_t> aligned;
  if (frames > 0 && reinterpret_cast<uintptr_t>(source) % bytes_per_sample) {
    aligned.resize((bytes_per_frame * frames + sizeof(int32_t) - 1) / sizeof(int32_t));
    memcpy(aligned.data(), source, bytes_per_frame * frames);
    source = reinterpret_cast<const char*>(aligned.data());
  }
  // FromInterleaved zeroes the frames after the copied ones, so a short final
  // read ends in silence.
  bus->FromInterleaved(source, frames, bytes_per_sample);
  *bytes_written = bytes_per_frame * frames;
  return true;
}

}  // namespace media
