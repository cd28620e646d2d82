#ifndef MEDIA_FILTERS_STREAM_PARSER_FACTORY_H_
#define MEDIA_FILTERS_STREAM_PARSER_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"

namespace media {

class MediaLog;
class StreamParser;

class StreamParserFactory {
 public:
  // A parser for the byte-stream format |type| with the codec ids |codecs|,
  // or null when the combination is not supported.
  static std::unique_ptr<StreamParser> Create(const std::string& type,
                                              const std::vector<std::string>& codecs,
                                              const scoped_refptr<MediaLog>& media_log);
};

}  // namespace media

#endif  // MEDIA_FILTERS_STREAM_PARSER_FACTORY_H_
