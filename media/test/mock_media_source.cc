/*
 * Feeds a test file to a ChunkDemuxer in pieces, playing the part a web page has with Media Source
 * Extensions. When the demuxer opens, a posted task registers one source id, installs the tracks
 * watcher and appends the first piece; the test then drives further appends, seeks and removals.
 * current_position_ marks how much of the file has been handed over, and last_timestamp_offset_
 * carries the offset from one append to the next. Ownership of the demuxer leaves through
 * GetDemuxer(), but a raw pointer is kept for later calls, so the demuxer must stay alive until
 * Shutdown() clears it.
 */
#include "media/test/mock_media_source.h"

#include <set>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gtest/gtest.h"
#include "media/base/media_log.h"
#include "media/base/test_data_util.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {
// The single source id used in every demuxer call here. Calls that name it depend on AddId()
// having registered it.
const char kSourceId[] = "SourceId";
}  // namespace

// Before C++17 a static constexpr member needs this definition once something binds a reference to
// it, as test macros can.
constexpr size_t MockMediaSource::kAppendEntireFile;

// owned_demuxer_ is initialized from chunk_demuxer_, so it has to be declared after it in the
// class.
MockMediaSource::MockMediaSource(const std::string& filename,
                                 const std::string& mime_type,
                                 size_t initial_append_size)
    : current_position_(0),
      initial_append_size_(initial_append_size),
      mime_type_(mime_type),
      chunk_demuxer_(new ChunkDemuxer(
          base::Bind(&MockMediaSource::DemuxerOpened, base::Unretained(this)),
          base::Bind(&MockMediaSource::OnEncryptedMediaInitData, base::Unretained(this)),
          new MediaLog())),
      owned_demuxer_(chunk_demuxer_) {
  file_data_ = ReadTestDataFile(filename);

  // kAppendEntireFile is a marker, not a size, and must be replaced before the range checks. An
  // empty file then gives 0 and stops at the first check.
  if (initial_append_size_ == kAppendEntireFile)
    initial_append_size_ = file_data_->data_size();

  CHECK_GT(initial_append_size_, 0u);
  CHECK_LE(initial_append_size_, file_data_->data_size());
}

MockMediaSource::~MockMediaSource() = default;

// Gives ownership away, so only the first call returns a demuxer; a later one returns null.
std::unique_ptr<Demuxer> MockMediaSource::GetDemuxer() {
  return std::move(owned_demuxer_);
}

// Tells the demuxer about the seek, drops half-parsed input, then appends from |new_position|.
// Without the reset, the new bytes would be parsed as a continuation of the old ones.
void MockMediaSource::Seek(base::TimeDelta seek_time,
                           size_t new_position,
                           size_t seek_append_size) {
  chunk_demuxer_->StartWaitingForSeek(seek_time);

  chunk_demuxer_->ResetParserState(kSourceId, base::TimeDelta(), kInfiniteDuration,
                                   &last_timestamp_offset_);

  CHECK_LT(new_position, file_data_->data_size());
  current_position_ = new_position;

  AppendData(seek_append_size);
}

// Only announces the seek. The parser and current_position_ stay as they are, and the test has to
// append the data for the new time itself.
void MockMediaSource::Seek(base::TimeDelta seek_time) {
  chunk_demuxer_->StartWaitingForSeek(seek_time);
}

void MockMediaSource::AppendData(size_t size) {
  CHECK(chunk_demuxer_);
  // Appending at the end of the file aborts, even with size 0. With a 1000-byte file at position
  // 900, a size of 100 passes and moves the position to 1000; the next call stops here.
  CHECK_LT(current_position_, file_data_->data_size());
  CHECK_LE(current_position_ + size, file_data_->data_size());

  // The append window runs from zero to infinity, so it sets no upper limit. On failure the
  // assertion returns early and current_position_ doesn't move.
  ASSERT_TRUE(chunk_demuxer_->AppendData(kSourceId, file_data_->data() + current_position_, size,
                                         base::TimeDelta(), kInfiniteDuration,
                                         &last_timestamp_offset_));
  current_position_ += size;
}

// Appends the caller's bytes, not the file's, so current_position_ is untouched. A failed append
// is returned for the test to judge, and the offset is stored either way.
bool MockMediaSource::AppendAtTime(base::TimeDelta timestamp_offset,
                                   const uint8_t* data,
                                   int size) {
  // A new offset may only be given between media segments, not in the middle of one.
  CHECK(!chunk_demuxer_->IsParsingMediaSegment(kSourceId));
  bool success = chunk_demuxer_->AppendData(kSourceId, data, size, base::TimeDelta(),
                                            kInfiniteDuration, &timestamp_offset);
  last_timestamp_offset_ = timestamp_offset;
  return success;
}

void MockMediaSource::AppendAtTimeWithWindow(base::TimeDelta timestamp_offset,
                                             base::TimeDelta append_window_start,
                                             base::TimeDelta append_window_end,
                                             const uint8_t* data,
                                             int size) {
  CHECK(!chunk_demuxer_->IsParsingMediaSegment(kSourceId));
  // Unlike AppendAtTime(), a failure here fails the test and returns before the offset is stored.
  ASSERT_TRUE(chunk_demuxer_->AppendData(kSourceId, data, size, append_window_start,
                                         append_window_end, &timestamp_offset));
  last_timestamp_offset_ = timestamp_offset;
}

