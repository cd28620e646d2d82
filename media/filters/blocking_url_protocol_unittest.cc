/*
 * Checks the blocking reads in two ways. The fixture runs them against a real file, covering
 * positions, the end of the file, errors and forwarded queries. The abort tests use a fake source
 * that keeps the callback, with the read on a second thread, so the test decides whether the abort
 * or the answer comes first.
 */
#include "media/filters/blocking_url_protocol.h"

#include <errno.h>
#include <stdint.h>

#include <memory>

#include "base/bind.h"
#include "base/macros.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "media/base/data_source.h"
#include "media/base/test_data_util.h"
#include "media/filters/file_data_source.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

extern "C" {
#include <libavutil/error.h>
}

namespace media {

class BlockingUrlProtocolTest : public testing::Test {
 public:
  // The source is declared before the protocol, so it already exists when its address is passed
  // and is destroyed after it. Unretained works because the fixture owns the protocol that holds
  // the callback.
  BlockingUrlProtocolTest()
      : url_protocol_(&data_source_, base::Bind(&BlockingUrlProtocolTest::OnDataSourceError,
                                                base::Unretained(this))) {
    CHECK(data_source_.Initialize(GetTestDataFilePath("bear-320x240.webm")));
  }

  ~BlockingUrlProtocolTest() override { data_source_.Stop(); }

  MOCK_METHOD0(OnDataSourceError, void());

 protected:
  FileDataSource data_source_;
  BlockingUrlProtocol url_protocol_;
};

TEST_F(BlockingUrlProtocolTest, Read) {
  uint8_t buffer[32];
  int64_t size;
  int64_t position;

  EXPECT_TRUE(url_protocol_.SetPosition(0));
  EXPECT_TRUE(url_protocol_.GetPosition(&position));
  EXPECT_EQ(0, position);

  EXPECT_EQ(32, url_protocol_.Read(32, buffer));
  EXPECT_TRUE(url_protocol_.GetPosition(&position));
  EXPECT_EQ(32, position);
  EXPECT_EQ(32, url_protocol_.Read(32, buffer));
  EXPECT_TRUE(url_protocol_.GetPosition(&position));
  EXPECT_EQ(64, position);

  ASSERT_TRUE(url_protocol_.GetSize(&size));
  // From 48 bytes before the end, a 32-byte read leaves 16. The next read is short and returns
  // those 16, and the one after returns 0 without moving the position.
  EXPECT_TRUE(url_protocol_.SetPosition(size - 48));
  EXPECT_EQ(32, url_protocol_.Read(32, buffer));
  EXPECT_TRUE(url_protocol_.GetPosition(&position));
  EXPECT_EQ(size - 16, position);
  EXPECT_EQ(16, url_protocol_.Read(32, buffer));
  EXPECT_TRUE(url_protocol_.GetPosition(&position));
  EXPECT_EQ(size, position);
  EXPECT_EQ(0, url_protocol_.Read(32, buffer));
  EXPECT_TRUE(url_protocol_.GetPosition(&position));
  EXPECT_EQ(size, position);
}

TEST_F(BlockingUrlProtocolTest, ReadError) {
  data_source_.force_read_errors_for_testing();
  // One call is expected for both reads below, so a second run of the error callback would fail
  // the test.
  EXPECT_CALL(*this, OnDataSourceError());
  uint8_t buffer[32];
  EXPECT_EQ(AVERROR(EIO), url_protocol_.Read(32, buffer));
  // Aborted for good: the source is not asked again.
  EXPECT_EQ(AVERROR(EIO), url_protocol_.Read(32, buffer));
}

TEST_F(BlockingUrlProtocolTest, GetSetPosition) {
  int64_t size;
  int64_t position;
  EXPECT_TRUE(url_protocol_.GetSize(&size));
  EXPECT_TRUE(url_protocol_.GetPosition(&position));

  EXPECT_TRUE(url_protocol_.SetPosition(512));
  // Refused seeks must leave the position alone, which is why 512 is still expected below.
  EXPECT_FALSE(url_protocol_.SetPosition(size + 1));
  EXPECT_FALSE(url_protocol_.SetPosition(-1));
  EXPECT_TRUE(url_protocol_.GetPosition(&position));
  EXPECT_EQ(512, position);

  EXPECT_TRUE(url_protocol_.SetPosition(size));
  EXPECT_TRUE(url_protocol_.GetPosition(&position));
  EXPECT_EQ(size, position);
}

TEST_F(BlockingUrlProtocolTest, GetSizeAndStreaming) {
  int64_t data_source_size = 0;
  int64_t url_protocol_size = 0;
  EXPECT_TRUE(data_source_.GetSize(&data_source_size));
  EXPECT_TRUE(url_protocol_.GetSize(&url_protocol_size));
  EXPECT_NE(0, data_source_size);
  EXPECT_EQ(data_source_size, url_protocol_size);

  EXPECT_FALSE(url_protocol_.IsStreaming());
  // The flag changes after the protocol was built, so this also shows that the answer is asked for
  // each time and not cached.
  data_source_.force_streaming_for_testing();
  EXPECT_TRUE(url_protocol_.IsStreaming());
}

namespace {

// Holds every read until the test answers it.
class HeldReadDataSource : public DataSource {
 public:
  HeldReadDataSource()
      : read_started_(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                      base::WaitableEvent::InitialState::NOT_SIGNALED) {}

