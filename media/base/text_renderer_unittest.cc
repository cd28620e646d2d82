/*
 * Runs the renderer through short scripts of steps, on a message loop with fake streams and mock
 * tracks. Each entry of kScripts becomes one test, which creates a renderer, hands the steps to
 * RunStep() and compares the callback counters after every step. Streams and tracks share an
 * index, given in the order of adding and not reused after a removal. The fixture owns the streams
 * and the renderer owns the tracks, so a dying track reports back to have its pointer cleared. Two
 * plain tests at the end cover a renderer that is never initialised and the byte layout of side
 * data.
 */
#include "media/base/text_renderer.h"

#include <memory>
#include <string>
#include <vector>
#include <ostream>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/fake_text_track_stream.h"
#include "media/base/text_cue.h"
#include "media/base/text_track_config.h"

using ::testing::StrictMock;

namespace media {

namespace {

// The embedder's track: records cues, reports its destruction.
class FakeTextTrack : public TextTrack {
 public:
  // |destroy_cb| runs from the destructor, so whatever it is bound to must outlive the track.
  FakeTextTrack(const base::Closure& destroy_cb, const TextTrackConfig& config)
      : destroy_cb_(destroy_cb), config_(config) {}
  ~FakeTextTrack() override { destroy_cb_.Run(); }

  // The content comes before the settings here, while the TextCue constructor takes the settings
  // first.
  MOCK_METHOD(void, addWebVTTCue,
              (const base::TimeDelta&, const base::TimeDelta&, const std::string&,
               const std::string&, const std::string&),
              (override));

  const base::Closure destroy_cb_;
  const TextTrackConfig config_;
};

// A stream that answers its reads with end of stream from inside Read().
class SyncEosTextTrackStream : public FakeTextTrackStream {
 public:
  // The base call comes first so that there is a read to answer. The renderer must have its state
  // and read count in place before it calls Read(), since the answer arrives in the middle of that
  // call.
  void Read(const ReadCB& read_cb) override {
    FakeTextTrackStream::Read(read_cb);
    SendEosNotification();
  }
};

// One step of a script; |index| names a stream, |label| a new track.
struct Step {
  enum Op {
    // Expects one read, which comes at once while playing and otherwise at the next kPlay.
    kAdd,
    // A read of this stream fails the test, so the scripts remove it before any kPlay.
    kAddWithoutRead,
    kAddSyncEos,
    kPlay,
    kHas,
    kHasNot,
    kRemove,
    kAbort,
    kAbortAll,
    kEos,
    kEosAll,
    kCue,
    // Sends a cue that must not reach the track. It also serves after kDestroy, when no track is
    // left to set an expectation on.
    kCueUnexpected,
    kCueAll,
    // Goes before the step that triggers the read, for reads beyond the one that kAdd expects.
    kExpectRead,
    // Runs nothing and raises the number of ended callbacks allowed so far. Placed just before the
    // step that should trigger the callback, it proves that the callback did not come in an
    // earlier step; kExpectPause works the same way.
    kExpectEnd,
    kExpectPause,
    kPause,
    kFlush,
    kDestroy,
  } op;
  unsigned index;
  const char* label;
};

// Fields that a step does not use are set to 0 and the empty string.
Step Add(const char* label = "") { return {Step::kAdd, 0, label}; }
Step AddWithoutRead(const char* label = "") { return {Step::kAddWithoutRead, 0, label}; }
Step AddSyncEos() { return {Step::kAddSyncEos, 0, ""}; }
Step Play() { return {Step::kPlay, 0, ""}; }
Step Has() { return {Step::kHas, 0, ""}; }
Step HasNot() { return {Step::kHasNot, 0, ""}; }
Step Remove(unsigned i) { return {Step::kRemove, i, ""}; }
Step Abort(unsigned i) { return {Step::kAbort, i, ""}; }
Step AbortAll() { return {Step::kAbortAll, 0, ""}; }
Step Eos(unsigned i) { return {Step::kEos, i, ""}; }
Step EosAll() { return {Step::kEosAll, 0, ""}; }
Step Cue(unsigned i) { return {Step::kCue, i, ""}; }
Step CueUnexpected(unsigned i) { return {Step::kCueUnexpected, i, ""}; }
Step CueAll() { return {Step::kCueAll, 0, ""}; }
Step ExpectRead(unsigned i) { return {Step::kExpectRead, i, ""}; }
Step ExpectEnd() { return {Step::kExpectEnd, 0, ""}; }
Step ExpectPause() { return {Step::kExpectPause, 0, ""}; }
Step Pause() { return {Step::kPause, 0, ""}; }
Step Flush() { return {Step::kFlush, 0, ""}; }
Step Destroy() { return {Step::kDestroy, 0, ""}; }

struct Script {
  const char* name;
  std::vector<Step> steps;
};

// Printed by name rather than as gtest's byte dump, which every process of
// the suite pays at start-up.
void PrintTo(const Script& script, std::ostream* os) {
  *os << script.name;
}

// Every script starts with an initialised renderer. Ended, pause and flush
// callbacks are counted against what the script expects so far, so one that
// comes early fails the step it came in.
class TextRendererTest : public testing::TestWithParam<Script> {
 public:
  TextRendererTest() {}

