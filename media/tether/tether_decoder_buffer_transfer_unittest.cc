/*
 * Exercises the writer and the reader as a pair over real data pipes, on one thread with a message
 * loop. The fixture joins the two by an audio-sized pipe; tests that need another capacity or a
 * fresh pipe replace both ends. Tests of delivery go through ReadAll(), which spins the loop until
 * each callback has run, while tests of refusal record answers directly, since those come before
 * ReadDecoderBuffer() returns. Structs and payloads travel apart here, so a test can announce
 * bytes that were never written.
 */
#include "media/tether/tether_decoder_buffer_transfer.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/tether/media_type_converters.h"
#include "gtest/gtest.h"

namespace media {
namespace {

// Content and timestamp both follow from the size. Sizes 4096 and 65536 both start with the bytes
// 0, 7, 14, because only the low byte of the sum is kept, but their timestamps differ.
scoped_refptr<DecoderBuffer> MakeBuffer(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i)
    data[i] = static_cast<uint8_t>(i * 7 + size);
  scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(data.data(), size);
  buffer->set_timestamp(base::TimeDelta::FromMicroseconds(static_cast<int64_t>(size)));
  return buffer;
}

class TetherDecoderBufferTransferTest : public testing::Test {
 protected:
  TetherDecoderBufferTransferTest() {
    tether::ScopedDataPipeConsumerHandle consumer;
    writer_ = TetherDecoderBufferWriter::Create(DemuxerStream::AUDIO, &consumer);
    // The reader is built from the consumer end that the writer's Create() handed back; its own
    // Create() would make a second, unrelated pipe.
    reader_ = std::make_unique<TetherDecoderBufferReader>(std::move(consumer));
  }

  // Reads |structs| in order and waits until every callback has run.
  std::vector<scoped_refptr<DecoderBuffer>> ReadAll(std::vector<tetherm::DecoderBufferPtr> structs) {
    // The callbacks hold raw pointers to these locals, which is valid because the method returns
    // only after the last of them has run. A read that is never answered would hang the test here.
    std::vector<scoped_refptr<DecoderBuffer>> results;
    base::RunLoop run_loop;
    const size_t expected = structs.size();
    for (auto& s : structs) {
      reader_->ReadDecoderBuffer(
          std::move(s), base::Bind(
                            [](std::vector<scoped_refptr<DecoderBuffer>>* results, size_t expected,
                               base::RunLoop* run_loop, scoped_refptr<DecoderBuffer> buffer) {
                              results->push_back(buffer);
                              if (results->size() == expected)
                                run_loop->Quit();
                            },
                            &results, expected, &run_loop));
    }
    // Reads whose bytes are already in the pipe are answered inside the loop above, and then there
    // is nothing to run for. An empty |structs| also returns at once.
    if (results.size() < expected)
      run_loop.Run();
    return results;
  }

  // Declared first, so it exists before the writer and reader fetch its task runner and is
  // destroyed after them.
  base::MessageLoop loop_;
  std::unique_ptr<TetherDecoderBufferWriter> writer_;
  std::unique_ptr<TetherDecoderBufferReader> reader_;
};

// Several buffers in flight at once, one larger than the pipe, arrive whole
// and in order; end of stream and empty buffers keep their place.
TEST_F(TetherDecoderBufferTransferTest, QueuedBuffersArriveInOrder) {
  // All writes come before the first read. With 4097 bytes ahead of it, the 700 KiB payload
  // doesn't fit the 512 KiB pipe, so its tail and the whole 64 KiB payload wait in the writer
  // until reading makes room.
  std::vector<scoped_refptr<DecoderBuffer>> sent = {
      MakeBuffer(4096), DecoderBuffer::CreateEOSBuffer(), new DecoderBuffer(0), MakeBuffer(1),
      MakeBuffer(700 * 1024), MakeBuffer(65536)};
  std::vector<tetherm::DecoderBufferPtr> structs;
  for (const auto& buffer : sent) {
    structs.push_back(writer_->WriteDecoderBuffer(buffer));
    ASSERT_FALSE(structs.back().is_null());
  }
  std::vector<scoped_refptr<DecoderBuffer>> received = ReadAll(std::move(structs));
  ASSERT_EQ(sent.size(), received.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    ASSERT_TRUE(received[i]) << i;
    EXPECT_TRUE(sent[i]->MatchesForTesting(*received[i])) << i;
  }
}

TEST_F(TetherDecoderBufferTransferTest, ReadsWaitForBytesWrittenLater) {
  std::vector<scoped_refptr<DecoderBuffer>> sent = {MakeBuffer(4096), MakeBuffer(300 * 1024)};
  std::vector<tetherm::DecoderBufferPtr> structs;
  // Converted without the writer, so the structs exist while the pipe is still empty.
  for (const auto& buffer : sent)
    structs.push_back(tether::ConvertTo<tetherm::DecoderBufferPtr>(buffer));
  // The reads are queued on an empty pipe; the payloads follow.
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, base::Bind(
                     [](TetherDecoderBufferWriter* writer,
                        const std::vector<scoped_refptr<DecoderBuffer>>& sent) {
                       for (const auto& buffer : sent)
                         EXPECT_FALSE(writer->WriteDecoderBuffer(buffer).is_null());
                     },
                     writer_.get(), sent));
  // The posted task can't run until ReadAll() spins the loop, by which time both reads are queued
  // and waiting.
  std::vector<scoped_refptr<DecoderBuffer>> received = ReadAll(std::move(structs));
  ASSERT_EQ(sent.size(), received.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    ASSERT_TRUE(received[i]) << i;
    EXPECT_TRUE(sent[i]->MatchesForTesting(*received[i])) << i;
  }
}