  void Read(int64_t, int, uint8_t*, const ReadCB& read_cb) override {
    // Stored before the signal, so that Answer finds the callback once WaitForRead has returned.
    held_read_ = read_cb;
    read_started_.Signal();
  }
  void Stop() override {}
  void Abort() override {}
  // With no size known, the protocol skips its end-of-file check and every read that isn't aborted
  // reaches this source.
  bool GetSize(int64_t*) override { return false; }
  bool IsStreaming() override { return true; }
  void SetBitrate(int) override {}

  void WaitForRead() { read_started_.Wait(); }
  void Answer(int result) { held_read_.Run(result); }

 private:
  base::WaitableEvent read_started_;
  ReadCB held_read_;
};

void ReadOnce(BlockingUrlProtocol* protocol, uint8_t* buffer, int* result) {
  *result = protocol->Read(16, buffer);
}

}  // namespace

TEST(BlockingUrlProtocolAbortTest, LateAnswerAfterProtocolIsGone) {
  HeldReadDataSource data_source;
  std::unique_ptr<BlockingUrlProtocol> protocol(
      new BlockingUrlProtocol(&data_source, base::Closure()));
  uint8_t buffer[16];
  int result = 0;
  {
    // Leaving this block destroys the thread, which joins it. Only then is |result| final and the
    // protocol no longer in use by the reader.
    base::Thread reader("reader");
    ASSERT_TRUE(reader.Start());
    reader.task_runner()->PostTask(FROM_HERE,
                                   base::Bind(&ReadOnce, protocol.get(), buffer, &result));
    // Aborting before the read has reached the source would make it fail at the first check,
    // leaving no callback to answer late.
    data_source.WaitForRead();
    protocol->Abort();
  }
  EXPECT_EQ(AVERROR(EIO), result);
  protocol.reset();
  // The abandoned read completes now; it must touch nothing of the protocol.
  data_source.Answer(16);
}

// One protocol serves both rounds: the first read is answered with kAborted and fails, the second
// gets 16 bytes. That second success shows that the abort event was not set.
TEST(BlockingUrlProtocolAbortTest, AbortedAnswerFailsOnlyThatRead) {
  HeldReadDataSource data_source;
  BlockingUrlProtocol protocol(&data_source, base::Closure());
  uint8_t buffer[16];
  for (int answer : {static_cast<int>(DataSource::kAborted), 16}) {
    int result = 0;
    base::Thread reader("reader");
    ASSERT_TRUE(reader.Start());
    reader.task_runner()->PostTask(FROM_HERE, base::Bind(&ReadOnce, &protocol, buffer, &result));
    data_source.WaitForRead();
    data_source.Answer(answer);
    // Joins the reader, so |result| has been written before it is compared.
    reader.Stop();
    EXPECT_EQ(answer == DataSource::kAborted ? AVERROR(EIO) : 16, result);
  }
}

}  // namespace media