  void CreateTextRenderer() {
    CHECK(!text_renderer_);
    text_renderer_.reset(new TextRenderer(
        message_loop_.task_runner(),
        base::Bind(&TextRendererTest::OnAddTextTrack, base::Unretained(this))));
    text_renderer_->Initialize(base::Bind(&TextRendererTest::OnEnd, base::Unretained(this)));
  }

  void AddTextTrack(const std::string& label, bool expect_read, bool sync_eos) {
    // Taken before the stream is appended, so it is the new stream's index: 0 for the first, 1 for
    // the second.
    const unsigned idx = text_track_streams_.size();
    text_track_streams_.emplace_back(sync_eos ? new SyncEosTextTrackStream()
                                              : new FakeTextTrackStream());
    // Set before AddTextStream(), because a renderer that is playing reads as soon as it receives
    // the track.
    if (expect_read)
      ExpectRead(idx);
    else
      EXPECT_CALL(*text_track_streams_.back(), OnRead()).Times(0);

    const TextTrackConfig config(kTextSubtitles, label, "", "");
    text_renderer_->AddTextStream(text_track_streams_.back().get(), config);
    // The track is delivered in a posted task, so the stream is registered only once the loop has
    // run.
    base::RunLoop().RunUntilIdle();

    ASSERT_EQ(text_tracks_.size(), text_track_streams_.size());
    ASSERT_TRUE(text_tracks_.back());
    EXPECT_TRUE(config.Matches(text_tracks_.back()->config_));
  }

  void OnAddTextTrack(const TextTrackConfig& config, const AddTextTrackDoneCB& done_cb) {
    base::Closure destroy_cb = base::Bind(&TextRendererTest::OnDestroyTextTrack,
                                          base::Unretained(this), text_tracks_.size());
    std::unique_ptr<StrictMock<FakeTextTrack>> text_track(
        new StrictMock<FakeTextTrack>(destroy_cb, config));
    // The raw pointer is stored before ownership passes to the renderer. The size bound above,
    // read before this push, is the index the track gets here.
    text_tracks_.push_back(text_track.get());
    done_cb.Run(std::move(text_track));
  }

  // Sets the entry to null and does not erase it, so the indices of later tracks stay valid.
  void OnDestroyTextTrack(unsigned idx) { text_tracks_[idx] = nullptr; }

  void RemoveTextTrack(unsigned idx) {
    // A read of this stream must have been answered or aborted by an earlier step, as the renderer
    // requires it to be idle.
    text_renderer_->RemoveTextStream(text_track_streams_[idx].get());
    // The track goes at once.
    EXPECT_FALSE(text_tracks_[idx]);
  }

