#ifndef MEDIA_TEST_TOOLS_MP4_CENC_H_
#define MEDIA_TEST_TOOLS_MP4_CENC_H_

#include <stdint.h>

#include <string>
#include <vector>

namespace media {
namespace test_tools {

// Where the per-sample encryption records (IV, subsample map) of each track
// fragment go.
enum class CencLayout {
  kAuxInfoInMdat,  // 'saiz' and 'saio' pointing at records ahead of the samples in 'mdat'
  kSenc,           // a 'senc' box, with 'saiz' and 'saio' pointing into it
  kSencOnly,       // a 'senc' box alone
  kNoAuxInfo,      // encrypted samples and no records at all
  kClear,          // samples left clear, each fragment's samples in a clear 'seig' group
  kKeyRotation,    // as kSenc, each fragment with its own key: a 'seig' group and a 'pssh'
};

// Turns a fragmented MP4 of one track, as ffmpeg writes it with
// "+frag_keyframe+empty_moov+default_base_moof", into common encryption
// ('cenc', AES-CTR, 8-byte IVs) with the test key and key id: 'encv'/'enca'
// with 'sinf' and 'tenc', a version 1 'pssh' of the common system id in the
// 'moov', an 'mehd' with the movie's duration, and each fragment's records
// laid out as |layout| says. H.264 samples keep each NAL unit's length and
// header clear; other samples are encrypted whole. False, with |error| set,
// when the file is not of that form.
bool EncryptFragmentedMp4(std::vector<uint8_t>* file, CencLayout layout, std::string* error);

// The key id and key of fragment |index| (0-based) of a key-rotation file:
// the rotations the test key lookup answers, starting with the test key.
// False when the lookup does not answer the id.
bool RotatedTestKey(int index, std::vector<uint8_t>* key_id, std::vector<uint8_t>* key);

}  // namespace test_tools
}  // namespace media

#endif  // MEDIA_TEST_TOOLS_MP4_CENC_H_
