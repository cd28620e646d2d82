/*
 * Decides from a fixed table whether a MIME type and its codec ids can be parsed as a byte stream,
 * and builds the matching parser. StreamParserFactory::Create passes both to CheckTypeAndCodecs,
 * which finds the row of the type, tests the ids against that row's codec records and hands back
 * the row's builder with the histogram tags of the accepted codecs. Create then records the
 * histograms and calls the builder. Refusals go to the media log, except for an unknown type or a
 * row whose builder is null.
 */
#include "media/filters/stream_parser_factory.h"

#include <set>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/strings/pattern.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "media/base/media_log.h"
#include "media/base/media_switches.h"
#include "media/base/stream_parser.h"
#include "media/formats/mp4/es_descriptor.h"
#include "media/formats/mp4/mp4_stream_parser.h"
#include "media/formats/mpeg/adts_stream_parser.h"
#include "media/formats/mpeg/mpeg1_audio_stream_parser.h"
#include "media/formats/webm/webm_stream_parser.h"

namespace media {

// Second check on an id that already matched its record's pattern, for conditions a wildcard can't
// express. Returning false only rules out that one record.
typedef bool (*CodecIDValidatorFunction)(const std::string& codecs_id,
                                         const scoped_refptr<MediaLog>& media_log);

// One codec a container may carry. Records are shared between the lists of several containers, so
// a change to one affects each type that lists it.
struct CodecInfo {
  enum Type { UNKNOWN, AUDIO, VIDEO };

  // Recorded in the codec histograms: never renumber.
  enum HistogramTag {
    HISTOGRAM_UNKNOWN,
    HISTOGRAM_VP8,
    HISTOGRAM_VP9,
    HISTOGRAM_VORBIS,
    HISTOGRAM_H264,
    HISTOGRAM_MPEG2AAC,
    HISTOGRAM_MPEG4AAC,
    HISTOGRAM_EAC3,
    HISTOGRAM_MP3,
    HISTOGRAM_OPUS,
    HISTOGRAM_HEVC,
    HISTOGRAM_AC3,
    // Has to equal the last tag: Create passes HISTOGRAM_MAX + 1 as the exclusive upper bound of
    // the enumeration, so a new tag goes at the end and this alias moves with it.
    HISTOGRAM_MAX = HISTOGRAM_AC3
  };