  void SendCue(unsigned idx, bool expect_cue) {
    // Zero by default, so every cue sent here runs from 0 to 42 s. After a flush, a second cue
    // falls on a time already seen, which FlushDropsRepeatedCue relies on.
    const base::TimeDelta start;
    const base::TimeDelta duration = base::TimeDelta::FromSeconds(42);
    const std::string id = "id";
    const std::string content = "subtitle";
    const std::string settings;

    // When no expectation is set, the StrictMock fails the test if the cue reaches the track.
    if (expect_cue) {
      EXPECT_CALL(*text_tracks_[idx], addWebVTTCue(start, start + duration, id, content, settings));
    }
    text_track_streams_[idx]->SatisfyPendingRead(start, duration, id, content, settings);
    base::RunLoop().RunUntilIdle();
  }

  // Expects exactly one read. gmock tries the newest expectation first, so two set together would
  // fail at the second read; the scripts set each one after the previous read has happened.
  void ExpectRead(unsigned idx) { EXPECT_CALL(*text_track_streams_[idx], OnRead()); }

  void RunStep(const Step& step) {
    switch (step.op) {
      case Step::kAdd:
      case Step::kAddWithoutRead:
      case Step::kAddSyncEos:
        AddTextTrack(step.label, step.op != Step::kAddWithoutRead, step.op == Step::kAddSyncEos);
        break;
      case Step::kPlay:
        // The reads are issued inside the call; tasks posted by it run when a later step drains
        // the loop.
        text_renderer_->StartPlaying();
        break;
      case Step::kHas:
        EXPECT_TRUE(text_renderer_->HasTracks());
        break;
      case Step::kHasNot:
        EXPECT_FALSE(text_renderer_->HasTracks());
        break;
      case Step::kRemove:
        RemoveTextTrack(step.index);
        break;
      case Step::kAbort:
        text_track_streams_[step.index]->AbortPendingRead();
        base::RunLoop().RunUntilIdle();
        break;
      case Step::kAbortAll:
        // Draining after each stream makes the renderer handle the answers one at a time, in index
        // order.
        for (auto& stream : text_track_streams_) {
          stream->AbortPendingRead();
          base::RunLoop().RunUntilIdle();
        }
        break;
      case Step::kEos:
        text_track_streams_[step.index]->SendEosNotification();
        base::RunLoop().RunUntilIdle();
        break;
      case Step::kEosAll:
        for (auto& stream : text_track_streams_) {
          stream->SendEosNotification();
          base::RunLoop().RunUntilIdle();
        }
        break;
      case Step::kCue:
      case Step::kCueUnexpected:
        SendCue(step.index, step.op == Step::kCue);
        break;
      case Step::kCueAll:
        for (unsigned i = 0; i < text_track_streams_.size(); ++i)
          SendCue(i, true);
        break;
      case Step::kExpectRead:
        ExpectRead(step.index);
        break;
      case Step::kExpectEnd:
        ++expected_ends_;
        break;
      case Step::kExpectPause:
        ++expected_pauses_;
        break;
      case Step::kPause:
        // With reads outstanding the callback waits for later steps to answer them; with none it
        // is posted and runs in this step.
        text_renderer_->Pause(base::Bind(&TextRendererTest::OnPause, base::Unretained(this)));
        base::RunLoop().RunUntilIdle();
        break;
      case Step::kFlush:
        // Flush() posts its callback every time, so no separate step is needed to expect it.
        ++expected_flushes_;
        text_renderer_->Flush(base::Bind(&TextRendererTest::OnFlush, base::Unretained(this)));
        break;
      case Step::kDestroy:
        // The streams stay alive and later steps can still answer their reads; the renderer's weak
        // pointers drop those answers. A waiting pause callback runs inside reset().
        text_renderer_.reset();
        base::RunLoop().RunUntilIdle();
        break;
    }
  }

