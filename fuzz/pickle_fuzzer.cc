// Pickles arrive from other processes.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/pickle.h"

// Reads the input as a pickle, making up to 32 typed reads and stopping at the first that fails.
// The values are dropped; the reads themselves are the test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  // The first byte picks the read sequence; the rest is the pickle.
  const uint8_t selector = data[0];
  base::Pickle pickle(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
  base::PickleIterator iter(pickle);
  for (int i = 0; i < 32; ++i) {
    bool b;
    int n;
    uint32_t u32;
    int64_t i64;
    uint64_t u64;
    double d;
    std::string s;
    const char* bytes;
    bool ok = false;
    // A selector of 0x0c gives 4, 6, 3, 1 for the first four reads, and the pattern repeats after
    // eight.
    switch ((selector >> (i % 8)) % 8) {
      case 0: ok = iter.ReadBool(&b); break;
      case 1: ok = iter.ReadInt(&n); break;
      case 2: ok = iter.ReadUInt32(&u32); break;
      case 3: ok = iter.ReadInt64(&i64); break;
      case 4: ok = iter.ReadUInt64(&u64); break;
      case 5: ok = iter.ReadDouble(&d); break;
      case 6: ok = iter.ReadString(&s); break;
      // Lengths run from 0 to 93.
      case 7: ok = iter.ReadBytes(&bytes, i * 3); break;
    }
    if (!ok)
      break;
  }
  return 0;
}
