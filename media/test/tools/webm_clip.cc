/*
 * Reads a WebM file's bytes into a WebMClip and writes a clip back out as a seekable or a live
 * file. ParseWebM walks the first Segment and hands Info, Tracks and Clusters to helpers that all
 * append to the same clip; a block refers to its cluster by index into cluster_times. WriteWebM
 * first works out per-block facts that need the neighbouring blocks, then collects the blocks in
 * one string per cluster, and only then lays out the Segment, because positions depend on finished
 * sizes. Failures travel up as false, or 0 from ParseCluster, with a message in |error|.
 */
#include "media/test/tools/webm_clip.h"

#include <limits>
#include <map>
#include <memory>
#include <string>

#include "crypto/encryptor.h"
#include "crypto/symmetric_key.h"
#include "media/test/tools/ebml.h"

namespace media {
namespace test_tools {

namespace {

// Elements that may follow a Cluster at the Segment's level: one of them
// ends a Cluster of unknown size.
bool IsSegmentChild(uint32_t id) {
  switch (id) {
    case kWebMSeekHead:
    case kWebMInfo:
    case kWebMTracks:
    // A Cluster is on the list too, so that in a live file one Cluster of unknown size ends where
    // the next begins.
    case kWebMCluster:
    case kWebMCues:
    case 0x1043A770:  // Chapters
    case kWebMTags:
    case 0x1941A469:  // Attachments
      return true;
    default:
      return false;
  }
}

// Returns false in all cases, so that a caller can fail in one return statement or behind an ||
// that runs only on failure.
bool Fail(std::string* error, const std::string& message) {
  *error = message;
  return false;
}

// For ParseCluster, whose failure is an end position of 0.
size_t FailAtZero(std::string* error, const std::string& message) {
  *error = message;
  // No Cluster can end at 0, since its own header comes before its body.
  return 0;
}

// Needs an Info of known size, which ParseWebM checks. Absent elements leave the clip's defaults:
// a scale of 1000000 and a duration of -1.
bool ParseInfo(const std::string& bytes, const EbmlHeader& info, WebMClip* clip,
               std::string* error) {
  EbmlReader reader(bytes, info.body, info.end);
  EbmlHeader e;
  while (reader.Next(&e)) {
    if (e.id == kWebMTimecodeScale) {
      // A scale of zero is refused because times are converted to ticks by dividing by it.
      if (!ReadUint(bytes, e, &clip->timecode_scale) || clip->timecode_scale == 0)
        return Fail(error, "bad TimecodeScale");
    } else if (e.id == kWebMDuration) {
      if (!ReadFloat(bytes, e, &clip->duration))
        return Fail(error, "bad Duration");
    }
  }
  // Next() returns false at the end of the range as well as on bad input; failed() tells the two
  // apart.
  return !reader.failed() || Fail(error, "malformed Info");
}

// Keeps the raw payload of each TrackEntry child beside the three decoded fields. WriteWebM
// rebuilds the entry from the children alone, so changing number, type or codec_id without the
// matching child does not change the written entry.
bool ParseTracks(const std::string& bytes, const EbmlHeader& tracks, WebMClip* clip,
                 std::string* error) {
  EbmlReader reader(bytes, tracks.body, tracks.end);
  EbmlHeader entry;
  while (reader.Next(&entry)) {
    if (entry.id != kWebMTrackEntry)
      continue;
    WebMTrack track;
    EbmlReader children(bytes, entry.body, entry.end);
    EbmlHeader e;
    while (children.Next(&e)) {
      if (e.unknown_size)
        return Fail(error, "TrackEntry child of unknown size");
      track.children.push_back({e.id, bytes.substr(e.body, e.end - e.body)});
      if ((e.id == kWebMTrackNumber && !ReadUint(bytes, e, &track.number)) ||
          (e.id == kWebMTrackType && !ReadUint(bytes, e, &track.type))) {
        return Fail(error, "bad TrackEntry");
      }
      if (e.id == kWebMCodecId)
        track.codec_id = track.children.back().payload;
    }
    // Zero means that no TrackNumber was read or that it was zero. Neither can be allowed, as
    // track 0 stands for the whole file in a tag.
    if (children.failed() || track.number == 0)
      return Fail(error, "malformed TrackEntry");
    clip->tracks.push_back(std::move(track));
  }
  return !reader.failed() || Fail(error, "malformed Tracks");
}

// Decodes the track number, a signed 16-bit time offset, a flags byte and then the frame. With a
// cluster time of 1000, a SimpleBlock starting 81 00 21 80 is a key frame of track 1 at 1033.
// Fields known only from a surrounding BlockGroup are left untouched.
bool ParseBlock(const std::string& bytes, size_t begin, size_t end, bool simple,
                int64_t cluster_time, WebMBlock* block, std::string* error) {
  uint64_t track;
  int length;
  bool all_ones;
  // The 3 covers two time bytes and the flags, so a block with an empty frame still passes.
  if (!ReadVint(bytes, begin, end, false, &track, &length, &all_ones) ||
      end - begin < static_cast<size_t>(length) + 3) {
    return Fail(error, "short block");
  }
  size_t pos = begin + length;
  // The outer cast gives the offset its sign: FF F6 becomes -10, a frame earlier than its
  // cluster's time. The inner casts keep a byte of 0x80 or more from being sign-extended before
  // the bytes are joined.
  const int16_t relative = static_cast<int16_t>(static_cast<uint8_t>(bytes[pos]) << 8 |
                                                static_cast<uint8_t>(bytes[pos + 1]));
  const uint8_t flags = static_cast<uint8_t>(bytes[pos + 2]);
  // A laced block holds several frames, while a WebMBlock has room for one.
  if (flags & 0x06)
    return Fail(error, "laced blocks are not supported");
  block->track = track;
  block->time = cluster_time + relative;
  // For a Block inside a BlockGroup this is false for now; ParseCluster sets it once the whole
  // group is read.
  block->key_frame = simple && (flags & 0x80);
  block->invisible = flags & 0x08;
  block->data = bytes.substr(pos + 3, end - pos - 3);
  return true;
}

// Reads one Cluster and returns where it ends (the next Segment-level
// element for one of unknown size), or 0 on failure.
size_t ParseCluster(const std::string& bytes, const EbmlHeader& cluster, WebMClip* clip,
                    std::string* error) {
  EbmlReader reader(bytes, cluster.body, cluster.end);
  EbmlHeader e;
  size_t end = cluster.end;
  bool have_time = false;
  int64_t time = 0;
  // The index this cluster's time will get when its Timecode is pushed. Blocks before the Timecode
  // are refused, so a stored index refers to an existing entry.
  const size_t index = clip->cluster_times.size();
  while (reader.Next(&e)) {
    // Has to come before the unknown-size check below, since the element that ends this Cluster
    // may itself be a Cluster of unknown size. The end is that element's header, so the caller
    // reads it again.
    if (cluster.unknown_size && IsSegmentChild(e.id)) {
      end = e.offset;
      break;
    }
    if (e.unknown_size)
      return FailAtZero(error, "Cluster child of unknown size");
    if (e.id == kWebMTimecode) {
      uint64_t value;
      // A second Timecode would add another entry to cluster_times and put the indexes of later
      // clusters out of step. The 32-bit limit leaves ample room for adding block offsets in 64
      // bits.
      if (have_time || !ReadUint(bytes, e, &value) ||
          value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return FailAtZero(error, "bad Cluster Timecode");
      }
      time = static_cast<int64_t>(value);
      have_time = true;
      clip->cluster_times.push_back(time);
      continue;
    }
    if (e.id != kWebMSimpleBlock && e.id != kWebMBlockGroup)
      continue;
    if (!have_time)
      return FailAtZero(error, "block before the Cluster Timecode");
    WebMBlock block;
    block.cluster = index;
    if (e.id == kWebMSimpleBlock) {
      if (!ParseBlock(bytes, e.body, e.end, true, time, &block, error))
        return 0;
    } else {
      EbmlReader group(bytes, e.body, e.end);
      EbmlHeader g;
      bool have_block = false, referenced = false;
      while (group.Next(&g)) {
        if (g.id == kWebMBlock) {
          if (have_block)
            return FailAtZero(error, "two Blocks in a BlockGroup");
          // The group's children may come in any order: ParseBlock does not touch duration or
          // group_children, so values read before the Block survive.
          if (!ParseBlock(bytes, g.body, g.end, false, time, &block, error))
            return 0;
          have_block = true;
        } else if (g.id == kWebMBlockDuration) {
          uint64_t duration;
          if (!ReadUint(bytes, g, &duration) ||
              duration > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return FailAtZero(error, "bad BlockDuration");
          }
          block.duration = static_cast<int64_t>(duration);
        } else if (g.id == kWebMReferenceBlock) {
          // Only the presence of a reference is kept; WriteWebM computes a new value from the
          // track's previous frame.
          referenced = true;
        } else {
          if (g.unknown_size)
            return FailAtZero(error, "BlockGroup child of unknown size");
          block.group_children.push_back({g.id, bytes.substr(g.body, g.end - g.body)});
        }
      }
      if (group.failed() || !have_block)
        return FailAtZero(error, "malformed BlockGroup");
      // Done after the loop because a ReferenceBlock may stand on either side of the Block, and
      // ParseBlock has just overwritten the flag.
      block.key_frame = !referenced;
    }
    clip->blocks.push_back(std::move(block));
  }
  if (reader.failed())
    return FailAtZero(error, "malformed Cluster");
  if (!have_time)
    return FailAtZero(error, "Cluster without Timecode");
  return end;
}

}  // namespace

// Returns the first track with that number, or null. The pointer goes into |tracks|, so it does
// not outlive a change to that vector.
const WebMTrack* WebMClip::FindTrack(uint64_t number) const {
  for (const WebMTrack& track : tracks) {
    if (track.number == number)
      return &track;
  }
  return nullptr;
}

// Expects |error| to be empty on entry, as its emptiness later shows whether a helper has left a
// message. After a failure the clip may hold whatever was read so far.
bool ParseWebM(const std::string& bytes, WebMClip* clip, std::string* error) {
  *clip = WebMClip();
  EbmlReader top(bytes, 0, bytes.size());
  EbmlHeader segment;
  bool found = false;
  while (!found && top.Next(&segment))
    found = segment.id == kWebMSegment;
  if (!found)
    return Fail(error, "no Segment");
  EbmlReader reader(bytes, segment.body, segment.end);
  EbmlHeader e;
  while (reader.Next(&e)) {
    bool ok = true;
    if (e.id == kWebMInfo) {
      // An unknown size skips the helper and leaves no message, so the general one below is used.
      ok = !e.unknown_size && ParseInfo(bytes, e, clip, error);
    } else if (e.id == kWebMTracks) {
      ok = !e.unknown_size && ParseTracks(bytes, e, clip, error);
    } else if (e.id == kWebMCluster) {
      const size_t end = ParseCluster(bytes, e, clip, error);
      ok = end != 0;
      // Needed for a Cluster of unknown size, where reading must resume at the element that ended
      // it. After a failure |end| is 0, but the check of |ok| returns before the reader is used
      // again.
      reader.Seek(end);
    } else if (e.unknown_size) {
      return Fail(error, "Segment child of unknown size");
    }
    if (!ok)
      return error->empty() ? Fail(error, "malformed Segment child") : false;
  }
  if (reader.failed())
    return Fail(error, "malformed Segment");
  // Checked only after the whole Segment, so Tracks may also follow the Clusters. Callers can then
  // rely on FindTrack being non-null for a parsed block.
  for (const WebMBlock& block : clip->blocks) {
    if (!clip->FindTrack(block.track))
      return Fail(error, "block of an undeclared track");
  }
  return true;
}

std::string WebMEbmlHeader() {
  return EbmlElement(kWebMEbml, EbmlUint(0x4286, 1) +        // EBMLVersion
                                    EbmlUint(0x42F7, 1) +    // EBMLReadVersion
                                    EbmlUint(0x42F2, 4) +    // EBMLMaxIDLength
                                    EbmlUint(0x42F3, 8) +    // EBMLMaxSizeLength
                                    EbmlString(0x4282, "webm") +  // DocType
                                    EbmlUint(0x4287, 2) +    // DocTypeVersion
                                    EbmlUint(0x4285, 2));    // DocTypeReadVersion
}

std::string WebMContentEncodings(const std::string& key_id) {
  const std::string aes_settings = EbmlElement(0x47E7, EbmlUint(0x47E8, 1));  // CTR
  const std::string encryption =
      EbmlElement(0x5035, EbmlUint(0x47E1, 5) +  // ContentEncAlgo: AES
                              EbmlElement(0x47E2, key_id) + aes_settings);
  const std::string encoding = EbmlElement(0x6240, EbmlUint(0x5031, 0) +  // Order
                                                       EbmlUint(0x5032, 1) +  // Scope: frames
                                                       EbmlUint(0x5033, 1) +  // Type: encryption
                                                       encryption);
  return EbmlElement(kWebMContentEncodings, encoding);
}

// Blocks must carry valid indexes into cluster_times. |out| is assigned only on success.
bool WriteWebM(const WebMClip& clip, const WebMWriteOptions& options, std::string* out,
               std::string* error) {
  // Declared before the encryptor, which is given a raw pointer to it: locals are destroyed in
  // reverse order, so the key lives longer.
  std::unique_ptr<crypto::SymmetricKey> key;
  crypto::Encryptor encryptor;
  if (options.encryption) {
    key = crypto::SymmetricKey::Import(crypto::SymmetricKey::AES, options.encryption->key);
    if (!key || !encryptor.Init(key.get(), crypto::Encryptor::CTR, ""))
      return Fail(error, "bad encryption key");
  }
  // Decides both the marking in the track header and the framing of the blocks, so the two cannot
  // disagree. Tracks that are neither audio nor video stay clear.
  auto encrypted_track = [&](uint64_t number) {
    const WebMTrack* track = clip.FindTrack(number);
    return options.encryption && track &&
           ((track->type == kWebMTrackVideo && !options.encryption->audio_only) ||
            track->type == kWebMTrackAudio);
  };

  std::string info = EbmlUint(kWebMTimecodeScale, clip.timecode_scale);
  if (options.muxing_app)
    info += EbmlString(kWebMMuxingApp, "orbelle webm_writer");
  info += EbmlString(kWebMWritingApp, "orbelle webm_writer");
  // A live file drops even a known duration. Otherwise the clip's value is written as it stands,
  // not recomputed from the blocks.
  if (options.live)
    info += EbmlSigned(kWebMDateUtc, options.date_utc_ns, 8);
  else if (clip.duration >= 0)
    info += EbmlFloat(kWebMDuration, clip.duration);
  info = EbmlElement(kWebMInfo, info);

  std::string tracks;
  for (const WebMTrack& track : clip.tracks) {
    std::string entry;
    for (const WebMChild& child : track.children) {
      // Encodings that were read are left out, so a track marked below carries just the one added
      // here.
      if (child.id != kWebMContentEncodings)
        entry += EbmlElement(child.id, child.payload);
    }
    if (encrypted_track(track.number))
      entry += WebMContentEncodings(options.encryption->key_id);
    tracks += EbmlElement(kWebMTrackEntry, entry);
  }
  tracks = EbmlElement(kWebMTracks, tracks);

  // Tags travel with the track header, so a reader has them before any
  // frame; an empty list writes no Tags element.
  std::string tags;
  for (const WebMWriteOptions::Tag& tag : options.tags) {
    std::string targets = EbmlUint(kWebMTargetTypeValue, 50);
    if (tag.track != 0) {
      const WebMTrack* track = clip.FindTrack(tag.track);
      uint64_t uid = 0;
      for (size_t i = 0; track && i < track->children.size(); ++i) {
        const WebMChild& child = track->children[i];
        // A tag names its track by UID, not by number. The payload is big-endian: bytes 01 02 give
        // 258. An unknown track, a missing UID and a UID of zero all leave 0 and fail below.
        if (child.id == kWebMTrackUid && child.payload.size() <= 8) {
          for (unsigned char byte : child.payload)
            uid = uid << 8 | byte;
        }
      }
      if (uid == 0)
        return Fail(error, "a tag for a track without a TrackUID");
      targets += EbmlUint(kWebMTagTrackUid, uid);
    }
    tags += EbmlElement(kWebMTag, EbmlElement(kWebMTargets, targets) +
                                      EbmlElement(kWebMSimpleTag,
                                                  EbmlString(kWebMTagName, tag.name) +
                                                      EbmlString(kWebMTagString, tag.value)));
  }
  // Appended to |tracks| so that tracks.size() includes the Tags in the position sums further
  // down.
  if (!tags.empty())
    tracks += EbmlElement(kWebMTags, tags);

  // Per block: the time of its track's next block, and whether it is its
  // track's last in its cluster.
  const size_t count = clip.blocks.size();
  std::vector<int64_t> next_time(count, -1), previous_time(count, -1);
  std::vector<bool> last_in_cluster(count, false);
  {
    std::map<uint64_t, size_t> later;
    // Walks backwards, so |later| holds the following block of each track. For one track with
    // frames at 0 and 33 in cluster 0 and 66 in cluster 1, next_time becomes 33, 66, -1 and
    // last_in_cluster false, true, true.
    for (size_t i = count; i-- > 0;) {
      const WebMBlock& block = clip.blocks[i];
      auto it = later.find(block.track);
      if (it == later.end() || clip.blocks[it->second].cluster != block.cluster)
        last_in_cluster[i] = true;
      if (it != later.end())
        next_time[i] = clip.blocks[it->second].time;
      later[block.track] = i;
    }
    std::map<uint64_t, int64_t> earlier;
    for (size_t i = 0; i < count; ++i) {
      auto it = earlier.find(clip.blocks[i].track);
      if (it != earlier.end())
        previous_time[i] = it->second;
      earlier[clip.blocks[i].track] = clip.blocks[i].time;
    }
  }

  // The first video track, else the first track. With no tracks it is 0, a number ParseTracks
  // refuses.
  const uint64_t cue_track = [&]() -> uint64_t {
    for (const WebMTrack& track : clip.tracks) {
      if (track.type == kWebMTrackVideo)
        return track.number;
    }
    return clip.tracks.empty() ? 0 : clip.tracks.front().number;
  }();

  std::vector<std::string> clusters(clip.cluster_times.size());
  std::vector<int64_t> cue_times(clusters.size(), -1);
  // Shared by all tracks, since they use one key and in CTR mode an IV must not repeat under a
  // key. The first encrypted frame gets 1.
  uint64_t iv_counter = 0;
  for (size_t i = 0; i < count; ++i) {
    const WebMBlock& block = clip.blocks[i];
    const int64_t relative = block.time - clip.cluster_times[block.cluster];
    // The block header stores the offset in 16 signed bits, -32768 to 32767 ticks, or about 32.7
    // seconds at one millisecond per tick.
    if (relative < std::numeric_limits<int16_t>::min() ||
        relative > std::numeric_limits<int16_t>::max()) {
      return Fail(error, "frame too far from its cluster's timecode");
    }
    std::string data = block.data;
    if (encrypted_track(block.track)) {
      // A clear frame of an encrypted track still needs its signal byte, or a reader would take
      // the first byte of the frame for it.
      if (block.time < options.encryption->clear_before) {
        data = std::string(1, '\0') + data;
      } else {
        // Counter block: the IV, then a block counter starting at zero.
        ++iv_counter;
        std::string iv;
        for (int shift = 56; shift >= 0; shift -= 8)
          iv += static_cast<char>((iv_counter >> shift) & 0xFF);
        std::string ciphertext;
        if (!encryptor.SetCounter(iv + std::string(8, '\0')) ||
            !encryptor.Encrypt(data, &ciphertext)) {
          return Fail(error, "encryption failed");
        }
        data = std::string(1, '\x01') + iv + ciphertext;
      }
    }
    // A frame read with a duration or other BlockGroup children keeps them.
    const bool grouped = block.duration >= 0 || !block.group_children.empty() ||
                         options.block_groups == WebMWriteOptions::BlockGroups::kAll ||
                         (options.block_groups == WebMWriteOptions::BlockGroups::kLastInCluster &&
                          last_in_cluster[i]);
    // The cast to unsigned keeps the bit pattern, so -10 is written as FF F6 and ParseBlock reads
    // -10 again.
    const std::string header =
        EbmlSize(block.track) + BigEndian(static_cast<uint16_t>(relative), 2);
    const uint8_t invisible = block.invisible ? 0x08 : 0;
    std::string& cluster = clusters[block.cluster];
    if (!grouped) {
      cluster += EbmlElement(kWebMSimpleBlock,
                             header + static_cast<char>((block.key_frame ? 0x80 : 0) | invisible) +
                                 data);
    } else {
      // Takes the stated duration, else the gap to the track's next frame, else the gap from its
      // previous one, else 0. Frames at 0, 33 and 66 with none stated all get 33. A negative gap,
      // from frames not in time order, is written as 0.
      int64_t duration = block.duration;
      if (duration < 0 && next_time[i] >= 0)
        duration = next_time[i] - block.time;
      else if (duration < 0 && previous_time[i] >= 0)
        duration = block.time - previous_time[i];
      std::string group =
          EbmlElement(kWebMBlock, header + static_cast<char>(invisible) + data) +
          EbmlUint(kWebMBlockDuration, static_cast<uint64_t>(duration < 0 ? 0 : duration));
      // A Block has no key-frame bit, so a reference is what marks it as dependent. It is relative
      // to the block's own time: a frame at 66 after one at 33 gets -33, and a track's first frame
      // gets -1.
      if (!block.key_frame) {
        const int64_t reference = previous_time[i] >= 0 ? previous_time[i] - block.time : -1;
        group += EbmlSigned(kWebMReferenceBlock, reference, 2);
      }
      for (const WebMChild& child : block.group_children)
        group += EbmlElement(child.id, child.payload);
      cluster += EbmlElement(kWebMBlockGroup, group);
    }
    // Keeps only the first key frame of the cue track in a cluster; -1 means none was found yet.
    if (block.track == cue_track && block.key_frame && cue_times[block.cluster] < 0)
      cue_times[block.cluster] = block.time;
  }

  std::string body;
  if (options.live) {
    body = info + tracks;
    for (size_t c = 0; c < clusters.size(); ++c) {
      body += EbmlId(kWebMCluster) + EbmlUnknownSize() +
              EbmlUint(kWebMTimecode, static_cast<uint64_t>(clip.cluster_times[c])) + clusters[c];
    }
    *out = WebMEbmlHeader() + EbmlId(kWebMSegment) + EbmlUnknownSize() + body;
    return true;
  }

  // SeekHead (positions of fixed width, so its size is known first), Info,
  // Tracks, the Clusters, then Cues: one point per cluster, at the cue
  // track's first key frame in it.
  auto seek_head = [](const std::vector<std::pair<uint32_t, uint64_t>>& entries) {
    std::string seeks;
    for (const auto& entry : entries) {
      seeks += EbmlElement(kWebMSeek, EbmlElement(kWebMSeekId, EbmlId(entry.first)) +
                                          EbmlSigned(kWebMSeekPosition,
                                                     static_cast<int64_t>(entry.second), 8));
    }
    return EbmlElement(kWebMSeekHead, seeks);
  };
  // Sizes the SeekHead with placeholder positions. The final call has to pass the same three ids,
  // or the positions computed from head_size would be off.
  const size_t head_size = seek_head({{kWebMInfo, 0}, {kWebMTracks, 0}, {kWebMCues, 0}}).size();
  std::string cluster_bytes, cues;
  for (size_t c = 0; c < clusters.size(); ++c) {
    // Positions count from the start of the Segment's body, not of the file. With a 100-byte
    // SeekHead, 50 bytes of Info and 200 of Tracks, the first Cluster is at 350. Taken before this
    // Cluster is appended.
    const uint64_t position = head_size + info.size() + tracks.size() + cluster_bytes.size();
    cluster_bytes += EbmlElement(
        kWebMCluster,
        EbmlUint(kWebMTimecode, static_cast<uint64_t>(clip.cluster_times[c])) + clusters[c]);
    if (cue_times[c] >= 0) {
      cues += EbmlElement(
          kWebMCuePoint,
          EbmlUint(kWebMCueTime, static_cast<uint64_t>(cue_times[c])) +
              EbmlElement(kWebMCueTrackPositions, EbmlUint(kWebMCueTrack, cue_track) +
                                                      EbmlUint(kWebMCueClusterPosition, position)));
    }
  }
  // Written even without a single cue point, so the SeekHead's entry for it has an element to
  // point to.
  cues = EbmlElement(kWebMCues, cues);
  const uint64_t info_at = head_size;
  const uint64_t tracks_at = info_at + info.size();
  const uint64_t cues_at = tracks_at + tracks.size() + cluster_bytes.size();
  // The order of the parts must match the sums above.
  body = seek_head({{kWebMInfo, info_at}, {kWebMTracks, tracks_at}, {kWebMCues, cues_at}}) + info +
         tracks + cluster_bytes + cues;
  *out = WebMEbmlHeader() + EbmlElement(kWebMSegment, body, 8);
  return true;
}

}  // namespace test_tools
}  // namespace media