  void OnEnd() { ++ends_; }
  void OnPause() { ++pauses_; }
  void OnFlush() { ++flushes_; }

  void CheckCallbacks(bool at_end) {
    // During a script a callback already expected may still be on its way, so only a surplus is an
    // error. After the last drain the counts must match exactly.
    if (at_end) {
      EXPECT_EQ(expected_ends_, ends_);
      EXPECT_EQ(expected_pauses_, pauses_);
      EXPECT_EQ(expected_flushes_, flushes_);
    } else {
      EXPECT_LE(ends_, expected_ends_);
      EXPECT_LE(pauses_, expected_pauses_);
      EXPECT_LE(flushes_, expected_flushes_);
    }
  }

  // Declared first and so destroyed last, as the renderer's destructor checks the thread through
  // this loop's task runner.
  base::MessageLoop message_loop_;
  // Declared before text_renderer_, so that the streams outlive the renderer, which holds raw
  // pointers to them.
  std::vector<std::unique_ptr<FakeTextTrackStream>> text_track_streams_;
  // Owned by the renderer; an entry is null once its track is destroyed.
  std::vector<StrictMock<FakeTextTrack>*> text_tracks_;
  std::unique_ptr<TextRenderer> text_renderer_;

  int ends_ = 0;
  int pauses_ = 0;
  int flushes_ = 0;
  int expected_ends_ = 0;
  int expected_pauses_ = 0;
  int expected_flushes_ = 0;
};

TEST_P(TextRendererTest, Script) {
  CreateTextRenderer();
  int index = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE(testing::Message() << "step " << index++);
    RunStep(step);
    CheckCallbacks(false);
  }
  // Destruction can still run a waiting pause callback, so it comes before the exact check. After
  // a kDestroy step it has no effect.
  text_renderer_.reset();
  base::RunLoop().RunUntilIdle();
  CheckCallbacks(true);
}

// In PlayShort_SendCueThenEos, Play opens 2 reads and Pause has to wait. Cue(0) is shown without a
// new read, which leaves 1, and a pause callback here would fail the step. Eos(1) brings the count
// to 0 and the callback runs. In AbortedReadThenEosOfOther, Abort(0) leaves 1 read with both
// streams short of their end; Eos(1) leaves none, so the end is reported although stream 0 never
// reached its own.
const Script kScripts[] = {
    // Adding and reading.
    {"Create", {}},
    {"AddTextTrackOnly_OneTrack", {AddWithoutRead(), Has()}},
    {"AddTextTrackOnly_TwoTracks", {AddWithoutRead("track 1"), AddWithoutRead("track 2")}},
    {"PlayOnly", {Play()}},
    {"AddTrackBeforePlay_TwoTracks", {Add("1"), Add("2"), Play(), AbortAll()}},
    {"AddTrackAfterPlay_TwoTracksAfter", {Play(), Add("1"), Add("2"), AbortAll()}},
    {"AddTrackAfterPlay_OneTrackBeforeOneTrackAfter", {Add("1"), Play(), Add("2"), AbortAll()}},

    // Cues and end of stream while playing.
    {"PlayAddCue_TwoTracks",
     {Add("1"), Add("2"), Play(), ExpectRead(0), ExpectRead(1), CueAll(), AbortAll()}},
    {"PlayEosOnly_TwoTracks", {Add("1"), Add("2"), Play(), ExpectEnd(), EosAll()}},
    {"PlayCueEos_OneTrack", {Add(), Play(), ExpectRead(0), CueAll(), ExpectEnd(), EosAll()}},
    {"PlayEosPause_SplitEos",
     {Add("1"), Add("2"), Play(), Eos(0), ExpectEnd(), Eos(1), ExpectPause(), Pause()}},
    {"DestroyPending_TwoTracks", {Add("1"), Add("2"), Play(), Destroy(), EosAll()}},

    // Pausing.
    {"PlayPause_TwoTracks", {Add("1"), Add("2"), Play(), AbortAll(), ExpectPause(), Pause()}},
    {"PlayEosPausePending_TwoTracks", {Add("1"), Add("2"), Play(), Pause(), ExpectPause(), EosAll()}},
    {"PlayCuePausePending_TwoTracks", {Add("1"), Add("2"), Play(), Pause(), ExpectPause(), CueAll()}},
    {"PlayEosPause_OneTrack", {Add(), Play(), ExpectEnd(), EosAll(), ExpectPause(), Pause()}},
    {"PlayShort_SendCueThenEos", {Add("1"), Add("2"), Play(), Pause(), Cue(0), ExpectPause(), Eos(1)}},
    {"PlayShort_EosThenSendCue", {Add("1"), Add("2"), Play(), Pause(), Eos(0), ExpectPause(), Cue(1)}},
    {"PlayCuePausePendingCancel_SendThenCancel",
     {Add("1"), Add("2"), Play(), Pause(), Cue(0), ExpectPause(), Abort(1)}},
    {"PlayCuePausePendingCancel_CancelThenSend",
     {Add("1"), Add("2"), Play(), Pause(), Abort(0), ExpectPause(), Cue(1)}},
    {"PlayCueDestroyPendingCancel_SendThenCancel",
     {Add("1"), Add("2"), Play(), Pause(), ExpectPause(), Destroy(), CueUnexpected(0), Abort(1)}},

    // Flushing and playing again.
    {"PlayEosFlush_TwoTracks",
     {Add("1"), Add("2"), Play(), ExpectEnd(), EosAll(), ExpectPause(), Pause(), Flush(),
      ExpectRead(0), ExpectRead(1), Play(), ExpectEnd(), EosAll()}},
    {"PlayEosFlushRemove_EosRemove",
     {Add("1"), Add("2"), Play(), ExpectEnd(), EosAll(), ExpectPause(), Pause(), Flush(),
      ExpectRead(0), ExpectRead(1), Play(), Eos(0), Remove(0), Has(), ExpectEnd(), Eos(1),
      Remove(1), HasNot()}},
    // A cue shown before the seek back is not shown again.
    {"FlushDropsRepeatedCue",
     {Add(), Play(), ExpectRead(0), Cue(0), Pause(), ExpectPause(), Abort(0), Flush(),
      ExpectRead(0), Play(), ExpectRead(0), CueUnexpected(0), Abort(0)}},

    // Removal before playing, while playing, after the end and after a pause.
    {"AddTextTrackOnlyRemove_TwoTracks",
     {AddWithoutRead("track 1"), AddWithoutRead("track 2"), Remove(0), Has(), Remove(1),
      HasNot()}},
    {"AddTrackBeforePlayRemove_SeparateCancel",
     {Add("1"), Add("2"), Play(), Abort(0), Remove(0), Has(), Abort(1), Remove(1), HasNot()}},
    {"AddTrackBeforePlayRemove_RemoveOneThenPlay",
     {AddWithoutRead("1"), Add("2"), Remove(0), Has(), Play(), Abort(1), Remove(1), HasNot()}},
    {"AddTrackBeforePlayRemove_RemoveTwoThenPlay",
     {AddWithoutRead("1"), AddWithoutRead("2"), Remove(0), Has(), Remove(1), HasNot(), Play()}},
    {"AddTrackAfterPlayRemove_SplitAdd",
     {Add("1"), Play(), Add("2"), Abort(0), Remove(0), Has(), Abort(1), Remove(1), HasNot()}},
    {"PlayAddCueRemove_OneTrack",
     {Add(), Play(), ExpectRead(0), CueAll(), AbortAll(), Remove(0), HasNot()}},
    {"PlayEosOnlyRemove_TwoTracks",
     {Add("1"), Add("2"), Play(), ExpectEnd(), EosAll(), Remove(0), Has(), Remove(1), HasNot()}},
    {"PlayPauseRemove_RemoveThanPause",
     {Add(), Play(), AbortAll(), Remove(0), HasNot(), ExpectPause(), Pause()}},
    {"PlayPauseRemove_SplitCancel",
     {Add("1"), Add("2"), Play(), Abort(0), Remove(0), Has(), Abort(1), ExpectPause(), Pause(),
      Remove(1), HasNot()}},
    {"AddRemoveAdd",
     {Add(), Play(), Abort(0), Remove(0), ExpectPause(), Pause(), Add(), Play(), ExpectEnd(),
      Eos(1)}},
    {"AddRemoveEos", {Add("1"), Add("2"), Play(), Abort(0), Remove(0), Has(), ExpectEnd(), Eos(1)}},
    {"AddRemovePause",
     {Add("1"), Add("2"), Play(), Abort(0), Remove(0), Has(), Pause(), ExpectPause(), Eos(1)}},

    // Removal around a pending pause and after end of stream.
    {"PlayEosPausePendingRemove_SplitEos",
     {Add("1"), Add("2"), Play(), Pause(), Eos(0), Remove(0), Has(), ExpectPause(), Eos(1),
      Remove(1), HasNot()}},
    {"PlayCuePausePendingRemove_SplitSendCue",
     {Add("1"), Add("2"), Play(), Pause(), Cue(0), Remove(0), Has(), ExpectPause(), Cue(1),
      Remove(1), HasNot()}},
    {"PlayEosPause_RemovePauseRemove",
     {Add("1"), Add("2"), Play(), Eos(0), ExpectEnd(), Eos(1), Remove(0), Has(), ExpectPause(),
      Pause(), Remove(1), HasNot()}},
    {"PlayEosPause_PauseLast",
     {Add("1"), Add("2"), Play(), Eos(0), Remove(0), Has(), ExpectEnd(), Eos(1), Remove(1),
      HasNot(), ExpectPause(), Pause()}},

    // A stream that answers from inside its own read while playing starts.
    {"AnswerInsideReadDuringPlay", {AddSyncEos(), ExpectEnd(), Play(), ExpectPause(), Pause()}},
    // A read aborted while playing does not hold up the end of the others.
    {"AbortedReadThenEosOfOther", {Add("1"), Add("2"), Play(), Abort(0), ExpectEnd(), Eos(1)}},
};

// The script names become part of the test names, as in TextRendererTest.Script/Create, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, TextRendererTest, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<Script>& info) {
                           return std::string(info.param.name);
                         });

