#ifndef MEDIA_TEST_TOOLS_WEBM_CLIP_H_
#define MEDIA_TEST_TOOLS_WEBM_CLIP_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// A WebM file as the test media tools see it: its tracks and its frames, read
// from one file and written out in another layout.
namespace media {
namespace test_tools {

// Ids of the WebM elements the tools read or write.
enum WebMId : uint32_t {
  kWebMEbml = 0x1A45DFA3,
  kWebMSegment = 0x18538067,
  kWebMSeekHead = 0x114D9B74,
  kWebMSeek = 0x4DBB,
  kWebMSeekId = 0x53AB,
  kWebMSeekPosition = 0x53AC,
  kWebMInfo = 0x1549A966,
  kWebMTimecodeScale = 0x2AD7B1,
  kWebMDuration = 0x4489,
  kWebMDateUtc = 0x4461,
  kWebMMuxingApp = 0x4D80,
  kWebMWritingApp = 0x5741,
  kWebMTracks = 0x1654AE6B,
  kWebMTrackEntry = 0xAE,
  kWebMTrackNumber = 0xD7,
  kWebMTrackUid = 0x73C5,
  kWebMTrackType = 0x83,
  kWebMCodecId = 0x86,
  kWebMCodecPrivate = 0x63A2,
  kWebMCodecDelay = 0x56AA,
  kWebMLanguage = 0x22B59C,
  kWebMVideo = 0xE0,
  kWebMPixelWidth = 0xB0,
  kWebMPixelHeight = 0xBA,
  kWebMAudio = 0xE1,
  kWebMSamplingFrequency = 0xB5,
  kWebMChannels = 0x9F,
  kWebMContentEncodings = 0x6D80,
  kWebMCluster = 0x1F43B675,
  kWebMTimecode = 0xE7,
  kWebMSimpleBlock = 0xA3,
  kWebMBlockGroup = 0xA0,
  kWebMBlock = 0xA1,
  kWebMBlockDuration = 0x9B,
  kWebMReferenceBlock = 0xFB,
  kWebMCues = 0x1C53BB6B,
  kWebMTags = 0x1254C367,
  kWebMTag = 0x7373,
  kWebMTargets = 0x63C0,
  kWebMTargetTypeValue = 0x68CA,
  kWebMTagTrackUid = 0x63C5,
  kWebMSimpleTag = 0x67C8,
  kWebMTagName = 0x45A3,
  kWebMTagString = 0x4487,
  kWebMCuePoint = 0xBB,
  kWebMCueTime = 0xB3,
  kWebMCueTrackPositions = 0xB7,
  kWebMCueTrack = 0xF7,
  kWebMCueClusterPosition = 0xF1,
};

enum WebMTrackType : uint64_t {
  kWebMTrackVideo = 1,
  kWebMTrackAudio = 2,
};

// One child element of a TrackEntry, kept as read.
struct WebMChild {
  uint32_t id = 0;
  std::string payload;
};

struct WebMTrack {
  uint64_t number = 0;
  uint64_t type = 0;
  std::string codec_id;
  // Every child of the entry in file order, the three above included.
  std::vector<WebMChild> children;
};

struct WebMBlock {
  uint64_t track = 0;
  // Absolute, in ticks of the timecode scale.
  int64_t time = 0;
  bool key_frame = false;
  bool invisible = false;
  // The BlockDuration of a block read from a BlockGroup, else -1.
  int64_t duration = -1;
  // Index into WebMClip::cluster_times of the cluster holding the block.
  size_t cluster = 0;
  std::string data;
  // Further children of the block's BlockGroup (BlockAdditions,
  // DiscardPadding, ...), kept as read.
  std::vector<WebMChild> group_children;
};

struct WebMClip {
  uint64_t timecode_scale = 1000000;
  // In ticks; negative when the file states none.
  double duration = -1;
  std::vector<WebMTrack> tracks;
  std::vector<int64_t> cluster_times;
  std::vector<WebMBlock> blocks;

  const WebMTrack* FindTrack(uint64_t number) const;
};

// Reads the first Segment of a WebM file. Laced blocks are refused; so is
// anything malformed, with a message in |error|.
bool ParseWebM(const std::string& bytes, WebMClip* clip, std::string* error);

// Frame encryption as WebM carries it: per frame a signal byte (1 encrypted,
// 0 clear), for encrypted frames an 8-byte IV, then the frame.
struct WebMEncryption {
  std::string key_id;
  std::string key;
  // Frames before this time (in ticks) are written clear.
  int64_t clear_before = 0;
  // Only the audio track is encrypted; the video track stays clear.
  bool audio_only = false;
};

struct WebMWriteOptions {
  // A live stream: Segment and Clusters of unknown size, no Duration, no
  // Cues, and a DateUTC (nanoseconds since 2001-01-01 UTC).
  bool live = false;
  int64_t date_utc_ns = 0;
  enum class BlockGroups {
    kNone,
    // Each track's last frame of a cluster goes into a BlockGroup with its
    // BlockDuration, so that a reader has no duration to estimate.
    kLastInCluster,
    kAll,
  };
  BlockGroups block_groups = BlockGroups::kNone;
  // Set: every audio and video track (or, with |audio_only|, every audio
  // track) is marked encrypted with this key.
  const WebMEncryption* encryption = nullptr;
  // Without a MuxingApp a reader names no encoder but what the tags say.
  bool muxing_app = true;
  // Written in a Tags element ahead of the clusters.
  struct Tag {
    // 0 for the whole file, else the track number.
    uint64_t track = 0;
    std::string name;
    std::string value;
  };
  std::vector<Tag> tags;
};

// The EBML header element every written file starts with.
std::string WebMEbmlHeader();

// The ContentEncodings element that marks a track encrypted under |key_id|
// (AES in CTR mode).
std::string WebMContentEncodings(const std::string& key_id);

// Writes |clip|; false (with |error|) when a frame cannot be placed in its
// cluster or cannot be encrypted.
bool WriteWebM(const WebMClip& clip, const WebMWriteOptions& options, std::string* out,
               std::string* error);

}  // namespace test_tools
}  // namespace media

#endif  // MEDIA_TEST_TOOLS_WEBM_CLIP_H_
