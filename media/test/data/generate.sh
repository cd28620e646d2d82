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

ALL=(sfx_f32le.wav)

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
