// ChunkDemuxer driven by a script: appends of the input's bytes to a WebM or
// an MP4 source, interleaved with the client calls of Media Source.
//
// Input: byte 0 picks the MIME type (bit 0: MP4, of H.264 and AAC, or of
// H.264 alone with bit 1), then commands, each an opcode byte and its
// arguments:
//   0 n  append the next 1 + n * 8 bytes      5 t  SetDuration(t seconds)
//   1 t  Remove(t, t + 0.5 s)                6     MarkEndOfStream
//   2 t  EvictCodedFrames at t               7     UnmarkEndOfStream
//   3 t  seek to t (and complete it)         8 t  set the append window start
//   4 t  set the timestamp offset            9 t  set the append window end
// t is a byte read as tenths of a second; 255 means something extreme
// (infinity, NaN, the largest values) where the call takes it. Seeks wait for
// the initialization, as the pipeline's do.
//
// Under libFuzzer a custom mutator also reaches inside the fragments of an
// MP4 input: it joins the appended bytes, finds the 'tfhd', 'tfdt', 'trun'
// and 'senc' boxes of every 'moof'/'traf', and changes one field value in
// one of them in place, so box sizes and the script stay as they were.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "media/base/demuxer.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/timestamp_constants.h"
#include "media/filters/chunk_demuxer.h"

namespace {

class NullHost : public media::DemuxerHost {
 public:
  void OnBufferedTimeRangesChanged(const media::Ranges<base::TimeDelta>&) override {}
  void SetDuration(base::TimeDelta) override {}
  void OnDemuxerError(media::PipelineStatus) override {}
  void AddTextStream(media::DemuxerStream*, const media::TextTrackConfig&) override {}
  void RemoveTextStream(media::DemuxerStream*) override {}
};

void OnStatus(media::PipelineStatus) {}
void OnInitDone(bool* initialized, media::PipelineStatus status) {
  *initialized = status == media::PIPELINE_OK;
}
void OnInitData(media::EmeInitDataType, const std::vector<uint8_t>&) {}
void OnTracks(std::unique_ptr<media::MediaTracks>) {}

// Calls |append| with each append command's bytes: their place in the input
// and their length, in script order.
template <typename AppendFn>
void WalkScript(const uint8_t* data, size_t size, AppendFn append) {
  size_t pos = 1;
  while (pos < size) {
    const uint8_t op = data[pos++] % 10;
    const uint8_t arg = pos < size ? data[pos] : 0;
    if (op != 6 && op != 7)
      ++pos;
    if (op == 0) {
      const size_t n = std::min<size_t>(1 + arg * 8, size - std::min(pos, size));
      if (n > 0 && pos < size) {
        append(pos, n);
        pos += n;
      }
    }
  }
}

uint32_t BigEndian32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// The payloads (offset past the header, length) of the fragment boxes whose
// fields the mutator changes, in |stream|.
void FindFragmentFields(const std::vector<uint8_t>& stream,
                        size_t begin,
                        size_t end,
                        int depth,
                        std::vector<std::pair<size_t, size_t>>* fields) {
  for (size_t at = begin; at + 8 <= end;) {
    size_t box_size = BigEndian32(&stream[at]);
    if (box_size < 8 || box_size > end - at)
      return;
    const std::string type(reinterpret_cast<const char*>(&stream[at + 4]), 4);
    if (depth < 2 && (type == "moof" || type == "traf"))
      FindFragmentFields(stream, at + 8, at + box_size, depth + 1, fields);
    else if (depth == 2 && (type == "tfhd" || type == "tfdt" || type == "trun" || type == "senc"))
      fields->emplace_back(at + 8, box_size - 8);
    at += box_size;
  }
}

// One field of |width| bytes at |p| (big-endian) changed the way damaged or
// hostile files differ from good ones.
void MutateField(uint8_t* p, size_t width, uint32_t choice) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i)
    value = (value << 8) | p[i];
  const uint64_t all_ones = width == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * width)) - 1;
  switch (choice % 7) {
    case 0: value = 0; break;
    case 1: value = all_ones; break;
    case 2: value += 1 + (choice >> 3) % 16; break;
    case 3: value -= 1 + (choice >> 3) % 16; break;
    case 4: value ^= uint64_t{1} << ((choice >> 3) % (8 * width)); break;
    case 5: value ^= uint64_t{0xffff} << (8 * ((choice >> 3) % (width > 1 ? width - 1 : 1))); break;
    case 6: value = all_ones >> 1; break;
  }
  for (size_t i = width; i-- > 0; value >>= 8)
    p[i] = static_cast<uint8_t>(value);
}

