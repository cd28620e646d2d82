/*
 * Tests reads from a ten-byte file and the reporting of failed reads. Both tests bind a gmock
 * handler as the read callback and set the expected result before the reads it covers, because
 * Read runs the callback before it returns.
 */
#include "media/filters/file_data_source.h"

#include <stdint.h>

#include "base/bind.h"
#include "base/files/file.h"
#include "media/base/test_data_util.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace media {

class ReadCBHandler {
 public:
  MOCK_METHOD1(ReadCB, void(int size));
};

// Every read is answered before Read returns, so no answer can come after
// Stop: the mock's expectation is met (or not) at each call.
TEST(FileDataSourceTest, ReadData) {
  int64_t size;
  uint8_t ten_bytes[10];
  FileDataSource data_source;
  ReadCBHandler handler;
  // Unretained keeps a bare pointer, so the handler must outlive every read made with this
  // callback.
  const DataSource::ReadCB read_cb =
      base::Bind(&ReadCBHandler::ReadCB, base::Unretained(&handler));

  ASSERT_TRUE(data_source.Initialize(GetTestDataFilePath("ten_byte_file")));
  EXPECT_TRUE(data_source.GetSize(&size));
  EXPECT_EQ(10, size);

  EXPECT_CALL(handler, ReadCB(10));
  data_source.Read(0, 10, ten_bytes, read_cb);
  testing::Mock::VerifyAndClearExpectations(&handler);
  EXPECT_EQ('0', ten_bytes[0]);
  EXPECT_EQ('5', ten_bytes[5]);
  EXPECT_EQ('9', ten_bytes[9]);

  EXPECT_CALL(handler, ReadCB(1));
  data_source.Read(9, 1, ten_bytes, read_cb);
  testing::Mock::VerifyAndClearExpectations(&handler);
  EXPECT_EQ('9', ten_bytes[0]);

  EXPECT_CALL(handler, ReadCB(0));
  data_source.Read(10, 10, ten_bytes, read_cb);
  // Set only after the first read has used up its own expectation: gmock matches the newest first,
  // so two set together would send both calls to the second.
  EXPECT_CALL(handler, ReadCB(0));
  data_source.Read(1000, 10, ten_bytes, read_cb);
  testing::Mock::VerifyAndClearExpectations(&handler);

  // Five bytes remain from position 5, so the request for 10 is cut to 5.
  EXPECT_CALL(handler, ReadCB(5));
  data_source.Read(5, 10, ten_bytes, read_cb);
  testing::Mock::VerifyAndClearExpectations(&handler);
  EXPECT_EQ('5', ten_bytes[0]);
  EXPECT_EQ(10u + 1u + 5u, data_source.bytes_read_for_testing());

  data_source.Stop();
}

TEST(FileDataSourceTest, ErrorsAreReportedAsReadErrors) {
  uint8_t byte;
  ReadCBHandler handler;
  const DataSource::ReadCB read_cb =
      base::Bind(&ReadCBHandler::ReadCB, base::Unretained(&handler));

  // Unmapped (a missing file), negative arguments and forced errors.
  FileDataSource unmapped((base::File()));
  // Starts at -1 so that the 0 below must have been written by GetSize.
  int64_t size = -1;
  EXPECT_TRUE(unmapped.GetSize(&size));
  EXPECT_EQ(0, size);
  // Covers one unmapped read, two with negative arguments and one forced error; checked when the
  // handler is destroyed.
  EXPECT_CALL(handler, ReadCB(DataSource::kReadError)).Times(4);
  unmapped.Read(0, 1, &byte, read_cb);

  FileDataSource data_source;
  ASSERT_TRUE(data_source.Initialize(GetTestDataFilePath("ten_byte_file")));
  data_source.Read(-1, 1, &byte, read_cb);
  data_source.Read(0, -1, &byte, read_cb);
  // Comes last because the setter can't be undone; the next read's arguments are valid, so only
  // the flag can fail it.
  data_source.force_read_errors_for_testing();
  data_source.Read(0, 1, &byte, read_cb);
}

}  // namespace media
