#ifndef MEDIA_FORMATS_WEBM_WEBM_AUDIO_CLIENT_H_
#define MEDIA_FORMATS_WEBM_WEBM_AUDIO_CLIENT_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/macros.h"
#include "media/base/media_log.h"
#include "media/formats/webm/webm_parser.h"

namespace media {

class AudioDecoderConfig;
class EncryptionScheme;

// Reads the Audio element of a track entry and builds its config.
class WebMAudioClient : public WebMParserClient {
 public:
  explicit WebMAudioClient(const scoped_refptr<MediaLog>& media_log);
  ~WebMAudioClient() override;

  void Reset();

  // Builds |config| from what was read and the track's codec fields (the
  // delays in nanoseconds, -1 when not given). False, with a media-log
  // error, for an unsupported codec or values out of range.
  bool InitializeConfig(const std::string& codec_id,
                        const std::vector<uint8_t>& codec_private,
                        int64_t seek_preroll,
                        int64_t codec_delay,
                        const EncryptionScheme& encryption_scheme,
                        AudioDecoderConfig* config);

 private:
  // WebMParserClient implementation.
  bool OnUInt(int id, int64_t val) override;
  bool OnFloat(int id, double val) override;
  bool OnBinary(int id, const uint8_t* data, int size) override;

  scoped_refptr<MediaLog> media_log_;
  int channels_;
  double samples_per_second_;
  double output_samples_per_second_;

  DISALLOW_COPY_AND_ASSIGN(WebMAudioClient);
};

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_WEBM_AUDIO_CLIENT_H_
