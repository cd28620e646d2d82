// Writes the WebM test files that ffmpeg cannot: element pieces of an
// initialization segment, and ffmpeg-made clips remuxed with encryption,
// BlockGroups, a live layout, a Colour element, tags of our choice or a
// track's frames dropped.
// media/test/data/generate.sh runs it; see there for what each file is for.
//
//   webm_writer pieces VORBIS_CLIP OUT_DIR
//   webm_writer remux IN OUT [--encrypt[=audio]] [--clear-before-ms=N|all]
//       [--block-groups=last|all] [--live-date-utc-ns=N] [--hdr-colour]
//       [--drop-video-frames] [--no-muxing-app] [--tag=[TRACK:]NAME=VALUE]...
//       [--opus-pre-skip=SAMPLES]
//   webm_writer layout IN

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "media/base/test_data_util.h"
#include "media/test/tools/ebml.h"
#include "media/test/tools/tool_files.h"
#include "media/test/tools/webm_clip.h"

namespace media {
namespace test_tools {
namespace {

int Usage() {
  fprintf(stderr,
          "usage: webm_writer pieces VORBIS_CLIP OUT_DIR\n"
          "       webm_writer remux IN OUT [--encrypt[=audio]] [--clear-before-ms=N|all]\n"
          "           [--block-groups=last|all] [--live-date-utc-ns=N] [--hdr-colour]\n"
          "           [--drop-video-frames] [--no-muxing-app] [--tag=[TRACK:]NAME=VALUE]...\n"
          "           [--opus-pre-skip=SAMPLES]\n"
          "       webm_writer layout IN\n");
  return 2;
}

constexpr char kTool[] = "webm_writer";

int Error(const std::string& message) {
  FailTool(kTool, message);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  WriteFileOrFail(kTool, path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

bool ReadClip(const std::string& path, WebMClip* clip, std::string* error) {
  const std::vector<uint8_t> data = ReadFileOrFail(kTool, path);
  const std::string bytes(data.begin(), data.end());
  if (!ParseWebM(bytes, clip, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

bool ParseInt(const std::string& text, int64_t* value) {
  if (text.empty())
    return false;
  char* end = nullptr;
  errno = 0;
  const long long v = strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0')
    return false;
  *value = v;
  return true;
}

std::string TestKeyId() {
  return std::string(std::begin(kTestKeyId), std::end(kTestKeyId));
}

// The pieces from which the Media Source tests assemble initialization
// segments: the EBML header; a Segment of unknown size opened with its Info
// (a 201224 ms Duration); Vorbis (track 2) and VP8 (track 1) entries whose
// size fields take 8 bytes and whose first child is the TrackNumber, so the
// tests can find and change the number at bytes 9 to 11; and the
// ContentEncodings of an encrypted track. no_streams.webm is a WebM file
// whose Segment holds an Info, no tracks and one empty Cluster (FFmpeg 5.1
// refuses a Segment that ends before any Cluster).
int WritePieces(const std::string& vorbis_clip, const std::string& dir) {
  WebMClip clip;
  std::string error;
  if (!ReadClip(vorbis_clip, &clip, &error))
    return Error(error);
  const WebMTrack* vorbis = nullptr;
  for (const WebMTrack& track : clip.tracks) {
    if (track.codec_id == "A_VORBIS")
      vorbis = &track;
  }
  std::string codec_private;
  for (size_t i = 0; vorbis && i < vorbis->children.size(); ++i) {
    if (vorbis->children[i].id == kWebMCodecPrivate)
      codec_private = vorbis->children[i].payload;
  }
  if (codec_private.empty())
    return Error(vorbis_clip + " has no Vorbis track with codec private data");

  const std::string header = WebMEbmlHeader();
  const std::string info = EbmlId(kWebMSegment) + EbmlUnknownSize() +
                           EbmlElement(kWebMInfo, EbmlUint(kWebMTimecodeScale, 1000000) +
                                                      EbmlFloat(kWebMDuration, 201224.0));
  const std::string vorbis_entry = EbmlElement(
      kWebMTrackEntry,
      EbmlUint(kWebMTrackNumber, 2) + EbmlUint(kWebMTrackUid, 2) +
          EbmlUint(kWebMTrackType, kWebMTrackAudio) + EbmlString(kWebMCodecId, "A_VORBIS") +
          EbmlElement(kWebMCodecPrivate, codec_private) +
          EbmlElement(kWebMAudio,
                      EbmlFloat(kWebMSamplingFrequency, 44100.0) + EbmlUint(kWebMChannels, 2)),
      8);
  const std::string vp8_entry = EbmlElement(
      kWebMTrackEntry,
      EbmlUint(kWebMTrackNumber, 1) + EbmlUint(kWebMTrackUid, 1) +
          EbmlUint(kWebMTrackType, kWebMTrackVideo) + EbmlString(kWebMCodecId, "V_VP8") +
          EbmlElement(kWebMVideo, EbmlUint(kWebMPixelWidth, 320) + EbmlUint(kWebMPixelHeight, 240)),
      8);
  const std::string no_streams =
      header +
      EbmlElement(kWebMSegment, EbmlElement(kWebMInfo, EbmlUint(kWebMTimecodeScale, 1000000)) +
                                    EbmlElement(kWebMCluster, EbmlUint(kWebMTimecode, 0)));

  const std::pair<const char*, const std::string*> files[] = {
      {"webm_ebml_element", &header},
      {"webm_info_element", &info},
      {"webm_vorbis_track_entry", &vorbis_entry},
      {"webm_vp8_track_entry", &vp8_entry},
      {"webm_content_encodings", nullptr},
      {"no_streams.webm", &no_streams},
  };
  const std::string encodings = WebMContentEncodings(TestKeyId());
  for (const auto& file : files) {
    WriteFile(dir + "/" + file.first, file.second ? *file.second : encodings);
  }
  return 0;
}

// The Colour element of the HDR test file: code points 10 (primaries), 9
// (transfer), 0 (matrix), full range, light levels 11 and 12, and mastering
// metadata with every chromaticity at (0.1, 0.2) and luminances 40 and 30.
std::string HdrColour() {
  std::string mastering;
  for (uint32_t id = 0x55D1; id <= 0x55D8; id += 2)
    mastering += EbmlFloat(id, 0.1) + EbmlFloat(id + 1, 0.2);
  mastering += EbmlFloat(0x55D9, 40.0) + EbmlFloat(0x55DA, 30.0);
  return EbmlElement(0x55B0, EbmlUint(0x55B1, 0) +       // MatrixCoefficients
                                 EbmlUint(0x55B9, 2) +   // Range: full
                                 EbmlUint(0x55BA, 9) +   // TransferCharacteristics
                                 EbmlUint(0x55BB, 10) +  // Primaries
                                 EbmlUint(0x55BC, 11) +  // MaxCLL
                                 EbmlUint(0x55BD, 12) +  // MaxFALL
                                 EbmlElement(0x55D0, mastering));
}

// Replaces the Colour element of a Video element's payload.
std::string WithColour(const std::string& video, const std::string& colour) {
  std::string out;
  EbmlReader reader(video, 0, video.size());
  EbmlHeader e;
  while (reader.Next(&e)) {
    if (e.id != 0x55B0)
      out += video.substr(e.offset, e.end - e.offset);
  }
  return out + colour;
}

int Remux(const std::string& in, const std::string& out, int argc, char** argv) {
  WebMClip clip;
  std::string error;
  if (!ReadClip(in, &clip, &error))
    return Error(error);
  WebMWriteOptions options;
  WebMEncryption encryption;
  bool encrypt = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
    int64_t number = 0;
    if (arg == "--encrypt") {
      encrypt = true;
    } else if (arg == "--encrypt=audio") {
      encrypt = true;
      encryption.audio_only = true;
    } else if (name == "--clear-before-ms" && value == "all") {
      encryption.clear_before = std::numeric_limits<int64_t>::max();
    } else if (name == "--clear-before-ms" && ParseInt(value, &number) && number >= 0) {
      encryption.clear_before =
          number * 1000000 / static_cast<int64_t>(clip.timecode_scale);
    } else if (arg == "--block-groups=last") {
      options.block_groups = WebMWriteOptions::BlockGroups::kLastInCluster;
    } else if (arg == "--block-groups=all") {
      options.block_groups = WebMWriteOptions::BlockGroups::kAll;
    } else if (name == "--live-date-utc-ns" && ParseInt(value, &number)) {
      options.live = true;
      options.date_utc_ns = number;
    } else if (arg == "--hdr-colour") {
      bool coloured = false;
      for (WebMTrack& track : clip.tracks) {
        for (WebMChild& child : track.children) {
          if (track.type == kWebMTrackVideo && child.id == kWebMVideo) {
            child.payload = WithColour(child.payload, HdrColour());
            coloured = true;
          }
        }
      }
      if (!coloured)
        return Error(in + " has no video track with a Video element");
    } else if (arg == "--no-muxing-app") {
      options.muxing_app = false;
    } else if (name == "--tag" && value.find('=') != std::string::npos) {
      // [TRACK:]NAME=VALUE
      WebMWriteOptions::Tag tag;
      std::string spec = value;
      const size_t colon = spec.find(':');
      int64_t track = 0;
      if (colon != std::string::npos && colon < spec.find('=')) {
        if (!ParseInt(spec.substr(0, colon), &track) || track <= 0)
          return Usage();
        spec = spec.substr(colon + 1);
      }
      tag.track = static_cast<uint64_t>(track);
      tag.name = spec.substr(0, spec.find('='));
      tag.value = spec.substr(spec.find('=') + 1);
      options.tags.push_back(tag);
    } else if (name == "--opus-pre-skip" && ParseInt(value, &number) && number >= 0 &&
               number <= 0xFFFF) {
      // OpusHead's pre-skip (bytes 10 and 11, little-endian) and the
      // track's CodecDelay, its length in nanoseconds at 48 kHz.
      bool found = false;
      for (WebMTrack& track : clip.tracks) {
        if (track.codec_id != "A_OPUS")
          continue;
        for (WebMChild& child : track.children) {
          if (child.id == kWebMCodecPrivate && child.payload.size() >= 12) {
            child.payload[10] = static_cast<char>(number & 0xFF);
            child.payload[11] = static_cast<char>(number >> 8);
            found = true;
          }
        }
        // The payload of the element: after its 2-byte id and 1-byte size.
        const std::string delay =
            EbmlUint(kWebMCodecDelay, static_cast<uint64_t>(number) * 1000000000 / 48000)
                .substr(3);
        bool replaced = false;
        for (WebMChild& child : track.children) {
          if (child.id == kWebMCodecDelay) {
            child.payload = delay;
            replaced = true;
          }
        }
        if (!replaced)
          track.children.push_back({kWebMCodecDelay, delay});
      }
      if (!found)
        return Error(in + " has no Opus track with an OpusHead");
    } else if (arg == "--drop-video-frames") {
      std::vector<WebMBlock> kept;
      for (WebMBlock& block : clip.blocks) {
        if (clip.FindTrack(block.track)->type != kWebMTrackVideo)
          kept.push_back(std::move(block));
      }
      clip.blocks = std::move(kept);
    } else {
      return Usage();
    }
  }
  if (encrypt) {
    encryption.key_id = TestKeyId();
    encryption.key.assign(std::begin(kSecretKey), std::end(kSecretKey));
    options.encryption = &encryption;
  }
  std::string bytes;
  if (!WriteWebM(clip, options, &bytes, &error))
    return Error(in + ": " + error);
  WriteFile(out, bytes);
  return 0;
}

// Prints what the generator records of a file's layout, one "key value" per
// line: per track its type, codec, language (WebM's default "eng" when
// absent) and, for Opus, the pre-skip in samples; and per track the number
// of clusters whose last frame of that track states no duration, which a
// reader must estimate.
int Layout(const std::string& in) {
  WebMClip clip;
  std::string error;
  if (!ReadClip(in, &clip, &error))
    return Error(error);
  std::ostringstream out;
  for (const WebMTrack& track : clip.tracks) {
    std::string language = "eng";
    for (const WebMChild& child : track.children) {
      if (child.id == kWebMLanguage)
        language = child.payload;
    }
    out << "track_" << track.number << "_type " << track.type << "\n"
        << "track_" << track.number << "_codec " << track.codec_id << "\n"
        << "track_" << track.number << "_language " << language << "\n";
    for (const WebMChild& child : track.children) {
      // OpusHead: "OpusHead", version, channels, then the 16-bit pre-skip.
      if (track.codec_id == "A_OPUS" && child.id == kWebMCodecPrivate &&
          child.payload.size() >= 12) {
        out << "track_" << track.number << "_opus_pre_skip "
            << (static_cast<uint8_t>(child.payload[10]) |
                static_cast<uint8_t>(child.payload[11]) << 8)
            << "\n";
      }
    }
  }
  std::map<uint64_t, size_t> estimated;
  for (size_t i = 0; i < clip.blocks.size(); ++i) {
    const WebMBlock& block = clip.blocks[i];
    bool last = true;
    for (size_t j = i + 1; j < clip.blocks.size() && clip.blocks[j].cluster == block.cluster; ++j)
      last = last && clip.blocks[j].track != block.track;
    if (last && block.duration < 0)
      ++estimated[block.track];
  }
  for (const WebMTrack& track : clip.tracks)
    out << "track_" << track.number << "_estimated_durations " << estimated[track.number] << "\n";
  return fputs(out.str().c_str(), stdout) < 0 ? 1 : 0;
}

}  // namespace
}  // namespace test_tools
}  // namespace media

int main(int argc, char** argv) {
  using namespace media::test_tools;
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "pieces" && argc == 4)
    return WritePieces(argv[2], argv[3]);
  if (command == "remux" && argc >= 4)
    return Remux(argv[2], argv[3], argc - 4, argv + 4);
  if (command == "layout" && argc == 3)
    return Layout(argv[2]);
  return Usage();
}