TEST_F(TetherDecoderBufferTransferTest, OversizedAnnouncementClosesTheReader) {
  tetherm::DecoderBufferPtr huge = tetherm::DecoderBuffer::New();
  // One byte over the limit. The refusal closes the pipe, so the second read gets null although
  // its struct is good and its 16 bytes were written.
  huge->data_size = TetherDecoderBufferReader::kMaxDataSize + 1;
  std::vector<tetherm::DecoderBufferPtr> structs;
  structs.push_back(std::move(huge));
  structs.push_back(writer_->WriteDecoderBuffer(MakeBuffer(16)));
  std::vector<scoped_refptr<DecoderBuffer>> received = ReadAll(std::move(structs));
  ASSERT_EQ(2u, received.size());
  EXPECT_FALSE(received[0]);
  EXPECT_FALSE(received[1]);
}

// Makes a struct that is valid but for its size, with no payload behind it. A read of it stays
// pending for as long as nothing is written.
tetherm::DecoderBufferPtr Announce(uint32_t data_size) {
  tetherm::DecoderBufferPtr announced = tether::ConvertTo<tetherm::DecoderBufferPtr>(
      scoped_refptr<DecoderBuffer>(new DecoderBuffer(0)));
  announced->data_size = data_size;
  return announced;
}

// Keeps the order of the answers and whether each brought a buffer.
void Record(std::vector<std::pair<int, bool>>* answers, int id, scoped_refptr<DecoderBuffer> b) {
  answers->emplace_back(id, !!b);
}

// A refused struct fails the reads queued before it first, in their order,
// then itself.
TEST_F(TetherDecoderBufferTransferTest, RefusedStructIsAnsweredAfterEarlierReads) {
  std::vector<std::pair<int, bool>> answers;
  EXPECT_TRUE(reader_->ReadDecoderBuffer(Announce(16), base::Bind(&Record, &answers, 0)));
  EXPECT_TRUE(reader_->ReadDecoderBuffer(Announce(16), base::Bind(&Record, &answers, 1)));
  // A null struct is refused like an oversized one. The answers are compared without running the
  // loop, as the refusal delivers all three before it returns.
  EXPECT_FALSE(
      reader_->ReadDecoderBuffer(tetherm::DecoderBufferPtr(), base::Bind(&Record, &answers, 2)));
  const std::vector<std::pair<int, bool>> expected = {{0, false}, {1, false}, {2, false}};
  EXPECT_EQ(expected, answers);
}

// A callback of the failed reads may destroy the reader; what follows is
// dropped unrun.
TEST_F(TetherDecoderBufferTransferTest, RefusedStructSurvivesTheReaderBeingDestroyed) {
  std::vector<std::pair<int, bool>> answers;
  reader_->ReadDecoderBuffer(
      Announce(16),
      base::Bind(
          [](std::unique_ptr<TetherDecoderBufferReader>* reader,
             std::vector<std::pair<int, bool>>* answers, scoped_refptr<DecoderBuffer> buffer) {
            answers->emplace_back(0, !!buffer);
            reader->reset();
          },
          &reader_, &answers));
  // The refusal fails read 0, whose callback deletes the reader in the middle of that call.
  // Callback 1 must then stay unrun, which leaves a single answer.
  reader_->ReadDecoderBuffer(tetherm::DecoderBufferPtr(), base::Bind(&Record, &answers, 1));
  EXPECT_FALSE(reader_);
  const std::vector<std::pair<int, bool>> expected = {{0, false}};
  EXPECT_EQ(expected, answers);
}

