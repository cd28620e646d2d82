/*
 * Keeps at most one read outstanding for each text stream and turns the answer into a cue for that
 * stream's track, an end of stream or an idle stream. Reads start in StartPlaying(), or in
 * OnAddTextTrackDone() when a track arrives during playback, and come back through BufferReady();
 * CueReady() then reads on while playing. The shared pending_read_count_ and pending_eos_set_
 * decide when a pause completes and when the ended callback is posted. Initialize() has to come
 * first, and Flush() needs kPaused.
 */
#include "media/base/text_renderer.h"

#include <stddef.h>

#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/decoder_buffer.h"
#include "media/base/text_cue.h"
#include "media/base/text_track_config.h"

namespace media {

namespace {

// The bytes from |*pos| up to the next zero byte or |end|; |*pos| moves
// past that zero byte.
std::string ReadSideDataString(const uint8_t** pos, const uint8_t* end) {
  const uint8_t* start = *pos;
  while (*pos < end && **pos != 0)
    ++*pos;
  // For the bytes of "id", a zero, "line:0" and a zero, the first call yields "id" and the second
  // "line:0", leaving |*pos| at |end|. Without a zero byte the string runs up to |end|.
  std::string result(reinterpret_cast<const char*>(start), *pos - start);
  if (*pos < end)
    ++*pos;
  return result;
}

}  // namespace

TextRenderer::TextTrackState::TextTrackState(std::unique_ptr<TextTrack> tt)
    : read_state(kReadIdle), text_track(std::move(tt)) {}

TextRenderer::TextTrackState::~TextTrackState() {}

TextRenderer::TextRenderer(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                           const AddTextTrackCB& add_text_track_cb)
    : task_runner_(task_runner),
      add_text_track_cb_(add_text_track_cb),
      state_(kUninitialized),
      pending_read_count_(0),
      weak_factory_(this) {}

TextRenderer::~TextRenderer() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Destroys the tracks before the pause callback runs; reads still outstanding are not waited
  // for.
  text_track_state_map_.clear();
  if (!pause_cb_.is_null()) {
    base::Closure pause_cb = std::move(pause_cb_);
    pause_cb_.Reset();
    pause_cb.Run();
  }
}

// Works once per renderer: it needs kUninitialized, a state that no method enters again.
void TextRenderer::Initialize(const base::Closure& ended_cb) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(!ended_cb.is_null());
  DCHECK_EQ(kUninitialized, state_) << "state_ " << state_;
  DCHECK(text_track_state_map_.empty());
  DCHECK_EQ(0, pending_read_count_);
  DCHECK(pending_eos_set_.empty());
  DCHECK(ended_cb_.is_null());

  ended_cb_ = ended_cb;
  state_ = kPaused;
}

void TextRenderer::StartPlaying() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, kPaused) << "state_ " << state_;

  // Playing before the first read: a stream may answer from inside Read().
  // Every read is counted first, so that an early end of stream cannot see
  // the renderer idle while streams are still to be read.
  state_ = kPlaying;

  std::vector<DemuxerStream*> to_read;
  for (auto& entry : text_track_state_map_) {
    TextTrackState* state = entry.second.get();
    if (state->read_state == TextTrackState::kReadPending) {
      DCHECK_GT(pending_read_count_, 0);
      continue;
    }
    // With two streams the count is 2 before the first Read(). An end of stream from inside that
    // call lowers it to 1, so CueReady() stays in kPlaying; counted one by one, it would reach 0
    // and end playback with the second stream unread.
    state->read_state = TextTrackState::kReadPending;
    ++pending_read_count_;
    to_read.push_back(entry.first);
  }

  for (DemuxerStream* text_stream : to_read) {
    text_stream->Read(base::Bind(&TextRenderer::BufferReady, weak_factory_.GetWeakPtr(),
                                 text_stream));
  }
}

void TextRenderer::Pause(const base::Closure& callback) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(state_ == kPlaying || state_ == kEnded) << "state_ " << state_;
  DCHECK_GE(pending_read_count_, 0);

  // After the end, or once every read was aborted, no answer is left to complete the pause. The
  // callback is posted so that it does not run inside this call.
  if (pending_read_count_ == 0) {
    state_ = kPaused;
    task_runner_->PostTask(FROM_HERE, callback);
    return;
  }

  // Run by CompletePause() when the last outstanding read is answered, or by the destructor if
  // that comes first.
  pause_cb_ = callback;
  state_ = kPausePending;
}

