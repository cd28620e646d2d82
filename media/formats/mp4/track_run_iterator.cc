/*
 * Turns the track runs of a movie fragment into a list ordered by byte position and walks it
 * sample by sample. Init() works out the size, times, flags and encryption group of each sample
 * from the run, the fragment and the movie defaults, and rejects times and group indexes that the
 * accessors could not handle. The other methods share one cursor: the current run, the sample in
 * it, its byte offset and its decode time. When encryption records lie in the media data,
 * CacheAuxInfo() has to come before GetDecryptConfig().
 */
#include "media/formats/mp4/track_run_iterator.h"

#include <algorithm>
#include <iomanip>
#include <limits>
#include <sstream>

#include "base/logging.h"
#include "base/numerics/safe_math.h"
#include "media/base/decrypt_config.h"
#include "media/formats/mp4/sample_to_group_iterator.h"

// A verbose line whose level was looked up once, outside the per-sample
// loop: |on| is that lookup's answer.
#define SAMPLE_DVLOG(level, on) LAZY_STREAM(VLOG_STREAM(level), (on))

namespace media {
namespace mp4 {

// Times are in units of the run's timescale. |composition_offset| already includes the edit list
// shift, and a |group_description_index| of 0 means that the track's default encryption settings
// apply.
struct SampleInfo {
  int size;
  int duration;
  int composition_offset;
  bool is_keyframe;
  uint32_t group_description_index;
};

struct TrackRunInfo {
  uint32_t track_id;
  std::vector<SampleInfo> samples;
  int64_t timescale;
  int64_t first_dts;
  int64_t first_sample_offset;

  bool is_audio;
  // This and the next two point into the Movie given to the constructor, which has to stay alive
  // and unchanged while the runs are in use. Copies of a run share the same targets.
  const AudioSampleEntry* audio_description;
  const VideoSampleEntry* video_description;
  const SampleGroupDescription* track_group_entries;

  // Filled from 'senc' in Init(), or from the media data by CacheAuxInfo().
  std::vector<SampleEncryptionEntry> sample_encryption_entries;

  // Where the run's encryption records lie in the media data, when
  // |aux_total_size| is not 0; |aux_sizes| is filled when there is no
  // default size.
  int64_t aux_offset;
  int aux_default_size;
  std::vector<uint8_t> aux_sizes;
  int aux_total_size;

  // A copy, so lookups after Init() do not depend on the fragment still existing.
  std::vector<CencSampleEncryptionInfoEntry> fragment_group_entries;