base::TimeDelta TimeOf(uint8_t t) {
  if (t == 255)
    return media::kInfiniteDuration;
  return base::TimeDelta::FromMilliseconds(100 * t);
}

}  // namespace

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  // The process-wide state the engine reads (codec switches, the loop its
  // callbacks are posted to), made once.
  static base::MessageLoop* message_loop = [] {
    base::CommandLine::Init(0, nullptr);
    return new base::MessageLoop();
  }();
  (void)message_loop;

  const bool mp4 = data[0] & 1;
  size_t pos = 1;
  NullHost host;
  std::unique_ptr<media::ChunkDemuxer> demuxer(new media::ChunkDemuxer(
      base::Bind([]() {}), base::Bind(&OnInitData), new media::MediaLog()));
  // Seeks are the pipeline's, which makes them only once initialized.
  bool initialized = false;
  demuxer->Initialize(&host, base::Bind(&OnInitDone, &initialized), true);
  const std::string id = "source";
  const media::ChunkDemuxer::Status status =
      mp4 ? demuxer->AddId(id, "video/mp4",
                           (data[0] & 2) ? "avc1.64001F" : "avc1.64001F,mp4a.40.2")
          : demuxer->AddId(id, "video/webm", "vorbis,vp8");
  if (status != media::ChunkDemuxer::kOk)
    return 0;
  demuxer->SetTracksWatcher(id, base::Bind(&OnTracks));

  base::TimeDelta window_start;
  base::TimeDelta window_end = media::kInfiniteDuration;
  base::TimeDelta timestamp_offset;
  bool ended = false;

  while (pos < size) {
    const uint8_t op = data[pos++] % 10;
    const uint8_t arg = pos < size ? data[pos] : 0;
    if (op != 6 && op != 7)
      ++pos;
    switch (op) {
      case 0: {
        const size_t n = std::min<size_t>(1 + arg * 8, size - std::min(pos, size));
        if (n > 0 && pos < size) {
          demuxer->AppendData(id, data + pos, n, window_start, window_end, &timestamp_offset);
          pos += n;
        }
        break;
      }
      case 1:
        demuxer->Remove(id, TimeOf(arg), TimeOf(arg) + base::TimeDelta::FromMilliseconds(500));
        break;
      case 2:
        demuxer->EvictCodedFrames(id, TimeOf(arg), arg * 1024);
        break;
      case 3: {
        if (!initialized)
          break;
        const base::TimeDelta t =
            arg == 255 ? base::TimeDelta::FromSeconds(100000) : TimeOf(arg);
        demuxer->StartWaitingForSeek(t);
        demuxer->Seek(t, base::Bind(&OnStatus));
        demuxer->CancelPendingSeek(t);
        break;
      }
      case 4:
        if (!demuxer->IsParsingMediaSegment(id))
          timestamp_offset = arg == 255 ? -base::TimeDelta::FromSeconds(100000) : TimeOf(arg);
        break;
      case 5:
        demuxer->SetDuration(arg == 255 ? std::numeric_limits<double>::quiet_NaN()
                                        : (arg == 254 ? std::numeric_limits<double>::max()
                                                      : arg / 10.0));
        break;
      case 6:
        if (!ended)
          demuxer->MarkEndOfStream(media::PIPELINE_OK);
        ended = true;
        break;
      case 7:
        if (ended)
          demuxer->UnmarkEndOfStream();
        ended = false;
        break;
      case 8:
        window_start = arg == 255 ? base::TimeDelta() : TimeOf(arg);
        break;
      case 9:
        window_end = TimeOf(arg);
        break;
    }
    base::RunLoop().RunUntilIdle();
  }
  demuxer->Shutdown();
  base::RunLoop().RunUntilIdle();
  return 0;
}

// libFuzzer's own mutator; absent from the replay driver, which never mutates.
extern "C" __attribute__((weak)) size_t LLVMFuzzerMutate(uint8_t* data,
                                                         size_t size,
                                                         size_t max_size);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data,
                                          size_t size,
                                          size_t max_size,
                                          unsigned int seed) {
  // Half the time, and for anything but a fragmented MP4 script, libFuzzer's
  // own byte-level mutations.
  if (size < 2 || !(data[0] & 1) || (seed & 1))
    return LLVMFuzzerMutate(data, size, max_size);

  std::vector<uint8_t> stream;
  std::vector<size_t> place;  // the input offset of each stream byte
  WalkScript(data, size, [&](size_t pos, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      stream.push_back(data[pos + i]);
      place.push_back(pos + i);
    }
  });
  std::vector<std::pair<size_t, size_t>> boxes;
  FindFragmentFields(stream, 0, stream.size(), 0, &boxes);
  if (boxes.empty())
    return LLVMFuzzerMutate(data, size, max_size);

  seed >>= 1;
  const std::pair<size_t, size_t>& box = boxes[seed % boxes.size()];
  seed /= static_cast<unsigned int>(boxes.size());
  // Version and flags, counts, offsets, times, sizes and IVs: 1, 2, 4 or 8
  // bytes on the field grid of the full boxes.
  static const size_t kWidths[] = {1, 2, 4, 8};
  const size_t width = std::min(kWidths[seed % 4], box.second);
  seed /= 4;
  if (width == 0)
    return LLVMFuzzerMutate(data, size, max_size);
  const size_t slots = (box.second - width) / 2 + 1;
  const size_t offset = box.first + 2 * (seed % slots);
  seed /= static_cast<unsigned int>(slots);
  uint8_t field[8];
  for (size_t i = 0; i < width; ++i)
    field[i] = stream[offset + i];
  MutateField(field, width, seed);
  for (size_t i = 0; i < width; ++i)
    data[place[offset + i]] = field[i];
  return size;
}
