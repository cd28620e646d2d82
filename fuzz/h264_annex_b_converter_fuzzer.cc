// avcC records and length-prefixed H.264 samples come from MP4 files.

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/logging.h"
#include "media/filters/h264_to_annex_b_bitstream_converter.h"
#include "media/formats/mp4/avc_decoder_configuration_record.h"

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte splits the input into the record and one packet.
  if (size < 2)
    return 0;
  const size_t record_size = std::min<size_t>(data[0], size - 1);
  const uint8_t* record = data + 1;
  const uint8_t* packet = record + record_size;
  const uint32_t packet_size = static_cast<uint32_t>(size - 1 - record_size);
  if (record_size == 0)
    return 0;

  media::H264ToAnnexBBitstreamConverter converter;
  media::mp4::AVCDecoderConfigurationRecord config;
  if (!converter.ParseConfiguration(record, static_cast<int>(record_size), &config))
    return 0;

  for (int pass = 0; pass < 2; ++pass) {
    // The second packet goes without the parameter sets.
    const media::mp4::AVCDecoderConfigurationRecord* insert = pass == 0 ? &config : nullptr;
    uint32_t needed = converter.CalculateNeededOutputBufferSize(packet, packet_size, insert);
    if (needed == 0)
      return 0;
    std::vector<uint8_t> output(needed);
    uint32_t output_size = needed;
    if (!converter.ConvertNalUnitStreamToByteStream(packet, packet_size, insert, output.data(),
                                                    &output_size)) {
      return 0;
    }
    CHECK_LE(output_size, needed);
  }
  return 0;
}