void TextRenderer::Flush(const base::Closure& callback) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(pending_read_count_, 0);
  DCHECK(state_ == kPaused) << "state_ " << state_;

  for (auto& entry : text_track_state_map_) {
    pending_eos_set_.insert(entry.first);
    // Starts a new pass over the recorded ranges without clearing them, so CueReady() still holds
    // back a cue at a time already covered.
    entry.second->text_ranges.Reset();
  }
  DCHECK_EQ(pending_eos_set_.size(), text_track_state_map_.size());
  task_runner_->PostTask(FROM_HERE, callback);
}

void TextRenderer::AddTextStream(DemuxerStream* text_stream, const TextTrackConfig& config) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(state_ != kUninitialized) << "state_ " << state_;
  DCHECK(text_track_state_map_.find(text_stream) == text_track_state_map_.end());
  DCHECK(pending_eos_set_.find(text_stream) == pending_eos_set_.end());

  // The reply is posted to this thread even if the client answers from inside the call, so the
  // stream joins the map later and HasTracks() does not count it until then. The weak pointer
  // drops a reply that comes after destruction.
  AddTextTrackDoneCB done_cb = BindToCurrentLoop(
      base::Bind(&TextRenderer::OnAddTextTrackDone, weak_factory_.GetWeakPtr(), text_stream));
  add_text_track_cb_.Run(config, done_cb);
}

void TextRenderer::RemoveTextStream(DemuxerStream* text_stream) {
  DCHECK(task_runner_->BelongsToCurrentThread());

  auto itr = text_track_state_map_.find(text_stream);
  DCHECK(itr != text_track_state_map_.end());
  if (itr == text_track_state_map_.end())
    return;

  // An answer still to come would look for the stream in the map and not find it.
  DCHECK_EQ(itr->second->read_state, TextTrackState::kReadIdle);
  text_track_state_map_.erase(itr);
  // A removed stream left in the set would never reach its end, and Flush() would find the two
  // sizes unequal.
  pending_eos_set_.erase(text_stream);
}

bool TextRenderer::HasTracks() const {
  DCHECK(task_runner_->BelongsToCurrentThread());
  return !text_track_state_map_.empty();
}

void TextRenderer::BufferReady(DemuxerStream* stream,
                               DemuxerStream::Status status,
                               const scoped_refptr<DecoderBuffer>& input) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_NE(status, DemuxerStream::kConfigChanged);

  // An aborted read carries no buffer, so it is handled before |input| is used. The stream stays
  // in pending_eos_set_, as it has not reached its end.
  if (status == DemuxerStream::kAborted) {
    DCHECK(!input.get());
    DCHECK_GT(pending_read_count_, 0);
    DCHECK(pending_eos_set_.find(stream) != pending_eos_set_.end());

    auto itr = text_track_state_map_.find(stream);
    DCHECK(itr != text_track_state_map_.end());

    TextTrackState* state = itr->second.get();
    DCHECK_EQ(state->read_state, TextTrackState::kReadPending);

    --pending_read_count_;
    state->read_state = TextTrackState::kReadIdle;

    switch (state_) {
      case kPlaying:
        // Reads are aborted around a seek; the pause follows. The stream is
        // read again after the next flush.
        return;

      case kPausePending:
        if (pending_read_count_ == 0)
          CompletePause();
        return;

      case kPaused:
      case kUninitialized:
      case kEnded:
        NOTREACHED() << "state_ " << state_;
        return;
    }

    NOTREACHED();
    return;
  }

  if (input->end_of_stream()) {
    CueReady(stream, nullptr);
    return;
  }

  DCHECK_EQ(status, DemuxerStream::kOk);
  // A zero byte ends the id and another the settings, so even two empty strings take 2 bytes.
  DCHECK_GE(input->side_data_size(), 2u);

  const uint8_t* pos = input->side_data();
  const uint8_t* end = pos + input->side_data_size();
  const std::string id = ReadSideDataString(&pos, end);
  const std::string settings = ReadSideDataString(&pos, end);
  const std::string text(reinterpret_cast<const char*>(input->data()), input->data_size());

  scoped_refptr<TextCue> text_cue(
      new TextCue(input->timestamp(), input->duration(), id, settings, text));
  CueReady(stream, text_cue);
}