TEST(TextRendererLifetimeTest, CreateTextRendererNoInit) {
  base::MessageLoop message_loop;
  // Goes out of scope uninitialised: with no tracks and no pause callback, the destructor has
  // nothing to run.
  TextRenderer text_renderer(message_loop.task_runner(),
                             base::Bind([](const TextTrackConfig&, const AddTextTrackDoneCB&) {
                               ADD_FAILURE() << "no track may be asked for";
                             }));
}

TEST(TextCueTest, SideDataReplacesOldContent) {
  const std::string id = "id";
  const std::string settings = "line:0";
  std::vector<uint8_t> side_data(5, 0xff);
  MakeSideData(id.begin(), id.end(), settings.begin(), settings.end(), &side_data);
  // Two bytes of id, six of settings and a zero after each make 10, with none of the old 0xff
  // bytes left.
  const std::vector<uint8_t> expected = {'i', 'd', 0, 'l', 'i', 'n', 'e', ':', '0', 0};
  EXPECT_EQ(expected, side_data);

  const std::string empty;
  MakeSideData(empty.begin(), empty.end(), empty.begin(), empty.end(), &side_data);
  // Two empty strings cut the 10 bytes down to two zeros, the smallest side data that
  // BufferReady() accepts.
  EXPECT_EQ(std::vector<uint8_t>(2, 0), side_data);
}

}  // namespace

}  // namespace media
