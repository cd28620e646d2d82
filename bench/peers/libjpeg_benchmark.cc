// libjpeg-turbo reading the headers of the pictures media::ParseJpegPicture
// reads, up to the first scan. One decompressor is reused, as a decoder
// would, so only the header work is timed.

#include <setjmp.h>
#include <stdio.h>

#include <jpeglib.h>

#include <string>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

struct ErrorManager {
  jpeg_error_mgr manager;
  jmp_buf on_error;
};

void OnJpegError(j_common_ptr info) {
  longjmp(reinterpret_cast<ErrorManager*>(info->err)->on_error, 1);
}

// Kept apart so that nothing live in the caller spans the setjmp.
bool ReadHeader(jpeg_decompress_struct* info, ErrorManager* errors, const std::string& picture) {
  if (setjmp(errors->on_error)) {
    jpeg_abort_decompress(info);
    return false;
  }
  jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(picture.data()),
               static_cast<unsigned long>(picture.size()));
  const bool ok = jpeg_read_header(info, TRUE) == JPEG_HEADER_OK;
  benchmark::DoNotOptimize(info->image_width);
  jpeg_abort_decompress(info);
  return ok;
}

void BM_Peer_LibjpegReadHeader(benchmark::State& state) {
  const std::string picture = bench::ReadTestFile(bench::kJpegFiles[state.range(0)]);
  ErrorManager errors;
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnJpegError;
  jpeg_create_decompress(&info);
  if (picture.empty() || !ReadHeader(&info, &errors, picture)) {
    state.SkipWithError("test picture missing or unreadable; set ORBELLE_SOURCE_ROOT");
  } else {
    for (auto _ : state)
      benchmark::DoNotOptimize(ReadHeader(&info, &errors, picture));
    state.SetItemsProcessed(state.iterations());
  }
  jpeg_destroy_decompress(&info);
}
BENCHMARK(BM_Peer_LibjpegReadHeader)->Arg(0)->Arg(1);

}  // namespace