void TextRenderer::CueReady(DemuxerStream* text_stream, const scoped_refptr<TextCue>& text_cue) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(state_ != kUninitialized && state_ != kPaused && state_ != kEnded) << "state_ " << state_;
  DCHECK_GT(pending_read_count_, 0);
  DCHECK(pending_eos_set_.find(text_stream) != pending_eos_set_.end());

  auto itr = text_track_state_map_.find(text_stream);
  DCHECK(itr != text_track_state_map_.end());

  TextTrackState* state = itr->second.get();
  DCHECK_EQ(state->read_state, TextTrackState::kReadPending);
  DCHECK(state->text_track);

  // Updated ahead of the branches below: Read() requires an idle stream, and the tests for 0 must
  // not count the read just answered.
  --pending_read_count_;
  state->read_state = TextTrackState::kReadIdle;

  if (!text_cue.get()) {
    // End of stream.
    const size_t count = pending_eos_set_.erase(text_stream);
    DCHECK_EQ(count, 1U);

    if (state_ == kPlaying) {
      // With no read outstanding, the streams still short of their end had
      // their reads aborted and will not be read again in this pass.
      if (pending_eos_set_.empty() || pending_read_count_ == 0) {
        state_ = kEnded;
        task_runner_->PostTask(FROM_HERE, ended_cb_);
      }
      return;
    }

    DCHECK_EQ(state_, kPausePending);
    if (pending_read_count_ == 0)
      CompletePause();
    return;
  }

  // A cue seen in an earlier pass, before a seek back, is not shown twice.
  if (state->text_ranges.AddCue(text_cue->timestamp())) {
    // A cue at 3 s that lasts 2 s is shown from 3 s to 5 s.
    base::TimeDelta start = text_cue->timestamp();
    base::TimeDelta end = start + text_cue->duration();
    state->text_track->addWebVTTCue(start, end, text_cue->id(), text_cue->text(),
                                    text_cue->settings());
  }

  // While a pause is pending no new read is issued here or in OnAddTextTrackDone(), so the count
  // falls to 0 and the pause completes.
  if (state_ == kPlaying) {
    Read(state, text_stream);
    return;
  }

  if (pending_read_count_ == 0) {
    DCHECK_EQ(state_, kPausePending) << "state_ " << state_;
    CompletePause();
  }
}

void TextRenderer::OnAddTextTrackDone(DemuxerStream* text_stream,
                                      std::unique_ptr<TextTrack> text_track) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(state_ != kUninitialized) << "state_ " << state_;
  DCHECK(text_stream);
  DCHECK(text_track);

  std::unique_ptr<TextTrackState> state(new TextTrackState(std::move(text_track)));
  // Taken before the move, which leaves |state| null.
  TextTrackState* state_ptr = state.get();
  text_track_state_map_[text_stream] = std::move(state);
  pending_eos_set_.insert(text_stream);

  // In the other states the first read waits for StartPlaying(); a read issued during
  // kPausePending would hold the pause back.
  if (state_ == kPlaying)
    Read(state_ptr, text_stream);
}

void TextRenderer::Read(TextTrackState* state, DemuxerStream* text_stream) {
  DCHECK_EQ(state->read_state, TextTrackState::kReadIdle);

  // Recorded before the call, because an answer from inside it needs to find kReadPending and a
  // count above 0.
  state->read_state = TextTrackState::kReadPending;
  ++pending_read_count_;

  // The streams post their answers themselves.
  text_stream->Read(
      base::Bind(&TextRenderer::BufferReady, weak_factory_.GetWeakPtr(), text_stream));
}

void TextRenderer::CompletePause() {
  // The state is set and pause_cb_ emptied before the callback runs, so that it may call Flush()
  // or StartPlaying() at once.
  state_ = kPaused;
  DCHECK(!pause_cb_.is_null());
  base::Closure pause_cb = std::move(pause_cb_);
  pause_cb_.Reset();
  pause_cb.Run();
}

}  // namespace media
