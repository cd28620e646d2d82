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

# VP8 in IVF at 320x240, 25 fps, 250 frames. ffmpeg writes the time base
# reduced to 1/25; the header is rewritten to the equal 2/50 (rate 50, scale
# 2), which the IVF test expects, so the frame timestamps stay as written.
# The IVF test's first frame size is the first frame header's size field.
gen_test_25fps_vp8() {
  ffmpeg_quiet -f lavfi -i "testsrc=size=320x240:rate=25:duration=10" \
    -c:v libvpx -deadline good -cpu-used 4 -threads 1 -crf 60 -b:v 40k -g 50 \
    "${BITEXACT[@]}" -f ivf test-25fps.vp8
  python3 - test-25fps.vp8 <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
assert struct.unpack_from('<II', data, 16) == (25, 1)
struct.pack_into('<II', data, 16, 50, 2)
open(path, 'wb').write(data)
PY
}

# Writes a flat grey baseline JPEG without DHT segments (a decoder takes the
# default tables of ITU-T T.81 Annex K, as for Motion JPEG): SOI, APP0, two
# DQT tables, SOF0, SOS, the entropy-coded data and EOI. With every sample at
# 128 each block codes a DC difference of 0 and an end of block, which with
# the Annex K tables is 00 1010 for luma and 00 00 for chroma.
#   write_flat_jpeg FILE WIDTH HEIGHT LUMA_H LUMA_V
# The chroma components are sampled 1x1. The JPEG test's image_size is the
# file size (18189 for pixel-1280x720.jpg) and its data_size the file size
# less the 187 bytes before the entropy-coded data (SOI 2, APP0 18, DQT 134,
# SOF0 19 and SOS 14, markers and lengths included): 18002.
write_flat_jpeg() {
  python3 - "$@" <<'PY'
import struct, sys
path, width, height, h, v = sys.argv[1], *map(int, sys.argv[2:])

def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack('>H', len(payload) + 2) + payload

out = bytearray(b'\xFF\xD8')
out += segment(0xE0, b'JFIF\x00\x01\x02\x00\x00\x01\x00\x01\x00\x00')
dqt = b''
for table_id in (0, 1):
    dqt += bytes([table_id]) + bytes(range(1 + table_id, 65 + table_id))
out += segment(0xDB, dqt)
sof = struct.pack('>BHHB', 8, height, width, 3)
sof += bytes([1, h << 4 | v, 0, 2, 0x11, 1, 3, 0x11, 1])
out += segment(0xC0, sof)
out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))

mcus = -(-width // (8 * h)) * -(-height // (8 * v))
mcu_bits = '001010' * (h * v) + '0000' * 2
bits = mcu_bits * mcus
bits += '1' * (-len(bits) % 8)
out += int(bits, 2).to_bytes(len(bits) // 8, 'big')
out += b'\xFF\xD9'
open(path, 'wb').write(out)
PY
}

gen_pixel_1280x720_jpg() {
  write_flat_jpeg pixel-1280x720.jpg 1280 720 2 1
}

# One pixel whose luma is sampled 2x2, so its coded size is 16x16.
gen_blank_1x1_jpg() {
  write_flat_jpeg blank-1x1.jpg 1 1 2 2
}

ALL=(sfx_f32le.wav test-25fps.h264 test-25fps.vp8 pixel-1280x720.jpg blank-1x1.jpg)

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