  TrackRunInfo();
  TrackRunInfo(const TrackRunInfo& other);
  ~TrackRunInfo();
};

// An |aux_total_size| of -1 would count as having records wherever it is tested against 0; Init()
// replaces it on both of its branches before a run is stored.
TrackRunInfo::TrackRunInfo()
    : track_id(0),
      timescale(-1),
      first_dts(-1),
      first_sample_offset(-1),
      is_audio(false),
      audio_description(nullptr),
      video_description(nullptr),
      track_group_entries(nullptr),
      aux_offset(-1),
      aux_default_size(-1),
      aux_total_size(-1) {}
TrackRunInfo::TrackRunInfo(const TrackRunInfo& other) = default;
TrackRunInfo::~TrackRunInfo() {}

namespace {

const int64_t kMaxSeconds = std::numeric_limits<int64_t>::max() / base::Time::kMicrosecondsPerSecond;

// More samples than any fragment of a Media Source stream carries: a count
// beyond it comes from a broken or hostile box and would only exhaust memory.
const uint64_t kMaxSamplesPerFragment = 1 << 20;

const uint64_t kMaxAuxInfoOffset = uint64_t(1) << 48;

// Pads to two digits per byte, so 0x10000 is printed as 00010000.
std::string HexFlags(uint32_t flags) {
  std::stringstream stream;
  stream << std::setfill('0') << std::setw(sizeof(flags) * 2) << std::hex << flags;
  return stream.str();
}

// Each property comes from the first source that has it: the run's own per-sample list, then the
// track fragment's default, then the default in |trex|. Fails only on a reserved dependency value.
bool PopulateSampleInfo(const TrackExtends& trex, const TrackFragmentHeader& tfhd,
                        const TrackFragmentRun& trun, const int64_t edit_list_offset,
                        const uint32_t i, SampleInfo* sample_info,
                        const SampleDependsOn sdtp_sample_depends_on, bool is_audio,
                        bool log_samples, const scoped_refptr<MediaLog>& media_log) {
  // A fragment default of 0 counts as not given. A size beyond the int range turns negative in the
  // cast, and Init() rejects it after this call.
  if (i < trun.sample_sizes.size()) {
    sample_info->size = static_cast<int>(trun.sample_sizes[i]);
  } else if (tfhd.default_sample_size > 0) {
    sample_info->size = static_cast<int>(tfhd.default_sample_size);
  } else {
    sample_info->size = static_cast<int>(trex.default_sample_size);
  }

  if (i < trun.sample_durations.size()) {
    sample_info->duration = static_cast<int>(trun.sample_durations[i]);
  } else if (tfhd.default_sample_duration > 0) {
    sample_info->duration = static_cast<int>(tfhd.default_sample_duration);
  } else {
    sample_info->duration = static_cast<int>(trex.default_sample_duration);
  }

  // The sum is kept in 32 bits, as the box keeps the offset.
  int64_t composition_offset = 0;
  if (i < trun.sample_composition_time_offsets.size())
    composition_offset = trun.sample_composition_time_offsets[i];
  // An edit that starts at 1024 arrives here as -1024, so a sample offset of 2048 becomes 1024.
  // Decode times are not shifted.
  sample_info->composition_offset = static_cast<int32_t>(static_cast<uint32_t>(composition_offset + edit_list_offset));

  // Zero is a meaningful set of flags, so the fragment's default is chosen by its presence bit and
  // not, as with size and duration, by being nonzero.
  uint32_t flags;
  if (i < trun.sample_flags.size()) {
    flags = trun.sample_flags[i];
    SAMPLE_DVLOG(4, log_samples) << __func__ << " trun sample flags " << HexFlags(flags);
  } else if (tfhd.has_default_sample_flags) {
    flags = tfhd.default_sample_flags;
    SAMPLE_DVLOG(4, log_samples) << __func__ << " tfhd sample flags " << HexFlags(flags);
  } else {
    flags = trex.default_sample_flags;
    SAMPLE_DVLOG(4, log_samples) << __func__ << " trex sample flags " << HexFlags(flags);
  }

  // 0x01010000 gives 1, depends on others, and has the non-sync bit set, so it is no keyframe;
  // 0x02000000 gives 2, depends on no others, and is one. The 'sdtp' value is used only when the
  // flags say unknown.
  SampleDependsOn sample_depends_on = static_cast<SampleDependsOn>((flags >> 24) & 0x3);
  if (sample_depends_on == kSampleDependsOnUnknown)
    sample_depends_on = sdtp_sample_depends_on;
  SAMPLE_DVLOG(4, log_samples) << __func__ << " sample_depends_on " << sample_depends_on;
  if (sample_depends_on == kSampleDependsOnReserved) {
    MEDIA_LOG(ERROR, media_log) << "Reserved value used in sample dependency info.";
    return false;
  }

  const bool is_sync = !(flags & 0x10000);
  // Audio samples are all independent of each other in practice; only the
  // sync bit decides for them.
  sample_info->is_keyframe = is_sync && (is_audio || sample_depends_on != kSampleDependsOnOthers);
  SAMPLE_DVLOG(4, log_samples) << __func__ << " is_kf:" << sample_info->is_keyframe << " is_sync:" << is_sync
           << " deps:" << (sample_depends_on == kSampleDependsOnOthers) << " audio:" << is_audio;
  return true;
}

// Returns null when the index names no entry. Init() looks up each nonzero index and fails on
// null, so the later lookups can rely on a result.
const CencSampleEncryptionInfoEntry* GetSampleEncryptionInfoEntry(
    const TrackRunInfo& run_info, uint32_t group_description_index) {
  const std::vector<CencSampleEncryptionInfoEntry>* entries = nullptr;

  // Indexes up to 0x10000 name the track's descriptions, larger ones the
  // fragment's.
  DCHECK_NE(group_description_index, 0u);
  // 0x10001 becomes 1 and picks the first entry of the fragment, while a plain 1 picks the first
  // entry of the track.
  if (group_description_index > SampleToGroupEntry::kFragmentGroupDescriptionIndexBase) {
    group_description_index -= SampleToGroupEntry::kFragmentGroupDescriptionIndexBase;
    entries = &run_info.fragment_group_entries;
  } else {
    entries = &run_info.track_group_entries->entries;
  }

  // The index is 1-based.
  if (group_description_index == 0 || group_description_index > entries->size())
    return nullptr;
  return &(*entries)[group_description_index - 1];
}

// In the order their bytes start, the encryption records counting when
// they lie in the media data. Equal runs keep their file order.
bool CompareMinTrackRunDataOffset(const TrackRunInfo& a, const TrackRunInfo& b) {
  // A run without such records gets the largest offset, which leaves its sample offset as the
  // lesser one. A run with samples at 1000 and records at 500 therefore goes ahead of a run with
  // samples at 800 and no records.
  int64_t a_aux = a.aux_total_size ? a.aux_offset
                                        : std::numeric_limits<int64_t>::max();
  int64_t b_aux = b.aux_total_size ? b.aux_offset
                                        : std::numeric_limits<int64_t>::max();

  int64_t a_lesser = std::min(a_aux, a.first_sample_offset);
  int64_t a_greater = std::max(a_aux, a.first_sample_offset);
  int64_t b_lesser = std::min(b_aux, b.first_sample_offset);
  int64_t b_greater = std::max(b_aux, b.first_sample_offset);

  // On equal starts the farther offset decides. The comparison has to stay strict, as
  // std::stable_sort needs equal runs to compare false both ways.
  if (a_lesser == b_lesser)
    return a_greater < b_greater;
  return a_lesser < b_lesser;
}

}  // namespace

// Tells whether numer / denom seconds fits in 64-bit microseconds. With a denom of 1,
// 9223372036854 passes and 9223372036855 is refused.
bool IsTimeRepresentable(int64_t numer, int64_t denom) {
  if (denom <= 0)
    return false;
  int64_t a = numer / denom;
  int64_t b = numer % denom;
  if (a > kMaxSeconds || a < -kMaxSeconds || b > kMaxSeconds || b < -kMaxSeconds)
    return false;
  base::CheckedNumeric<int64_t> result = base::CheckedNumeric<int64_t>(a) *
                                         base::Time::kMicrosecondsPerSecond;
  // The product on the right is plain 64-bit arithmetic; the bound on |b| above keeps it from
  // overflowing, and the checked type covers the sum.
  result += b * base::Time::kMicrosecondsPerSecond / denom;
  return result.IsValid();
}

base::TimeDelta TimeDeltaFromRational(int64_t numer, int64_t denom) {
  // A zero or negative timescale never reaches here from a parsed box; keep
  // the arithmetic defined anyway.
  if (denom <= 0)
    return base::TimeDelta();
  // Times out of range saturate by the sign of |numer| and do not wrap.
  if (!IsTimeRepresentable(numer, denom))
    return numer < 0 ? base::TimeDelta::Min() : base::TimeDelta::Max();

  // Avoid forming numer * 1000000, which could overflow.
  int64_t a = numer / denom;
  // Division truncates toward zero, so both parts carry the sign of |numer|: -3 over 2 gives a =
  // -1 and b = -1, then -1000000 - 500000 = -1500000 microseconds.
  int64_t b = numer % denom;
  return base::TimeDelta::FromMicroseconds(a * base::Time::kMicrosecondsPerSecond +
                                           b * base::Time::kMicrosecondsPerSecond / denom);
}

DecodeTimestamp DecodeTimestampFromRational(int64_t numer, int64_t denom) {
  return DecodeTimestamp::FromPresentationTime(TimeDeltaFromRational(numer, denom));
}

TrackRunIterator::TrackRunIterator(const Movie* moov, const scoped_refptr<MediaLog>& media_log)
    : moov_(moov), media_log_(media_log), sample_dts_(0), sample_offset_(0) {
  CHECK(moov);
  // Makes IsRunValid() false until Init() has filled the list.
  run_itr_ = runs_.end();
}

TrackRunIterator::~TrackRunIterator() {}

// Collects the runs in file order, sorts them and puts the cursor on the first one. A failed
// RCHECK returns false, so one bad value rejects the whole fragment. Decode time, sample count and
// position in the sample groups carry over between the runs of a track fragment, so these must be
// handled in order.
bool TrackRunIterator::Init(const MovieFragment& moof) {
  runs_.clear();
  // Asked once: the per-sample lines would otherwise look the level up for
  // every sample.
  const bool log_samples = VLOG_IS_ON(4);
  uint64_t fragment_sample_count = 0;

  for (size_t i = 0; i < moof.tracks.size(); i++) {
    const TrackFragment& traf = moof.tracks[i];

    const Track* trak = nullptr;
    // The search goes on after a match, so among tracks with the same id the last one is used.
    for (size_t t = 0; t < moov_->tracks.size(); t++) {
      if (moov_->tracks[t].header.track_id == traf.header.track_id)
        trak = &moov_->tracks[t];
    }
    RCHECK(trak);

    const TrackExtends* trex = nullptr;
    for (size_t t = 0; t < moov_->extends.tracks.size(); t++) {
      if (moov_->extends.tracks[t].track_id == traf.header.track_id)
        trex = &moov_->extends.tracks[t];
    }
    RCHECK(trex);

    const SampleDescription& stsd = trak->media.information.sample_table.description;
    if (stsd.type != kAudio && stsd.type != kVideo) {
      DVLOG(1) << "Skipping unhandled track type";
      continue;
    }
    size_t desc_idx = traf.header.sample_description_index;
    // A 0 in the fragment header defers to |trex|. A 0 there as well has to fail, since the
    // subtraction below would wrap the unsigned index.
    if (!desc_idx)
      desc_idx = trex->default_sample_description_index;
    RCHECK(desc_idx > 0);
    desc_idx -= 1;  // 1-based.

    // The 'senc' records are shared by all runs of the fragment, read in
    // order.
    std::unique_ptr<BufferReader> sample_encryption_reader;
    // A count of 0, whether read or left as set here, makes the loop below turn to the auxiliary
    // offsets.
    uint32_t sample_encryption_entries_count = 0;
    if (!traf.sample_encryption.sample_encryption_data.empty()) {
      sample_encryption_reader.reset(
          new BufferReader(traf.sample_encryption.sample_encryption_data.data(),
                           traf.sample_encryption.sample_encryption_data.size()));
      RCHECK(sample_encryption_reader->Read4(&sample_encryption_entries_count));
    }

    // Only the first edit's start is honoured: playback begins at its media
    // time.
    int64_t edit_list_offset = 0;
    const std::vector<EditListEntry>& edits = trak->edit.list.edits;
    if (!edits.empty()) {
      if (edits.size() > 1)
        DVLOG(1) << "Multi-entry edit box detected; some components ignored.";

      if (edits[0].media_time < 0) {
        DVLOG(1) << "Empty edit list entry ignored.";
      } else {
        edit_list_offset = -edits[0].media_time;
      }
    }

    SampleToGroupIterator sample_to_group_itr(traf.sample_to_group);
    bool is_sample_to_group_valid = sample_to_group_itr.IsValid();

    // Moves on through all runs of the track fragment, so each run starts at the decode time where
    // the one before it ended.
    int64_t run_dts = static_cast<int64_t>(traf.decode_time.decode_time);
    // Samples in the earlier runs, which is where the current run starts in tables that cover the
    // whole track fragment. With runs of 3 and 2 samples, the second run takes the auxiliary sizes
    // at 3 and 4.
    uint64_t sample_count_sum = 0;
    const int64_t timescale = trak->media.header.timescale;
    // A parsed 'mdhd' never has a zero timescale; a movie built in memory
    // could.
    RCHECK(timescale > 0);

    for (size_t j = 0; j < traf.runs.size(); j++) {
      const TrackFragmentRun& trun = traf.runs[j];
      // Adds up over all handled tracks and is tested before the sample vectors are sized, so an
      // excessive count fails before memory is taken for it.
      fragment_sample_count += trun.sample_count;
      RCHECK(fragment_sample_count <= kMaxSamplesPerFragment);

      TrackRunInfo tri;
      tri.track_id = traf.header.track_id;
      tri.timescale = timescale;
      tri.first_dts = run_dts;
      tri.first_sample_offset = trun.data_offset;
      tri.track_group_entries = &trak->media.information.sample_table.sample_group_description;
      tri.fragment_group_entries = traf.sample_group_description.entries;

      tri.is_audio = (stsd.type == kAudio);
      if (tri.is_audio) {
        RCHECK(!stsd.audio_entries.empty());
        // An index past the table falls back to the first description and does not fail the
        // fragment.
        if (desc_idx >= stsd.audio_entries.size())
          desc_idx = 0;
        tri.audio_description = &stsd.audio_entries[desc_idx];
      } else {
        RCHECK(!stsd.video_entries.empty());
        if (desc_idx >= stsd.video_entries.size())
          desc_idx = 0;
        tri.video_description = &stsd.video_entries[desc_idx];
      }

      // The records of a run lie in the media data when no 'senc' holds
      // them.
      if (!sample_encryption_entries_count && j < traf.auxiliary_offset.offsets.size()) {
        RCHECK(traf.auxiliary_size.sample_count >= sample_count_sum + trun.sample_count);
        // An offset this far out can never be served; refusing it keeps
        // the offset arithmetic of the caller in range.
        RCHECK(traf.auxiliary_offset.offsets[j] <= kMaxAuxInfoOffset);
        tri.aux_offset = static_cast<int64_t>(traf.auxiliary_offset.offsets[j]);
        tri.aux_default_size = traf.auxiliary_size.default_sample_info_size;
        if (tri.aux_default_size == 0) {
          const std::vector<uint8_t>& sizes = traf.auxiliary_size.sample_info_sizes;
          RCHECK(sizes.size() >= sample_count_sum + trun.sample_count);
          tri.aux_sizes.insert(tri.aux_sizes.begin(), sizes.begin() + sample_count_sum,
                                    sizes.begin() + sample_count_sum + trun.sample_count);
        }

        uint64_t total_size = 0;
        // A nonzero default applies to each sample, so 10 samples of 16 bytes make 160.
        if (tri.aux_default_size) {
          total_size = static_cast<uint64_t>(tri.aux_default_size) * trun.sample_count;
        } else {
          for (uint8_t size : tri.aux_sizes)
            total_size += size;
        }
        // |aux_total_size| is an int, so the sum is formed in 64 bits and tested before it is
        // narrowed.
        RCHECK(total_size <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()));
        tri.aux_total_size = static_cast<int>(total_size);
      } else {
        // The total of 0 tells the sort, AuxInfoNeedsToBeCached() and GetMaxClearOffset() that
        // there is nothing to fetch; they then leave the offset out of account.
        tri.aux_offset = -1;
        tri.aux_total_size = 0;
      }

      tri.samples.resize(trun.sample_count);
      int64_t min_time = run_dts;
      int64_t max_time = run_dts;
      int max_duration = 0;
      for (size_t k = 0; k < trun.sample_count; k++) {
        if (!PopulateSampleInfo(*trex, traf.header, trun, edit_list_offset, k, &tri.samples[k],
                                traf.sdtp.sample_depends_on(k), tri.is_audio, log_samples,
                                media_log_)) {
          return false;
        }

        // Sizes and durations are unsigned in the box: values beyond the
        // signed range would run the sample offset or time backwards.
        RCHECK(tri.samples[k].size >= 0 && tri.samples[k].duration >= 0);

        // Every time of the run must convert exactly. The conversion is
        // monotonic, so the extremes of the run are checked after it.
        base::CheckedNumeric<int64_t> cts = run_dts;
        cts += tri.samples[k].composition_offset;
        RCHECK(cts.IsValid());
        // Decode and composition times both count, since a negative offset can put a composition
        // time before the run's first decode time.
        min_time = std::min(min_time, std::min(run_dts, cts.ValueOrDie()));
        max_time = std::max(max_time, std::max(run_dts, cts.ValueOrDie()));
        max_duration = std::max(max_duration, tri.samples[k].duration);
        base::CheckedNumeric<int64_t> next_dts = run_dts;
        next_dts += tri.samples[k].duration;
        RCHECK(next_dts.IsValid());
        run_dts = next_dts.ValueOrDie();

        if (!is_sample_to_group_valid) {
          // Past the sample groups the track's defaults apply.
          tri.samples[k].group_description_index = 0;
          continue;
        }

        uint32_t index = sample_to_group_itr.group_description_index();
        tri.samples[k].group_description_index = index;
        if (index != 0)
          RCHECK(GetSampleEncryptionInfoEntry(tri, index));
        // One step per sample, continuing across runs. Once the groups are used up, the samples
        // that remain get index 0 above.
        is_sample_to_group_valid = sample_to_group_itr.Advance();
      }

      // |run_dts| is by now the end of the last sample, a time that the extremes do not include.
      RCHECK(IsTimeRepresentable(min_time, timescale) && IsTimeRepresentable(max_time, timescale) &&
             IsTimeRepresentable(run_dts, timescale) &&
             IsTimeRepresentable(max_duration, timescale));

      if (sample_encryption_entries_count) {
        RCHECK(sample_encryption_entries_count >= sample_count_sum + trun.sample_count);
        // A filled vector also makes AuxInfoNeedsToBeCached() false for this run.
        tri.sample_encryption_entries.resize(trun.sample_count);
        // Clear samples consume a record too: the shared reader finds a record only by parsing the
        // one before it, and a wrong IV size would shift all that follow.
        for (size_t k = 0; k < trun.sample_count; k++) {
          uint32_t index = tri.samples[k].group_description_index;
          const CencSampleEncryptionInfoEntry* info_entry =
              index == 0 ? nullptr : GetSampleEncryptionInfoEntry(tri, index);
          const ProtectionSchemeInfo& sinf =
              tri.is_audio ? tri.audio_description->sinf : tri.video_description->sinf;
          const uint8_t iv_size =
              info_entry ? info_entry->iv_size : sinf.info.track_encryption.default_iv_size;
          SampleEncryptionEntry& entry = tri.sample_encryption_entries[k];
          RCHECK(entry.Parse(sample_encryption_reader.get(), iv_size,
                             traf.sample_encryption.use_subsample_encryption));
        }
      }
      runs_.push_back(tri);
      sample_count_sum += trun.sample_count;
    }

    // Sample groups for more samples than the fragment has.
    RCHECK(!sample_to_group_itr.IsValid());
  }