// The limit applies to each stream type separately: 1000 allows 1000 bytes of audio and another
// 1000 of video.
void MockMediaSource::SetMemoryLimits(size_t limit_bytes) {
  chunk_demuxer_->SetMemoryLimitsForTest(DemuxerStream::AUDIO, limit_bytes);
  chunk_demuxer_->SetMemoryLimitsForTest(DemuxerStream::VIDEO, limit_bytes);
}

void MockMediaSource::EvictCodedFrames(base::TimeDelta currentMediaTime, size_t newDataSize) {
  chunk_demuxer_->EvictCodedFrames(kSourceId, currentMediaTime, newDataSize);
}

void MockMediaSource::Remove(base::TimeDelta start, base::TimeDelta end) {
  chunk_demuxer_->Remove(kSourceId, start, end);
}

void MockMediaSource::MarkEndOfStream() {
  chunk_demuxer_->MarkEndOfStream(PIPELINE_OK);
}

// May be called repeatedly; after the first call the pointer is null and nothing happens. The
// parser is reset while the demuxer is still running.
void MockMediaSource::Shutdown() {
  if (!chunk_demuxer_)
    return;
  chunk_demuxer_->ResetParserState(kSourceId, base::TimeDelta(), kInfiniteDuration,
                                   &last_timestamp_offset_);
  chunk_demuxer_->Shutdown();
  chunk_demuxer_ = nullptr;
}

// Needs a task runner on the calling thread, and this object must still exist when the posted task
// runs.
void MockMediaSource::DemuxerOpened() {
  // The demuxer calls this under its lock, which AddId() takes again.
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, base::Bind(&MockMediaSource::DemuxerOpenedTask, base::Unretained(this)));
}

ChunkDemuxer::Status MockMediaSource::AddId() {
  // This code assumes that |mime_type_| is one of the following forms.
  // 1. audio/mpeg
  // 2. video/webm;codec="vorbis,vp8".
  size_t semicolon = mime_type_.find(";");
  std::string type = mime_type_;
  std::string codecs_param = "";
  if (semicolon != std::string::npos) {
    type = mime_type_.substr(0, semicolon);
    // The parameter has to be spelled codecs=" with the opening quote, or the next check aborts.
    // For video/webm;codecs="vorbis,vp8" the semicolon is at 10 and the match at 11, so the list
    // starts at 19, the closing quote is at 29, and 10 characters are taken. A type without a
    // semicolon keeps an empty codec list.
    size_t codecs_param_start = mime_type_.find("codecs=\"", semicolon);

    CHECK_NE(codecs_param_start, std::string::npos);

    codecs_param_start += 8;  // Skip over the codecs=".

    size_t codecs_param_end = mime_type_.find("\"", codecs_param_start);

    CHECK_NE(codecs_param_end, std::string::npos);

    codecs_param = mime_type_.substr(codecs_param_start, codecs_param_end - codecs_param_start);
  }

  return chunk_demuxer_->AddId(kSourceId, type, codecs_param);
}

void MockMediaSource::DemuxerOpenedTask() {
  ChunkDemuxer::Status status = AddId();
  if (status != ChunkDemuxer::kOk) {
    // A test that uses an unsupported type must have set this callback, otherwise the failure
    // aborts here.
    CHECK(!demuxer_failure_cb_.is_null());
    demuxer_failure_cb_.Run(DEMUXER_ERROR_COULD_NOT_OPEN);
    return;
  }
  // Set before the first append, because that append may already contain the init segment the
  // watcher is meant to report.
  chunk_demuxer_->SetTracksWatcher(
      kSourceId, base::Bind(&MockMediaSource::InitSegmentReceived, base::Unretained(this)));

  AppendData(initial_append_size_);
}

void MockMediaSource::OnEncryptedMediaInitData(EmeInitDataType init_data_type,
                                               const std::vector<uint8_t>& init_data) {
  CHECK(!init_data.empty());
  // Tests with encrypted content must set this callback before the demuxer reports any init data.
  CHECK(!encrypted_media_init_data_cb_.is_null());
  encrypted_media_init_data_cb_.Run(init_data_type, init_data);
}

void MockMediaSource::InitSegmentReceived(std::unique_ptr<MediaTracks> tracks) {
  CHECK(tracks.get());
  EXPECT_GT(tracks->tracks().size(), 0u);
  CHECK(chunk_demuxer_);
  ExpectUniqueTrackIds(*tracks);
  // The unique_ptr is passed without a move, so the mock has to take it by reference.
  InitSegmentReceivedMock(tracks);
}

// insert() reports false for an id already in the set. Ids 1, 2, 1 give one failure, at the third
// track, and checking continues with the rest.
void ExpectUniqueTrackIds(const MediaTracks& tracks) {
  std::set<MediaTrack::Id> track_ids;
  for (const auto& track : tracks.tracks())
    EXPECT_TRUE(track_ids.insert(track->id()).second) << "track id " << track->id();
}

}  // namespace media