  // Null when the MIME type implies the codec.
  const char* pattern;
  Type type;
  CodecIDValidatorFunction validator;
  HistogramTag tag;
};

typedef StreamParser* (*ParserFactoryFunction)(const std::vector<std::string>& codecs,
                                               const scoped_refptr<MediaLog>& media_log);

struct SupportedTypeInfo {
  const char* type;
  // Null while the container's parser is not part of the build.
  const ParserFactoryFunction factory_function;
  // Array ended by a null pointer; there is no stored length, so the scan in CheckTypeAndCodecs
  // relies on that terminator.
  const CodecInfo** codecs;
};

// Returns the number in the third piece of "mp4a.40.N", or -1 after logging when the id has
// another shape. Empty pieces are dropped before the count, so "mp4a.40." yields two pieces and is
// malformed, while "mp4a.40.2" yields three and returns 2.
static int GetMP4AudioObjectType(const std::string& codec_id,
                                 const scoped_refptr<MediaLog>& media_log) {
  std::vector<base::StringPiece> tokens =
      base::SplitStringPiece(codec_id, ".", base::kKeepWhitespace, base::kSplitNonEmpty);
  int audio_object_type;
  if (tokens.size() == 3 && tokens[0] == "mp4a" && tokens[1] == "40" &&
      base::StringToInt(tokens[2], &audio_object_type)) {
    return audio_object_type;
  }

  MEDIA_LOG(DEBUG, media_log) << "Malformed mimetype codec '" << codec_id << "'";
  return -1;
}

// A malformed id arrives here as -1 and takes the same path as an unsupported type, so it leaves
// two log entries from this check: one for the shape and one for the object type.
static bool ValidateMP4ACodecID(const std::string& codec_id,
                                const scoped_refptr<MediaLog>& media_log) {
  int audio_object_type = GetMP4AudioObjectType(codec_id, media_log);
  // AAC LC, SBR and parametric stereo.
  if (audio_object_type == 2 || audio_object_type == 5 || audio_object_type == 29)
    return true;

  MEDIA_LOG(DEBUG, media_log) << "Unsupported audio object type " << audio_object_type
                              << " in codec '" << codec_id << "'";
  return false;
}

// Reads the command line at each call, so the vp09 record can stay in the constant table and still
// be refused at run time. Without the switch the scan moves on and the id ends as an unsupported
// codec.
static bool CheckIfMp4Vp9DemuxingEnabled(const std::string& /* codec_id */,
                                         const scoped_refptr<MediaLog>& /* media_log */) {
  return base::CommandLine::ForCurrentProcess()->HasSwitch(switches::kEnableVp9InMp4);
}

static const CodecInfo kVP8CodecInfo = {"vp8", CodecInfo::VIDEO, nullptr,
                                        CodecInfo::HISTOGRAM_VP8};
static const CodecInfo kVP9CodecInfo = {"vp9", CodecInfo::VIDEO, nullptr,
                                        CodecInfo::HISTOGRAM_VP9};
static const CodecInfo kVorbisCodecInfo = {"vorbis", CodecInfo::AUDIO, nullptr,
                                           CodecInfo::HISTOGRAM_VORBIS};
static const CodecInfo kOpusCodecInfo = {"opus", CodecInfo::AUDIO, nullptr,
                                         CodecInfo::HISTOGRAM_OPUS};
static const CodecInfo kMPEG2AACLCCodecInfo = {"mp4a.67", CodecInfo::AUDIO, nullptr,
                                               CodecInfo::HISTOGRAM_MPEG2AAC};
// The dot before the wildcard is part of the pattern: "mp4a.40" does not match and never reaches
// the validator, whereas "mp4a.40.3" matches and is refused there.
static const CodecInfo kMPEG4AACCodecInfo = {"mp4a.40.*", CodecInfo::AUDIO, &ValidateMP4ACodecID,
                                             CodecInfo::HISTOGRAM_MPEG4AAC};
static const CodecInfo kH264AVC1CodecInfo = {"avc1.*", CodecInfo::VIDEO, nullptr,
                                             CodecInfo::HISTOGRAM_H264};
static const CodecInfo kH264AVC3CodecInfo = {"avc3.*", CodecInfo::VIDEO, nullptr,
                                             CodecInfo::HISTOGRAM_H264};
static const CodecInfo kMPEG4VP09CodecInfo = {"vp09.*", CodecInfo::VIDEO,
                                              &CheckIfMp4Vp9DemuxingEnabled,
                                              CodecInfo::HISTOGRAM_VP9};
// With a null pattern the type can be used without codec ids. CheckTypeAndCodecs looks for this
// only in the first entry of a list, so such a record must come first.
static const CodecInfo kADTSCodecInfo = {nullptr, CodecInfo::AUDIO, nullptr,
                                         CodecInfo::HISTOGRAM_MPEG4AAC};
static const CodecInfo kMP3CodecInfo = {nullptr, CodecInfo::AUDIO, nullptr,
                                        CodecInfo::HISTOGRAM_MP3};

static const CodecInfo* kVideoWebMCodecs[] = {&kVP8CodecInfo, &kVP9CodecInfo, &kVorbisCodecInfo,
                                              &kOpusCodecInfo, nullptr};
static const CodecInfo* kAudioWebMCodecs[] = {&kVorbisCodecInfo, &kOpusCodecInfo, nullptr};
static const CodecInfo* kAudioADTSCodecs[] = {&kADTSCodecInfo, nullptr};
static const CodecInfo* kAudioMP3Codecs[] = {&kMP3CodecInfo, nullptr};
static const CodecInfo* kVideoMP4Codecs[] = {&kH264AVC1CodecInfo,  &kH264AVC3CodecInfo,
                                             &kMPEG4VP09CodecInfo, &kMPEG4AACCodecInfo,
                                             &kMPEG2AACLCCodecInfo, nullptr};
static const CodecInfo* kAudioMP4Codecs[] = {&kMPEG4AACCodecInfo, &kMPEG2AACLCCodecInfo, nullptr};

static StreamParser* BuildWebMParser(const std::vector<std::string>& /* codecs */,
                                     const scoped_refptr<MediaLog>& /* media_log */) {
  return new WebMStreamParser();
}

static StreamParser* BuildADTSParser(const std::vector<std::string>& /* codecs */,
                                     const scoped_refptr<MediaLog>& /* media_log */) {
  return new ADTSStreamParser();
}

static StreamParser* BuildMP3Parser(const std::vector<std::string>& /* codecs */,
                                    const scoped_refptr<MediaLog>& /* media_log */) {
  return new MPEG1AudioStreamParser();
}

// The MP4 parser accepts the 'esds' object types the codecs name; an SBR or
// parametric-stereo id announces SBR, and ends the scan.
static StreamParser* BuildMP4Parser(const std::vector<std::string>& codecs,
                                    const scoped_refptr<MediaLog>& media_log) {
  // A set, because several codec ids can map to the same object type: "mp4a.40.2" given twice
  // still adds one entry. Video ids match neither pattern below and add nothing.
  std::set<int> audio_object_types;
  bool has_sbr = false;
  for (const std::string& codec_id : codecs) {
    if (base::MatchPattern(codec_id, kMPEG2AACLCCodecInfo.pattern)) {
      audio_object_types.insert(mp4::kISO_13818_7_LC);
    } else if (base::MatchPattern(codec_id, kMPEG4AACCodecInfo.pattern)) {
      int audio_object_type = GetMP4AudioObjectType(codec_id, media_log);
      // The validator has refused every other id already.
      DCHECK_GT(audio_object_type, 0);
      audio_object_types.insert(mp4::kISO_14496_3);
      if (audio_object_type == 5 || audio_object_type == 29) {
        has_sbr = true;
        break;
      }
    }
  }
  return new mp4::MP4StreamParser(audio_object_types, has_sbr);
}

// The type strings are compared exactly and the first equal row decides, so a type needs a single
// row. Both WebM rows share a builder and differ just in their codec lists, which is what keeps
// video codecs out of "audio/webm".
static const SupportedTypeInfo kSupportedTypeInfo[] = {
    {"video/webm", &BuildWebMParser, kVideoWebMCodecs},
    {"audio/webm", &BuildWebMParser, kAudioWebMCodecs},
    {"audio/aac", &BuildADTSParser, kAudioADTSCodecs},
    {"audio/mpeg", &BuildMP3Parser, kAudioMP3Codecs},
    {"video/mp4", &BuildMP4Parser, kVideoMP4Codecs},
    {"audio/mp4", &BuildMP4Parser, kAudioMP4Codecs},
};

// Files the tag under audio or video; either vector may be null when the caller wants no tags.
// Tags are appended as codecs are accepted, so after a later codec fails the vectors hold a
// partial result that must be dropped, as Create does by returning early.
static bool VerifyCodec(const CodecInfo* codec_info,
                        std::vector<CodecInfo::HistogramTag>* audio_codecs,
                        std::vector<CodecInfo::HistogramTag>* video_codecs) {
  switch (codec_info->type) {
    case CodecInfo::AUDIO:
      if (audio_codecs)
        audio_codecs->push_back(codec_info->tag);
      return true;
    case CodecInfo::VIDEO:
      if (video_codecs)
        video_codecs->push_back(codec_info->tag);
      return true;
    default:
      DVLOG(1) << "CodecInfo type of " << codec_info->type
               << " should not be specified in a SupportedTypes list";
      return false;
  }
}

// Whether |type| with |codecs| is supported. On success |factory_function|
// (when given) is the builder of the row, which may be null.
static bool CheckTypeAndCodecs(const std::string& type,
                               const std::vector<std::string>& codecs,
                               const scoped_refptr<MediaLog>& media_log,
                               ParserFactoryFunction* factory_function,
                               std::vector<CodecInfo::HistogramTag>* audio_codecs,
                               std::vector<CodecInfo::HistogramTag>* video_codecs) {
  for (const SupportedTypeInfo& type_info : kSupportedTypeInfo) {
    if (type != type_info.type)
      continue;

    // Without codec ids the type is accepted only if its first record has a null pattern:
    // "audio/aac" passes through kADTSCodecInfo, while "video/webm" starts with the "vp8" record
    // and is refused with a log entry.
    if (codecs.empty()) {
      const CodecInfo* codec_info = type_info.codecs[0];
      if (codec_info && !codec_info->pattern &&
          VerifyCodec(codec_info, audio_codecs, video_codecs)) {
        if (factory_function)
          *factory_function = type_info.factory_function;
        return true;
      }

      MEDIA_LOG(DEBUG, media_log) << "A codecs parameter must be provided for '" << type << "'";
      return false;
    }

    for (const std::string& codec_id : codecs) {
      bool found_codec = false;
      // The first record that passes both pattern and validator wins, so each id contributes at
      // most one tag. The pattern is tested first, which keeps a validator from logging about ids
      // of another codec family.
      for (int k = 0; type_info.codecs[k]; ++k) {
        const CodecInfo* codec_info = type_info.codecs[k];
        const char* pattern = codec_info->pattern ? codec_info->pattern : "";
        if (base::MatchPattern(codec_id, pattern) &&
            (!codec_info->validator || codec_info->validator(codec_id, media_log))) {
          found_codec = VerifyCodec(codec_info, audio_codecs, video_codecs);
          break;
        }
      }

      // One unsupported id refuses the whole combination: {"vp8", "theora"} fails for "video/webm"
      // although "vp8" was accepted.
      if (!found_codec) {
        MEDIA_LOG(DEBUG, media_log) << "Codec '" << codec_id << "' is not supported for '"
                                    << type << "'";
        return false;
      }
    }

    // Written only once all ids have passed, so a refusal leaves the caller's pointer as it was.
    if (factory_function)
      *factory_function = type_info.factory_function;
    return true;
  }

  return false;
}

std::unique_ptr<StreamParser> StreamParserFactory::Create(
    const std::string& type,
    const std::vector<std::string>& codecs,
    const scoped_refptr<MediaLog>& media_log) {
  ParserFactoryFunction factory_function = nullptr;
  std::vector<CodecInfo::HistogramTag> audio_codecs;
  std::vector<CodecInfo::HistogramTag> video_codecs;

  if (!CheckTypeAndCodecs(type, codecs, media_log, &factory_function, &audio_codecs,
                          &video_codecs)) {
    return nullptr;
  }
  // The type and codecs are known but the row has no builder. Returning before the histograms
  // keeps them to requests that reach a parser.
  if (!factory_function)
    return nullptr;

  // Counts the ids passed in, not the tags: "audio/aac" without codecs records 0 here and still
  // one audio codec below.
  UMA_HISTOGRAM_COUNTS_100("Media.MSE.NumberOfTracks", codecs.size());
  // The histogram macros keep the histogram in a static at each call site, so the name there has
  // to be constant; hence one loop per name rather than a shared one with a variable name.
  for (CodecInfo::HistogramTag tag : audio_codecs)
    UMA_HISTOGRAM_ENUMERATION("Media.MSE.AudioCodec", tag, CodecInfo::HISTOGRAM_MAX + 1);
  for (CodecInfo::HistogramTag tag : video_codecs)
    UMA_HISTOGRAM_ENUMERATION("Media.MSE.VideoCodec", tag, CodecInfo::HISTOGRAM_MAX + 1);

  // The builders return a raw pointer from new; wrapping it here passes ownership to the caller.
  return std::unique_ptr<StreamParser>(factory_function(codecs, media_log));
}

}  // namespace media
