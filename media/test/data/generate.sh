#!/usr/bin/env bash
# Regenerates the media test files in this directory from scratch, with
# Debian's ffmpeg command-line tool and the project's own code. Every file
# here is small and committed; run this only to change or add one:
#
#   media/test/data/generate.sh [file...]   (default: every file)
#
# To add a file, add a function gen_<name with . and - as _> below and list
# the name in ALL. Outputs must be reproducible: pass $BITEXACT to ffmpeg so
# no encoder version or date lands in the file.
#
# Encrypted files: every encrypted test file the project generates carries
# the test key 3a91c05e7b24f8d6093e5c1a7f42b8d5 under the 16-byte ASCII key id
# "orbelle-test-kid" (hex 6f7262656c6c652d746573742d6b6964), the id and key
# that the test helpers' LookupTestKeyVector answers (media/base/test_data_util).
set -euo pipefail

cd "$(dirname "$0")"

readonly BITEXACT=(-fflags +bitexact -flags:a +bitexact -flags:v +bitexact -map_metadata -1)

ffmpeg_quiet() {
  ffmpeg -nostdin -hide_banner -loglevel error -y "$@"
}

# The "sfx" sound: 12720 mono frames at 44100 Hz of a decaying 440 Hz tone.
sfx_source() {
  echo -f lavfi -i "aevalsrc=0.5*sin(2*PI*440*t)*exp(-4*t):s=44100:c=mono:d=1"
}
readonly SFX_FRAMES=12720

gen_sfx_f32le_wav() {
  # shellcheck disable=SC2046
  ffmpeg_quiet $(sfx_source) -af "atrim=end_sample=${SFX_FRAMES}" -c:a pcm_f32le \
    "${BITEXACT[@]}" sfx_f32le.wav
}

# H.264 Annex B at 320x240, 25 fps, 250 frames, with two slices per picture,
# B frames and an IDR every second. x264's own SEI (which names its version)
# is stripped so the file does not depend on the encoder build. The parser
# test expects 520 NAL units: 10 SPS, 10 PPS, 20 IDR slices and 480 other
# slices, the number of 00 00 01 start codes in the file.
gen_test_25fps_h264() {
  ffmpeg_quiet -f lavfi -i "testsrc=size=320x240:rate=25:duration=10" \
    -c:v libx264 -preset veryfast -crf 40 -g 25 -bf 2 -threads 1 \
    -x264-params "slices=2" -bsf:v filter_units=remove_types=6 \
    "${BITEXACT[@]}" -f h264 test-25fps.h264
}

ALL=(sfx_f32le.wav test-25fps.h264)

main() {
  local files=("$@")
  [[ ${#files[@]} -eq 0 ]] && files=("${ALL[@]}")
  for f in "${files[@]}"; do
    local fn="gen_${f//[.-]/_}"
    if ! declare -F "$fn" >/dev/null; then
      echo "generate.sh: no recipe for $f" >&2
      exit 1
    fi
    "$fn"
    echo "generated $f ($(stat -c %s "$f") bytes)"
  done
}

main "$@"
