#ifndef MEDIA_BASE_TEXT_RENDERER_H_
#define MEDIA_BASE_TEXT_RENDERER_H_

#include <map>
#include <memory>
#include <set>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/demuxer_stream.h"
#include "media/base/text_ranges.h"
#include "media/base/text_track.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class TextCue;
class TextTrackConfig;

// Reads the in-band text streams of a playback and hands each new cue to
// the embedder's track for its stream, following the pipeline's play,
// pause and flush. Lives on one task runner.
class TextRenderer {
 public:
  // |add_text_track_cb| asks the client for a track when a stream is added.
  TextRenderer(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
               const AddTextTrackCB& add_text_track_cb);

  // Runs a waiting pause callback; never the ended callback.
  ~TextRenderer();

  // |ended_cb| is posted once every stream has reached its end while
  // playing.
  void Initialize(const base::Closure& ended_cb);

  void StartPlaying();

  // |callback| runs once no read is outstanding: posted when none is now.
  void Pause(const base::Closure& callback);

  // Forgets the cues delivered and expects end of stream again on every
  // stream. Requires a completed pause.
  void Flush(const base::Closure& callback);

  void AddTextStream(DemuxerStream* text_stream, const TextTrackConfig& config);

  // The stream's read must be idle.
  void RemoveTextStream(DemuxerStream* text_stream);

  bool HasTracks() const;

 private:
  struct TextTrackState {
    // Tracks the read state of one stream.
    enum ReadState { kReadIdle, kReadPending };

    explicit TextTrackState(std::unique_ptr<TextTrack> text_track);
    ~TextTrackState();

    ReadState read_state;
    std::unique_ptr<TextTrack> text_track;
    TextRanges text_ranges;
  };

  enum State {
    kUninitialized,
    kPausePending,
    kPaused,
    kPlaying,
    kEnded,
  };

  void BufferReady(DemuxerStream* text_stream,
                   DemuxerStream::Status status,
                   const scoped_refptr<DecoderBuffer>& input);

  // A null |text_cue| is end of stream.
  void CueReady(DemuxerStream* text_stream, const scoped_refptr<TextCue>& text_cue);

  void OnAddTextTrackDone(DemuxerStream* text_stream, std::unique_ptr<TextTrack> text_track);

  void Read(TextTrackState* state, DemuxerStream* text_stream);

  // Enters kPaused and runs the waiting pause callback.
  void CompletePause();

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  const AddTextTrackCB add_text_track_cb_;

  base::Closure ended_cb_;
  base::Closure pause_cb_;

  State state_;

  typedef std::map<DemuxerStream*, std::unique_ptr<TextTrackState>> TextTrackStateMap;
  TextTrackStateMap text_track_state_map_;

  // Streams whose read is outstanding.
  int pending_read_count_;

  // Registered streams that have not reached end of stream since they were
  // added or last flushed.
  std::set<DemuxerStream*> pending_eos_set_;

  base::WeakPtrFactory<TextRenderer> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(TextRenderer);
};

}  // namespace media

#endif  // MEDIA_BASE_TEXT_RENDERER_H_
