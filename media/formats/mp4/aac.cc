/*
 * Decodes the bit-packed AudioSpecificConfig of an AAC track, then answers rate and layout queries
 * and builds ADTS headers from it. Parse() has to succeed first, as it fills the fields the const
 * methods read. SBR found in the config is settled during the parse, while SBR known just from the
 * MIME type is applied at query time.
 */
#include "media/formats/mp4/aac.h"

#include <algorithm>

#include "base/logging.h"
#include "media/base/bit_reader.h"
#include "media/formats/mp4/box_reader.h"
#include "media/formats/mpeg/adts_constants.h"

namespace media {
namespace mp4 {

AAC::AAC()
    : profile_(0),
      frequency_index_(0),
      channel_config_(0),
      frequency_(0),
      extension_frequency_(0),
      channel_layout_(CHANNEL_LAYOUT_UNSUPPORTED) {}

AAC::AAC(const AAC& other) = default;
AAC& AAC::operator=(const AAC& other) = default;

AAC::~AAC() {}

bool AAC::Parse(const std::vector<uint8_t>& data, const scoped_refptr<MediaLog>& media_log) {
  if (data.empty())
    return false;

  BitReader reader(data.data(), static_cast<int>(data.size()));
  uint8_t extension_type = 0;
  bool ps_present = false;
  // No 4-bit read can give 0xff, so it marks that no extension index was read.
  uint8_t extension_frequency_index = 0xff;

  // Zero means "not given" in the lookups below, so rates from an earlier parse must be cleared.
  frequency_ = 0;
  extension_frequency_ = 0;

  // AudioSpecificConfig, ISO/IEC 14496-3 Table 1.15.
  RCHECK(reader.ReadBits(5, &profile_));
  RCHECK(reader.ReadBits(4, &frequency_index_));
  if (frequency_index_ == 0xf)
    RCHECK(reader.ReadBits(24, &frequency_));
  RCHECK(reader.ReadBits(4, &channel_config_));

  // Read extension configuration for explicit SBR (5) or PS (29).
  if (profile_ == 5 || profile_ == 29) {
    // Taken before profile_ is overwritten: 5 or 29 announces the extension, and the core object
    // type follows it. Setting extension_type also keeps the implicit search below from running.
    ps_present = (profile_ == 29);
    extension_type = 5;
    RCHECK(reader.ReadBits(4, &extension_frequency_index));
    if (extension_frequency_index == 0xf)
      RCHECK(reader.ReadBits(24, &extension_frequency_));
    RCHECK(reader.ReadBits(5, &profile_));
  }

  if (profile_ == 0 || profile_ > 4) {
    MEDIA_LOG(ERROR, media_log) << "Audio codec(mp4a.40." << static_cast<int>(profile_)
                                << ") is not supported.";
    return false;
  }

  // Leaves the reader just after the GA config. A plain two-byte config is used up here (5 + 4 + 4
  // + 3 bits); the search below needs 16 more, 11 for the sync word and 5 for the object type.
  RCHECK(SkipDecoderGASpecificConfig(&reader));

  // Implicit SBR or PS: a sync extension after the GA config.
  if (extension_type != 5 && reader.bits_available() >= 16) {
    uint16_t sync_extension_type;
    uint8_t sbr_present_flag;
    uint8_t ps_present_flag;

    // These two reads are not under RCHECK because trailing bits that hold no extension are
    // acceptable. Once both values match, a truncated field fails the parse.
    if (reader.ReadBits(11, &sync_extension_type) && sync_extension_type == 0x2b7) {
      if (reader.ReadBits(5, &extension_type) && extension_type == 5) {
        RCHECK(reader.ReadBits(1, &sbr_present_flag));

        if (sbr_present_flag) {
          RCHECK(reader.ReadBits(4, &extension_frequency_index));

          if (extension_frequency_index == 0xf)
            RCHECK(reader.ReadBits(24, &extension_frequency_));

          // Parametric Stereo follows in a second sync extension.
          if (reader.bits_available() >= 12) {
            RCHECK(reader.ReadBits(11, &sync_extension_type));
            if (sync_extension_type == 0x548) {
              RCHECK(reader.ReadBits(1, &ps_present_flag));
              ps_present = ps_present_flag != 0;
            }
          }
        }
      }
    }
  }

  // An explicit rate skips the table. Index 15 with an explicit rate of 0 ends up here and is
  // rejected as out of range.
  if (frequency_ == 0) {
    if (frequency_index_ >= kADTSFrequencyTableSize) {
      MEDIA_LOG(ERROR, media_log) << "Sampling Frequency Index(0x" << std::hex
                                  << static_cast<int>(frequency_index_)
                                  << ") is not supported. Please see ISO 14496-3:2009 Table 1.18 "
                                  << "for supported Sampling Frequencies.";
      return false;
    }
    frequency_ = kADTSFrequencyTable[frequency_index_];
  }

  if (extension_frequency_ == 0 && extension_frequency_index != 0xff) {
    if (extension_frequency_index >= kADTSFrequencyTableSize) {
      MEDIA_LOG(ERROR, media_log) << "Extension Sampling Frequency Index(0x" << std::hex
                                  << static_cast<int>(extension_frequency_index)
                                  << ") is not supported. Please see ISO 14496-3:2009 Table 1.18 "
                                  << "for supported Sampling Frequencies.";
      return false;
    }
    extension_frequency_ = kADTSFrequencyTable[extension_frequency_index];
  }

  // Parametric Stereo turns a mono configuration into stereo output.
  if (ps_present && channel_config_ == 1) {
    channel_layout_ = CHANNEL_LAYOUT_STEREO;
  } else {
    if (channel_config_ >= kADTSChannelLayoutTableSize) {
      MEDIA_LOG(ERROR, media_log) << "Channel Configuration(" << static_cast<int>(channel_config_)
                                  << ") is not supported. Please see ISO 14496-3:2009 Table 1.19 "
                                  << "for supported Channel Configurations.";
      return false;
    }
    channel_layout_ = kADTSChannelLayoutTable[channel_config_];
  }

  return true;
}

// A rate from the config wins over the MIME type. Without one, sbr_in_mimetype turns 22050 into
// 44100, while 32000 gives 48000, not 64000.
int AAC::GetOutputSamplesPerSecond(bool sbr_in_mimetype) const {
  if (extension_frequency_ > 0)
    return extension_frequency_;

  if (!sbr_in_mimetype)
    return frequency_;

  // Implicit SBR doubles the core rate, up to 48 kHz. An unparsed
  // configuration gives 0, which no decoder configuration accepts.
  return std::min(2 * frequency_, 48000);
}

ChannelLayout AAC::GetChannelLayout(bool sbr_in_mimetype) const {
  // Implicit HE-AAC mono is output as stereo.
  if (sbr_in_mimetype && channel_config_ == 1)
    return CHANNEL_LAYOUT_STEREO;
  // Parse() assigns this last, so it stays CHANNEL_LAYOUT_UNSUPPORTED until a parse succeeds.
  return channel_layout_;
}

bool AAC::ConvertEsdsToADTS(std::vector<uint8_t>* buffer) const {
  // An explicit frequency (index 15) has no ADTS form, and the other fields
  // must be what a parse accepts.
  if (profile_ < 1 || profile_ > 4 || frequency_index_ >= kADTSFrequencyTableSize || channel_config_ > 7)
    return false;

  // ADTS counts the header in the frame length, so the largest raw frame accepted is 8184 bytes
  // (8184 + 7 = 8191).
  size_t size = buffer->size() + kADTSHeaderSize;

  // The frame length field has 13 bits.
  if (size >= (1 << 13))
    return false;

  std::vector<uint8_t>& adts = *buffer;

  adts.insert(buffer->begin(), kADTSHeaderSize, 0);
  // 0xfff is the sync word; the low bit of 0xf1 says that no CRC follows, which holds the header
  // to 7 bytes.
  adts[0] = 0xff;
  adts[1] = 0xf1;
  // ADTS stores the object type less one. Profile 2, frequency index 4 and channel configuration 2
  // give 0x50 here.
  adts[2] = ((profile_ - 1) << 6) + (frequency_index_ << 2) + (channel_config_ >> 2);
  // The length is split 2, 8 and 3 bits over bytes 3 to 5. A 100-byte frame has size 107, giving
  // 0x0d in byte 4 and 0x7f in byte 5.
  adts[3] = static_cast<uint8_t>(((channel_config_ & 0x3) << 6) + (size >> 11));
  adts[4] = static_cast<uint8_t>((size & 0x7ff) >> 3);
  adts[5] = static_cast<uint8_t>(((size & 7) << 5) + 0x1f);
  adts[6] = 0xfc;
  return true;
}

// Skips the GASpecificConfig of ISO 14496 Part 3 Table 4.1.
bool AAC::SkipDecoderGASpecificConfig(BitReader* bit_reader) const {
  // The reads serve to move the reader past the config: 3 bits with both flags clear, 17 when the
  // core coder delay is present.
  uint8_t dummy;
  uint8_t depends_on_core_coder;
  uint8_t extension_flag;

  RCHECK(bit_reader->ReadBits(1, &dummy));  // frameLengthFlag
  RCHECK(bit_reader->ReadBits(1, &depends_on_core_coder));
  if (depends_on_core_coder == 1) {
    uint16_t delay;
    RCHECK(bit_reader->ReadBits(14, &delay));  // coreCoderDelay
  }

  RCHECK(bit_reader->ReadBits(1, &extension_flag));
  // Program config elements are not supported.
  RCHECK(channel_config_ != 0);

  if (profile_ == 6 || profile_ == 20)
    RCHECK(bit_reader->ReadBits(3, &dummy));  // layerNr

  if (extension_flag) {
    if (profile_ == 22) {
      uint16_t dummy11;
      RCHECK(bit_reader->ReadBits(5, &dummy));     // numOfSubFrame
      RCHECK(bit_reader->ReadBits(11, &dummy11));  // layer_length
    }

    if (profile_ == 17 || profile_ == 19 || profile_ == 20 || profile_ == 23)
      RCHECK(bit_reader->ReadBits(3, &dummy));  // resilience flags

    RCHECK(bit_reader->ReadBits(1, &dummy));  // extensionFlag3
  }

  return true;
}

}  // namespace mp4
}  // namespace media
