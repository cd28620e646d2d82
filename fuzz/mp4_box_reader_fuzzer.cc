// The MP4 box reader and every box type it parses, over arbitrary bytes read
// as one top-level box and as a list of boxes of each type.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/command_line.h"
#include "base/logging.h"
#include "media/base/media_log.h"
#include "media/formats/mp4/box_definitions.h"
#include "media/formats/mp4/box_reader.h"

namespace {

using namespace media::mp4;

// Sends one input through the box parser in two ways. It is first read as a single top-level box,
// whose type decides whether a movie or a movie fragment is parsed from it. Then it is read as a
// run of boxes, once for each type in the two lists below. Refused input is no failure; only a
// crash or a broken CHECK on sizes or counts is. Each pass makes its own reader.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

// VP9 sample entries are read only with their switch on.
const char* const kArgv[] = {"fuzzer", "--enable-vp9-in-mp4"};
// Runs during static initialisation, so the switch is set before the first input.
const bool kCommandLine = base::CommandLine::Init(2, kArgv);

// A failed read is ignored, since the box count is bounded only on success: 23 bytes may give 2
// boxes, not 3.
template <typename T>
void ReadAll(const uint8_t* data, size_t size) {
  std::unique_ptr<BoxReader> list(BoxReader::ReadConcatentatedBoxes(data, size));
  std::vector<T> boxes;
  // Every box read takes at least its 8-byte header.
  if (list->ReadAllChildren(&boxes))
    CHECK_LE(boxes.size(), size / 8);
}

template <typename... T>
void ReadAllTypes(const uint8_t* data, size_t size) {
  (ReadAll<T>(data, size), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint8_t kNothing = 0;
  // Empty input still gets a pointer that is not null, with size 0.
  if (size == 0)
    data = &kNothing;

  scoped_refptr<media::MediaLog> media_log(new media::MediaLog());
  bool err = false;
  std::unique_ptr<BoxReader> reader(BoxReader::ReadTopLevelBox(data, size, media_log, &err));
  if (reader) {
    CHECK(!err);
    // The box may be shorter than the input; bytes after it are not looked at here.
    CHECK_LE(reader->box_size(), size);
    if (reader->type() == FOURCC_MOOF) {
      MovieFragment moof;
      moof.Parse(reader.get());
    } else if (reader->type() == FOURCC_MOOV) {
      Movie moov;
      moov.Parse(reader.get());
    }
  }

  ReadAllTypes<ProtectionSystemSpecificHeader, FullProtectionSystemSpecificHeader,
               SampleAuxiliaryInformationOffset, SampleAuxiliaryInformationSize,
               SampleEncryption, EditList, MovieFragmentHeader, TrackFragmentHeader,
               TrackFragmentDecodeTime, TrackFragmentRun, IndependentAndDisposableSamples,
               SampleGroupDescription, SampleToGroup, TrackFragment, MovieFragment>(data, size);
  ReadAllTypes<MovieHeader, TrackHeader, Edit, HandlerReference, OriginalFormat, SchemeType,
               TrackEncryption, SchemeInfo, ProtectionSchemeInfo, VPCodecConfigurationRecord,
               PixelAspectRatioBox, ElementaryStreamDescriptor, VideoSampleEntry, AudioSampleEntry,
               SampleTable, MediaHeader, MediaInformation, Media, Track, MovieExtendsHeader,
               TrackExtends, MovieExtends, Movie, AVCDecoderConfigurationRecord>(data, size);
  return 0;
}