// Announced sizes cost nothing until their bytes come, but how many reads
// and announced bytes may wait at once is bounded; past it the reader
// refuses and closes, as for a bad struct.
TEST_F(TetherDecoderBufferTransferTest, QueuedReadsAreBounded) {
  // The first case reaches 16 reads with only 16 bytes announced, so the count is what refuses the
  // next. The second accepts 64 / 32 = 2 reads, and a third would bring the total to 96 MiB.
  const struct {
    const char* name;
    uint32_t size;
    size_t accepted;
  } kCases[] = {
      {"count", 1, TetherDecoderBufferReader::kMaxPendingReads},
      {"bytes", TetherDecoderBufferReader::kMaxDataSize,
       static_cast<size_t>(TetherDecoderBufferReader::kMaxPendingBytes /
                           TetherDecoderBufferReader::kMaxDataSize)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    tether::ScopedDataPipeConsumerHandle consumer;
    // Each case needs a new pipe, since the refusal at the end of the previous one closed the
    // reader's end.
    writer_ = TetherDecoderBufferWriter::Create(DemuxerStream::AUDIO, &consumer);
    reader_ = std::make_unique<TetherDecoderBufferReader>(std::move(consumer));
    std::vector<std::pair<int, bool>> answers;
    for (size_t i = 0; i < c.accepted; ++i)
      EXPECT_TRUE(reader_->ReadDecoderBuffer(Announce(c.size),
                                             base::Bind(&Record, &answers, static_cast<int>(i))));
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(reader_->ReadDecoderBuffer(
        Announce(c.size), base::Bind(&Record, &answers, static_cast<int>(c.accepted))));
    ASSERT_EQ(c.accepted + 1, answers.size());
    // Runs up to and including |accepted|, the id of the refused read, which must be answered
    // last.
    for (size_t i = 0; i <= c.accepted; ++i)
      EXPECT_EQ(std::make_pair(static_cast<int>(i), false), answers[i]);
  }
}

TEST_F(TetherDecoderBufferTransferTest, WriterGoneMidPayloadFailsTheRead) {
  tetherm::DecoderBufferPtr announced = writer_->WriteDecoderBuffer(MakeBuffer(16));
  // The struct now promises 32 bytes while 16 are in the pipe and the writer is about to go. The
  // read takes those 16, finds the pipe failed and must give null, not a half-filled buffer.
  announced->data_size = 32;  // more than will ever arrive
  writer_.reset();
  std::vector<tetherm::DecoderBufferPtr> structs;
  structs.push_back(std::move(announced));
  std::vector<scoped_refptr<DecoderBuffer>> received = ReadAll(std::move(structs));
  ASSERT_EQ(1u, received.size());
  EXPECT_FALSE(received[0]);
}

// A payload larger than the pipe arrives whole in several steps, whether it
// is read straight into its buffer or staged first.
TEST_F(TetherDecoderBufferTransferTest, PayloadsLargerThanThePipeArriveInSteps) {
  // 50 bytes through a 16-byte pipe take at least four steps: 16, 16, 16 and 2. The second payload
  // is 100 bytes over the up-front limit, and as 4096 bytes can never hold it whole, it is staged.
  const struct {
    const char* name;
    uint32_t capacity;
    size_t size;
  } kCases[] = {
      {"read into its buffer", 16, 50},
      {"staged", 4096, TetherDecoderBufferReader::kMaxUpFrontSize + 100},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TetherCreateDataPipeOptions options = {sizeof(TetherCreateDataPipeOptions), 0, 1,
                                                 c.capacity};
    tether::ScopedDataPipeProducerHandle producer;
    tether::ScopedDataPipeConsumerHandle consumer;
    ASSERT_EQ(TETHER_RESULT_OK, tether::CreateDataPipe(&options, &producer, &consumer));
    // Built through the constructors because Create() fixes the capacity by stream type.
    writer_ = std::make_unique<TetherDecoderBufferWriter>(std::move(producer));
    reader_ = std::make_unique<TetherDecoderBufferReader>(std::move(consumer));
    const scoped_refptr<DecoderBuffer> sent = MakeBuffer(c.size);
    std::vector<tetherm::DecoderBufferPtr> structs;
    structs.push_back(writer_->WriteDecoderBuffer(sent));
    ASSERT_FALSE(structs.back().is_null());
    std::vector<scoped_refptr<DecoderBuffer>> received = ReadAll(std::move(structs));
    ASSERT_EQ(1u, received.size());
    ASSERT_TRUE(received[0]);
    EXPECT_TRUE(sent->MatchesForTesting(*received[0]));
  }
}

TEST_F(TetherDecoderBufferTransferTest, WritingWithoutAReaderFails) {
  reader_.reset();
  // The first write finds the other end gone and closes the producer handle; the second fails
  // earlier, on the check for a closed handle. Both must give null.
  EXPECT_TRUE(writer_->WriteDecoderBuffer(MakeBuffer(16)).is_null());
  EXPECT_TRUE(writer_->WriteDecoderBuffer(MakeBuffer(16)).is_null());
}

}  // namespace
}  // namespace media