  // Sorting moves the runs within the vector, so the cursor is set only afterwards.
  std::stable_sort(runs_.begin(), runs_.end(), CompareMinTrackRunDataOffset);
  run_itr_ = runs_.begin();
  ResetRun();
  return true;
}

// Needs a current run. Samples left in it are skipped, and after the last run IsRunValid() turns
// false.
void TrackRunIterator::AdvanceRun() {
  ++run_itr_;
  ResetRun();
}

// At the end there is no run to read from, so the old offset and time stay in place; the sample
// accessors check validity before they use them.
void TrackRunIterator::ResetRun() {
  if (!IsRunValid())
    return;
  sample_dts_ = run_itr_->first_dts;
  sample_offset_ = run_itr_->first_sample_offset;
  sample_itr_ = run_itr_->samples.begin();
}

// Samples of a run lie back to back, so the next offset and decode time are running sums. Past the
// last sample the cursor stays in the run until AdvanceRun() is called.
void TrackRunIterator::AdvanceSample() {
  CHECK(IsSampleValid());
  sample_dts_ += sample_itr_->duration;
  sample_offset_ += sample_itr_->size;
  ++sample_itr_;
}

// The answer is for the current sample, so it is false on a clear one. Once the run's records are
// filled in, it stays false for the whole run.
bool TrackRunIterator::AuxInfoNeedsToBeCached() {
  CHECK(IsRunValid());
  CHECK(IsSampleValid());
  return is_encrypted() && aux_info_size() > 0 && run_itr_->sample_encryption_entries.empty();
}

// |buf| has to start with the byte at aux_info_offset(). The records of the whole run are read in
// one call, not just that of the current sample.
bool TrackRunIterator::CacheAuxInfo(const uint8_t* buf, int buf_size) {
  RCHECK(AuxInfoNeedsToBeCached() && buf_size >= aux_info_size());

  std::vector<SampleEncryptionEntry>& sample_encryption_entries =
      runs_[run_itr_ - runs_.begin()].sample_encryption_entries;
  // Sized for all samples so that one index fits both vectors; the entries of clear samples keep
  // their initial state.
  sample_encryption_entries.resize(run_itr_->samples.size());
  int64_t pos = 0;
  for (size_t i = 0; i < run_itr_->samples.size(); i++) {
    int info_size = run_itr_->aux_default_size;
    if (!info_size)
      info_size = run_itr_->aux_sizes[i];

    if (IsSampleEncrypted(i)) {
      // The sizes add up to aux_info_size(), which the buffer holds.
      BufferReader reader(buf + pos, info_size);
      const uint8_t iv_size = GetIvSize(i);
      // A record longer than its IV also lists subsamples. With an 8-byte IV, a size of 8 means
      // none, and 16 leaves room for the 2-byte count and one 6-byte pair of clear and encrypted
      // sizes.
      const bool has_subsamples = info_size > iv_size;
      SampleEncryptionEntry& entry = sample_encryption_entries[i];
      RCHECK(entry.Parse(&reader, iv_size, has_subsamples));
    }
    // Done for clear samples too, as their sizes are part of the total; otherwise the records
    // after them would be read from the wrong place.
    pos += info_size;
  }

  return true;
}

bool TrackRunIterator::IsRunValid() const {
  return run_itr_ != runs_.end();
}

bool TrackRunIterator::IsSampleValid() const {
  // The run is tested first, since past the last run there are no samples to compare with.
  return IsRunValid() && (sample_itr_ != run_itr_->samples.end());
}

// Runs are sorted by where their bytes start, but a run may reach back
// before the end of the one before it: the next run's start bounds what is
// still needed as well.
int64_t TrackRunIterator::GetMaxClearOffset() {
  // Takes the least offset still needed. With the current sample at 9000 and the next run's
  // samples at 8000 and records at 7000, the result is 7000.
  int64_t offset = std::numeric_limits<int64_t>::max();

  if (IsSampleValid()) {
    offset = std::min(offset, sample_offset_);
    if (AuxInfoNeedsToBeCached())
      offset = std::min(offset, aux_info_offset());
  }
  if (run_itr_ != runs_.end()) {
    // One run ahead is enough: the sort puts the smallest start among the remaining runs there.
    std::vector<TrackRunInfo>::const_iterator next_run = run_itr_ + 1;
    if (next_run != runs_.end()) {
      offset = std::min(offset, next_run->first_sample_offset);
      if (next_run->aux_total_size)
        offset = std::min(offset, next_run->aux_offset);
    }
  }
  // Nothing gave a bound, as after the last sample of the last run.
  if (offset == std::numeric_limits<int64_t>::max())
    return 0;
  return offset;
}

uint32_t TrackRunIterator::track_id() const {
  CHECK(IsRunValid());
  return run_itr_->track_id;
}

bool TrackRunIterator::is_encrypted() const {
  CHECK(IsSampleValid());
  return IsSampleEncrypted(sample_itr_ - run_itr_->samples.begin());
}

// Needs a current run. The value is -1 when the run has no records in the media data.
int64_t TrackRunIterator::aux_info_offset() const {
  return run_itr_->aux_offset;
}

int TrackRunIterator::aux_info_size() const {
  return run_itr_->aux_total_size;
}

bool TrackRunIterator::is_audio() const {
  CHECK(IsRunValid());
  return run_itr_->is_audio;
}

// Init() sets only the description that matches the track's type, so asking for this one on a
// video run stops at the first CHECK.
const AudioSampleEntry& TrackRunIterator::audio_description() const {
  CHECK(is_audio());
  CHECK(run_itr_->audio_description);
  return *run_itr_->audio_description;
}

const VideoSampleEntry& TrackRunIterator::video_description() const {
  CHECK(!is_audio());
  CHECK(run_itr_->video_description);
  return *run_itr_->video_description;
}

int64_t TrackRunIterator::sample_offset() const {
  CHECK(IsSampleValid());
  return sample_offset_;
}

int TrackRunIterator::sample_size() const {
  CHECK(IsSampleValid());
  return sample_itr_->size;
}

// The running sum stays in timescale units and is converted only here, so rounding does not build
// up. At 30000 units a second, three samples of 1001 give 100100 microseconds, where adding the
// rounded durations would give 100098.
DecodeTimestamp TrackRunIterator::dts() const {
  CHECK(IsSampleValid());
  return DecodeTimestampFromRational(sample_dts_, run_itr_->timescale);
}

base::TimeDelta TrackRunIterator::cts() const {
  CHECK(IsSampleValid());
  // Init() formed the same sum for each sample and refused the fragment if it overflowed.
  return TimeDeltaFromRational((sample_dts_ + sample_itr_->composition_offset), run_itr_->timescale);
}

base::TimeDelta TrackRunIterator::duration() const {
  CHECK(IsSampleValid());
  return TimeDeltaFromRational(sample_itr_->duration, run_itr_->timescale);
}

bool TrackRunIterator::is_keyframe() const {
  CHECK(IsSampleValid());
  return sample_itr_->is_keyframe;
}

// These are the settings of the run's sample description. Samples with a nonzero group index take
// their key id, IV size and encrypted state from the group entry.
const ProtectionSchemeInfo& TrackRunIterator::protection_scheme_info() const {
  if (is_audio())
    return audio_description().sinf;
  return video_description().sinf;
}

const TrackEncryption& TrackRunIterator::track_encryption() const {
  return protection_scheme_info().info.track_encryption;
}

// For encrypted samples only; a clear one stops at the CHECK. Null means that the records are not
// there or do not match the sample's size.
std::unique_ptr<DecryptConfig> TrackRunIterator::GetDecryptConfig() {
  CHECK(IsSampleValid());
  CHECK(is_encrypted());
  size_t sample_idx = sample_itr_ - run_itr_->samples.begin();
  const std::vector<uint8_t>& kid = GetKeyId(sample_idx);

  // Records that lie in the media data are cached before their samples are
  // read; a run without any has nothing to give.
  if (run_itr_->sample_encryption_entries.empty()) {
    MEDIA_LOG(ERROR, media_log_) << "Sample encryption info is not available.";
    return nullptr;
  }

  const SampleEncryptionEntry& sample_encryption_entry =
      run_itr_->sample_encryption_entries[sample_idx];

  // Listed subsamples have to cover the sample exactly: for 1000 bytes, 100 clear and 900
  // encrypted pass, while 100 and 800 fail. With none listed there is no sum to compare.
  size_t total_size = 0;
  if (!sample_encryption_entry.subsamples.empty() &&
      (!sample_encryption_entry.GetTotalSizeOfSubsamples(&total_size) ||
       static_cast<int64_t>(total_size) != static_cast<int64_t>(sample_size()))) {
    MEDIA_LOG(ERROR, media_log_) << "Incorrect CENC subsample size.";
    return nullptr;
  }

  // The IV is handed over at the full length of its array, whatever IV size the record was parsed
  // with.
  return std::unique_ptr<DecryptConfig>(new DecryptConfig(
      std::string(reinterpret_cast<const char*>(&kid[0]), kid.size()),
      std::string(reinterpret_cast<const char*>(sample_encryption_entry.initialization_vector),
                  arraysize(sample_encryption_entry.initialization_vector)),
      sample_encryption_entry.subsamples));
}

// Takes an index and does not use the cursor's sample, because CacheAuxInfo() asks about every
// sample of the run.
uint32_t TrackRunIterator::GetGroupDescriptionIndex(uint32_t sample_index) const {
  CHECK(IsRunValid());
  CHECK_LT(sample_index, run_itr_->samples.size());
  return run_itr_->samples[sample_index].group_description_index;
}

// Index 0 selects the track's default. Any other index was found to have an entry in Init(), so
// the pointer is used without a test, here and in the two methods below.
bool TrackRunIterator::IsSampleEncrypted(size_t sample_index) const {
  uint32_t index = GetGroupDescriptionIndex(sample_index);
  return (index == 0) ? track_encryption().is_encrypted
                      : GetSampleEncryptionInfoEntry(*run_itr_, index)->is_encrypted;
}

// The reference leads into the movie or into the current run, so it must not be kept across
// another Init(), which clears the runs.
const std::vector<uint8_t>& TrackRunIterator::GetKeyId(size_t sample_index) const {
  uint32_t index = GetGroupDescriptionIndex(sample_index);
  return (index == 0) ? track_encryption().default_kid
                      : GetSampleEncryptionInfoEntry(*run_itr_, index)->key_id;
}

// The size can differ between samples of one run, so it has to be asked for each record.
uint8_t TrackRunIterator::GetIvSize(size_t sample_index) const {
  uint32_t index = GetGroupDescriptionIndex(sample_index);
  return (index == 0) ? track_encryption().default_iv_size
                      : GetSampleEncryptionInfoEntry(*run_itr_, index)->iv_size;
}

}  // namespace mp4
}  // namespace media
