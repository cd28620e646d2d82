/*
 * Reads from a MemoryDataSource filled with random bytes and compares both the reported count and
 * the copied content. Initialize builds the block and the source over it, and must come before any
 * other helper. ReadAndExpect does one read and checks its callback through a mock method.
 */
#include "media/filters/memory_data_source.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/rand_util.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace media {

class MemoryDataSourceTest : public ::testing::Test {
 public:
  MOCK_METHOD1(ReadCB, void(int size));

 protected:
  void Initialize(size_t size) {
    data_.assign(size, 0);
    if (size)
      base::RandBytes(data_.data(), size);
    // The source keeps a pointer into |data_|, so the vector gets its final size first.
    memory_data_source_.reset(new MemoryDataSource(data_.data(), size));
    EXPECT_EQ(static_cast<int64_t>(size), GetSize());
  }

  // Reads and expects |expected_read_size| from the callback, which has run
  // by the time Read returns.
  void ReadAndExpect(int64_t position, int size, int expected_read_size) {
    // A negative size still reaches Read unchanged; only the local buffer is clamped to empty.
    std::vector<uint8_t> data(std::max(size, 0), 0);
    EXPECT_CALL(*this, ReadCB(expected_read_size));
    memory_data_source_->Read(position, size, data.data(),
                              base::Bind(&MemoryDataSourceTest::ReadCB, base::Unretained(this)));
    // Checking here, not at the end of the test, proves that the callback ran inside Read.
    testing::Mock::VerifyAndClearExpectations(this);
    if (expected_read_size > 0) {
      EXPECT_EQ(0, memcmp(data_.data() + position, data.data(), expected_read_size));
    }
  }

  int64_t GetSize() {
    int64_t size = 0;
    EXPECT_TRUE(memory_data_source_->GetSize(&size));
    EXPECT_GE(size, 0);
    return size;
  }

  void Stop() { memory_data_source_->Stop(); }

 private:
  std::vector<uint8_t> data_;
  std::unique_ptr<MemoryDataSource> memory_data_source_;
};

TEST_F(MemoryDataSourceTest, EmptySource) {
  Initialize(0);
  ReadAndExpect(0, 0, 0);
}

TEST_F(MemoryDataSourceTest, Reads) {
  Initialize(128);
  // An expected value of -1 is the read error. Reading 129 bytes from 0 is cut to 128.
  const struct {
    int64_t position;
    int size;
    int expected;
  } kReads[] = {
      {0, 0, 0},     {0, 128, 128}, {12, 64, 64}, {128, 0, 0}, {0, 129, 128},
      {96, 100, 32}, {-7, 64, -1},  {129, 64, -1}, {0, -12, -1},
  };
  for (const auto& read : kReads) {
    SCOPED_TRACE(testing::Message() << read.position << "+" << read.size);
    ReadAndExpect(read.position, read.size, read.expected);
  }
  EXPECT_EQ(128, GetSize());
}

TEST_F(MemoryDataSourceTest, Stop) {
  Initialize(128);
  ReadAndExpect(12, 64, 64);
  Stop();
  ReadAndExpect(12, 64, -1);
  // Stopping fails reads but leaves the size available.
  EXPECT_EQ(128, GetSize());
}

}  // namespace media
