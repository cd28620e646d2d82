/*
 * Builds small movies and fragments in memory, runs a TrackRunIterator over them and compares
 * offsets, times, key-frame marks and decryption data with values worked out by hand. The
 * fixture's constructor fills movie_. A test then takes a fragment from CreateFragment(), bends it
 * with the Add and Set helpers, and walks it after Init(). The iterator reads the movie through a
 * pointer, so changes to movie_ must be made before Init(). The media log is a strict mock: a log
 * call that no test announced fails that test.
 */
#include "media/formats/mp4/track_run_iterator.h"

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/macros.h"
#include "base/strings/string_split.h"
#include <sstream>
#include <string.h>
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decrypt_config.h"
#include "media/base/mock_media_log.h"
#include "media/formats/mp4/box_definitions.h"

using ::testing::StrictMock;

namespace media {
namespace mp4 {

namespace {

// Ticks per second. A 1024-tick audio sample lasts 21333 microseconds after truncation, and 10
// video ticks last 400000. Using two unrelated scales exposes a time converted with the wrong
// track's scale.
const int kAudioScale = 48000;
const int kVideoScale = 25;

// 1 + 2 + ... + 9: where the tenth sample of a run of sizes 1, 2, ..., 10
// starts.
const int kSumAscending1 = 45;

// Sixteen characters, like the two group key IDs below. The three strings differ, so a returned
// key ID tells which level it was taken from: track encryption, fragment group or track group.
const char kKeyId[] = "orbelle-test-kid";

// Expected IVs as DecryptConfig gives them. The first two come from 8-byte records and must arrive
// padded with zeros to 16 bytes; the third fills all 16 bytes from its record.
const uint8_t kIv1[] = {'Q', 'd', 'M', 'x', 'R', 'w', '4', 'h', 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kIv2[] = {'M', 'n', 'b', '2', 'R', 't', 'q', '8', 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kIv3[] = {'Z', 'x', '7', 'K', 'p', 'W', '3', 'q',
                        'L', 'm', '9', 's', 'T', 'v', '4', 'N'};

const char kFragmentCencSampleGroupKeyId[] = "pHzwjnjusIgvdIzx";
const char kTrackCencSampleGroupKeyId[] = "QlofOvngrxDfbdwE";

// Two records: an 8-byte IV alone, and an 8-byte IV with two subsamples.
const uint8_t kAuxInfo[] = {
    'Q', 'd', 'M', 'x', 'R', 'w', '4', 'h',  // sample 1 IV
    'M', 'n', 'b', '2', 'R', 't', 'q', '8',  // sample 2 IV
    0x00, 0x02,                              // two subsamples
    0x00, 0x01, 0x00, 0x00, 0x00, 0x02,      // clear 1, cipher 2
    0x00, 0x03, 0x00, 0x00, 0x00, 0x04,      // clear 3, cipher 4
};

// A 'senc' payload of two 8-byte IVs without subsamples.
const uint8_t kSampleEncryptionDataWithoutSubsamples[] = {
    0x00, 0x00, 0x00, 0x02,                  // sample count
    'Q',  'd',  'M',  'x',  'R', 'w', '4', 'h',  // sample 1 IV
    'M',  'n',  'b',  '2',  'R', 't', 'q', '8',  // sample 2 IV
};

// A 'senc' payload with subsamples: an 8-byte IV, then a 16-byte one.
const uint8_t kSampleEncryptionDataWithSubsamples[] = {
    0x00, 0x00, 0x00, 0x02,                          // sample count
    'Q',  'd',  'M',  'x',  'R',  'w',  '4',  'h',   // sample 1 IV
    0x00, 0x01,                                      // one subsample
    0x00, 0x01, 0x00, 0x00, 0x00, 0x02,              // clear 1, cipher 2
    'Z',  'x',  '7',  'K',  'p',  'W',  '3',  'q',   // sample 2 IV
    'L',  'm',  '9',  's',  'T',  'v',  '4',  'N',   //
    0x00, 0x02,                                      // two subsamples
    0x00, 0x01, 0x00, 0x00, 0x00, 0x02,              // clear 1, cipher 2
    0x00, 0x03, 0x00, 0x00, 0x00, 0x04,              // clear 3, cipher 4
};

// The length is passed explicitly because the padded IVs contain zero bytes. A string built from
// the bare pointer would stop after 8 of the 16 bytes of kIv1.
std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// strlen() leaves out the terminating zero, so a 16-character literal gives 16 bytes and not 17.
// It also means that a key ID with a zero byte inside can't be written this way.
std::vector<uint8_t> KeyIdVector(const char* key_id) {
  return std::vector<uint8_t>(key_id, key_id + strlen(key_id));
}

}  // namespace

// Looks for the sentence anywhere in the entry, so whatever text the log puts around it doesn't
// matter.
MATCHER(ReservedValueInSampleDependencyInfo, "") {
  return arg.find("Reserved value used in sample dependency info.") != std::string::npos;
}

// Shared movie, log and helpers. GoogleTest makes a new fixture object for each test, so changes
// to movie_ don't leak from one test into the next.
class TrackRunIteratorTest : public testing::Test {
 public:
  // CreateMovie() runs in the constructor body, after the members exist. Tests that expect a log
  // entry must set the expectation before the call that writes it.
  TrackRunIteratorTest() : media_log_(new StrictMock<MockMediaLog>()) { CreateMovie(); }

 protected:
  Movie movie_;
  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
  // Declared after movie_ and therefore destroyed before it, which keeps the rule that the movie
  // outlives the iterator. Tests create it themselves, since some of them change the movie first.
  std::unique_ptr<TrackRunIterator> iter_;

  // Lays out track 1 as clear audio, track 2 as clear video and track 3 as a hint track. Only the
  // first two get an entry in extends.tracks and a sample entry; the fragments built here don't
  // refer to the third.
  void CreateMovie() {
    movie_.header.timescale = 1000;
    movie_.tracks.resize(3);
    movie_.extends.tracks.resize(2);
    movie_.tracks[0].header.track_id = 1;
    movie_.tracks[0].media.header.timescale = kAudioScale;
    SampleDescription* desc1 = &movie_.tracks[0].media.information.sample_table.description;
    AudioSampleEntry aud_desc;
    aud_desc.format = FOURCC_MP4A;
    aud_desc.sinf.info.track_encryption.is_encrypted = false;
    desc1->type = kAudio;
    desc1->audio_entries.push_back(aud_desc);
    movie_.extends.tracks[0].track_id = 1;
    // Description indices count from 1, so 1 selects audio_entries[0]. Index 0 selects nothing and
    // makes Init() fail, as RefusedFragments checks.
    movie_.extends.tracks[0].default_sample_description_index = 1;

    movie_.tracks[1].header.track_id = 2;
    movie_.tracks[1].media.header.timescale = kVideoScale;
    SampleDescription* desc2 = &movie_.tracks[1].media.information.sample_table.description;
    VideoSampleEntry vid_desc;
    vid_desc.format = FOURCC_AVC1;
    vid_desc.sinf.info.track_encryption.is_encrypted = false;
    desc2->type = kVideo;
    desc2->video_entries.push_back(vid_desc);
    movie_.extends.tracks[1].track_id = 2;
    movie_.extends.tracks[1].default_sample_description_index = 1;

    movie_.tracks[2].header.track_id = 3;
    movie_.tracks[2].media.information.sample_table.description.type = kHint;
  }

  // Packs a two-letter code into the 32-bit sample flags. The first letter gives the dependency (U
  // unknown, O on others, N on no other, R reserved), the second whether the sample is sync (S) or
  // non-sync (N). "UN" thus becomes the 'unknown' value shifted left by 24 with 0x10000 added. A
  // wrong length or letter aborts through CHECK.
  uint32_t ToSampleFlags(const std::string& str) {
    CHECK_EQ(str.length(), 2u);

    SampleDependsOn sample_depends_on = kSampleDependsOnReserved;
    bool is_non_sync_sample = false;
    switch (str[0]) {
      case 'U':
        sample_depends_on = kSampleDependsOnUnknown;
        break;
      case 'O':
        sample_depends_on = kSampleDependsOnOthers;
        break;
      case 'N':
        sample_depends_on = kSampleDependsOnNoOther;
        break;
      case 'R':
        sample_depends_on = kSampleDependsOnReserved;
        break;
      default:
        CHECK(false) << "Invalid sample dependency character '" << str[0] << "'";
        break;
    }

    switch (str[1]) {
      case 'S':
        is_non_sync_sample = false;
        break;
      case 'N':
        is_non_sync_sample = true;
        break;
      default:
        CHECK(false) << "Invalid sync sample character '" << str[1] << "'";
        break;
    }
    // The dependency value sits from bit 24 upwards and the non-sync mark is bit 16, so the two
    // never overlap. The mark is negative: a sync sample leaves it at zero.
    uint32_t flags = static_cast<uint32_t>(sample_depends_on) << 24;
    if (is_non_sync_sample)
      flags |= 0x10000;
    return flags;
  }

  // Takes codes separated by spaces, either one per sample or a single one. The function returns
  // void because the ASSERT macros need that; when one fails, it leaves this helper with
  // sample_flags unchanged, but the calling test goes on.
  void SetFlagsOnSamples(const std::string& sample_info, TrackFragmentRun* trun) {
    std::vector<std::string> flags_data =
        base::SplitString(sample_info, " ", base::kTrimWhitespace, base::kSplitAll);

    // A single code is allowed for a longer run: it then describes just the first sample and the
    // rest take the default flags. FirstSampleFlagTest depends on this form.
    if (flags_data.size() == 1u) {
      ASSERT_GE(trun->sample_count, flags_data.size());
    } else {
      ASSERT_EQ(trun->sample_count, flags_data.size());
    }

    trun->sample_flags.resize(flags_data.size());
    for (size_t i = 0; i < flags_data.size(); i++)
      trun->sample_flags[i] = ToSampleFlags(flags_data[i]);
  }

  // Renders the current run as its track ID followed by K or P per sample, for example "2 K P P".
  // It consumes the run: afterwards IsSampleValid() is false, and the caller must use AdvanceRun()
  // to go on.
  std::string KeyframeAndRAPInfo(TrackRunIterator* iter) {
    CHECK(iter->IsRunValid());
    std::stringstream ss;
    ss << iter->track_id();

    while (iter->IsSampleValid()) {
      ss << " " << (iter->is_keyframe() ? "K" : "P");
      iter->AdvanceSample();
    }

    return ss.str();
  }

  // Gives three runs of ten samples. Track 1 has data at 100 and 10000, track 2 at 200, so the
  // iterator visits track 1, track 2, then track 1 again. With sizes 1 to 10 (55 bytes together),
  // the first run covers 100 to 154 and track 2's run 200 to 254, without overlap. Tests rely on
  // these numbers, so a change here reaches nearly the whole suite.
  MovieFragment CreateFragment() {
    MovieFragment moof;
    moof.tracks.resize(2);
    moof.tracks[0].decode_time.decode_time = 0;
    moof.tracks[0].header.track_id = 1;
    moof.tracks[0].header.has_default_sample_flags = true;
    moof.tracks[0].header.default_sample_flags = ToSampleFlags("US");
    moof.tracks[0].header.default_sample_duration = 1024;
    moof.tracks[0].header.default_sample_size = 4;
    moof.tracks[0].runs.resize(2);
    moof.tracks[0].runs[0].sample_count = 10;
    moof.tracks[0].runs[0].data_offset = 100;
    SetAscending(&moof.tracks[0].runs[0].sample_sizes);

    // No sizes are given for this run, so its samples fall back to the track fragment's default of
    // 4 bytes. Its decode times continue where the first run stopped, at 10 * 1024 = 10240 ticks.
    moof.tracks[0].runs[1].sample_count = 10;
    moof.tracks[0].runs[1].data_offset = 10000;

    moof.tracks[1].header.track_id = 2;
    moof.tracks[1].header.has_default_sample_flags = false;
    // A start other than zero shows that the fragment's decode time is added to the summed
    // durations.
    moof.tracks[1].decode_time.decode_time = 10;
    moof.tracks[1].runs.resize(1);
    moof.tracks[1].runs[0].sample_count = 10;
    moof.tracks[1].runs[0].data_offset = 200;
    SetAscending(&moof.tracks[1].runs[0].sample_sizes);
    SetAscending(&moof.tracks[1].runs[0].sample_durations);
    // With has_default_sample_flags false, the run carries ten codes of its own: one key frame,
    // then nine other pictures.
    SetFlagsOnSamples("US UN UN UN UN UN UN UN UN UN", &moof.tracks[1].runs[0]);

    return moof;
  }

  // Marks the first sample entry of |track| as 'cenc'-encrypted with kKeyId.
  void AddTrackEncryption(Track* track) {
    // The sample entry is changed in place, so this must run before Init(). The track needs a
    // video or an audio entry; the video entry is taken if there is one.
    SampleDescription* stsd = &track->media.information.sample_table.description;
    ProtectionSchemeInfo* sinf;
    if (!stsd->video_entries.empty()) {
      sinf = &stsd->video_entries[0].sinf;
    } else {
      sinf = &stsd->audio_entries[0].sinf;
    }

    sinf->type.type = FOURCC_CENC;
    sinf->info.track_encryption.is_encrypted = true;
    // Must match the records the tests supply: kAuxInfo and the 'senc' payload without subsamples
    // hold 8-byte IVs.
    sinf->info.track_encryption.default_iv_size = 8;
    sinf->info.track_encryption.default_kid = KeyIdVector(kKeyId);
  }

  // One 'seig' group at the track level and three in the fragment (the first
  // clear), with |sample_to_group_entries| as the fragment's 'sbgp'.
  void AddCencSampleGroup(Track* track, TrackFragment* frag,
                          const SampleToGroupEntry* sample_to_group_entries,
                          size_t num_entries) {
    // Reached by a plain index: a sample-to-group entry with index 1 means this first description.
    // Its key ID differs from those in the fragment, so a lookup at the wrong level shows up.
    auto& track_cenc_group = track->media.information.sample_table.sample_group_description;
    track_cenc_group.grouping_type = FOURCC_SEIG;
    track_cenc_group.entries.resize(1);
    track_cenc_group.entries[0].is_encrypted = true;
    track_cenc_group.entries[0].iv_size = 8;
    track_cenc_group.entries[0].key_id = KeyIdVector(kTrackCencSampleGroupKeyId);

    // Reached by kFragmentGroupDescriptionIndexBase plus a number from 1: base + 1 is the clear
    // group, base + 2 has an 8-byte IV and the fragment key, base + 3 a 16-byte IV and kKeyId. The
    // differing IV sizes matter, because a record can't be split into IV and subsamples without
    // knowing the size for that sample.
    frag->sample_group_description.grouping_type = FOURCC_SEIG;
    frag->sample_group_description.entries.resize(3);
    frag->sample_group_description.entries[0].is_encrypted = false;
    frag->sample_group_description.entries[0].iv_size = 0;
    frag->sample_group_description.entries[1].is_encrypted = true;
    frag->sample_group_description.entries[1].iv_size = 8;
    frag->sample_group_description.entries[1].key_id = KeyIdVector(kFragmentCencSampleGroupKeyId);
    frag->sample_group_description.entries[2].is_encrypted = true;
    frag->sample_group_description.entries[2].iv_size = 16;
    frag->sample_group_description.entries[2].key_id = KeyIdVector(kKeyId);

    frag->sample_to_group.grouping_type = FOURCC_SEIG;
    frag->sample_to_group.entries.assign(sample_to_group_entries,
                                         sample_to_group_entries + num_entries);
  }

  // Records of sizes 8 and 22 (kAuxInfo) at |offset| for a first run of two
  // samples, the second sample as large as its subsamples.
  void AddAuxInfoHeaders(int offset, TrackFragment* frag) {
    frag->auxiliary_offset.offsets.push_back(offset);
    frag->auxiliary_size.sample_count = 2;
    // The first record is a bare 8-byte IV. The second is 8 bytes of IV, 2 of subsample count and
    // two subsamples of 6 bytes, 22 in all. Together they make up the 30 bytes of kAuxInfo.
    frag->auxiliary_size.sample_info_sizes.push_back(8);
    frag->auxiliary_size.sample_info_sizes.push_back(22);
    frag->runs[0].sample_count = 2;
    // 1 + 2 + 3 + 4 = 10, the clear and cipher bytes of both subsamples. GetDecryptConfig()
    // refuses a sample whose size differs from that sum. The run must already have its list of
    // sizes, since this writes to its second element.
    frag->runs[0].sample_sizes[1] = 10;
  }

  // A 'senc' payload for a first run of two samples; the 'saio' and 'saiz'
  // beside it must be ignored.
  void AddSampleEncryption(uint8_t use_subsample_flag, TrackFragment* frag) {
    frag->sample_encryption.use_subsample_encryption = use_subsample_flag != 0;
    if (use_subsample_flag) {
      frag->sample_encryption.sample_encryption_data.assign(
          kSampleEncryptionDataWithSubsamples,
          kSampleEncryptionDataWithSubsamples + arraysize(kSampleEncryptionDataWithSubsamples));
    } else {
      frag->sample_encryption.sample_encryption_data.assign(
          kSampleEncryptionDataWithoutSubsamples,
          kSampleEncryptionDataWithoutSubsamples +
              arraysize(kSampleEncryptionDataWithoutSubsamples));
    }

    frag->runs.resize(1);
    frag->runs[0].sample_count = 2;
    // These headers describe records at offset 0 that no test delivers. If the iterator preferred
    // them to the 'senc' payload, AuxInfoNeedsToBeCached() would be true and the tests would
    // notice.
    frag->auxiliary_offset.offsets.push_back(0);
    frag->auxiliary_size.sample_count = 2;
    if (use_subsample_flag) {
      // Sizes follow the subsample sums: 1 + 2 = 3 for the first sample and 1 + 2 + 3 + 4 = 10 for
      // the second. The record sizes are 8 + 2 + 6 = 16 and 16 + 2 + 12 = 30, as the second IV is
      // 16 bytes long.
      frag->runs[0].sample_sizes[0] = 3;
      frag->runs[0].sample_sizes[1] = 10;
      frag->auxiliary_size.sample_info_sizes.push_back(16);
      frag->auxiliary_size.sample_info_sizes.push_back(30);
    } else {
      frag->auxiliary_size.default_sample_info_size = 8;
    }
  }

  // For tests that look at key IDs and encryption flags but not at IVs, so the content of the
  // records is of no interest. iter_ must exist already. Only the first run's records are cached;
  // a test that moves to another run has to supply them again.
  bool InitMoofWithArbitraryAuxInfo(MovieFragment* moof) {
    for (uint32_t i = 0; i < moof->tracks.size(); ++i) {
      moof->tracks[i].auxiliary_offset.offsets.push_back(50);
      moof->tracks[i].auxiliary_size.sample_count = 10;
      moof->tracks[i].auxiliary_size.default_sample_info_size = 8;
    }

    // Ten records of 8 bytes need 80 bytes. The buffer is larger, which CacheAuxInfo() accepts;
    // only a buffer that is too small is refused.
    std::vector<uint8_t> aux_info(1000);
    // The order matters: caching works on the current run, which exists only once Init() has
    // succeeded. The && skips it otherwise.
    return iter_->Init(*moof) && iter_->CacheAuxInfo(&aux_info[0], static_cast<int>(aux_info.size()));
  }

  // Fills in 1 to 10. Unequal values let a test tell from a single size or duration which sample
  // the iterator stands on.
  void SetAscending(std::vector<uint32_t>* vec) {
    vec->resize(10);
    for (size_t i = 0; i < vec->size(); i++)
      (*vec)[i] = static_cast<uint32_t>(i + 1);
  }
};

TEST_F(TrackRunIteratorTest, NoRunsTest) {
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  // A fragment without tracks is valid input: Init() succeeds and there is simply no run to stand
  // on.
  ASSERT_TRUE(iter_->Init(MovieFragment()));
  EXPECT_FALSE(iter_->IsRunValid());
  EXPECT_FALSE(iter_->IsSampleValid());
}

TEST_F(TrackRunIteratorTest, BasicOperationTest) {
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  MovieFragment moof = CreateFragment();

  ASSERT_TRUE(iter_->Init(moof));
  EXPECT_TRUE(iter_->IsRunValid());
  EXPECT_FALSE(iter_->is_encrypted());
  EXPECT_EQ(iter_->track_id(), 1u);
  EXPECT_EQ(iter_->sample_offset(), 100);
  EXPECT_EQ(iter_->sample_size(), 1);
  EXPECT_EQ(iter_->dts(), DecodeTimestampFromRational(0, kAudioScale));
  EXPECT_EQ(iter_->cts(), TimeDeltaFromRational(0, kAudioScale));
  EXPECT_EQ(iter_->duration(), TimeDeltaFromRational(1024, kAudioScale));
  EXPECT_TRUE(iter_->is_keyframe());

  for (int i = 0; i < 9; i++)
    iter_->AdvanceSample();
  EXPECT_EQ(iter_->track_id(), 1u);
  // The nine earlier samples take 45 bytes, so the tenth starts at 145. Its decode time is 9 *
  // 1024 = 9216 ticks, or 192000 microseconds.
  EXPECT_EQ(iter_->sample_offset(), 100 + kSumAscending1);
  EXPECT_EQ(iter_->sample_size(), 10);
  EXPECT_EQ(iter_->dts(), DecodeTimestampFromRational(1024 * 9, kAudioScale));
  EXPECT_EQ(iter_->duration(), TimeDeltaFromRational(1024, kAudioScale));
  EXPECT_TRUE(iter_->is_keyframe());

  // Stepping past the last sample doesn't enter the next run. The iterator stays in this run
  // without a valid sample until AdvanceRun() is called.
  iter_->AdvanceSample();
  EXPECT_FALSE(iter_->IsSampleValid());

  iter_->AdvanceRun();
  EXPECT_TRUE(iter_->is_keyframe());
  for (int i = 0; i < 9; i++)
    iter_->AdvanceSample();
  EXPECT_EQ(iter_->track_id(), 2u);
  EXPECT_EQ(iter_->sample_offset(), 200 + kSumAscending1);
  EXPECT_EQ(iter_->sample_size(), 10);
  // The first nine durations sum to 45 ticks and the track starts at 10, so the tenth sample
  // decodes at tick 55, which is 2.2 seconds at 25 ticks per second.
  int64_t base_dts = kSumAscending1 + moof.tracks[1].decode_time.decode_time;
  EXPECT_EQ(iter_->dts(), DecodeTimestampFromRational(base_dts, kVideoScale));
  EXPECT_EQ(iter_->duration(), TimeDeltaFromRational(10, kVideoScale));
  EXPECT_FALSE(iter_->is_keyframe());

  iter_->AdvanceRun();
  EXPECT_EQ(iter_->track_id(), 1u);
  // Track 2's run came in between, yet track 1 resumes at tick 10240. Decode times therefore run
  // on per track in file order, not in the order of visits.
  EXPECT_EQ(iter_->dts(), DecodeTimestampFromRational(1024 * 10, kAudioScale));
  iter_->AdvanceSample();
  EXPECT_EQ(moof.tracks[0].runs[1].data_offset + moof.tracks[0].header.default_sample_size,
            iter_->sample_offset());
  // A run may be left early; here only one of its ten samples has been passed.
  iter_->AdvanceRun();
  EXPECT_FALSE(iter_->IsRunValid());
}

TEST_F(TrackRunIteratorTest, TrackExtendsDefaultsTest) {
  movie_.extends.tracks[0].default_sample_duration = 50;
  movie_.extends.tracks[0].default_sample_size = 3;
  movie_.extends.tracks[0].default_sample_flags = ToSampleFlags("UN");
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  MovieFragment moof = CreateFragment();
  // The fallback has three levels: the run's own values, the track fragment header, then the
  // movie's extends entry. Clearing the flag, zeroing size and duration and emptying the run's
  // sizes removes the first two, so 3 bytes, 50 ticks and "UN" must come from the movie.
  moof.tracks[0].header.has_default_sample_flags = false;
  moof.tracks[0].header.default_sample_size = 0;
  moof.tracks[0].header.default_sample_duration = 0;
  moof.tracks[0].runs[0].sample_sizes.clear();
  ASSERT_TRUE(iter_->Init(moof));
  iter_->AdvanceSample();
  EXPECT_FALSE(iter_->is_keyframe());
  EXPECT_EQ(iter_->sample_size(), 3);
  EXPECT_EQ(iter_->sample_offset(), moof.tracks[0].runs[0].data_offset + 3);
  EXPECT_EQ(iter_->duration(), TimeDeltaFromRational(50, kAudioScale));
  // 50 ticks at 48000 per second are 1041.67 microseconds, truncated to 1041. Both sides use the
  // same conversion, so the comparison is exact.
  EXPECT_EQ(iter_->dts(), DecodeTimestampFromRational(50, kAudioScale));
}

TEST_F(TrackRunIteratorTest, FirstSampleFlagTest) {
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  MovieFragment moof = CreateFragment();
  moof.tracks[1].header.has_default_sample_flags = true;
  moof.tracks[1].header.default_sample_flags = ToSampleFlags("UN");
  // One code for ten samples: the first is a key frame by its own flags and the other nine take
  // the default "UN". The string expected below is one K and nine P.
  SetFlagsOnSamples("US", &moof.tracks[1].runs[0]);

  ASSERT_TRUE(iter_->Init(moof));
  EXPECT_EQ("1 K K K K K K K K K K", KeyframeAndRAPInfo(iter_.get()));

  iter_->AdvanceRun();
  EXPECT_EQ("2 K P P P P P P P P P", KeyframeAndRAPInfo(iter_.get()));
}

TEST_F(TrackRunIteratorTest, SampleInfoTest_ReservedInSampleFlags) {
  // Set before Init(), where the message is written. Without an explicit count, gMock demands
  // exactly one matching call, so a repeated message would fail as well.
  EXPECT_CALL(*media_log_, DoAddEventLogString(ReservedValueInSampleDependencyInfo()));
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  MovieFragment moof = CreateFragment();
  moof.tracks[1].runs[0].sample_flags[0] = ToSampleFlags("RS");
  ASSERT_FALSE(iter_->Init(moof));
}

TEST_F(TrackRunIteratorTest, SampleInfoTest_ReservedInDefaultSampleFlags) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(ReservedValueInSampleDependencyInfo()));
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  MovieFragment moof = CreateFragment();
  // Track 1's runs have no flags of their own, so the reserved value can reach the samples only
  // through this default.
  moof.tracks[0].header.default_sample_flags = ToSampleFlags("RN");
  ASSERT_FALSE(iter_->Init(moof));
}

// Composition offsets 2, 5, 0 with an edit starting at media time 2: the
// first three pictures show at 0, 4 and 1 units.
TEST_F(TrackRunIteratorTest, ReorderingTest) {

  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  EditListEntry entry;
  entry.segment_duration = 0;
  entry.media_time = 2;
  entry.media_rate_integer = 1;
  entry.media_rate_fraction = 0;
  // The iterator is already constructed, but the edit still counts because the movie is read in
  // Init().
  movie_.tracks[1].edit.list.edits.push_back(entry);

  MovieFragment moof = CreateFragment();
  // The presentation time is decode time + offset - edit start. With durations 1, 2 and 3 the
  // samples decode at 0, 1 and 3, giving 0 + 2 - 2 = 0, 1 + 5 - 2 = 4 and 3 + 0 - 2 = 1. The
  // resize leaves the offsets not named here at zero.
  std::vector<int32_t>& cts_offsets = moof.tracks[1].runs[0].sample_composition_time_offsets;
  cts_offsets.resize(10);
  cts_offsets[0] = 2;
  cts_offsets[1] = 5;
  cts_offsets[2] = 0;
  // Replaces the start of 10 from CreateFragment(), so that the expected ticks can be read off
  // directly.
  moof.tracks[1].decode_time.decode_time = 0;

  ASSERT_TRUE(iter_->Init(moof));
  iter_->AdvanceRun();
  EXPECT_EQ(iter_->dts(), DecodeTimestampFromRational(0, kVideoScale));
  EXPECT_EQ(iter_->cts(), TimeDeltaFromRational(0, kVideoScale));
  EXPECT_EQ(iter_->duration(), TimeDeltaFromRational(1, kVideoScale));
  iter_->AdvanceSample();
  EXPECT_EQ(iter_->dts(), DecodeTimestampFromRational(1, kVideoScale));
  EXPECT_EQ(iter_->cts(), TimeDeltaFromRational(4, kVideoScale));
  EXPECT_EQ(iter_->duration(), TimeDeltaFromRational(2, kVideoScale));
  iter_->AdvanceSample();
  EXPECT_EQ(iter_->dts(), DecodeTimestampFromRational(3, kVideoScale));
  EXPECT_EQ(iter_->cts(), TimeDeltaFromRational(1, kVideoScale));
  EXPECT_EQ(iter_->duration(), TimeDeltaFromRational(3, kVideoScale));
}

TEST_F(TrackRunIteratorTest, IgnoreUnknownAuxInfoTest) {
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  MovieFragment moof = CreateFragment();
  // The track is clear, so records announced for it don't matter. Two bytes would be too short for
  // an 8-byte IV, yet Init() must accept the fragment and ask for nothing.
  moof.tracks[1].auxiliary_offset.offsets.push_back(50);
  moof.tracks[1].auxiliary_size.default_sample_info_size = 2;
  moof.tracks[1].auxiliary_size.sample_count = 2;
  moof.tracks[1].runs[0].sample_count = 2;
  ASSERT_TRUE(iter_->Init(moof));
  iter_->AdvanceRun();
  EXPECT_FALSE(iter_->AuxInfoNeedsToBeCached());
}

TEST_F(TrackRunIteratorTest, DecryptConfigTestWithSampleEncryptionAndNoSubsample) {
  AddTrackEncryption(&movie_.tracks[1]);
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  MovieFragment moof = CreateFragment();
  AddSampleEncryption(0, &moof.tracks[1]);
  ASSERT_TRUE(iter_->Init(moof));

  iter_->AdvanceRun();
  EXPECT_EQ(iter_->track_id(), 2u);

  EXPECT_TRUE(iter_->is_encrypted());
  // The 'senc' payload came with the fragment, so no bytes have to be fetched and the size of the
  // auxiliary information is reported as 0 in spite of the 'saiz' values.
  EXPECT_FALSE(iter_->AuxInfoNeedsToBeCached());
  EXPECT_EQ(iter_->aux_info_size(), 0);
  EXPECT_EQ(iter_->sample_offset(), 200);
  EXPECT_EQ(iter_->GetMaxClearOffset(), moof.tracks[1].runs[0].data_offset);
  std::unique_ptr<DecryptConfig> config = iter_->GetDecryptConfig();
  EXPECT_EQ(std::string(kKeyId), config->key_id());
  EXPECT_EQ(Bytes(kIv1, arraysize(kIv1)), config->iv());
  EXPECT_EQ(config->subsamples().size(), 0u);
  iter_->AdvanceSample();
  config = iter_->GetDecryptConfig();
  EXPECT_EQ(Bytes(kIv2, arraysize(kIv2)), config->iv());
  EXPECT_EQ(config->subsamples().size(), 0u);
}

TEST_F(TrackRunIteratorTest, DecryptConfigTestWithSampleEncryptionAndSubsample) {
  AddTrackEncryption(&movie_.tracks[1]);
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  MovieFragment moof = CreateFragment();
  AddSampleEncryption(SampleEncryption::kUseSubsampleEncryption, &moof.tracks[1]);

  // Sample 1 gets the group with the 8-byte IV and sample 2 the one with the 16-byte IV, matching
  // the payload. If one IV size were used for both, the second record would be cut at the wrong
  // place and its subsample count misread.
  const SampleToGroupEntry kSampleToGroupTable[] = {
      {1, SampleToGroupEntry::kFragmentGroupDescriptionIndexBase + 2},
      {1, SampleToGroupEntry::kFragmentGroupDescriptionIndexBase + 3}};
  AddCencSampleGroup(&movie_.tracks[1], &moof.tracks[1], kSampleToGroupTable,
                     arraysize(kSampleToGroupTable));

  ASSERT_TRUE(iter_->Init(moof));
  iter_->AdvanceRun();
  EXPECT_EQ(iter_->track_id(), 2u);

  EXPECT_TRUE(iter_->is_encrypted());
  EXPECT_FALSE(iter_->AuxInfoNeedsToBeCached());
  EXPECT_EQ(iter_->aux_info_size(), 0);
  EXPECT_EQ(iter_->sample_offset(), 200);
  EXPECT_EQ(iter_->GetMaxClearOffset(), moof.tracks[1].runs[0].data_offset);
  std::unique_ptr<DecryptConfig> config = iter_->GetDecryptConfig();
  EXPECT_EQ(Bytes(kIv1, arraysize(kIv1)), config->iv());
  EXPECT_EQ(config->subsamples().size(), 1u);
  EXPECT_EQ(config->subsamples()[0].clear_bytes, 1u);
  EXPECT_EQ(config->subsamples()[0].cypher_bytes, 2u);
  iter_->AdvanceSample();
  config = iter_->GetDecryptConfig();
  EXPECT_EQ(Bytes(kIv3, arraysize(kIv3)), config->iv());
  EXPECT_EQ(config->subsamples().size(), 2u);
  EXPECT_EQ(config->subsamples()[0].clear_bytes, 1u);
  EXPECT_EQ(config->subsamples()[0].cypher_bytes, 2u);
  EXPECT_EQ(config->subsamples()[1].clear_bytes, 3u);
  EXPECT_EQ(config->subsamples()[1].cypher_bytes, 4u);
}

TEST_F(TrackRunIteratorTest, DecryptConfigTestWithAuxInfo) {
  AddTrackEncryption(&movie_.tracks[1]);
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  MovieFragment moof = CreateFragment();
  AddAuxInfoHeaders(50, &moof.tracks[1]);

  ASSERT_TRUE(iter_->Init(moof));

  // No AdvanceRun() is needed: track 2's records at 50 come before track 1's data at 100, so its
  // run is visited first although its samples start at 200.
  EXPECT_EQ(iter_->track_id(), 2u);
  EXPECT_TRUE(iter_->is_encrypted());
  ASSERT_TRUE(iter_->AuxInfoNeedsToBeCached());
  EXPECT_EQ(static_cast<uint32_t>(iter_->aux_info_size()), arraysize(kAuxInfo));
  EXPECT_EQ(iter_->aux_info_offset(), 50);
  EXPECT_EQ(iter_->GetMaxClearOffset(), 50);
  // An empty buffer and one of 3 bytes are refused against the 30 required. A refusal changes
  // nothing: the run still asks for its records and a complete buffer is accepted afterwards.
  EXPECT_FALSE(iter_->CacheAuxInfo(NULL, 0));
  EXPECT_FALSE(iter_->CacheAuxInfo(kAuxInfo, 3));
  EXPECT_TRUE(iter_->AuxInfoNeedsToBeCached());
  EXPECT_TRUE(iter_->CacheAuxInfo(kAuxInfo, arraysize(kAuxInfo)));
  EXPECT_FALSE(iter_->AuxInfoNeedsToBeCached());
  EXPECT_EQ(iter_->sample_offset(), 200);
  // Before caching, the records at 50 were the lowest bytes still needed. Now it is track 1's data
  // at 100, which belongs to a later run but lies below the current sample at 200.
  EXPECT_EQ(iter_->GetMaxClearOffset(), moof.tracks[0].runs[0].data_offset);
  std::unique_ptr<DecryptConfig> config = iter_->GetDecryptConfig();
  EXPECT_EQ(std::string(kKeyId), config->key_id());
  EXPECT_EQ(Bytes(kIv1, arraysize(kIv1)), config->iv());
  EXPECT_TRUE(config->subsamples().empty());
  iter_->AdvanceSample();
  config = iter_->GetDecryptConfig();
  EXPECT_EQ(config->subsamples().size(), 2u);
  EXPECT_EQ(config->subsamples()[0].clear_bytes, 1u);
  EXPECT_EQ(config->subsamples()[1].cypher_bytes, 4u);
}

TEST_F(TrackRunIteratorTest, CencSampleGroupTest) {
  MovieFragment moof = CreateFragment();

  // Track 1 has no encryption of its own here, so the groups alone decide: sample 1 uses the
  // fragment key and sample 2 is clear. is_encrypted() thus has to follow the current sample, not
  // just the run.
  const SampleToGroupEntry kSampleToGroupTable[] = {
      {1, SampleToGroupEntry::kFragmentGroupDescriptionIndexBase + 2},
      {1, SampleToGroupEntry::kFragmentGroupDescriptionIndexBase + 1}};
  AddCencSampleGroup(&movie_.tracks[0], &moof.tracks[0], kSampleToGroupTable,
                     arraysize(kSampleToGroupTable));

  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  ASSERT_TRUE(InitMoofWithArbitraryAuxInfo(&moof));

  std::string cenc_sample_group_key_id(kFragmentCencSampleGroupKeyId);
  EXPECT_TRUE(iter_->is_encrypted());
  EXPECT_EQ(cenc_sample_group_key_id, iter_->GetDecryptConfig()->key_id());
  iter_->AdvanceSample();
  EXPECT_FALSE(iter_->is_encrypted());
}

TEST_F(TrackRunIteratorTest, CencSampleGroupWithTrackEncryptionBoxTest) {
  AddTrackEncryption(&movie_.tracks[0]);

  MovieFragment moof = CreateFragment();

  // Each entry is a count and an index. Samples 1 and 2 use the fragment's second group, sample 3
  // has index 0 (no group) and falls back to the track encryption, samples 4 to 6 use the clear
  // fragment group, and samples 7 and 8 use the track-level group.
  const SampleToGroupEntry kSampleToGroupTable[] = {
      {2, SampleToGroupEntry::kFragmentGroupDescriptionIndexBase + 2},
      {1, 0},
      {3, SampleToGroupEntry::kFragmentGroupDescriptionIndexBase + 1},
      {2, 1}};
  AddCencSampleGroup(&movie_.tracks[0], &moof.tracks[0], kSampleToGroupTable,
                     arraysize(kSampleToGroupTable));

  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  ASSERT_TRUE(InitMoofWithArbitraryAuxInfo(&moof));

  std::string track_encryption_key_id(kKeyId);
  std::string track_cenc_sample_group_key_id(kTrackCencSampleGroupKeyId);
  std::string fragment_cenc_sample_group_key_id(kFragmentCencSampleGroupKeyId);

  for (size_t i = 0; i < kSampleToGroupTable[0].sample_count; ++i) {
    EXPECT_TRUE(iter_->is_encrypted());
    EXPECT_EQ(fragment_cenc_sample_group_key_id, iter_->GetDecryptConfig()->key_id());
    iter_->AdvanceSample();
  }

  for (size_t i = 0; i < kSampleToGroupTable[1].sample_count; ++i) {
    EXPECT_TRUE(iter_->is_encrypted());
    EXPECT_EQ(track_encryption_key_id, iter_->GetDecryptConfig()->key_id());
    iter_->AdvanceSample();
  }

  for (size_t i = 0; i < kSampleToGroupTable[2].sample_count; ++i) {
    EXPECT_FALSE(iter_->is_encrypted());
    iter_->AdvanceSample();
  }

  for (size_t i = 0; i < kSampleToGroupTable[3].sample_count; ++i) {
    EXPECT_TRUE(iter_->is_encrypted());
    EXPECT_EQ(track_cenc_sample_group_key_id, iter_->GetDecryptConfig()->key_id());
    iter_->AdvanceSample();
  }

  // The table covers 2 + 1 + 3 + 2 = 8 samples. This is the ninth, which belongs to no group and
  // therefore takes the track's own encryption, as index 0 does.
  EXPECT_TRUE(iter_->is_encrypted());
  EXPECT_EQ(track_encryption_key_id, iter_->GetDecryptConfig()->key_id());
}

// Two tracks may share one block of auxiliary information.
TEST_F(TrackRunIteratorTest, SharedAuxInfoTest) {
  AddTrackEncryption(&movie_.tracks[0]);
  AddTrackEncryption(&movie_.tracks[1]);
  iter_.reset(new TrackRunIterator(&movie_, media_log_));

  MovieFragment moof = CreateFragment();
  moof.tracks[0].runs.resize(1);
  AddAuxInfoHeaders(50, &moof.tracks[0]);
  AddAuxInfoHeaders(50, &moof.tracks[1]);
  moof.tracks[0].auxiliary_size.default_sample_info_size = 8;

  ASSERT_TRUE(iter_->Init(moof));
  EXPECT_EQ(iter_->track_id(), 1u);
  EXPECT_EQ(iter_->aux_info_offset(), 50);
  EXPECT_TRUE(iter_->CacheAuxInfo(kAuxInfo, arraysize(kAuxInfo)));
  std::unique_ptr<DecryptConfig> config = iter_->GetDecryptConfig();
  ASSERT_EQ(arraysize(kIv1), config->iv().size());
  EXPECT_TRUE(!memcmp(kIv1, config->iv().data(), config->iv().size()));
  iter_->AdvanceSample();
  // The first run has its records already, but track 2's run needs the same bytes at 50. Reporting
  // the current sample's offset of 101 here would let the caller discard them too early.
  EXPECT_EQ(iter_->GetMaxClearOffset(), 50);
  iter_->AdvanceRun();
  EXPECT_EQ(iter_->GetMaxClearOffset(), 50);
  EXPECT_EQ(iter_->aux_info_offset(), 50);
  // Each run caches its records for itself, so the shared bytes are handed over a second time.
  EXPECT_TRUE(iter_->CacheAuxInfo(kAuxInfo, arraysize(kAuxInfo)));
  EXPECT_EQ(iter_->GetMaxClearOffset(), 200);
  config = iter_->GetDecryptConfig();
  ASSERT_EQ(arraysize(kIv1), config->iv().size());
  EXPECT_TRUE(!memcmp(kIv1, config->iv().data(), config->iv().size()));
  iter_->AdvanceSample();
  // The first sample is 1 byte long, so the second starts at 201. With no other run left, this
  // offset alone decides.
  EXPECT_EQ(iter_->GetMaxClearOffset(), 201);
}

// Auxiliary information before, inside and after other runs' data:
//   50: track 2 run 1 records     100: track 1 run 1 data
//   200: track 2 run 1 data       201: track 1 run 2 records
//   10000: track 1 run 2 data     20000: track 1 run 1 records
TEST_F(TrackRunIteratorTest, UnexpectedOrderingTest) {
  AddTrackEncryption(&movie_.tracks[0]);
  AddTrackEncryption(&movie_.tracks[1]);
  iter_.reset(new TrackRunIterator(&movie_, media_log_));

  MovieFragment moof = CreateFragment();
  AddAuxInfoHeaders(20000, &moof.tracks[0]);
  // The second offset belongs to the track's second run, one per run. The sample count grows from
  // 2 to 4 to cover the two samples of each.
  moof.tracks[0].auxiliary_offset.offsets.push_back(201);
  moof.tracks[0].auxiliary_size.sample_count += 2;
  moof.tracks[0].auxiliary_size.default_sample_info_size = 8;
  moof.tracks[0].runs[1].sample_count = 2;
  AddAuxInfoHeaders(50, &moof.tracks[1]);
  // Track 2's two samples now take 5 + 10 = 15 bytes, 200 to 214, so the records at 201 lie inside
  // them. A run is ordered by the lower of its data and record offsets: 50 for track 2, 100 and
  // 201 for the runs of track 1.
  moof.tracks[1].runs[0].sample_sizes[0] = 5;

  ASSERT_TRUE(iter_->Init(moof));
  EXPECT_EQ(iter_->track_id(), 2u);
  EXPECT_EQ(iter_->aux_info_offset(), 50);
  EXPECT_EQ(iter_->sample_offset(), 200);
  EXPECT_TRUE(iter_->CacheAuxInfo(kAuxInfo, arraysize(kAuxInfo)));
  EXPECT_EQ(iter_->GetMaxClearOffset(), 100);
  iter_->AdvanceRun();
  EXPECT_EQ(iter_->track_id(), 1u);
  EXPECT_EQ(iter_->aux_info_offset(), 20000);
  EXPECT_EQ(iter_->sample_offset(), 100);
  EXPECT_TRUE(iter_->CacheAuxInfo(kAuxInfo, arraysize(kAuxInfo)));
  EXPECT_EQ(iter_->GetMaxClearOffset(), 100);
  iter_->AdvanceSample();
  // The first sample of this run is 1 byte long, so the need moves from 100 to 101. The next run's
  // records at 201 are still higher.
  EXPECT_EQ(iter_->GetMaxClearOffset(), 101);
  iter_->AdvanceRun();
  EXPECT_EQ(iter_->track_id(), 1u);
  EXPECT_EQ(iter_->aux_info_offset(), 201);
  EXPECT_EQ(iter_->sample_offset(), 10000);
  EXPECT_EQ(iter_->GetMaxClearOffset(), 201);
  EXPECT_TRUE(iter_->CacheAuxInfo(kAuxInfo, arraysize(kAuxInfo)));
  EXPECT_EQ(iter_->GetMaxClearOffset(), 10000);
}

TEST_F(TrackRunIteratorTest, KeyFrameFlagCombinations) {
  MovieFragment moof = CreateFragment();
  moof.tracks[0].runs.resize(1);
  moof.tracks[1].runs.resize(1);
  moof.tracks[0].runs[0].sample_count = 6;
  moof.tracks[1].runs[0].sample_count = 6;
  // Both tracks get the same six codes, one for each combination of dependency and sync. The
  // results differ only at "OS": the audio track follows the sync mark alone, while for video a
  // sync sample that depends on others is not a key frame.
  SetFlagsOnSamples("US UN OS ON NS NN", &moof.tracks[0].runs[0]);
  SetFlagsOnSamples("US UN OS ON NS NN", &moof.tracks[1].runs[0]);
  iter_.reset(new TrackRunIterator(&movie_, media_log_));

  ASSERT_TRUE(iter_->Init(moof));
  EXPECT_TRUE(iter_->IsRunValid());

  EXPECT_EQ("1 K P K P K P", KeyframeAndRAPInfo(iter_.get()));

  iter_->AdvanceRun();

  EXPECT_EQ("2 K P P P K P", KeyframeAndRAPInfo(iter_.get()));
}

// Edges beyond the suite above: what outside input can do.
class TrackRunIteratorEdgeTest : public TrackRunIteratorTest {};

// Runs whose data start at the same offset keep their file order.
TEST_F(TrackRunIteratorEdgeTest, EqualOffsetsKeepFileOrder) {
  iter_.reset(new TrackRunIterator(&movie_, media_log_));
  MovieFragment moof = CreateFragment();
  // Track 1's second run precedes track 2's run in the fragment, so it must also come first in the
  // walk. A sort that doesn't keep the order of equal elements could swap the two.
  moof.tracks[0].runs[1].data_offset = 200;  // Same as track 2's run.
  moof.tracks[1].runs[0].data_offset = 200;
  ASSERT_TRUE(iter_->Init(moof));
  EXPECT_EQ(1u, iter_->track_id());
  iter_->AdvanceRun();
  EXPECT_EQ(1u, iter_->track_id());
  EXPECT_EQ(200, iter_->sample_offset());
  iter_->AdvanceRun();
  EXPECT_EQ(2u, iter_->track_id());
}

TEST_F(TrackRunIteratorEdgeTest, RefusedFragments) {
  // A name for the failure message and a change that spoils one thing. The lambdas capture
  // nothing, so they convert to plain function pointers.
  struct Case {
    const char* name;
    void (*change)(Movie* movie, MovieFragment* moof);
  };
  const Case kCases[] = {
      {"no trak", [](Movie*, MovieFragment* moof) { moof->tracks[0].header.track_id = 9; }},
      {"no trex", [](Movie* movie, MovieFragment*) { movie->extends.tracks.resize(1); }},
      {"description index 0",
       [](Movie* movie, MovieFragment*) {
         movie->extends.tracks[0].default_sample_description_index = 0;
       }},
      {"zero timescale",
       [](Movie* movie, MovieFragment*) { movie->tracks[0].media.header.timescale = 0; }},
      {"sample groups beyond the samples",
       [](Movie*, MovieFragment* moof) {
         // Track 1 holds 20 samples in its two runs, so a group of 25 reaches beyond them.
         moof->tracks[0].sample_to_group.entries = {{25, 0}};
       }},
      {"group index beyond the descriptions",
       [](Movie*, MovieFragment* moof) {
         // Index 1 asks for the first track-level description, but neither the movie nor the
         // fragment defines one.
         moof->tracks[0].sample_to_group.entries = {{1, 1}};
       }},
      {"more samples than any fragment holds",
       [](Movie*, MovieFragment* moof) { moof->tracks[0].runs[1].sample_count = 0xffffffff; }},
      {"duration beyond the signed range",
       [](Movie*, MovieFragment* moof) {
         // 0x80000000 is one more than the largest signed 32-bit value, 2147483647.
         moof->tracks[0].header.default_sample_duration = 0x80000000u;
       }},
      {"size beyond the signed range",
       [](Movie*, MovieFragment* moof) { moof->tracks[1].runs[0].sample_sizes[3] = 0xffffffffu; }},
      {"decode time beyond the time range",
       [](Movie*, MovieFragment* moof) {
         // The largest signed 64-bit tick count is about 1.9e14 seconds at 48000 ticks per second,
         // some twenty times what 64-bit microseconds can hold.
         moof->tracks[0].decode_time.decode_time = 0x7fffffffffffffffull;
       }},
      {"auxiliary offset beyond any stream",
       [](Movie*, MovieFragment* moof) {
         moof->tracks[0].auxiliary_offset.offsets = {(1ull << 48) + 1};
         moof->tracks[0].auxiliary_size.sample_count = 20;
         moof->tracks[0].auxiliary_size.default_sample_info_size = 8;
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Fresh copies per case keep the changes apart; otherwise later cases could fail for the
    // reason of an earlier one.
    Movie movie = movie_;
    MovieFragment moof = CreateFragment();
    c.change(&movie, &moof);
    TrackRunIterator iter(&movie, media_log_);
    // EXPECT lets the remaining cases run after a failure. No log expectation is set, so these
    // refusals must also leave the media log silent.
    EXPECT_FALSE(iter.Init(moof));
  }
}

TEST_F(TrackRunIteratorEdgeTest, DecryptConfigRefusals) {
  AddTrackEncryption(&movie_.tracks[1]);
  iter_.reset(new TrackRunIterator(&movie_, media_log_));

  // Neither 'senc' nor auxiliary information.
  MovieFragment moof = CreateFragment();
  // Init() accepts an encrypted track without encryption records. The lack shows only when a
  // sample's decryption data is requested, and then as a log entry and a null result.
  ASSERT_TRUE(iter_->Init(moof));
  iter_->AdvanceRun();
  ASSERT_TRUE(iter_->is_encrypted());
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(testing::HasSubstr("Sample encryption info is not available.")));
  EXPECT_FALSE(iter_->GetDecryptConfig());

  // Subsamples one byte shorter than their sample.
  moof = CreateFragment();
  AddAuxInfoHeaders(50, &moof.tracks[1]);
  // The subsamples add up to 10, the sample now has 11 bytes. Caching still succeeds, because the
  // sum is compared with the sample size only in GetDecryptConfig().
  moof.tracks[1].runs[0].sample_sizes[1] = 11;
  // The same iterator is used again: Init() drops the runs of the previous fragment and starts
  // over.
  ASSERT_TRUE(iter_->Init(moof));
  ASSERT_TRUE(iter_->CacheAuxInfo(kAuxInfo, arraysize(kAuxInfo)));
  iter_->AdvanceSample();
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(testing::HasSubstr("Incorrect CENC subsample size.")));
  EXPECT_FALSE(iter_->GetDecryptConfig());
}

TEST(TimeDeltaFromRationalTest, TruncatesAndSaturates) {
  EXPECT_EQ(1500000, TimeDeltaFromRational(3, 2).InMicroseconds());
  EXPECT_EQ(-1500000, TimeDeltaFromRational(-3, 2).InMicroseconds());
  // One third of a second is 333333.33 microseconds; the fraction is dropped, not rounded.
  EXPECT_EQ(333333, TimeDeltaFromRational(1, 3).InMicroseconds());
  EXPECT_EQ(-500000, DecodeTimestampFromRational(-45000, 90000).InMicroseconds());
  // The limit is 9223372036854775807 microseconds. 9223372036854 seconds stay just below it, and
  // one second more goes over.
  EXPECT_TRUE(IsTimeRepresentable(9223372036854, 1));
  EXPECT_FALSE(IsTimeRepresentable(9223372036855, 1));
  EXPECT_FALSE(IsTimeRepresentable(1, 0));
  EXPECT_EQ(base::TimeDelta::Max(), TimeDeltaFromRational(INT64_MAX, 1));
  EXPECT_EQ(base::TimeDelta::Min(), TimeDeltaFromRational(INT64_MIN, 1));
  // A zero denominator gives a zero time instead of a division. IsTimeRepresentable() returns
  // false for it, so callers can tell it from a real zero.
  EXPECT_EQ(base::TimeDelta(), TimeDeltaFromRational(5, 0));
}

}  // namespace mp4
}  // namespace media
