#!/usr/bin/env bash
# Regenerates the media test files in this directory from scratch, with
# Debian's ffmpeg command-line tool (and mkvmerge and GStreamer's
# gst-launch-1.0 where they are the muxer) and the project's own code.
# Every file here is small and committed; run this only to change or add one:
#
#   media/test/data/generate.sh [file...]   (default: every file)
#   media/test/data/generate.sh --check     (rebuild all in a temporary
#                                            folder and list differences)
#   media/test/data/generate.sh --references [file...]
#                                           (rewrite ffref/ records of the
#                                            committed files, see record_refs)
#   media/test/data/generate.sh --benchmark-files DIR
#                                           (the playback benchmark's inputs)
#
# To add a file, add a function gen_<name with . and - as _> below and list
# the name in ALL. Outputs must be reproducible: pass $BITEXACT to ffmpeg and
# run encoders on one thread, so no encoder version, date or thread timing
# lands in the file.
#
# manifest.json records, per file, its recipe, size and SHA-256 and every
# value a test derives from it; tests read them by key (media/base/
# test_media_manifest.h) instead of holding literals. A recipe records a
# value with
#   value FILE KEY KIND VALUE
# where KIND is G (built in by the recipe's options and checked here with
# ffprobe), R (measured on the written file by an independent reader:
# ffprobe or our tools) or F (a formula over G values, written out here).
#
# Encrypted files: every encrypted test file the project generates carries
# the test key 3a91c05e7b24f8d6093e5c1a7f42b8d5 under the 16-byte ASCII key id
# "orbelle-test-kid" (hex 6f7262656c6c652d746573742d6b6964), the id and key
# that the test helpers' LookupTestKeyVector answers (media/base/test_data_util).
# Each is checked here to decrypt to its clear source's frames. ffmpeg 5.1
# decrypts MP4 (-decryption_key) but not WebM, whose frames its reader
# passes through encrypted; the WebM check decrypts them with openssl.
#
# Not made here:
#  - HE-AAC v1 and v2 (bear-audio-implicit-he-aac-v1.aac, -v2.aac): Debian's
#    ffmpeg has no SBR or PS encoder. bear-1280x720-aac_he.ts, which the
#    demuxer only has to refuse, holds AAC-LC under its name (its manifest
#    entry records the profile).
#  - negative_ts.flac, whose point is a packet without a timestamp: ffmpeg
#    5.1's FLAC demuxer numbers every packet itself from the samples before
#    it, so no FLAC bytes give one (tried: plain streams, a frame number that
#    is no valid UTF-8 code, one of 36 bits; every packet came with a pts).
#    The demuxer tests cover that rule with a synthetic packet.
#
# Not in the manifest: the decoded-output hashes (video MD5 and audio hash
# texts) of the hashed playback tests. They follow from our decoders and
# sinks as much as from these files, so they stay literals beside their
# tests and are recorded from our own playback with
#   out/Release/media_unittests --single-process-tests \
#     --gtest_filter='PipelineIntegrationTest.*Hashed*'
# whose failed comparisons print each hash as played. Rerun it when a file
# here or a decoder changes.
set -euo pipefail

cd "$(dirname "$0")"

readonly TEST_KEY_HEX=3a91c05e7b24f8d6093e5c1a7f42b8d5
readonly TEST_KEY_ID_HEX=6f7262656c6c652d746573742d6b6964
readonly BITEXACT=(-fflags +bitexact -flags:a +bitexact -flags:v +bitexact -map_metadata -1)

ffmpeg_quiet() {
  ffmpeg -nostdin -hide_banner -loglevel error -y "$@"
}

ffprobe_quiet() {
  ffprobe -v "${FFPROBE_LOGLEVEL:-error}" ${FFPROBE_FFLAGS:+-fflags "$FFPROBE_FFLAGS"} "$@"
}

# Our own tools for what ffmpeg cannot write (media/test/tools), built in
# the source tree's release build before the first recipe runs.
readonly SOURCE_ROOT="${ORBELLE_SOURCE_ROOT:-$(cd ../../.. && pwd)}"
readonly TOOLS=(mp4_rewrite ogg_edit damage_bytes webm_writer jpeg_writer vp9_contexts)
build_tools() {
  (cd "$SOURCE_ROOT" && cmake --preset release >/dev/null &&
     cmake --build --preset release --target "${TOOLS[@]}" >/dev/null) ||
    { echo "generate.sh: cannot build ${TOOLS[*]}" >&2; exit 1; }
}
mp4_rewrite() { "$SOURCE_ROOT/out/Release/tools/mp4_rewrite" "$@"; }
ogg_edit() { "$SOURCE_ROOT/out/Release/tools/ogg_edit" "$@"; }
damage_bytes() { "$SOURCE_ROOT/out/Release/tools/damage_bytes" "$@"; }
webm_writer() { "$SOURCE_ROOT/out/Release/tools/webm_writer" "$@"; }
jpeg_writer() { "$SOURCE_ROOT/out/Release/tools/jpeg_writer" "$@"; }
vp9_contexts() { "$SOURCE_ROOT/out/Release/tools/vp9_contexts" "$@"; }

# Values of the files generated in this run, one "file key kind value" line
# each; main() folds them into manifest.json.
VALUES_FILE=""
value() {
  local file="$1" key="$2" kind="$3" val="$4"
  [[ "$kind" =~ ^[GRF]$ ]] || { echo "generate.sh: bad kind $kind for $file $key" >&2; exit 1; }
  [[ -n "$val" ]] || { echo "generate.sh: empty value for $file $key" >&2; exit 1; }
  printf '%s\t%s\t%s\t%s\n' "$file" "$key" "$kind" "$val" >> "$VALUES_FILE"
}

# Fails the recipe when a built-in (G) value is not what ffprobe reads.
expect() {
  local file="$1" key="$2" want="$3" got="$4"
  if [[ "$want" != "$got" ]]; then
    echo "generate.sh: $file $key is $got, recipe builds $want" >&2
    exit 1
  fi
  value "$file" "$key" G "$want"
}

# Files that share another's frames or samples must keep them: each check
# fails the recipe otherwise. Packets are compared by pts, size and MD5 of
# one stream, as ffmpeg demuxes them; samples as decoded 32-bit floats.
expect_same_packets() {
  local file="$1" source="$2" stream="$3"
  if [[ "$(stream_packet_hashes "$file" "$stream")" != \
        "$(stream_packet_hashes "$source" "$stream")" ]]; then
    echo "generate.sh: the $stream packets of $file differ from those of $source" >&2
    exit 1
  fi
}
stream_packet_hashes() {
  ffmpeg_quiet -i "$1" -map "0:$2" -c copy -copyts -f framemd5 - | grep -v '^#' | cut -d, -f3,5,6
}
expect_same_samples() {
  local file="$1" source="$2"
  if [[ "$(decoded_float_md5 "$file")" != "$(decoded_float_md5 "$source")" ]]; then
    echo "generate.sh: $file does not decode to the samples of $source" >&2
    exit 1
  fi
}
decoded_float_md5() {
  ffmpeg_quiet -i "$1" -map 0:a -c:a pcm_f32le -f f32le - | md5sum | cut -d' ' -f1
}

# A stream's field as ffprobe reads it, e.g. stream_field f.webm a:0 sample_rate.
stream_field() {
  ffprobe_quiet -select_streams "$2" -show_entries "stream=$3" -of csv=p=0 "$1" | head -n1
}

# The container duration in microseconds, as ffprobe reads it.
duration_us() {
  ffprobe_quiet -show_entries format=duration -of csv=p=0 "$1" |
    awk '{ printf "%d\n", $1 * 1000000 + 0.5 }'
}

# Packets of one stream, and the first packet's pts in microseconds.
packet_count() {
  ffprobe_quiet -select_streams "$2" -count_packets -show_entries stream=nb_read_packets \
    -of csv=p=0 "$1" | head -n1
}
first_pts_us() {
  ffprobe_quiet -select_streams "$2" -show_entries packet=pts_time -read_intervals "%+#1" \
    -of csv=p=0 "$1" | head -n1 | awk '{ printf "%d\n", $1 * 1000000 + ($1 < 0 ? -0.5 : 0.5) }'
}

# The first audio packet's pts in its stream's time base.
first_pts_ticks() {
  ffprobe_quiet -select_streams a:0 -show_entries packet=pts -read_intervals "%+#1" -of csv=p=0 "$1" |
    head -n1 | cut -d, -f1
}

# The duration, and per stream letter given (a, v) its packet count and first
# pts: the values every playback suite reads of a clip.
record_clip() {
  local file="$1"; shift
  value "$file" duration_us R "$(duration_us "$file")"
  local s
  for s in "$@"; do
    local name; name=$([[ "$s" == a ]] && echo audio || echo video)
    value "$file" "${name}_packets" R "$(packet_count "$file" "$s:0")"
    value "$file" "${name}_first_pts_us" R "$(first_pts_us "$file" "$s:0")"
  done
}

# The channel count and rate of the first audio stream, as ffprobe reads
# them (the audio file reader's tests open the file with these).
record_audio_format() {
  value "$1" channels R "$(stream_field "$1" a:0 channels)"
  value "$1" sample_rate R "$(stream_field "$1" a:0 sample_rate)"
}

# What FFmpeg's own tools say of a media file, written to ffref/FILE.ffref
# for the test that plays the file through our demuxer and decoders
# (media/filters/ffmpeg_reference_unittest.cc). Nothing is written for a
# file ffprobe finds no stream in. Lines, times in microseconds:
#   stream INDEX TYPE CODEC [PIX_FMT|SAMPLE_FMT RATE CHANNELS]
#   packets INDEX COUNT FIRST_PTS LAST_PTS BYTES   (lowest and highest pts)
#   frames INDEX COUNT FIRST_TIME                  (shown frames, output order)
#   frame INDEX N MD5                              (framemd5 of frame N)
#   samples INDEX COUNT FIRST_TIME FORMAT MD5      (per channel)
#   undecodable INDEX                              (ffmpeg reported errors)
# Timeline files (timeline-*), whose point is where each packet lands, also
# get the container's duration and, per video stream, every packet's pts:
#   duration US
#   pts INDEX US,US,...                            (decode order)
#   discarded INDEX COUNT                          (packets flagged discard)
#   start INDEX US                                 (lowest pts of the others)
# Frames are hashed as ffmpeg's framemd5 does, in the decoder's output
# format with no padding (-flags unaligned keeps a left crop exact), one per
# decoded frame (-fps_mode passthrough), never rotated (-noautorotate).
# Samples are hashed interleaved: as 32-bit floats (f32le) when the decoder
# makes floats, and as the decoder's own integers (s16le, s32le, u8) when it
# makes integers, so both compare bit for bit.
record_refs() {
  local file="$1"
  mkdir -p ffref
  python3 - "$file" "ffref/$file.ffref" <<'PY'
import decimal, hashlib, json, subprocess, sys
path, out_path = sys.argv[1], sys.argv[2]

def run(args):
    p = subprocess.run(args, capture_output=True)
    return p.returncode, p.stdout, p.stderr

def us(t):
    return int((decimal.Decimal(t) * 1000000).to_integral_value(decimal.ROUND_HALF_EVEN))

rc, data, _ = run(['ffprobe', '-v', 'error', '-show_format', '-show_streams', '-show_packets',
                   '-of', 'json', path])
info = json.loads(data or b'{}') if rc == 0 else {}
streams = [s for s in info.get('streams', []) if s.get('codec_type') in ('audio', 'video')]
if not streams:
    sys.exit(0)
timeline = path.startswith('timeline-')
lines = ['# ffprobe and ffmpeg over ' + path + '; written by generate.sh']
if timeline:
    lines.append('duration %d' % us(info['format']['duration']))
ffmpeg = ['ffmpeg', '-nostdin', '-v', 'error', '-flags', 'unaligned', '-noautorotate', '-i', path]
for s in streams:
    i = s['index']
    if s['codec_type'] == 'video':
        lines.append('stream %d video %s %s' % (i, s['codec_name'], s.get('pix_fmt', '-')))
    else:
        lines.append('stream %d audio %s %s %s %s' % (i, s['codec_name'], s.get('sample_fmt', '-'),
                                                     s['sample_rate'], s['channels']))
    packets = [p for p in info.get('packets', []) if p['stream_index'] == i]
    pts = [us(p['pts_time']) for p in packets if 'pts_time' in p]
    lines.append('packets %d %d %s %s %d' % (
        i, len(packets), min(pts) if pts else '-', max(pts) if pts else '-',
        sum(int(p['size']) for p in packets)))
    if timeline and s['codec_type'] == 'video':
        kept = [us(p['pts_time']) for p in packets if 'D' not in p.get('flags', '')]
        lines.append('pts %d %s' % (i, ','.join(str(us(p['pts_time'])) for p in packets)))
        lines.append('discarded %d %d' % (i, len(packets) - len(kept)))
        lines.append('start %d %d' % (i, min(kept)))
    rc, data, _ = run(['ffprobe', '-v', 'error', '-select_streams', str(i), '-show_frames',
                       '-show_entries', 'frame=best_effort_timestamp_time', '-of', 'json', path])
    frames = json.loads(data).get('frames', []) if rc == 0 else []
    first = frames[0].get('best_effort_timestamp_time', '-') if frames else '-'
    first = us(first) if first not in ('-', 'N/A') else '-'
    if s['codec_type'] == 'video':
        rc, data, err = run(ffmpeg + ['-map', '0:%d' % i, '-fps_mode', 'passthrough',
                                      '-f', 'framemd5', '-'])
        hashes = [l.split(',')[-1].strip() for l in data.decode().splitlines()
                  if l and not l.startswith('#')]
        if rc != 0 or err or len(hashes) != len(frames):
            lines.append('undecodable %d' % i)
            continue
        lines.append('frames %d %d %s' % (i, len(hashes), first))
        lines += ['frame %d %d %s' % (i, n, h) for n, h in enumerate(hashes)]
    else:
        fmt = {'s16': 's16le', 's16p': 's16le', 's32': 's32le', 's32p': 's32le',
               'u8': 'u8', 'u8p': 'u8'}.get(s.get('sample_fmt'), 'f32le')
        codec = 'pcm_' + fmt if fmt != 'u8' else 'pcm_u8'
        rc, data, err = run(ffmpeg + ['-map', '0:%d' % i, '-c:a', codec, '-f', fmt, '-'])
        if rc != 0 or err:
            lines.append('undecodable %d' % i)
            continue
        width = {'s16le': 2, 'u8': 1}.get(fmt, 4)
        count = len(data) // (width * int(s['channels']))
        lines.append('samples %d %d %s %s %s' % (i, count, first, fmt,
                                                 hashlib.md5(data).hexdigest()))
open(out_path, 'w').write('\n'.join(lines) + '\n')
PY
}

# The "sfx" sound: 12720 mono frames at 44100 Hz of a decaying 440 Hz tone.
sfx_source() {
  echo -f lavfi -i "aevalsrc=0.5*sin(2*PI*440*t)*exp(-4*t):s=44100:c=mono:d=1"
}
readonly SFX_FRAMES=12720

# The codec, rate and frame count the recipe builds, and the length of the
# data chunk as our RIFF walk reads it.
record_wav() {
  local file="$1" codec="$2"
  expect "$file" codec "$codec" "$(stream_field "$file" a:0 codec_name)"
  expect "$file" sample_rate 44100 "$(stream_field "$file" a:0 sample_rate)"
  value "$file" frames G "$SFX_FRAMES"
  value "$file" channels R "$(stream_field "$file" a:0 channels)"
  value "$file" data_bytes R "$(riff_data_bytes "$file")"
  value "$file" duration_us R "$(duration_us "$file")"
}
riff_data_bytes() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:4] == b'RIFF' and data[8:12] == b'WAVE'
pos = 12
while pos + 8 <= len(data):
    chunk_id, size = struct.unpack_from('<4sI', data, pos)
    if chunk_id == b'data':
        print(size)
        break
    pos += 8 + size + (size & 1)
PY
}

# The 32-bit integer, 32-bit float and 24-bit FLAC copies are all made of
# the samples of sfx_s16le.wav, so they decode to identical floats and share
# one audio hash.
gen_sfx_f32le_wav() {
  ffmpeg_quiet -i sfx_s16le.wav -c:a pcm_f32le "${BITEXACT[@]}" sfx_f32le.wav
  record_wav sfx_f32le.wav pcm_f32le
  expect_same_samples sfx_f32le.wav sfx_s16le.wav
}
gen_sfx_s32le_wav() {
  ffmpeg_quiet -i sfx_s16le.wav -c:a pcm_s32le "${BITEXACT[@]}" sfx_s32le.wav
  record_wav sfx_s32le.wav pcm_s32le
  expect_same_samples sfx_s32le.wav sfx_s16le.wav
}
gen_sfx_s24le_wav() {
  ffmpeg_quiet -i sfx_s16le.wav -c:a pcm_s24le "${BITEXACT[@]}" sfx_s24le.wav
  record_wav sfx_s24le.wav pcm_s24le
  expect_same_samples sfx_s24le.wav sfx_s16le.wav
}
gen_sfx_flac() {
  ffmpeg_quiet -i sfx_s16le.wav -c:a flac -sample_fmt s32 -bits_per_raw_sample 24 \
    "${BITEXACT[@]}" sfx.flac
  expect sfx.flac bits_per_raw_sample 24 "$(stream_field sfx.flac a:0 bits_per_raw_sample)"
  expect_sample_rate sfx.flac 44100
  expect_same_samples sfx.flac sfx_s16le.wav
  record_clip sfx.flac a
}
# 8-bit WAV carrying a tag for the metadata extractor test; the
# muxer writes them into a LIST INFO chunk.
gen_sfx_u8_wav() {
  ffmpeg_quiet -i sfx_s16le.wav -c:a pcm_u8 -metadata encoded_by="Orbelle test kit" \
    "${BITEXACT[@]}" sfx_u8.wav
  record_wav sfx_u8.wav pcm_u8
  expect sfx_u8.wav encoded_by "Orbelle test kit" \
    "$(ffprobe_quiet -show_entries format_tags=encoded_by -of csv=p=0 sfx_u8.wav)"
  # A bit-exact mux writes no encoder tag of its own.
  value sfx_u8.wav format_tags R \
    "$(ffprobe_quiet -show_entries format_tags -of compact=p=0:nk=0 sfx_u8.wav)"
}
# Vorbis and Opus in Ogg, mono. Opus codes 48 kHz; its pre-skip makes the
# first packet's timestamp negative.
gen_sfx_ogg() {
  ffmpeg_quiet -i sfx_s16le.wav -c:a libvorbis -q:a 2 "${BITEXACT[@]}" sfx.ogg
  record_clip sfx.ogg a
  record_audio_format sfx.ogg
}
gen_sfx_opus_ogg() {
  ffmpeg_quiet -i sfx_s16le.wav "${OPUS[@]}" "${BITEXACT[@]}" sfx-opus.ogg
  expect_sample_rate sfx-opus.ogg 48000
  record_clip sfx-opus.ogg a
  # In the stream's 1/48000 time base: minus the pre-skip.
  value sfx-opus.ogg audio_first_pts_ticks R \
    "$(first_pts_ticks sfx-opus.ogg)"
}

# H.264 Annex B at 320x240, 25 fps, 250 frames, with two slices per picture,
# B frames and an IDR every second. x264's own SEI (which names its version)
# is stripped so the file does not depend on the encoder build. Its NAL units
# (10 SPS, 10 PPS, 20 IDR slices and 480 other slices) are counted as the
# 00 00 01 start codes in the file.
gen_test_25fps_h264() {
  ffmpeg_quiet -f lavfi -i "testsrc=size=320x240:rate=25:duration=10" \
    -c:v libx264 -preset veryfast -crf 40 -g 25 -bf 2 -threads 1 \
    -x264-params "slices=2" -bsf:v filter_units=remove_types=6 \
    "${BITEXACT[@]}" -f h264 test-25fps.h264
  value test-25fps.h264 nal_units R "$(byte_offsets test-25fps.h264 '\x00\x00\x01' | wc -l)"
}

# The offsets of every match of a byte pattern (grep -P escapes) in a file.
byte_offsets() {
  LC_ALL=C grep -obUaP "$2" "$1" | cut -d: -f1
}

# The first packet's size and byte position in a stream, as ffprobe reads them.
first_packet_field() {
  ffprobe_quiet -select_streams "$2" -show_entries "packet=$3" -read_intervals "%+#1" \
    -of csv=p=0 "$1" | head -n1 | cut -d, -f1
}

# VP8 in IVF at 320x240, 25 fps, 250 frames. ffmpeg writes the time base
# reduced to 1/25; the header is rewritten to the equal 2/50 (rate 50, scale
# 2), which the IVF test expects, so the frame timestamps stay as written.
gen_test_25fps_vp8() {
  ffmpeg_quiet -f lavfi -i "testsrc=size=320x240:rate=25:duration=10" \
    -c:v libvpx -deadline good -cpu-used 4 -threads 1 -crf 60 -b:v 40k -g 50 \
    "${BITEXACT[@]}" -f ivf test-25fps.vp8
  [[ "$(od -An -tu4 --endian=little -j16 -N8 test-25fps.vp8 | xargs)" == "25 1" ]] ||
    { echo "generate.sh: test-25fps.vp8 has a time base other than 1/25" >&2; exit 1; }
  printf '\x32\0\0\0\x02\0\0\0' | dd of=test-25fps.vp8 bs=1 seek=16 conv=notrunc status=none
  expect test-25fps.vp8 frames 250 "$(packet_count test-25fps.vp8 v:0)"
  expect test-25fps.vp8 width 320 "$(stream_field test-25fps.vp8 v:0 width)"
  expect test-25fps.vp8 height 240 "$(stream_field test-25fps.vp8 v:0 height)"
  local rate_scale; rate_scale=$(od -An -tu4 --endian=little -j16 -N8 test-25fps.vp8 | xargs)
  value test-25fps.vp8 time_base_rate R "${rate_scale% *}"
  value test-25fps.vp8 time_base_scale R "${rate_scale#* }"
  value test-25fps.vp8 first_frame_bytes R "$(first_packet_field test-25fps.vp8 v:0 size)"
}

# VP9 in IVF for the parser tests and benchmark, in two passes: only then does libvpx
# place hidden alternate reference frames, each packed into a superframe
# with the shown frame after it (so the second frame of each file is
# hidden). test-25fps.vp9 is coded in frame-parallel mode, so its frame
# contexts never await a decoder's adaptation; bear-vp9.ivf is not, so
# they do.
vp9_ivf() {
  local file="$1" parallel="$2" width="$3" height="$4" rate="$5"; shift 5
  local pass; pass=$(mktemp -d)
  local p
  for p in 1 2; do
    ffmpeg_quiet "$@" -pix_fmt yuv420p -c:v libvpx-vp9 -deadline good -cpu-used 4 -threads 1 \
      -row-mt 0 -b:v "$rate" -auto-alt-ref 1 -lag-in-frames 25 -frame-parallel "$parallel" \
      -pass "$p" -passlogfile "$pass/log" "${BITEXACT[@]}" -f ivf "$file"
  done
  rm -rf "$pass"
  record_vp9_ivf "$file" "$parallel" "$width" "$height"
}
# What the parser tests read of a VP9 IVF file, measured by ffmpeg: the
# frames once superframes are split (count and bytes), and from its header
# trace (trace_headers) the kinds of frame and the header fields of the
# first three frames. A frame's uncompressed header ends, trailing bits
# included, with the byte that holds the last bit of header_size_in_bytes.
# Fields a frame does not code are not recorded.
record_vp9_ivf() {
  local file="$1" parallel="$2" width="$3" height="$4"
  expect "$file" width "$width" "$(stream_field "$file" v:0 width)"
  expect "$file" height "$height" "$(stream_field "$file" v:0 height)"
  local sizes; sizes=$(ffmpeg_quiet -i "$file" -c copy -bsf:v vp9_superframe_split -f framemd5 - |
    grep -v '^#' | cut -d, -f5)
  value "$file" frames R "$(wc -l <<< "$sizes")"
  value "$file" frame_bytes R "$(awk '{ s += $1 } END { print s }' <<< "$sizes")"
  local key val trace
  trace=$(ffmpeg -nostdin -hide_banner -loglevel info -i "$file" -c copy -bsf:v trace_headers \
            -f null - 2>&1 | vp9_trace_values)
  while read -r key val; do
    if [[ "$key" == frame_parallel_frames ]]; then
      # Every frame is coded in the mode the recipe asks for.
      expect "$file" "$key" "$([[ "$parallel" == 1 ]] && wc -l <<< "$sizes" || echo 0)" "$val"
    else
      value "$file" "$key" R "$val"
    fi
  done <<< "$trace"
  # ffprobe's decoder shows every frame but the hidden ones, and finds the
  # same key frames.
  local hidden keys shown decoded_keys
  hidden=$(awk '$1 == "hidden_frames" { print $2 }' <<< "$trace")
  keys=$(awk '$1 == "key_frames" { print $2 }' <<< "$trace")
  shown=$(ffprobe_quiet -select_streams v:0 -show_entries frame=key_frame -of csv=p=0 "$file")
  decoded_keys=$(grep -c '^1' <<< "$shown" || true)
  if [[ "$(wc -l <<< "$shown")" != $(($(wc -l <<< "$sizes") - hidden)) ||
        "$decoded_keys" != "$keys" ]]; then
    echo "generate.sh: ffprobe decodes other frames from $file than its trace lists" >&2
    exit 1
  fi
}
vp9_trace_values() {
  python3 -c '
import re, sys
frames = []
for line in sys.stdin:
    if re.search(r"\] Frame$", line.rstrip()):
        frames.append({})
        continue
    m = re.search(r"\] (\d+)\s+(\S+)\s+\S*\s*= (-?\d+)$", line.rstrip())
    if m and frames:
        frames[-1][m.group(2)] = (int(m.group(1)), int(m.group(3)))
get = lambda f, k: f.get(k, (0, 0))[1]
existing = [f for f in frames if get(f, "show_existing_frame")]
coded = [f for f in frames if not get(f, "show_existing_frame")]
print("key_frames", sum(1 for f in coded if get(f, "frame_type") == 0))
print("hidden_frames", sum(1 for f in coded if not get(f, "show_frame")))
print("show_existing_frames", len(existing))
print("frame_parallel_frames", sum(1 for f in coded if get(f, "frame_parallel_decoding_mode")))
for n, f in enumerate(frames[:3]):
    pos = f["header_size_in_bytes"][0]
    print("frame%d_uncompressed_header_size" % n, (pos + 16 + 7) // 8)
    for key in ("header_size_in_bytes", "show_frame", "base_q_idx", "loop_filter_level",
                "loop_filter_sharpness", "refresh_frame_flags", "allow_high_precision_mv",
                "frame_context_idx"):
        if key in f:
            print("frame%d_%s" % (n, key), get(f, key))
    # The coded filter is 0 smooth, 1 regular, 2 sharp, 3 bilinear.
    if "is_filter_switchable" in f:
        names = ["EIGHTTAP_SMOOTH", "EIGHTTAP", "EIGHTTAP_SHARP", "BILINEAR"]
        print("frame%d_interpolation_filter" % n, "SWITCHABLE" if get(f, "is_filter_switchable")
              else names[get(f, "raw_interpolation_filter_type")])
'
}
# shellcheck disable=SC2046
gen_test_25fps_vp9() {
  vp9_ivf test-25fps.vp9 1 320 240 60k -f lavfi -i "testsrc=size=320x240:rate=25:duration=4"
}
# shellcheck disable=SC2046
gen_bear_vp9_ivf() {
  vp9_ivf bear-vp9.ivf 0 320 240 60k $(bear_clip_video 320x240)
}
# The VP9 parser benchmark's stream: 10 s at 720p.
gen_test_1280x720_vp9() {
  vp9_ivf test-1280x720.vp9 1 1280 720 150k -f lavfi -i "testsrc=size=1280x720:rate=25:duration=10"
}
# Short VP9 streams in the layouts the VPx decoder tests check: 8-bit 4:2:2
# (profile 1), which the decoder refuses, and 10-bit 4:2:0 (profile 2).
vpx_short_ivf() {
  local file="$1" pix_fmt="$2" size="$3"
  ffmpeg_quiet -f lavfi -i "testsrc=size=${size}:rate=25:duration=0.12" -pix_fmt "$pix_fmt" \
    -c:v libvpx-vp9 -deadline good -cpu-used 8 -threads 1 -row-mt 0 -b:v 100k -lag-in-frames 0 \
    "${BITEXACT[@]}" -f ivf "$file"
  value "$file" frames R "$(packet_count "$file" v:0)"
  value "$file" width R "$(stream_field "$file" v:0 width)"
  value "$file" height R "$(stream_field "$file" v:0 height)"
  value "$file" pix_fmt R "$(stream_field "$file" v:0 pix_fmt)"
}
gen_bear_vp9_i422_ivf() { vpx_short_ivf bear-vp9-i422.ivf yuv422p 64x48; }
gen_bear_vp9_hi10p_ivf() { vpx_short_ivf bear-vp9-hi10p.ivf yuv420p10le 64x48; }
# VP8 with alpha as two IVF streams of odd size, the picture and its alpha
# plane (encoded as the luma of a second picture), which the VPx decoder
# tests join frame by frame the way WebM's BlockAdditional carries alpha.
vp8a_ivf() {
  local file="$1" source="$2"
  ffmpeg_quiet -f lavfi -i "${source}=size=63x47:rate=25:duration=0.12" -pix_fmt yuv420p \
    -c:v libvpx -deadline good -cpu-used 4 -threads 1 -b:v 100k -lag-in-frames 0 \
    "${BITEXACT[@]}" -f ivf "$file"
  value "$file" frames R "$(packet_count "$file" v:0)"
  value "$file" width R "$(stream_field "$file" v:0 width)"
  value "$file" height R "$(stream_field "$file" v:0 height)"
}
gen_bear_vp8a_color_ivf() { vp8a_ivf bear-vp8a-color.ivf testsrc; }
gen_bear_vp8a_alpha_ivf() { vp8a_ivf bear-vp8a-alpha.ivf rgbtestsrc; }
# The frame contexts our parser loads and derives for every frame, and a
# fixed stand-in for a decoder's adaptation where a context awaits one (see
# media/test/tools/vp9_contexts.cc); the file is the parser's own record.
gen_test_25fps_vp9_context() { vp9_contexts test-25fps.vp9 test-25fps.vp9.context; }
gen_bear_vp9_ivf_context() { vp9_contexts bear-vp9.ivf bear-vp9.ivf.context; }

# Flat grey baseline JPEGs without DHT segments, written by our tool:
#   jpeg_writer FILE WIDTH HEIGHT LUMA_H LUMA_V
# The entropy-coded data (EOI included) runs from the end of the SOS segment
# to the end of the file.
gen_pixel_1280x720_jpg() {
  jpeg_writer pixel-1280x720.jpg 1280 720 2 1
  value pixel-1280x720.jpg entropy_coded_bytes R "$(jpeg_entropy_coded_bytes pixel-1280x720.jpg)"
}
# The bytes after the first SOS segment: its marker, then its 16-bit length.
jpeg_entropy_coded_bytes() {
  local sos; sos=$(byte_offsets "$1" '\xff\xda' | head -n1)
  local length; length=$(od -An -tu1 -j $((sos + 2)) -N2 "$1" | awk '{ print $1 * 256 + $2 }')
  echo $(($(stat -c %s "$1") - sos - 2 - length))
}

# One pixel whose luma is sampled 2x2, so its coded size is 16x16.
gen_blank_1x1_jpg() {
  jpeg_writer blank-1x1.jpg 1 1 2 2
}

# Files of the kinds the container detection test names. Only their first
# 8192 bytes are looked at, so each is a short, small clip of its kind: a
# testsrc picture of "bear" size or smaller, the sfx sound, or a sine tone.
bear_video() {
  local size="$1" duration="$2"
  echo -f lavfi -i "testsrc=size=${size}:rate=25:duration=${duration}"
}
sine_audio() {
  echo -f lavfi -i "sine=f=440:d=0.5:r=48000"
}

# shellcheck disable=SC2046
gen_bear_ogv() { ffmpeg_quiet $(bear_video 64x48 1) -c:v libtheora "${BITEXACT[@]}" bear.ogv; }
# shellcheck disable=SC2046
gen_9ch_ogg() {
  ffmpeg_quiet $(sine_audio) -filter_complex \
    "[0]asplit=9[a][b][c][d][e][f][g][h][i];[a][b][c][d][e][f][g][h][i]amerge=inputs=9" \
    -c:a libvorbis "${BITEXACT[@]}" 9ch.ogg
}
# shellcheck disable=SC2046
gen_4ch_wav() {
  ffmpeg_quiet $(sine_audio) -t 0.1 -af "pan=4c|c0=c0|c1=c0|c2=c0|c3=c0" -c:a pcm_s16le \
    "${BITEXACT[@]}" 4ch.wav
  record_audio_format 4ch.wav
  value 4ch.wav duration_us R "$(duration_us 4ch.wav)"
}
# shellcheck disable=SC2046
gen_sfx_s16le_wav() {
  ffmpeg_quiet $(sfx_source) -af "atrim=end_sample=${SFX_FRAMES}" -c:a pcm_s16le \
    "${BITEXACT[@]}" sfx_s16le.wav
  record_wav sfx_s16le.wav pcm_s16le
}
# shellcheck disable=SC2046
gen_bear_1280x720_mp4() {
  ffmpeg_quiet $(bear_video 1280x720 0.2) -c:v libx264 -preset veryfast -crf 45 -threads 1 \
    -bsf:v filter_units=remove_types=6 "${BITEXACT[@]}" bear-1280x720.mp4
}
# shellcheck disable=SC2046
gen_sfx_m4a() {
  ffmpeg_quiet $(sfx_source) -af "atrim=end_sample=${SFX_FRAMES}" -c:a aac -b:a 64k \
    "${BITEXACT[@]}" sfx.m4a
  record_audio_format sfx.m4a
  value sfx.m4a duration_us R "$(duration_us sfx.m4a)"
}

# The bear clip the playback and Media Source suites share: 2.7 s of
# testsrc at 30 fps and a 440 Hz tone, 44.1 kHz stereo, encoded on one
# thread. Video key frames every 15 frames (0.5 s) give the WebM muxer a
# cluster break at each, so the config-change and seek tests have spans to
# cut; every value they read of the files is recorded below.
readonly BEAR_SECONDS=2.7
bear_clip_video() {
  echo -f lavfi -i "testsrc=size=$1:rate=${2:-30}:duration=${BEAR_SECONDS}"
}
bear_clip_audio() {
  echo -f lavfi -i "sine=f=440:r=${1:-44100}:d=${BEAR_SECONDS}"
}
readonly STEREO=(-af aformat=channel_layouts=stereo)
readonly KEY_EVERY_15=(-force_key_frames "expr:eq(mod(n,15),0)")
readonly VP8=(-c:v libvpx -deadline good -cpu-used 4 -threads 1 -b:v 150k -crf 40 "${KEY_EVERY_15[@]}")
readonly VP9=(-pix_fmt yuv420p -c:v libvpx-vp9 -deadline good -cpu-used 4 -threads 1 -row-mt 0 -b:v 150k -crf 40
              "${KEY_EVERY_15[@]}")
readonly VORBIS=(-c:a libvorbis -q:a 1)
readonly OPUS=(-c:a libopus -b:a 48k)

# Our EBML walk of a WebM file: the header's duration, the bytes before the
# first Cluster (the initialization segment), each Cluster's offset, size and
# timecode, and whether the Segment has an unknown size and a DateUTC.
webm_layout() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()

def vint(pos, keep_marker):
    first = data[pos]
    length = 1
    while not first & (0x80 >> (length - 1)):
        length += 1
    value = first if keep_marker else first & (0xFF >> length)
    for b in data[pos + 1:pos + length]:
        value = value << 8 | b
    unknown = not keep_marker and value == (1 << (7 * length)) - 1
    return value, length, unknown

def elements(start, end):
    pos = start
    while pos < end:
        element_id, id_len, _ = vint(pos, True)
        size, size_len, unknown = vint(pos + id_len, False)
        body = pos + id_len + size_len
        yield element_id, pos, body, (end if unknown else body + size), unknown
        pos = end if unknown and element_id == 0x18538067 else body + size

def uint(body, end):
    return int.from_bytes(data[body:end], 'big')

out = {}
for eid, pos, body, end, unknown in elements(0, len(data)):
    if eid != 0x18538067:
        continue
    out['segment_unknown_size'] = int(unknown)
    scale, duration, clusters = 1000000, None, []
    pos_in = body
    while pos_in < end:
        cid, id_len, _ = vint(pos_in, True)
        size, size_len, c_unknown = vint(pos_in + id_len, False)
        cbody = pos_in + id_len + size_len
        if cid == 0x1F43B675:
            if c_unknown:
                # Live clusters run to the next Cluster id.
                nxt = data.find(b'\x1f\x43\xb6\x75', cbody)
                cend = nxt if nxt >= 0 else len(data)
            else:
                cend = cbody + size
            timecode = next((uint(b, e) for i, _, b, e, _ in elements(cbody, cend) if i == 0xE7), 0)
            clusters.append((pos_in, cend - pos_in, timecode))
            pos_in = cend
            continue
        if cid == 0x1549A966:
            for iid, _, b, e, _ in elements(cbody, cbody + size):
                if iid == 0x2AD7B1:
                    scale = uint(b, e)
                elif iid == 0x4489:
                    duration = struct.unpack('>f' if e - b == 4 else '>d', data[b:e])[0]
                elif iid == 0x4461:
                    out['date_utc_ns'] = struct.unpack('>q', data[b:e])[0]
        pos_in = cbody + size
    if duration is not None:
        out['header_duration_ms'] = int(duration * scale / 1000000 + 0.5)
    out['init_segment_bytes'] = clusters[0][0]
    out['clusters'] = len(clusters)
    for n, (offset, size, timecode) in enumerate(clusters):
        out['cluster_%d_offset' % n] = offset
        out['cluster_%d_bytes' % n] = size
        out['cluster_%d_time_ms' % n] = timecode * scale // 1000000
    break
for key, val in out.items():
    print(key, val)
PY
}

# Sum of one stream's packet sizes, as ffprobe reads them: the bytes a
# demuxer buffers of that stream.
payload_bytes() {
  ffprobe_quiet -select_streams "$2" -show_entries packet=size -of csv=p=0 "$1" |
    awk '{ s += $1 } END { print s + 0 }'
}

# Codec private data size (Vorbis headers, for instance), as ffprobe reads it.
# ffprobe prints no field when there is none.
extradata_bytes() {
  local n; n=$(stream_field "$1" "$2" extradata_size)
  echo "${n:-0}"
}

# The size, pts (microseconds) and key flag (1 or 0) of a stream's first two
# packets, as ffprobe reads them: NAME_packet_0_bytes and so on. (Side data,
# as of alpha frames, adds columns and lines.)
record_first_packets() {
  local file="$1" stream="$2" name="$3" n=0 pts size flags
  while IFS=, read -r pts size flags; do
    value "$file" "${name}_packet_${n}_bytes" R "$size"
    value "$file" "${name}_packet_${n}_pts_us" R \
      "$(awk '{ printf "%d\n", $1 * 1000000 + ($1 < 0 ? -0.5 : 0.5) }' <<< "$pts")"
    value "$file" "${name}_packet_${n}_key" R "$([[ "$flags" == K* ]] && echo 1 || echo 0)"
    n=$((n + 1))
  done < <(ffprobe_quiet -select_streams "$stream" -show_entries packet=pts_time,size,flags \
             -read_intervals "%+#2" -of csv=p=0 "$file" | grep -v '^$' | cut -d, -f1-3)
}

# Records a WebM clip: its layout, and per stream given (a, v) its packets,
# first pts, payload and codec data.
record_webm() {
  local file="$1"; shift
  record_clip "$file" "$@"
  local key val layout
  layout="$(webm_layout "$file")
$(webm_writer layout "$file")"
  while read -r key val; do
    value "$file" "$key" R "$val"
  done <<< "$layout"
  local s
  for s in "$@"; do
    local name; name=$([[ "$s" == a ]] && echo audio || echo video)
    record_first_packets "$file" "$s:0" "$name"
    value "$file" "${name}_payload_bytes" R "$(payload_bytes "$file" "$s:0")"
    value "$file" "${name}_extradata_bytes" R "$(extradata_bytes "$file" "$s:0")"
    value "$file" "${name}_codec" R "$(stream_field "$file" "$s:0" codec_name)"
  done
}

# The video size and audio rate a recipe builds, checked with ffprobe.
expect_video_size() {
  expect "$1" width "$2" "$(stream_field "$1" v:0 width)"
  expect "$1" height "$3" "$(stream_field "$1" v:0 height)"
}
expect_sample_rate() {
  expect "$1" sample_rate "$2" "$(stream_field "$1" a:0 sample_rate)"
}

# shellcheck disable=SC2046
gen_bear_320x240_webm() {
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) "${STEREO[@]}" "${VP8[@]}" \
    "${VORBIS[@]}" "${BITEXACT[@]}" bear-320x240.webm
  expect_video_size bear-320x240.webm 320 240
  expect_sample_rate bear-320x240.webm 44100
  record_webm bear-320x240.webm a v
}
# The same packets as bear-320x240.webm, one stream each: their payloads add
# up to the muxed file's.
gen_bear_320x240_audio_only_webm() {
  ffmpeg_quiet -i bear-320x240.webm -map 0:a -c copy "${BITEXACT[@]}" bear-320x240-audio-only.webm
  record_webm bear-320x240-audio-only.webm a
  expect_same_packets bear-320x240-audio-only.webm bear-320x240.webm a
}
# Each cluster's last video frame goes into a BlockGroup with its duration
# (our WebM tool), so that a reader has no duration to estimate.
gen_bear_320x240_video_only_webm() {
  local tmp; tmp=$(mktemp --suffix=.webm)
  ffmpeg_quiet -i bear-320x240.webm -map 0:v -c copy "${BITEXACT[@]}" "$tmp"
  webm_writer remux "$tmp" bear-320x240-video-only.webm --block-groups=last
  rm -f "$tmp"
  record_webm bear-320x240-video-only.webm v
  expect_same_packets bear-320x240-video-only.webm bear-320x240.webm v
  expect bear-320x240-video-only.webm estimated_durations_built 0 \
    "$(awk '$1 == "track_1_estimated_durations" { print $2 }' <<< "$(webm_writer layout bear-320x240-video-only.webm)")"
}
# The second clip of the config-change tests: another size, more codec data.
# shellcheck disable=SC2046
gen_bear_640x360_webm() {
  ffmpeg_quiet $(bear_clip_video 640x360) $(bear_clip_audio) "${STEREO[@]}" "${VP8[@]}" \
    -c:a libvorbis -q:a 3 "${BITEXACT[@]}" bear-640x360.webm
  expect_video_size bear-640x360.webm 640 360
  expect_sample_rate bear-640x360.webm 44100
  record_webm bear-640x360.webm a v
}
# shellcheck disable=SC2046
gen_bear_320x240_audio_only_48khz_webm() {
  ffmpeg_quiet $(bear_clip_audio 48000) "${STEREO[@]}" "${VORBIS[@]}" "${BITEXACT[@]}" \
    bear-320x240-audio-only-48khz.webm
  expect_sample_rate bear-320x240-audio-only-48khz.webm 48000
  record_webm bear-320x240-audio-only-48khz.webm a
}
# shellcheck disable=SC2046
gen_bear_vp9_webm() {
  ffmpeg_quiet $(bear_clip_video 320x240) "${VP9[@]}" "${BITEXACT[@]}" bear-vp9.webm
  expect_video_size bear-vp9.webm 320 240
  record_webm bear-vp9.webm v
}
# shellcheck disable=SC2046
gen_bear_vp9_opus_webm() {
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio 48000) "${STEREO[@]}" "${VP9[@]}" \
    "${OPUS[@]}" "${BITEXACT[@]}" bear-vp9-opus.webm
  record_webm bear-vp9-opus.webm a v
}
# Opus has 48 kHz only: the 44.1 kHz source is resampled by the encoder.
# shellcheck disable=SC2046
gen_sfx_opus_441_webm() {
  ffmpeg_quiet $(sfx_source) "${OPUS[@]}" "${BITEXACT[@]}" sfx-opus-441.webm
  expect_sample_rate sfx-opus-441.webm 48000
  record_webm sfx-opus-441.webm a
}
# shellcheck disable=SC2046
gen_bear_opus_webm() {
  ffmpeg_quiet $(bear_clip_audio 48000) "${STEREO[@]}" "${OPUS[@]}" "${BITEXACT[@]}" bear-opus.webm
  record_webm bear-opus.webm a
}
# shellcheck disable=SC2046
gen_bear_1280x720_webm() {
  ffmpeg_quiet $(bear_clip_video 1280x720) "${VP9[@]}" -b:v 300k "${BITEXACT[@]}" \
    bear-1280x720.webm
  expect_video_size bear-1280x720.webm 1280 720
  record_webm bear-1280x720.webm v
}
# An odd frame width.
# shellcheck disable=SC2046
gen_butterfly_853x480_webm() {
  ffmpeg_quiet $(bear_clip_video 853x480) "${VP8[@]}" "${BITEXACT[@]}" butterfly-853x480.webm
  expect_video_size butterfly-853x480.webm 853 480
  record_webm butterfly-853x480.webm v
}
# shellcheck disable=SC2046
gen_bear_vp9_odd_dimensions_webm() {
  ffmpeg_quiet $(bear_clip_video 321x241) "${VP9[@]}" "${BITEXACT[@]}" bear-vp9-odd-dimensions.webm
  expect_video_size bear-vp9-odd-dimensions.webm 321 241
  record_webm bear-vp9-odd-dimensions.webm v
}
# 4:4:4 sampling (VP9 profile 1).
# shellcheck disable=SC2046
gen_bear_320x240_P444_webm() {
  ffmpeg_quiet $(bear_clip_video 320x240) "${VP9[@]}" -pix_fmt yuv444p "${BITEXACT[@]}" \
    bear-320x240-P444.webm
  expect bear-320x240-P444.webm pix_fmt yuv444p "$(stream_field bear-320x240-P444.webm v:0 pix_fmt)"
  record_webm bear-320x240-P444.webm v
}
# BT.709 colour written into the VP9 stream and the track's Colour element.
# shellcheck disable=SC2046
gen_bear_vp9_bt709_webm() {
  ffmpeg_quiet $(bear_clip_video 320x240) "${VP9[@]}" -colorspace bt709 -color_primaries bt709 \
    -color_trc bt709 "${BITEXACT[@]}" bear-vp9-bt709.webm
  expect bear-vp9-bt709.webm color_space bt709 "$(stream_field bear-vp9-bt709.webm v:0 color_space)"
  record_webm bear-vp9-bt709.webm v
}
# 10- and 12-bit VP9 (profile 2).
# shellcheck disable=SC2046
gen_bear_320x180_hi10p_vp9_webm() {
  ffmpeg_quiet $(bear_clip_video 320x180) "${VP9[@]}" -pix_fmt yuv420p10le "${BITEXACT[@]}" \
    bear-320x180-hi10p-vp9.webm
  record_webm bear-320x180-hi10p-vp9.webm v
}
# shellcheck disable=SC2046
gen_bear_320x180_hi12p_vp9_webm() {
  ffmpeg_quiet $(bear_clip_video 320x180) "${VP9[@]}" -pix_fmt yuv420p12le "${BITEXACT[@]}" \
    bear-320x180-hi12p-vp9.webm
  record_webm bear-320x180-hi12p-vp9.webm v
}
# A 16:9 display aspect on 320x240 coded frames.
# shellcheck disable=SC2046
gen_bear_320x240_16x9_aspect_webm() {
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) "${STEREO[@]}" "${VP8[@]}" \
    -aspect 16:9 "${VORBIS[@]}" "${BITEXACT[@]}" bear-320x240-16x9-aspect.webm
  # The muxer rounds the display width to whole pixels: 427x240.
  value bear-320x240-16x9-aspect.webm display_aspect_ratio R \
    "$(stream_field bear-320x240-16x9-aspect.webm v:0 display_aspect_ratio)"
  record_webm bear-320x240-16x9-aspect.webm a v
}

# H.264 and AAC in MP4, on one thread, x264's version SEI stripped.
readonly H264=(-c:v libx264 -preset veryfast -crf 40 -threads 1 "${KEY_EVERY_15[@]}"
               -bsf:v filter_units=remove_types=6)
readonly AAC=(-c:a aac -b:a 64k)
readonly FRAGMENTED=(-movflags +frag_keyframe+empty_moov+default_base_moof)
# AC-3 and E-AC-3 sample entries need the first packet: the 'moov' waits.
readonly FRAGMENTED_DELAYED=(-movflags +frag_keyframe+empty_moov+default_base_moof+delay_moov)

record_mp4() {
  local file="$1"; shift
  record_clip "$file" "$@"
  record_mp4_header "$file"
  local s
  for s in "$@"; do
    local name; name=$([[ "$s" == a ]] && echo audio || echo video)
    value "$file" "${name}_codec" R "$(stream_field "$file" "$s:0" codec_name)"
    value "$file" "${name}_handler_name" R \
      "$(ffprobe_quiet -select_streams "$s:0" -show_entries stream_tags=handler_name -of csv=p=0 "$file")"
  done
}

# What the MP4 stream parser reads of the movie header, by our box reader:
# the declared duration ('mehd', else 'mvhd'; none for a fragmented file
# with an empty 'moov', which the parser takes for live) and, for fragmented
# files, where the first 'moof' starts (the init segment's length).
record_mp4_header() {
  local file="$1" duration moof
  duration=$(mp4_rewrite "$file" - header-duration-us)
  [[ "$duration" != none ]] && value "$file" header_duration_us R "$duration"
  moof=$(mp4_rewrite "$file" - list | awk '$1 == 0 && $2 == "moof" { print $3; exit }')
  [[ -n "$moof" ]] && value "$file" first_moof_offset R "$moof"
  return 0
}
# shellcheck disable=SC2046
gen_bear_mp4() {
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) "${STEREO[@]}" "${H264[@]}" \
    "${AAC[@]}" "${BITEXACT[@]}" bear.mp4
  record_mp4 bear.mp4 a v
}
# ffmpeg 5.1's mov muxer drops the "rotate" tag, so the rotation is written
# into the video 'tkhd' display matrix by our rewriter (clockwise, 16.16
# fixed point); ffprobe reads it back.
gen_bear_rotate() {
  local degrees="$1" file="bear_rotate_$1.mp4"
  # shellcheck disable=SC2046
  ffmpeg_quiet $(bear_clip_video 320x240) "${H264[@]}" "${BITEXACT[@]}" "$file"
  mp4_rewrite "$file" "$file" rotate "$degrees"
  local got
  got=$(ffprobe_quiet -select_streams v:0 -show_entries stream_side_data=rotation -of csv=p=0 "$file")
  expect "$file" rotation_degrees "$degrees" "$(( (360 - ${got:-0}) % 360 ))"
  record_mp4 "$file" v
}
gen_bear_rotate_0_mp4() { gen_bear_rotate 0; }
gen_bear_rotate_90_mp4() { gen_bear_rotate 90; }
gen_bear_rotate_180_mp4() { gen_bear_rotate 180; }
gen_bear_rotate_270_mp4() { gen_bear_rotate 270; }

# Fragmented MP4 as the Media Source suites append it: an empty 'moov', one
# fragment per video key frame, 'tfhd' offsets from the 'moof'.
# shellcheck disable=SC2046
gen_bear_1280x720_av_frag_mp4() {
  ffmpeg_quiet $(bear_clip_video 1280x720) $(bear_clip_audio) "${STEREO[@]}" "${H264[@]}" \
    "${AAC[@]}" "${FRAGMENTED[@]}" "${BITEXACT[@]}" bear-1280x720-av_frag.mp4
  expect_video_size bear-1280x720-av_frag.mp4 1280 720
  record_mp4 bear-1280x720-av_frag.mp4 a v
}
# shellcheck disable=SC2046
gen_bear_640x360_av_frag_mp4() {
  ffmpeg_quiet $(bear_clip_video 640x360) $(bear_clip_audio) "${STEREO[@]}" "${H264[@]}" \
    "${AAC[@]}" "${FRAGMENTED[@]}" "${BITEXACT[@]}" bear-640x360-av_frag.mp4
  expect_video_size bear-640x360-av_frag.mp4 640 360
  record_mp4 bear-640x360-av_frag.mp4 a v
}
# Access unit delimiters before every picture; video only, despite its name.
# shellcheck disable=SC2046
gen_bear_1280x720_av_with_aud_nalus_frag_mp4() {
  ffmpeg_quiet $(bear_clip_video 1280x720) "${H264[@]}" \
    -x264-params aud=1 "${FRAGMENTED[@]}" "${BITEXACT[@]}" \
    bear-1280x720-av_with-aud-nalus_frag.mp4
  record_mp4 bear-1280x720-av_with-aud-nalus_frag.mp4 v
}
# shellcheck disable=SC2046
gen_bear_320x240_v_frag_vp9_mp4() {
  ffmpeg_quiet $(bear_clip_video 320x240) "${VP9[@]}" "${FRAGMENTED[@]}" "${BITEXACT[@]}" \
    bear-320x240-v_frag-vp9.mp4
  record_mp4 bear-320x240-v_frag-vp9.mp4 v
}
# x265 on one thread, without its version SEI.
readonly HEVC=(-c:v libx265 -preset veryfast -crf 40 "${KEY_EVERY_15[@]}" -tag:v hvc1
               -x265-params pools=none:frame-threads=1:info=0:log-level=error)
# shellcheck disable=SC2046
gen_bear_320x240_v_frag_hevc_mp4() {
  ffmpeg_quiet $(bear_clip_video 320x240) "${HEVC[@]}" "${FRAGMENTED[@]}" "${BITEXACT[@]}" \
    bear-320x240-v_frag-hevc.mp4
  record_mp4 bear-320x240-v_frag-hevc.mp4 v
}
# shellcheck disable=SC2046
gen_bear_hevc_frag_mp4() {
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) "${STEREO[@]}" "${HEVC[@]}" \
    "${AAC[@]}" "${FRAGMENTED[@]}" "${BITEXACT[@]}" bear-hevc-frag.mp4
  value bear-hevc-frag.mp4 codec_tag R "$(stream_field bear-hevc-frag.mp4 v:0 codec_tag_string)"
  record_mp4 bear-hevc-frag.mp4 a v
}
# shellcheck disable=SC2046
gen_bear_ac3_only_frag_mp4() {
  ffmpeg_quiet $(bear_clip_audio) "${STEREO[@]}" -c:a ac3 -b:a 96k "${FRAGMENTED_DELAYED[@]}" \
    "${BITEXACT[@]}" bear-ac3-only-frag.mp4
  record_mp4 bear-ac3-only-frag.mp4 a
}
# shellcheck disable=SC2046
gen_bear_eac3_only_frag_mp4() {
  ffmpeg_quiet $(bear_clip_audio) "${STEREO[@]}" -c:a eac3 -b:a 96k "${FRAGMENTED_DELAYED[@]}" \
    "${BITEXACT[@]}" bear-eac3-only-frag.mp4
  record_mp4 bear-eac3-only-frag.mp4 a
}
# High 10 H.264.
# shellcheck disable=SC2046
gen_bear_320x180_hi10p_mp4() {
  ffmpeg_quiet $(bear_clip_video 320x180) "${H264[@]}" -pix_fmt yuv420p10le -profile:v high10 \
    "${BITEXACT[@]}" bear-320x180-hi10p.mp4
  expect bear-320x180-hi10p.mp4 profile "High 10" "$(stream_field bear-320x180-hi10p.mp4 v:0 profile)"
  record_mp4 bear-320x180-hi10p.mp4 v
}

# Raw ADTS AAC: Low Complexity, and Main with prediction.
# shellcheck disable=SC2046
gen_bear_audio_lc_aac_aac() {
  ffmpeg_quiet $(bear_clip_audio) "${STEREO[@]}" "${AAC[@]}" "${BITEXACT[@]}" -f adts \
    bear-audio-lc-aac.aac
  expect bear-audio-lc-aac.aac profile LC "$(stream_field bear-audio-lc-aac.aac a:0 profile)"
  record_clip bear-audio-lc-aac.aac a
}
# shellcheck disable=SC2046
gen_bear_audio_main_aac_aac() {
  ffmpeg_quiet $(bear_clip_audio) "${STEREO[@]}" -c:a aac -b:a 64k -profile:a aac_main \
    -aac_pred 1 "${BITEXACT[@]}" -f adts bear-audio-main-aac.aac
  expect bear-audio-main-aac.aac profile Main "$(stream_field bear-audio-main-aac.aac a:0 profile)"
  record_clip bear-audio-main-aac.aac a
}
# Debian has no HE-AAC encoder: the file the demuxer must refuse holds
# AAC-LC under its name, with H.264, in a transport stream.
# shellcheck disable=SC2046
gen_bear_1280x720_aac_he_ts() {
  ffmpeg_quiet $(bear_clip_video 1280x720) $(bear_clip_audio) "${STEREO[@]}" "${H264[@]}" \
    "${AAC[@]}" "${BITEXACT[@]}" -f mpegts bear-1280x720-aac_he.ts
  value bear-1280x720-aac_he.ts audio_profile R "$(stream_field bear-1280x720-aac_he.ts a:0 profile)"
}

# Ten seconds of MP3, constant and variable bit rate, with and without the
# Xing/Info frame's seek table.
bear_mp3() {
  local file="$1"; shift
  ffmpeg_quiet -f lavfi -i "sine=f=440:r=44100:d=10" -c:a libmp3lame "$@" "${BITEXACT[@]}" \
    -f mp3 "$file"
  record_clip "$file" a
}
gen_bear_audio_10s_CBR_has_TOC_mp3() { bear_mp3 bear-audio-10s-CBR-has-TOC.mp3 -b:a 32k; }
gen_bear_audio_10s_CBR_no_TOC_mp3() { bear_mp3 bear-audio-10s-CBR-no-TOC.mp3 -b:a 32k -write_xing 0; }
gen_bear_audio_10s_VBR_has_TOC_mp3() { bear_mp3 bear-audio-10s-VBR-has-TOC.mp3 -q:a 9; }
gen_bear_audio_10s_VBR_no_TOC_mp3() { bear_mp3 bear-audio-10s-VBR-no-TOC.mp3 -q:a 9 -write_xing 0; }

# VP8 and VP9 with an alpha plane, carried as BlockAdditions.
bear_alpha() {
  local file="$1" size="$2"; shift 2
  # shellcheck disable=SC2046
  ffmpeg_quiet $(bear_clip_video "$size") -vf format=yuva420p "$@" -auto-alt-ref 0 \
    "${BITEXACT[@]}" "$file"
  expect "$file" alpha_mode 1 "$(ffprobe_quiet -select_streams v:0 -show_entries stream_tags=alpha_mode -of csv=p=0 "$file")"
  record_webm "$file" v
}
gen_bear_vp8a_webm() { bear_alpha bear-vp8a.webm 320x240 "${VP8[@]}"; }
gen_bear_vp8a_odd_dimensions_webm() { bear_alpha bear-vp8a-odd-dimensions.webm 321x241 "${VP8[@]}"; }
gen_bear_vp9a_webm() { bear_alpha bear-vp9a.webm 320x240 "${VP9[@]}" -pix_fmt yuva420p; }
gen_bear_vp9a_odd_dimensions_webm() {
  bear_alpha bear-vp9a-odd-dimensions.webm 321x241 "${VP9[@]}" -pix_fmt yuva420p
}

# VP8 and Vorbis with a WebVTT text track of two cues.
# shellcheck disable=SC2046
gen_bear_vp8_webvtt_webm() {
  local vtt; vtt=$(mktemp --suffix=.vtt)
  printf 'WEBVTT\n\n00:00.000 --> 00:01.000\nfirst cue\n\n00:01.000 --> 00:02.000\nsecond cue\n' > "$vtt"
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) -i "$vtt" -map 0:v -map 1:a -map 2:s \
    "${STEREO[@]}" "${VP8[@]}" "${VORBIS[@]}" -c:s webvtt "${BITEXACT[@]}" bear-vp8-webvtt.webm
  rm -f "$vtt"
  record_webm bear-vp8-webvtt.webm a v
  value bear-vp8-webvtt.webm text_packets R "$(packet_count bear-vp8-webvtt.webm s:0)"
  record_first_packets bear-vp8-webvtt.webm s:0 text
}

# Five tracks of four codecs, in the order the demuxer and metadata tests
# expect: VP8, Vorbis, SubRip text, Theora, and 16-bit PCM (mono 8 kHz, its
# tone an octave up), in a Matroska file under its .webm name (the WebM
# muxer takes none of the last three). Our WebM tool remuxes ffmpeg's file
# without its per-track DURATION and encoder tags and without a MuxingApp,
# and writes the two tags the metadata test reads: ENCODER "Lavf53.9.0" for
# the file and "Lavc52.32.0" for the PCM track.
# shellcheck disable=SC2046
gen_bear_320x240_multitrack_webm() {
  local f=bear-320x240-multitrack.webm srt tmp
  srt=$(mktemp --suffix=.srt); tmp=$(mktemp --suffix=.mkv)
  printf '1\n00:00:00,000 --> 00:00:01,000\nfirst cue\n\n2\n00:00:01,000 --> 00:00:02,000\nsecond cue\n' > "$srt"
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) \
    -f lavfi -i "sine=f=880:r=8000:d=${BEAR_SECONDS}" -i "$srt" \
    -map 0:v -map 1:a -map 3:s -map 0:v -map 2:a "${STEREO[@]}" "${VP8[@]}" "${VORBIS[@]}" \
    -c:s srt -c:v:1 libtheora -q:v:1 3 -c:a:1 pcm_s16le -ac:a:1 1 "${BITEXACT[@]}" -f matroska "$tmp"
  webm_writer remux "$tmp" "$f" --no-muxing-app --tag=ENCODER=Lavf53.9.0 --tag=5:ENCODER=Lavc52.32.0
  rm -f "$srt" "$tmp"
  expect "$f" codecs vp8,vorbis,subrip,theora,pcm_s16le \
    "$(ffprobe_quiet -show_entries stream=codec_name -of csv=p=0 "$f" | paste -sd,)"
  expect "$f" encoder_tag Lavf53.9.0 "$(ffprobe_quiet -show_entries format_tags=ENCODER -of csv=p=0 "$f")"
  expect "$f" pcm_encoder_tag Lavc52.32.0 \
    "$(ffprobe_quiet -select_streams a:1 -show_entries stream_tags=ENCODER -of csv=p=0 "$f")"
  # Every tag a reader sees, per stream and for the file.
  value "$f" stream_tags R \
    "$(ffprobe_quiet -show_entries stream_tags -of compact=p=0:nk=0 "$f" | paste -sd'|' | sed 's/^$/none/')"
  record_webm "$f" a v
  value "$f" audio_tracks R "$(stream_count "$f" a)"
  value "$f" video_tracks R "$(stream_count "$f" v)"
  expect "$f" width 320 "$(stream_field "$f" v:0 width)"
  expect "$f" height 240 "$(stream_field "$f" v:0 height)"
}
# shellcheck disable=SC2046
gen_multitrack_3video_2audio_webm() {
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) \
    -f lavfi -i "sine=f=880:r=44100:d=${BEAR_SECONDS}" \
    -map 0:v -map 0:v -map 0:v -map 1:a -map 2:a "${STEREO[@]}" "${VP8[@]}" "${VORBIS[@]}" \
    "${BITEXACT[@]}" multitrack-3video-2audio.webm
  value multitrack-3video-2audio.webm video_tracks R "$(stream_count multitrack-3video-2audio.webm v)"
  value multitrack-3video-2audio.webm audio_tracks R "$(stream_count multitrack-3video-2audio.webm a)"
  record_clip multitrack-3video-2audio.webm a v
}
# Fragmented, its tracks in the order video, audio, video, audio.
# shellcheck disable=SC2046
gen_bbb_320x240_2video_2audio_mp4() {
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) \
    -f lavfi -i "sine=f=880:r=44100:d=${BEAR_SECONDS}" \
    -map 0:v -map 1:a -map 0:v -map 2:a "${STEREO[@]}" "${H264[@]}" "${AAC[@]}" \
    "${FRAGMENTED[@]}" "${BITEXACT[@]}" bbb-320x240-2video-2audio.mp4
  value bbb-320x240-2video-2audio.mp4 video_tracks R "$(stream_count bbb-320x240-2video-2audio.mp4 v)"
  value bbb-320x240-2video-2audio.mp4 audio_tracks R "$(stream_count bbb-320x240-2video-2audio.mp4 a)"
  record_mp4 bbb-320x240-2video-2audio.mp4 a v
}
# bbb-320x240-2video-2audio.mp4 (video, audio, video, audio) with the
# second audio track's 'tkhd' track_ID set to the first's: two audio tracks
# under one id.
gen_bbb_320x240_duplicate_audio_id_mp4() {
  local f=bbb-320x240-duplicate-audio-id.mp4
  cp bbb-320x240-2video-2audio.mp4 "$f"
  expect "$f" source_stream_types "video,audio,video,audio" \
    "$(ffprobe_quiet -show_entries stream=codec_type -of csv=p=0 "$f" | paste -sd,)"
  local -a tkhd; mapfile -t tkhd < <(byte_offsets "$f" 'tkhd')
  [[ ${#tkhd[@]} -eq 4 ]] || { echo "generate.sh: $f has ${#tkhd[@]} tkhd boxes" >&2; exit 1; }
  local version; version=$(od -An -tu1 -j "$((tkhd[3] + 4))" -N1 "$f" | tr -d ' ')
  local id_offset=$((version == 1 ? 24 : 16))
  dd if="$f" of="$f" bs=1 skip="$((tkhd[1] + id_offset))" seek="$((tkhd[3] + id_offset))" \
    count=4 conv=notrunc status=none
  expect "$f" stream_ids "0x1,0x2,0x3,0x2" \
    "$(ffprobe_quiet -show_entries stream=id -of csv=p=0 "$f" | paste -sd,)"
  value "$f" audio_tracks R "$(stream_count "$f" a)"
}
stream_count() {
  ffprobe_quiet -select_streams "$2" -show_entries stream=index -of csv=p=0 "$1" | wc -l
}

# Plain colour pictures with a tone, for the tests that tell two clips apart
# by what they paint and play.
bear_colour_tone() {
  local file="$1" colour="$2" hz="$3"
  ffmpeg_quiet -f lavfi -i "color=c=${colour}:size=320x240:rate=30:duration=${BEAR_SECONDS}" \
    -f lavfi -i "sine=f=${hz}:r=44100:d=${BEAR_SECONDS}" "${STEREO[@]}" "${VP8[@]}" \
    "${VORBIS[@]}" "${BITEXACT[@]}" "$file"
  record_webm "$file" a v
}
gen_red_a500hz_webm() { bear_colour_tone red-a500hz.webm red 500; }
gen_green_a300hz_webm() { bear_colour_tone green-a300hz.webm green 300; }

# The index (Cues) ahead of the clusters.
gen_bear_320x240_cues_in_front_webm() {
  ffmpeg_quiet -i bear-320x240.webm -c copy -cues_to_front 1 "${BITEXACT[@]}" \
    bear-320x240-cues-in-front.webm
  record_webm bear-320x240-cues-in-front.webm a v
  value bear-320x240-cues-in-front.webm cues_offset R \
    "$(byte_offsets bear-320x240-cues-in-front.webm '\x1c\x53\xbb\x6b' | head -n1)"
}
# The bear clip's packets remuxed as a live stream: a Segment and Clusters of
# unknown size, no Duration, and a DateUTC of 2012-11-10 12:34:56.789123
# UTC, the timeline offset the live playback test expects.
gen_bear_320x240_live_webm() {
  ffmpeg_quiet -i bear-320x240.webm -c copy -live 1 \
    -metadata creation_time=2012-11-10T12:34:56.789123Z "${BITEXACT[@]}" bear-320x240-live.webm
  record_webm bear-320x240-live.webm a v
  record_audio_format bear-320x240-live.webm
  expect_same_packets bear-320x240-live.webm bear-320x240.webm a
  expect_same_packets bear-320x240-live.webm bear-320x240.webm v
  local layout; layout=$(webm_layout bear-320x240-live.webm)
  # Nanoseconds from 2001-01-01 to the offset: 11 years with 2 leap days,
  # then 314 days, 12:34:56.789123.
  expect bear-320x240-live.webm date_utc_ns_built \
    "$(( ((4017 + 314) * 86400 + 45296) * 1000000000 + 789123000 ))" \
    "$(awk '$1 == "date_utc_ns" { print $2 }' <<< "$layout")"
  expect bear-320x240-live.webm segment_unknown_size_built 1 \
    "$(awk '$1 == "segment_unknown_size" { print $2 }' <<< "$layout")"
}
# Fails the recipe unless every frame of the encrypted WebM file ENC,
# decrypted with the test key by openssl, has the frame MD5 ffmpeg gives the
# same frame of CLEAR; records per stream how many frames are encrypted.
# ffmpeg's WebM reader passes encrypted frames through as they are stored:
# a signal byte (bit 0 set: encrypted), for encrypted frames an 8-byte IV
# (the high half of the AES-CTR counter block), then the frame.
check_webm_decrypts() {
  local enc="$1" clear="$2" s counts; shift 2
  for s in "$@"; do
    local name; name=$([[ "$s" == a ]] && echo audio || echo video)
    counts=$(python3 - "$enc" "$clear" "$s:0" "$TEST_KEY_HEX" <<'PY'
import hashlib, subprocess, sys
enc, clear, stream, key = sys.argv[1:]

def run(*args, data=None):
    return subprocess.run(args, input=data, capture_output=True, check=True).stdout

def frames(path):
    # No parsers: Opus's joins encrypted packets it cannot read. (A packet
    # with side data, as a trimmed Opus one, adds columns.)
    sizes = [line.split(b',')[0] for line in
             run('ffprobe', '-v', 'error', '-fflags', '+noparse+nofillin', '-select_streams',
                 stream, '-show_entries', 'packet=size', '-of', 'csv=p=0', path).split()]
    # -copyinkf: the parsers take encrypted frames for non-key ones.
    data = run('ffmpeg', '-v', 'fatal', '-fflags', '+noparse+nofillin', '-i', path, '-map',
               '0:' + stream, '-c', 'copy', '-copyinkf', '-f', 'data', '-')
    out, pos = [], 0
    for size in map(int, sizes):
        out.append(data[pos:pos + size])
        pos += size
    assert pos == len(data), path + ': packet sizes do not add up'
    return out

# The packet's hash is the sixth field; side data's follow it.
want = [line.split(b',')[5].strip().decode() for line in
        run('ffmpeg', '-v', 'error', '-i', clear, '-map', '0:' + stream, '-c', 'copy',
            '-f', 'framemd5', '-').splitlines() if not line.startswith(b'#')]
got = frames(enc)
assert len(got) == len(want), '%s: %d frames, %d in %s' % (enc, len(got), len(want), clear)
encrypted = 0
for n, frame in enumerate(got):
    if frame[0] & 1:
        frame = run('openssl', 'enc', '-d', '-aes-128-ctr', '-nopad', '-K', key,
                    '-iv', frame[1:9].hex() + '00' * 8, data=frame[9:])
        encrypted += 1
    else:
        frame = frame[1:]
    assert hashlib.md5(frame).hexdigest() == want[n], '%s: frame %d decrypts wrong' % (enc, n)
print(encrypted)
PY
)
    value "$enc" "${name}_encrypted_frames" R "$counts"
  done
}
# Encrypted copies of clear clips: the same frames, the audio and video
# tracks marked encrypted under the test key id (ContentEncodings with AES
# in CTR mode), written by our WebM tool; each frame's IV counts up from 1.
webm_encrypted() {
  local clear="$1" file="$2" s streams=(); shift 2
  # The streams the clip has, of audio (a) and video (v).
  for s in a v; do
    [[ -n "$(ffprobe_quiet -select_streams "$s" -show_entries stream=index -of csv=p=0 "$clear")" ]] &&
      streams+=("$s")
  done
  webm_writer remux "$clear" "$file" --encrypt "$@"
  check_webm_decrypts "$file" "$clear" "${streams[@]}"
  # Probing tries to decode the encrypted frames: keep its complaints out.
  # An audio-only clip is read without parsers, as Opus's joins encrypted
  # packets it cannot read (the clips with video keep the records their
  # tests were written against).
  local fflags=+noparse+nofillin
  [[ " ${streams[*]} " == *" v "* ]] && fflags=
  FFPROBE_LOGLEVEL=fatal FFPROBE_FFLAGS=$fflags record_webm "$file" "${streams[@]}"
  value "$file" key_id_hex G "$TEST_KEY_ID_HEX"
}
gen_bear_320x240_av_enc_av_webm() { webm_encrypted bear-320x240.webm bear-320x240-av_enc-av.webm; }
# The frames of the first second (before 1000 ms) stay clear.
gen_bear_320x240_av_enc_av_clear_1s_webm() {
  webm_encrypted bear-320x240.webm bear-320x240-av_enc-av_clear-1s.webm --clear-before-ms=1000
  value bear-320x240-av_enc-av_clear-1s.webm clear_before_ms G 1000
}
# Marked encrypted, every frame clear: plays without a key.
gen_bear_320x240_av_enc_av_clear_all_webm() {
  webm_encrypted bear-320x240.webm bear-320x240-av_enc-av_clear-all.webm --clear-before-ms=all
}
gen_bear_320x240_16x9_aspect_av_enc_av_webm() {
  webm_encrypted bear-320x240-16x9-aspect.webm bear-320x240-16x9-aspect-av_enc-av.webm
  value bear-320x240-16x9-aspect-av_enc-av.webm display_aspect_ratio R \
    "$(FFPROBE_LOGLEVEL=fatal stream_field bear-320x240-16x9-aspect-av_enc-av.webm v:0 display_aspect_ratio)"
}
gen_bear_640x360_av_enc_av_webm() { webm_encrypted bear-640x360.webm bear-640x360-av_enc-av.webm; }

# bear-vp9.webm's frames, every one in a BlockGroup with its BlockDuration.
gen_bear_vp9_blockgroup_webm() {
  webm_writer remux bear-vp9.webm bear-vp9-blockgroup.webm --block-groups=all
  record_webm bear-vp9-blockgroup.webm v
}
# The bear clip's audio frames with a VP8 track that has no frame: only the
# audio stream has a start time of its own.
gen_audio_start_time_only_webm() {
  webm_writer remux bear-320x240.webm audio-start-time-only.webm --drop-video-frames
  expect audio-start-time-only.webm video_packets 0 \
    "$(ffprobe_quiet -select_streams v:0 -show_entries packet=pts -of csv=p=0 audio-start-time-only.webm | wc -l)"
  expect audio-start-time-only.webm video_codec vp8 "$(stream_field audio-start-time-only.webm v:0 codec_name)"
  record_clip audio-start-time-only.webm a
}
# bear-320x240-video-only.webm's frames with a Colour element of HDR values
# (see HdrColour in media/test/tools/webm_writer.cc), read back by ffprobe:
# primaries 10 (smpte428), transfer 9 (log100), matrix 0 (gbr), full range,
# light levels 11 and 12, every chromaticity (0.1, 0.2), luminances 40 and 30.
gen_colour_webm() {
  webm_writer remux bear-320x240-video-only.webm colour.webm --hdr-colour
  local f=colour.webm
  # (csv would add a column per side data record)
  colour_field() {
    ffprobe_quiet -select_streams v:0 -show_entries "stream=$1" -of default=nw=1:nk=1 "$f" | head -n1
  }
  expect "$f" color_primaries smpte428 "$(colour_field color_primaries)"
  expect "$f" color_transfer log100 "$(colour_field color_transfer)"
  expect "$f" color_space gbr "$(colour_field color_space)"
  expect "$f" color_range pc "$(colour_field color_range)"
  local side; side=$(ffprobe_quiet -select_streams v:0 -show_entries stream_side_data -of compact=p=0 "$f")
  expect "$f" max_cll 11 "$(grep -o 'max_content=[0-9]*' <<< "$side" | cut -d= -f2)"
  expect "$f" max_fall 12 "$(grep -o 'max_average=[0-9]*' <<< "$side" | cut -d= -f2)"
  expect "$f" mastering "red_x=1/10|red_y=1/5|green_x=1/10|green_y=1/5|blue_x=1/10|blue_y=1/5|white_point_x=1/10|white_point_y=1/5|min_luminance=30/1|max_luminance=40/1" \
    "$(grep -o 'red_x=.*max_luminance=[0-9/]*' <<< "$side")"
  record_webm "$f" v
}
# Alternate reference frames: libvpx, two passes, looking 16 frames ahead,
# puts a hidden frame ahead of some shown ones; each is a frame of its own
# with the timestamp of the frame after it, so two video frames share a
# timestamp (R: the first such).
# shellcheck disable=SC2046
gen_bear_320x240_altref_webm() {
  local log; log=$(mktemp -d)
  local pass
  for pass in 1 2; do
    ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) "${STEREO[@]}" "${VP8[@]}" \
      -auto-alt-ref 1 -lag-in-frames 16 -arnr-maxframes 7 -arnr-strength 5 -pass "$pass" \
      -passlogfile "$log/pass" "${VORBIS[@]}" "${BITEXACT[@]}" -f webm \
      "$([[ $pass == 1 ]] && echo /dev/null || echo bear-320x240-altref.webm)"
  done
  rm -rf "$log"
  record_webm bear-320x240-altref.webm a v
  value bear-320x240-altref.webm first_shared_video_pts_ms R \
    "$(ffprobe_quiet -select_streams v:0 -show_entries packet=pts -of csv=p=0 bear-320x240-altref.webm |
       uniq -d | head -n1)"
}

# bear.webm is the bear clip under its short name.
gen_bear_webm() {
  ffmpeg_quiet -i bear-320x240.webm -c copy "${BITEXACT[@]}" bear.webm
  record_webm bear.webm a v
}
# Timestamps moved 400 ms later, so the first packet is not at zero.
gen_nonzero_start_time_webm() {
  ffmpeg_quiet -i bear-320x240.webm -c copy -output_ts_offset 0.4 "${BITEXACT[@]}" \
    nonzero-start-time.webm
  record_webm nonzero-start-time.webm a v
}
# shellcheck disable=SC2046
gen_vorbis_audio_wmv_video_mkv() {
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) "${STEREO[@]}" -c:v wmv2 -b:v 150k \
    "${VORBIS[@]}" "${BITEXACT[@]}" vorbis_audio_wmv_video.mkv
  record_clip vorbis_audio_wmv_video.mkv a v
}
# shellcheck disable=SC2046
gen_speex_audio_vorbis_video_ogv() {
  ffmpeg_quiet $(bear_clip_video 320x240) -f lavfi -i "sine=f=440:r=16000:d=${BEAR_SECONDS}" \
    -c:v libtheora -q:v 3 -c:a libspeex "${BITEXACT[@]}" speex_audio_vorbis_video.ogv
  record_clip speex_audio_vorbis_video.ogv a v
}
# Theora and Vorbis of unequal lengths: 2 s of one, 1.5 s of the other.
ogv_unequal() {
  local file="$1" video_s="$2" audio_s="$3"
  ffmpeg_quiet -f lavfi -i "testsrc=size=320x240:rate=30:duration=${video_s}" \
    -f lavfi -i "sine=f=440:r=44100:d=${audio_s}" "${STEREO[@]}" -c:v libtheora -q:v 3 \
    "${VORBIS[@]}" "${BITEXACT[@]}" "$file"
  record_clip "$file" a v
}
gen_bear_audio_longer_than_video_ogv() { ogv_unequal bear_audio_longer_than_video.ogv 1.5 2; }
gen_bear_audio_shorter_than_video_ogv() { ogv_unequal bear_audio_shorter_than_video.ogv 2 1.5; }

# Chained Ogg: two complete streams, one after the other; the muxer's serial
# offset keeps the second stream's serial numbers distinct.
gen_double_sfx_ogg() {
  local second; second=$(mktemp --suffix=.ogg)
  ffmpeg_quiet -i sfx_s16le.wav -c:a libvorbis -q:a 2 -serial_offset 100 "${BITEXACT[@]}" "$second"
  cat sfx.ogg "$second" > double-sfx.ogg
  rm -f "$second"
  value double-sfx.ogg first_stream_bytes R "$(stat -c %s sfx.ogg)"
}
gen_double_bear_ogv() {
  local second; second=$(mktemp --suffix=.ogv)
  ffmpeg_quiet -i bear_audio_longer_than_video.ogv -c copy -serial_offset 100 "${BITEXACT[@]}" \
    "$second"
  cat bear_audio_longer_than_video.ogv "$second" > double-bear.ogv
  rm -f "$second"
  value double-bear.ogv first_stream_bytes R "$(stat -c %s bear_audio_longer_than_video.ogv)"
}

# Opus in WebM whose last packet is cut short: the muxer writes the
# remainder as DiscardPadding. 2.71 s is no whole number of 20 ms packets.
opus_trimmed() {
  local file="$1"; shift
  # shellcheck disable=SC2046
  ffmpeg_quiet "$@" -f lavfi -i "sine=f=440:r=48000:d=2.71" "${STEREO[@]}" "${OPUS[@]}" \
    "${BITEXACT[@]}" "$file"
}
gen_bear_opus_end_trimming_webm() {
  opus_trimmed bear-opus-end-trimming.webm
  record_webm bear-opus-end-trimming.webm a
}
# 6.41 s, so that the trimming tests' seek to 6360 ms lands in the last
# packets, the last one cut short.
gen_opus_trimming_test_webm() {
  ffmpeg_quiet -f lavfi -i "sine=f=440:r=48000:d=6.41" "${STEREO[@]}" -c:a libopus -b:a 64k \
    "${BITEXACT[@]}" opus-trimming-test.webm
  record_webm opus-trimming-test.webm a
}
# Opus in 120 ms packets beside VP8, with the largest pre-skip OpusHead can
# state, 65535 samples (1.365 s; the track's CodecDelay says the same): the
# first twelve audio packets start before zero, so the demuxer's start time
# is negative and the frames are discarded up to it. libopus codes 312 samples
# of delay; our WebM tool writes the larger pre-skip into the remuxed file.
# shellcheck disable=SC2046
gen_opus_trimming_video_test_webm() {
  local f=opus-trimming-video-test.webm tmp; tmp=$(mktemp --suffix=.webm)
  ffmpeg_quiet $(bear_clip_video 320x240) -f lavfi -i "sine=f=440:r=48000:d=2.71" "${STEREO[@]}" \
    "${VP8[@]}" "${OPUS[@]}" -frame_duration 120 "${BITEXACT[@]}" "$tmp"
  webm_writer remux "$tmp" "$f" --opus-pre-skip=65535
  rm -f "$tmp"
  expect "$f" audio_packet_duration_ms 120 \
    "$(ffprobe_quiet -select_streams a:0 -show_entries packet=duration -read_intervals "%+#1" -of csv=p=0 "$f")"
  expect "$f" opus_pre_skip 65535 \
    "$(awk '$1 == "track_2_opus_pre_skip" { print $2 }' <<< "$(webm_writer layout "$f")")"
  record_webm "$f" a v
}

# Two MP3 streams of different sample rates, one after the other.
gen_midstream_config_change_mp3() {
  local second; second=$(mktemp --suffix=.mp3)
  ffmpeg_quiet -i sfx_s16le.wav -ar 22050 -c:a libmp3lame -b:a 32k -write_xing 0 "${BITEXACT[@]}" \
    -f mp3 "$second"
  ffmpeg_quiet -i sfx_s16le.wav -c:a libmp3lame -b:a 64k -write_xing 0 "${BITEXACT[@]}" -f mp3 - |
    cat - "$second" > midstream_config_change.mp3
  value midstream_config_change.mp3 second_stream_offset R \
    "$(( $(stat -c %s midstream_config_change.mp3) - $(stat -c %s "$second") ))"
  rm -f "$second"
}
# sfx.mp3 with bytes 2000 to 2099 overwritten, inside its audio frames.
gen_corrupt_mp3() {
  damage_bytes sfx.mp3 corrupt.mp3 2000 100
  record_audio_format corrupt.mp3
  value corrupt.mp3 duration_us R "$(duration_us corrupt.mp3)"
  value corrupt.mp3 damaged_offset G 2000
  value corrupt.mp3 damaged_bytes G 100
}
# sfx.mp3 behind the response header a Shoutcast server sends.
gen_icy_sfx_mp3() {
  printf 'ICY 200 OK\r\nicy-name:Orbelle test\r\nicy-metaint:0\r\ncontent-type:audio/mpeg\r\n\r\n' \
    > icy_sfx.mp3
  value icy_sfx.mp3 icy_header_bytes R "$(stat -c %s icy_sfx.mp3)"
  cat sfx.mp3 >> icy_sfx.mp3
}
# An ID3v2 tag with a PNG front cover ahead of the audio.
gen_id3_png_test_mp3() {
  local png; png=$(mktemp --suffix=.png)
  ffmpeg_quiet -f lavfi -i "color=c=blue:size=16x16" -frames:v 1 "${BITEXACT[@]}" "$png"
  ffmpeg_quiet -i sfx_s16le.wav -i "$png" -map 0:a -map 1:v -c:a libmp3lame -b:a 64k -c:v copy \
    -disposition:v attached_pic -metadata:s:v comment="Cover (front)" -id3v2_version 3 \
    -metadata title="Tone" -metadata artist="Orbelle" -metadata album="Test kit" \
    -metadata track=1 -metadata genre="Test" -metadata date=2026 \
    -fflags +bitexact -flags:a +bitexact id3_png_test.mp3
  value id3_png_test.mp3 picture_codec R "$(stream_field id3_png_test.mp3 v:0 codec_name)"
  value id3_png_test.mp3 picture_bytes R "$(stat -c %s "$png")"
  value id3_png_test.mp3 picture_sha1 R "$(sha1sum "$png" | cut -d' ' -f1)"
  rm -f "$png"
  local tag
  for tag in title=Tone artist=Orbelle album="Test kit" track=1 genre=Test date=2026; do
    expect id3_png_test.mp3 "tag_${tag%%=*}" "${tag#*=}" \
      "$(ffprobe_quiet -show_entries "format_tags=${tag%%=*}" -of csv=p=0 id3_png_test.mp3)"
  done
  value id3_png_test.mp3 format_tags R \
    "$(ffprobe_quiet -show_entries format_tags -of compact=p=0:nk=0 id3_png_test.mp3)"
}
# MP4 with a 3GPP timed-text track beside audio and video, fragmented.
# shellcheck disable=SC2046
gen_bear_1280x720_avt_subt_frag_mp4() {
  local srt; srt=$(mktemp --suffix=.srt)
  printf '1\n00:00:00,000 --> 00:00:01,000\nfirst cue\n\n2\n00:00:01,000 --> 00:00:02,000\nsecond cue\n' > "$srt"
  ffmpeg_quiet $(bear_clip_video 1280x720) $(bear_clip_audio) -i "$srt" -map 0:v -map 1:a -map 2:s \
    "${STEREO[@]}" "${H264[@]}" "${AAC[@]}" -c:s mov_text "${FRAGMENTED[@]}" "${BITEXACT[@]}" \
    bear-1280x720-avt_subt_frag.mp4
  rm -f "$srt"
  record_mp4 bear-1280x720-avt_subt_frag.mp4 a v
}
# Non-square pixels: a sample aspect of 639:640 makes the natural size
# 640 * 639 / 640 = 639 by 360 (F). x264 writes it into the stream's VUI and
# the muxer a 'pasp' box; the second file keeps only the VUI, its 'pasp'
# renamed to 'free' so no size or offset moves. Fragmented, for the Media
# Source suites.
# shellcheck disable=SC2046
gen_bear_640x360_non_square_pixel_with_pasp_mp4() {
  local file=bear-640x360-non_square_pixel-with_pasp.mp4
  ffmpeg_quiet $(bear_clip_video 640x360) "${H264[@]}" -vf setsar=639/640:max=1000 \
    "${FRAGMENTED[@]}" "${BITEXACT[@]}" "$file"
  expect "$file" sample_aspect_ratio 639:640 "$(stream_field "$file" v:0 sample_aspect_ratio)"
  value "$file" natural_width F 639
  value "$file" natural_height F 360
  record_mp4 "$file" v
}
gen_bear_640x360_non_square_pixel_without_pasp_mp4() {
  local file=bear-640x360-non_square_pixel-without_pasp.mp4
  mp4_rewrite bear-640x360-non_square_pixel-with_pasp.mp4 "$file" rename-box pasp free
  expect "$file" sample_aspect_ratio 639:640 "$(stream_field "$file" v:0 sample_aspect_ratio)"
  value "$file" natural_width F 639
  value "$file" natural_height F 360
  record_mp4_header "$file"
}
# bear.mp4's audio with its tenth 'stsz' entry set to zero.
gen_bear_1280x720_zero_stsz_entry_mp4() {
  local file=bear-1280x720-zero-stsz-entry.mp4
  # shellcheck disable=SC2046
  ffmpeg_quiet $(bear_clip_video 1280x720) $(bear_clip_audio) "${STEREO[@]}" "${H264[@]}" \
    "${AAC[@]}" "${BITEXACT[@]}" "$file"
  mp4_rewrite "$file" "$file" zero-sample-size soun 9
  value "$file" zeroed_audio_sample G 9
  record_mp4 "$file" a v
}
# Theora and Vorbis: the Vorbis stream starts before zero.
# shellcheck disable=SC2046
gen_sync2_ogv() {
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) "${STEREO[@]}" -c:v libtheora -q:v 3 \
    "${VORBIS[@]}" "${BITEXACT[@]}" sync2.ogv
  record_clip sync2.ogv a v
  record_audio_format sync2.ogv
  # In the audio stream's 1/44100 time base: Vorbis starts before 0.
  value sync2.ogv audio_first_pts_ticks R "$(first_pts_ticks sync2.ogv)"
}

# The initialization segment of bear-1280x720-av_frag.mp4 ('ftyp' and
# 'moov', up to the first 'moof') with the version 0 'mvhd' duration set to
# 0xFFFFFFFF, every bit of the field.
gen_bear_1280x720_av_frag_initsegment_mvhd_version_0_mvhd_duration_bits_all_set_mp4() {
  local file=bear-1280x720-av_frag-initsegment-mvhd_version_0-mvhd_duration_bits_all_set.mp4
  mp4_rewrite bear-1280x720-av_frag.mp4 "$file" init-segment
  mp4_rewrite "$file" "$file" mvhd-duration 0xFFFFFFFF
  value "$file" init_segment_bytes R "$(stat -c %s "$file")"
  value "$file" mvhd_duration G 4294967295
}

# A WebM file with a text track and no audio or video.
gen_no_audio_video_webm() {
  local vtt; vtt=$(mktemp --suffix=.vtt)
  printf 'WEBVTT\n\n00:00.000 --> 00:01.000\nonly cue\n' > "$vtt"
  ffmpeg_quiet -i "$vtt" -c:s webvtt "${BITEXACT[@]}" no_audio_video.webm
  rm -f "$vtt"
  expect no_audio_video.webm streams 1 "$(stream_count no_audio_video.webm s)"
  expect no_audio_video.webm audio_video_streams 0 \
    "$(ffprobe_quiet -show_entries stream=codec_type -of csv=p=0 no_audio_video.webm | grep -c -E 'audio|video' || true)"
}

# 'avc3': parameter sets repeated in the stream at every key frame.
# shellcheck disable=SC2046
gen_bear_1280x720_v_frag_avc3_mp4() {
  ffmpeg_quiet $(bear_clip_video 1280x720) "${H264[@]}" -x264-params repeat-headers=1 -tag:v avc3 \
    "${FRAGMENTED[@]}" "${BITEXACT[@]}" bear-1280x720-v_frag-avc3.mp4
  expect bear-1280x720-v_frag-avc3.mp4 codec_tag avc3 \
    "$(stream_field bear-1280x720-v_frag-avc3.mp4 v:0 codec_tag_string)"
  record_mp4 bear-1280x720-v_frag-avc3.mp4 v
}
# The rotation file of the metadata tests, tagged as a phone recording: H.264
# video turned 90 degrees by its display matrix (ffmpeg 5.1 exports no
# "rotate" tag), AAC audio, a creation time, handler names and languages.
# shellcheck disable=SC2046
gen_90rotation_mp4() {
  local file=90rotation.mp4 creation=2014-02-11T00:39:25.000000Z got s
  ffmpeg_quiet $(bear_clip_video 320x240) $(bear_clip_audio) "${STEREO[@]}" "${H264[@]}" \
    "${AAC[@]}" "${BITEXACT[@]}" -t 1 -metadata creation_time="$creation" \
    -metadata:s:v handler_name=VideoHandle -metadata:s:v language=eng \
    -metadata:s:a handler_name=SoundHandle -metadata:s:a language=eng "$file"
  mp4_rewrite "$file" "$file" rotate 90
  got=$(ffprobe_quiet -select_streams v:0 -show_entries stream_side_data=rotation -of csv=p=0 "$file")
  expect "$file" rotation_degrees 90 "$(( (360 - ${got:-0}) % 360 ))"
  expect "$file" creation_time "$creation" \
    "$(ffprobe_quiet -show_entries format_tags=creation_time -of csv=p=0 "$file")"
  # csv would end the line with the side data's empty column.
  for s in width height; do
    value "$file" "$s" R \
      "$(ffprobe_quiet -select_streams v:0 -show_entries "stream=$s" -of default=nw=1:nk=1 "$file")"
  done
  value "$file" duration_us R "$(duration_us "$file")"
  value "$file" format_tags R "$(ffprobe_quiet -show_entries format_tags -of compact=p=0:nk=0 "$file")"
  for s in v a; do
    value "$file" "${s}_tags" R \
      "$(ffprobe_quiet -select_streams "$s:0" -show_entries stream_tags -of compact=p=0:nk=0 "$file")"
  done
}

# The decoder config's object type 0x40 (MPEG-4 AAC) rewritten to 0x67
# (MPEG-2 AAC LC).
# shellcheck disable=SC2046
gen_bear_mpeg2_aac_only_frag_mp4() {
  ffmpeg_quiet $(bear_clip_audio) "${STEREO[@]}" "${AAC[@]}" "${FRAGMENTED[@]}" "${BITEXACT[@]}" \
    bear-mpeg2-aac-only_frag.mp4
  mp4_rewrite bear-mpeg2-aac-only_frag.mp4 bear-mpeg2-aac-only_frag.mp4 esds-object-type 0x67
  record_mp4 bear-mpeg2-aac-only_frag.mp4 a
}

# Common encryption ('cenc', AES-CTR, 8-byte IVs) of one track of a clear
# fragmented MP4, by our rewriter: ffmpeg 5.1's own cenc-aes-ctr puts the
# sample encryption boxes in the 'moov' even when fragmenting and writes no
# 'pssh'. The track is remuxed alone first: video keeps a fragment per key
# frame, audio gets one per 0.5 s. The rewriter adds 'encv'/'enca' with
# 'tenc' (the test key id), a version 1 'pssh' of the common system id and an
# 'mehd' with the movie's duration; LAYOUT says where each fragment's
# records go (mp4_rewrite's usage). H.264 samples keep each NAL unit's length
# and header clear; AAC and VP9 samples are encrypted whole. In a
# key-rotation file fragment k carries its own 'pssh' and 'seig' group with
# the k-th rotated id and key that the test key lookup answers (step k mod
# 16: the id rotated by k(k+1)/2, the key by k).
#   cenc_mp4 FILE SOURCE TRACK LAYOUT   (TRACK: v or a)
cenc_mp4() {
  local file="$1" source="$2" track="$3" layout="$4" clear
  clear=$(mktemp --suffix=.mp4)
  local fragments=(-movflags +frag_keyframe+empty_moov+default_base_moof+skip_trailer)
  [[ "$track" == a ]] &&
    fragments=(-movflags +empty_moov+default_base_moof+skip_trailer -frag_duration 500000)
  ffmpeg_quiet -i "$source" -map "0:$track" -c copy "${fragments[@]}" "${BITEXACT[@]}" "$clear"
  mp4_rewrite "$clear" "$file" cenc "$layout"
  check_decryption "$file" "$clear" "$layout"
  # The values the suites read are measured on the clear source: the
  # rewriter keeps every sample and its timing (the check above holds it to
  # that), and ffmpeg 5.1 reads no encrypted file of several fragments past
  # the first (see check_decryption).
  local name; name=$([[ "$track" == a ]] && echo audio || echo video)
  value "$file" duration_us R "$(duration_us "$clear")"
  value "$file" "${name}_packets" R "$(packet_count "$clear" "$track:0")"
  value "$file" "${name}_first_pts_us" R "$(first_pts_us "$clear" "$track:0")"
  value "$file" "${name}_codec" R "$(stream_field "$clear" "$track:0" codec_name)"
  rm -f "$clear"
  value "$file" fragments R "$(mp4_fragment_count "$file")"
  record_mp4_header "$file"
}
mp4_fragment_count() { mp4_rewrite "$1" - list | grep -c '^0 moof '; }
# Each packet's size and MD5 as ffmpeg demuxes it (extra options go before
# the input).
packet_hashes() {
  local file="$1"; shift
  ffmpeg_quiet "$@" -i "$file" -map 0 -c copy -f framemd5 - | grep -v '^#' | cut -d, -f5-6
}
# The oracle: every encrypted file decrypts with ffmpeg -decryption_key to
# the packets of its clear source, or the recipe fails. ffmpeg 5.1 applies
# the encryption records of the last fragment it has read, and it reads all
# fragments of a seekable file up front, so each fragment is decrypted on
# its own behind the init segment, with its own key. Clear files read back
# as the source without a key; a file without records cannot be decrypted,
# so its packets must only keep their sizes and all differ.
check_decryption() {
  local file="$1" clear="$2" layout="$3" want got fragment k key
  want=$(packet_hashes "$clear")
  case "$layout" in
    clear) got=$(packet_hashes "$file") ;;
    no-aux-info)
      # (ffmpeg's probe tries to decode the encrypted audio and says so)
      got=$(packet_hashes "$file" 2>/dev/null)
      [[ "$(cut -d, -f1 <<< "$got")" == "$(cut -d, -f1 <<< "$want")" ]] &&
        ! grep -qxFf <(cut -d, -f2 <<< "$want") <(cut -d, -f2 <<< "$got") ||
        { echo "generate.sh: $file does not hold its source's packets, encrypted" >&2; exit 1; }
      return ;;
    *)
      fragment=$(mktemp --suffix=.mp4)
      got=$(for (( k = 0; k < $(mp4_fragment_count "$file"); ++k )); do
              key=$TEST_KEY_HEX
              [[ "$layout" == key-rotation ]] && key=$(mp4_rewrite - - rotated-key "$k" | cut -d' ' -f2)
              mp4_rewrite "$file" "$fragment" fragment "$k"
              packet_hashes "$fragment" -decryption_key "$key"
            done)
      rm -f "$fragment" ;;
  esac
  [[ -n "$want" && "$got" == "$want" ]] ||
    { echo "generate.sh: $file does not decrypt to its source's packets" >&2; exit 1; }
}
gen_bear_1280x720_v_frag_cenc_mp4() {
  cenc_mp4 bear-1280x720-v_frag-cenc.mp4 bear-1280x720-av_frag.mp4 v aux-info-in-mdat
}
gen_bear_1280x720_a_frag_cenc_mp4() {
  cenc_mp4 bear-1280x720-a_frag-cenc.mp4 bear-1280x720-av_frag.mp4 a aux-info-in-mdat
}
gen_bear_1280x720_v_frag_cenc_clear_all_mp4() {
  cenc_mp4 bear-1280x720-v_frag-cenc_clear-all.mp4 bear-1280x720-av_frag.mp4 v clear
}
gen_bear_1280x720_a_frag_cenc_clear_all_mp4() {
  cenc_mp4 bear-1280x720-a_frag-cenc_clear-all.mp4 bear-1280x720-av_frag.mp4 a clear
}
gen_bear_1280x720_a_frag_cenc_missing_saiz_saio_mp4() {
  cenc_mp4 bear-1280x720-a_frag-cenc_missing-saiz-saio.mp4 bear-1280x720-av_frag.mp4 a no-aux-info
}
gen_bear_1280x720_v_frag_cenc_key_rotation_mp4() {
  cenc_mp4 bear-1280x720-v_frag-cenc-key_rotation.mp4 bear-1280x720-av_frag.mp4 v key-rotation
}
gen_bear_1280x720_a_frag_cenc_key_rotation_mp4() {
  cenc_mp4 bear-1280x720-a_frag-cenc-key_rotation.mp4 bear-1280x720-av_frag.mp4 a key-rotation
}
gen_bear_640x360_v_frag_cenc_mp4() {
  cenc_mp4 bear-640x360-v_frag-cenc.mp4 bear-640x360-av_frag.mp4 v aux-info-in-mdat
}
gen_bear_640x360_v_frag_cenc_key_rotation_mp4() {
  cenc_mp4 bear-640x360-v_frag-cenc-key_rotation.mp4 bear-640x360-av_frag.mp4 v key-rotation
}
gen_bear_640x360_v_frag_cenc_senc_mp4() {
  cenc_mp4 bear-640x360-v_frag-cenc-senc.mp4 bear-640x360-av_frag.mp4 v senc
}
gen_bear_640x360_v_frag_cenc_senc_no_saiz_saio_mp4() {
  cenc_mp4 bear-640x360-v_frag-cenc-senc-no-saiz-saio.mp4 bear-640x360-av_frag.mp4 v senc-only
}
gen_bear_320x240_v_frag_vp9_cenc_mp4() {
  cenc_mp4 bear-320x240-v_frag-vp9-cenc.mp4 bear-320x240-v_frag-vp9.mp4 v senc
}

# Single VP8 key frames without a container, as the video decoder tests
# feed them: 320x240 and frames of other sizes. Each is written in IVF first,
# where ffprobe checks its size, and cut out of it behind the 32-byte file
# header and the 12-byte frame header.
vp8_key_frame_ivf() {
  ffmpeg_quiet -f lavfi -i "testsrc=size=$1:rate=30" -frames:v 1 -c:v libvpx -deadline good \
    -cpu-used 4 -threads 1 -crf 40 -b:v 150k "${BITEXACT[@]}" -f ivf "$2"
}
vp8_key_frame() {
  local width="$1" height="$2" file="vp8-I-frame-$1x$2" ivf
  ivf=$(mktemp --suffix=.ivf)
  vp8_key_frame_ivf "${width}x${height}" "$ivf"
  expect "$file" width "$width" "$(stream_field "$ivf" v:0 width)"
  expect "$file" height "$height" "$(stream_field "$ivf" v:0 height)"
  tail -c +45 "$ivf" > "$file"
  rm -f "$ivf"
}
gen_vp8_I_frame_320x240() { vp8_key_frame 320 240; }
gen_vp8_I_frame_640x240() { vp8_key_frame 640 240; }
gen_vp8_I_frame_160x240() { vp8_key_frame 160 240; }
gen_vp8_I_frame_320x480() { vp8_key_frame 320 480; }
gen_vp8_I_frame_320x120() { vp8_key_frame 320 120; }
# The 320x240 key frame with its start code (bytes 3 to 5, 9d 01 2a)
# overwritten: libavcodec refuses the frame, which ffmpeg must confirm on
# the IVF copy.
gen_vp8_corrupt_I_frame() {
  local ivf; ivf=$(mktemp --suffix=.ivf)
  vp8_key_frame_ivf 320x240 "$ivf"
  damage_bytes "$ivf" "$ivf" $(( 44 + 3 )) 3
  if ffmpeg_quiet -i "$ivf" -f null - 2>/dev/null; then
    echo "generate.sh: vp8-corrupt-I-frame still decodes" >&2
    exit 1
  fi
  tail -c +45 "$ivf" > vp8-corrupt-I-frame
  rm -f "$ivf"
  value vp8-corrupt-I-frame damaged_offset G 3
  value vp8-corrupt-I-frame damaged_bytes G 3
}

# Opus in Ogg whose first packet starts 24 samples (500 us) after zero:
# our page editor adds the pre-skip plus 24 to every granule position
# (restoring each page's CRC), which moves all timestamps of the stream.
# shellcheck disable=SC2046
gen_bear_opus_ogg() {
  ffmpeg_quiet $(bear_clip_audio 48000) "${STEREO[@]}" "${OPUS[@]}" "${BITEXACT[@]}" bear-opus.ogg
  local first
  first=$(first_pts_ticks bear-opus.ogg)
  ogg_edit bear-opus.ogg bear-opus.ogg shift-granules $(( 24 - first ))
  expect bear-opus.ogg audio_first_pts_ticks 24 \
    "$(first_pts_ticks bear-opus.ogg)"
  record_clip bear-opus.ogg a
  record_audio_format bear-opus.ogg
}

# The pieces from which the Media Source tests assemble initialization
# segments, and a WebM file whose Segment holds an Info and no tracks, as
# our WebM tool writes them (media/test/tools/webm_writer.cc says their
# layout): the EBML header; a Segment of unknown size opened with an Info
# whose Duration is 201224 ms; a Vorbis entry (track 2) with the codec data
# of bear-320x240.webm; a VP8 entry (track 1, 320x240); and the
# ContentEncodings of a track encrypted under the test key id. The checks
# join the pieces as the tests do and read the result back with ffprobe.
webm_piece() {
  local name="$1" dir; dir=$(mktemp -d)
  webm_writer pieces bear-320x240.webm "$dir"
  cp "$dir/$name" "$name"
  local seg="$dir/segment.webm"
  case "$name" in
    webm_info_element)
      webm_init_segment "$dir" "$seg" webm_vp8_track_entry
      expect "$name" duration_ms 201224 \
        "$(ffprobe_quiet -show_entries format=duration -of csv=p=0 "$seg" | awk '{ printf "%d\n", $1 * 1000 + 0.5 }')"
      ;;
    webm_vp8_track_entry)
      webm_init_segment "$dir" "$seg" webm_vp8_track_entry
      expect "$name" codec vp8 "$(stream_field "$seg" v:0 codec_name)"
      expect "$name" width 320 "$(stream_field "$seg" v:0 width)"
      expect "$name" height 240 "$(stream_field "$seg" v:0 height)"
      expect_track_entry_layout "$name" 1
      ;;
    webm_vorbis_track_entry)
      webm_init_segment "$dir" "$seg" webm_vorbis_track_entry
      expect "$name" codec vorbis "$(stream_field "$seg" a:0 codec_name)"
      expect "$name" sample_rate 44100 "$(stream_field "$seg" a:0 sample_rate)"
      expect "$name" channels 2 "$(stream_field "$seg" a:0 channels)"
      expect_track_entry_layout "$name" 2
      ;;
    webm_content_encodings)
      # As the tests do: the entry's size grows by the encodings, which
      # become its last child.
      { printf '\xae\x01'
        printf '%014x' $(( $(stat -c %s "$dir/webm_vp8_track_entry") - 9 + $(stat -c %s "$name") )) |
          xxd -r -p
        tail -c +10 "$dir/webm_vp8_track_entry"
        cat "$name"; } > "$dir/encrypted_entry"
      webm_init_segment "$dir" "$seg" encrypted_entry
      expect "$name" key_id_base64 "$(xxd -r -p <<< "$TEST_KEY_ID_HEX" | base64)" \
        "$(ffprobe_quiet -show_entries stream_tags=enc_key_id -of csv=p=0 "$seg")"
      ;;
  esac
  rm -rf "$dir"
}
# The layout the tests rely on to find and change a track entry's number:
# the entry id AE, an 8-byte size (01 and seven bytes), then the TrackNumber
# element D7 81 and the number at byte 11.
expect_track_entry_layout() {
  local file="$1" number="$2"
  expect "$file" entry_header ae01 "$(xxd -p -l 2 "$file")"
  expect "$file" entry_size "$(( $(stat -c %s "$file") - 9 ))" \
    "$(( 16#$(xxd -p -s 2 -l 7 "$file") ))"
  expect "$file" track_number_element d781 "$(xxd -p -s 9 -l 2 "$file")"
  expect "$file" track_number "$number" "$(( 16#$(xxd -p -s 11 -l 1 "$file") ))"
}
# The init segment the tests build of the header, the info and the entries
# given (all in DIR): Tracks (16 54 AE 6B and an 8-byte size), the entries;
# then an empty Cluster, without which ffprobe reads no stream.
webm_init_segment() {
  local dir="$1" out="$2"; shift 2
  local entries=("${@/#/$dir/}")
  { cat "$dir/webm_ebml_element" "$dir/webm_info_element"
    printf '\x16\x54\xae\x6b\x01'
    printf '%014x' "$(cat "${entries[@]}" | wc -c)" | xxd -r -p
    cat "${entries[@]}"
    printf '\x1f\x43\xb6\x75\x83\xe7\x81\x00'; } > "$out"
}
gen_no_streams_webm() { webm_piece no_streams.webm; }
gen_webm_ebml_element() { webm_piece webm_ebml_element; }
gen_webm_info_element() { webm_piece webm_info_element; }
gen_webm_vp8_track_entry() { webm_piece webm_vp8_track_entry; }
gen_webm_vorbis_track_entry() { webm_piece webm_vorbis_track_entry; }
gen_webm_content_encodings() { webm_piece webm_content_encodings; }

# An ID3v2 tag with a title, then MPEG-1 layer III frames.
# shellcheck disable=SC2046
gen_id3_test_mp3() {
  ffmpeg_quiet $(sine_audio) -c:a libmp3lame -b:a 64k -fflags +bitexact -flags:a +bitexact \
    -metadata title="Test tone" -id3v2_version 3 id3_test.mp3
}
# shellcheck disable=SC2046
gen_bear_ac3() { ffmpeg_quiet $(sine_audio) -c:a ac3 -b:a 96k "${BITEXACT[@]}" -f ac3 bear.ac3; }
# shellcheck disable=SC2046
gen_bear_eac3() { ffmpeg_quiet $(sine_audio) -c:a eac3 -b:a 96k "${BITEXACT[@]}" -f eac3 bear.eac3; }
# shellcheck disable=SC2046
gen_bear_adts() {
  ffmpeg_quiet $(sine_audio) -c:a aac -b:a 64k "${BITEXACT[@]}" -f adts bear.adts
  record_audio_format bear.adts
}
# shellcheck disable=SC2046
gen_bear_aiff() { ffmpeg_quiet $(sine_audio) -t 0.1 -c:a pcm_s16be "${BITEXACT[@]}" bear.aiff; }
# shellcheck disable=SC2046
gen_bear_asf() { ffmpeg_quiet $(bear_video 64x48 0.2) -c:v wmv2 "${BITEXACT[@]}" bear.asf; }
# shellcheck disable=SC2046
gen_bear_avi() { ffmpeg_quiet $(bear_video 64x48 0.2) -c:v mpeg4 "${BITEXACT[@]}" bear.avi; }
# shellcheck disable=SC2046
gen_bear_flac() { ffmpeg_quiet $(sine_audio) -c:a flac "${BITEXACT[@]}" bear.flac; }
# shellcheck disable=SC2046
gen_bear_flv() { ffmpeg_quiet $(bear_video 64x48 0.2) -c:v flv "${BITEXACT[@]}" bear.flv; }
# shellcheck disable=SC2046
gen_bear_h261() { ffmpeg_quiet $(bear_video 176x144 0.2) -c:v h261 "${BITEXACT[@]}" -f h261 bear.h261; }
# shellcheck disable=SC2046
gen_bear_h263() { ffmpeg_quiet $(bear_video 128x96 0.2) -c:v h263 "${BITEXACT[@]}" -f h263 bear.h263; }
# shellcheck disable=SC2046
gen_bear_mjpeg() { ffmpeg_quiet $(bear_video 64x48 0.2) -c:v mjpeg "${BITEXACT[@]}" -f mjpeg bear.mjpeg; }
# shellcheck disable=SC2046
gen_bear_mpeg() { ffmpeg_quiet $(bear_video 64x48 0.2) -c:v mpeg1video "${BITEXACT[@]}" -f mpeg bear.mpeg; }
# shellcheck disable=SC2046
gen_bear_m2ts() {
  ffmpeg_quiet $(bear_video 64x48 0.2) -c:v mpeg2video "${BITEXACT[@]}" -mpegts_m2ts_mode 1 \
    -f mpegts bear.m2ts
}
# shellcheck disable=SC2046
gen_bear_rm() { ffmpeg_quiet $(bear_video 64x48 0.2) -c:v rv10 "${BITEXACT[@]}" -f rm bear.rm; }
# shellcheck disable=SC2046
gen_bear_swf() { ffmpeg_quiet $(bear_video 64x48 0.2) -c:v flv "${BITEXACT[@]}" -f swf bear.swf; }

# The sfx sound for the MPEG audio stream parsers, mono at 44100 Hz. The
# parser tests' expected texts are the frame counts and sizes of these files
# cut into 17- and 512-byte appends: sfx.adts is 14 ADTS frames of 1024
# samples and nothing else; sfx.mp3 is an ID3v2 tag, a layer III Info frame
# (its tag after the frame header and the 17 bytes of mono side information)
# and 13 audio frames of 1152 samples; sfx.mp2 is 12 layer II frames of 1152
# samples. The sizes of the parts of sfx.mp3 are recorded: the tag's from its
# header (10 bytes and a syncsafe size), the Info frame's as the bytes from
# the tag to the first packet ffprobe reads (it skips the Info frame).
# shellcheck disable=SC2046
gen_sfx_adts() {
  ffmpeg_quiet $(sfx_source) -af "atrim=end_sample=${SFX_FRAMES}" -c:a aac -b:a 64k \
    "${BITEXACT[@]}" -f adts sfx.adts
  value sfx.adts frames R "$(packet_count sfx.adts a:0)"
  record_audio_format sfx.adts
}
# shellcheck disable=SC2046
gen_sfx_mp3() {
  ffmpeg_quiet $(sfx_source) -af "atrim=end_sample=${SFX_FRAMES}" -c:a libmp3lame -b:a 64k \
    "${BITEXACT[@]}" -f mp3 sfx.mp3
  local id3; id3=$(od -An -tu1 -j6 -N4 sfx.mp3 |
    awk '{ print 10 + $1 * 2097152 + $2 * 16384 + $3 * 128 + $4 }')
  value sfx.mp3 id3_tag_bytes R "$id3"
  value sfx.mp3 info_frame_bytes R $(($(first_packet_field sfx.mp3 a:0 pos) - id3))
  value sfx.mp3 info_tag_offset R $(($(byte_offsets sfx.mp3 'Info' | head -n1) - id3))
  value sfx.mp3 first_frame_bytes R "$(first_packet_field sfx.mp3 a:0 size)"
  record_audio_format sfx.mp3
  value sfx.mp3 duration_us R "$(duration_us sfx.mp3)"
}
# shellcheck disable=SC2046
gen_sfx_mp2() {
  ffmpeg_quiet $(sfx_source) -af "atrim=end_sample=${SFX_FRAMES}" -c:a mp2 -b:a 64k \
    "${BITEXACT[@]}" -f mp2 sfx.mp2
}

# Not containers: a short text, this directory's description, and a strip
# of 16 rows of a 640x360 picture as raw 4:2:2 planes and as packed RGB.
gen_ten_byte_file() { printf '0123456789' > ten_byte_file; }
gen_README() {
  cat > README <<'TXT'
Media files for the tests. Every file here is made by generate.sh, which
says for each what the tests rely on. Do not edit them by hand.
TXT
}
# shellcheck disable=SC2046
gen_bali_640x360_P422_yuv() {
  ffmpeg_quiet $(bear_video 640x16 0.04) -frames:v 1 -pix_fmt yuv422p -f rawvideo \
    bali_640x360_P422.yuv
}
# shellcheck disable=SC2046
gen_bali_640x360_RGB24_rgb() {
  ffmpeg_quiet $(bear_video 640x16 0.04) -frames:v 1 -pix_fmt rgb24 -f rawvideo \
    bali_640x360_RGB24.rgb
}

ALL=(bear-vp9-i422.ivf bear-vp9-hi10p.ivf bear-vp8a-color.ivf bear-vp8a-alpha.ivf
     test-25fps.h264 test-25fps.vp8 test-25fps.vp9 test-25fps.vp9.context bear-vp9.ivf
     bear-vp9.ivf.context test-1280x720.vp9 pixel-1280x720.jpg blank-1x1.jpg
     bear.ogv 9ch.ogg 4ch.wav sfx_s16le.wav sfx_f32le.wav bear-1280x720.mp4 sfx.m4a bear-320x240.webm
     no_streams.webm webm_ebml_element webm_vp8_track_entry id3_test.mp3 bear.ac3 bear.eac3
     bear.adts bear.aiff bear.asf bear.avi bear.flac bear.flv bear.h261 bear.h263 bear.mjpeg
     bear.mpeg bear.m2ts bear.rm bear.swf ten_byte_file README bali_640x360_P422.yuv
     bali_640x360_RGB24.rgb sfx.adts sfx.mp3 sfx.mp2
     bear-320x240-audio-only.webm bear-320x240-video-only.webm bear-640x360.webm
     bear-320x240-audio-only-48khz.webm bear-vp9.webm bear-vp9-opus.webm sfx-opus-441.webm
     bear-opus.webm bear-1280x720.webm butterfly-853x480.webm bear-vp9-odd-dimensions.webm
     bear-320x240-P444.webm bear-vp9-bt709.webm bear-320x180-hi10p-vp9.webm
     bear-320x180-hi12p-vp9.webm bear-320x240-16x9-aspect.webm
     sfx_s32le.wav sfx_s24le.wav sfx.flac sfx_u8.wav sfx.ogg sfx-opus.ogg
     bear.mp4 bear_rotate_0.mp4 bear_rotate_90.mp4 bear_rotate_180.mp4 bear_rotate_270.mp4
     bear-1280x720-av_frag.mp4 bear-640x360-av_frag.mp4 bear-1280x720-av_with-aud-nalus_frag.mp4
     bear-320x240-v_frag-vp9.mp4 bear-320x240-v_frag-hevc.mp4 bear-hevc-frag.mp4
     bear-ac3-only-frag.mp4 bear-eac3-only-frag.mp4 bear-320x180-hi10p.mp4
     bear-audio-lc-aac.aac bear-audio-main-aac.aac bear-1280x720-aac_he.ts
     bear-audio-10s-CBR-has-TOC.mp3 bear-audio-10s-CBR-no-TOC.mp3 bear-audio-10s-VBR-has-TOC.mp3
     bear-audio-10s-VBR-no-TOC.mp3
     bear-vp8a.webm bear-vp8a-odd-dimensions.webm bear-vp9a.webm bear-vp9a-odd-dimensions.webm
     bear-vp8-webvtt.webm bear-320x240-multitrack.webm multitrack-3video-2audio.webm
     bbb-320x240-2video-2audio.mp4 red-a500hz.webm green-a300hz.webm
     bear-320x240-cues-in-front.webm bear.webm nonzero-start-time.webm vorbis_audio_wmv_video.mkv
     speex_audio_vorbis_video.ogv bear_audio_longer_than_video.ogv
     bear_audio_shorter_than_video.ogv double-sfx.ogg double-bear.ogv bear-opus-end-trimming.webm
     opus-trimming-test.webm opus-trimming-video-test.webm midstream_config_change.mp3
     corrupt.mp3 icy_sfx.mp3 id3_png_test.mp3 bear-1280x720-avt_subt_frag.mp4
     bear-640x360-non_square_pixel-with_pasp.mp4 bear-320x240-live.webm
     bear-1280x720-v_frag-avc3.mp4 90rotation.mp4 bear-mpeg2-aac-only_frag.mp4 bear-opus.ogg
     bear-640x360-non_square_pixel-without_pasp.mp4 bear-1280x720-zero-stsz-entry.mp4 sync2.ogv
     no_audio_video.webm
     bear-1280x720-av_frag-initsegment-mvhd_version_0-mvhd_duration_bits_all_set.mp4
     bear-1280x720-v_frag-cenc.mp4 bear-1280x720-a_frag-cenc.mp4
     bear-1280x720-v_frag-cenc_clear-all.mp4 bear-1280x720-a_frag-cenc_clear-all.mp4
     bear-1280x720-a_frag-cenc_missing-saiz-saio.mp4 bear-1280x720-v_frag-cenc-key_rotation.mp4
     bear-1280x720-a_frag-cenc-key_rotation.mp4 bear-640x360-v_frag-cenc.mp4
     bear-640x360-v_frag-cenc-key_rotation.mp4 bear-640x360-v_frag-cenc-senc.mp4
     bear-640x360-v_frag-cenc-senc-no-saiz-saio.mp4 bear-320x240-v_frag-vp9-cenc.mp4
     vp8-I-frame-320x240 vp8-I-frame-640x240 vp8-I-frame-160x240 vp8-I-frame-320x480
     vp8-I-frame-320x120 vp8-corrupt-I-frame
     webm_info_element webm_vorbis_track_entry webm_content_encodings
     bbb-320x240-duplicate-audio-id.mp4
     bear-320x240-av_enc-av.webm bear-320x240-av_enc-av_clear-1s.webm
     bear-320x240-av_enc-av_clear-all.webm bear-320x240-16x9-aspect-av_enc-av.webm
     bear-640x360-av_enc-av.webm bear-vp9-blockgroup.webm audio-start-time-only.webm colour.webm
     bear-320x240-altref.webm)

# ---------------------------------------------------------------------------
# The reference kit: short, small files of the common kinds and of faults
# found by playing files against ffmpeg's own decoding of them. Each gets an
# ffref/ record like every file here; the comparison test plays them all.
# ---------------------------------------------------------------------------
kit_video() { echo -f lavfi -i "testsrc2=size=${1:-80x48}:rate=25:duration=${2:-1}"; }
kit_stereo() {
  echo -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)|0.3*sin(2*PI*660*t):s=${1}:c=stereo:d=${2:-1}"
}
kit_51() {
  echo -f lavfi -i "aevalsrc=0.3*sin(2*PI*220*t)|0.3*sin(2*PI*330*t)|0.3*sin(2*PI*440*t)|0.3*sin(2*PI*110*t)|0.3*sin(2*PI*550*t)|0.3*sin(2*PI*660*t):s=48000:c=5.1:d=1"
}
readonly KIT_X264=(-c:v libx264 -preset veryfast -threads 1 -g 25)
readonly KIT_VP9=(-c:v libvpx-vp9 -deadline good -cpu-used 4 -threads 1 -b:v 200k)

# shellcheck disable=SC2046
gen_kit_alac_s16_m4a() { ffmpeg_quiet $(kit_stereo 44100) -c:a alac -sample_fmt s16p "${BITEXACT[@]}" kit-alac-s16.m4a; }
# shellcheck disable=SC2046
gen_kit_alac_s24_m4a() {
  ffmpeg_quiet $(kit_stereo 44100) -c:a alac -sample_fmt s32p "${BITEXACT[@]}" kit-alac-s24.m4a
  expect kit-alac-s24.m4a bits_per_sample 24 "$(stream_field kit-alac-s24.m4a a:0 bits_per_raw_sample)"
}
# shellcheck disable=SC2046
gen_kit_flac_s16_flac() { ffmpeg_quiet $(kit_stereo 44100) -c:a flac -sample_fmt s16 "${BITEXACT[@]}" kit-flac-s16.flac; }
# shellcheck disable=SC2046
gen_kit_flac_s24_flac() {
  ffmpeg_quiet $(kit_stereo 48000) -c:a flac -sample_fmt s32 -bits_per_raw_sample 24 "${BITEXACT[@]}" \
    kit-flac-s24.flac
}
# shellcheck disable=SC2046
gen_kit_aac_22k_m4a() { ffmpeg_quiet $(kit_stereo 22050) -c:a aac -b:a 48k "${BITEXACT[@]}" kit-aac-22k.m4a; }
# shellcheck disable=SC2046
gen_kit_aac_96k_m4a() { ffmpeg_quiet $(kit_stereo 96000) -c:a aac -b:a 128k "${BITEXACT[@]}" kit-aac-96k.m4a; }
# shellcheck disable=SC2046
gen_kit_aac_5_1_m4a() { ffmpeg_quiet $(kit_51) -c:a aac -b:a 192k "${BITEXACT[@]}" kit-aac-5.1.m4a; }
# shellcheck disable=SC2046
gen_kit_mp3_mp3() { ffmpeg_quiet $(kit_stereo 44100) -c:a libmp3lame -b:a 64k "${BITEXACT[@]}" kit-mp3.mp3; }
# shellcheck disable=SC2046
gen_kit_opus_ogg() { ffmpeg_quiet $(kit_stereo 48000) -c:a libopus -b:a 48k "${BITEXACT[@]}" kit-opus.ogg; }
# shellcheck disable=SC2046
gen_kit_vorbis_ogg() { ffmpeg_quiet $(kit_stereo 44100) -c:a libvorbis -q:a 2 "${BITEXACT[@]}" kit-vorbis.ogg; }

# H.264 of each profile; B-frames beside Opus; a stream whose SPS crops 8
# columns on the left and 6 rows on the top; open GOPs; 10 bits.
# shellcheck disable=SC2046
gen_kit_h264_baseline_mp4() {
  ffmpeg_quiet $(kit_video) "${KIT_X264[@]}" -profile:v baseline "${BITEXACT[@]}" kit-h264-baseline.mp4
}
# shellcheck disable=SC2046
gen_kit_h264_bframes_opus_mp4() {
  ffmpeg_quiet $(kit_video) $(kit_stereo 48000) "${KIT_X264[@]}" -profile:v high -bf 3 \
    -c:a libopus -b:a 48k "${BITEXACT[@]}" kit-h264-bframes-opus.mp4
}
# shellcheck disable=SC2046
gen_kit_h264_bframes_opus_mkv() {
  ffmpeg_quiet $(kit_video) $(kit_stereo 48000) "${KIT_X264[@]}" -profile:v high -bf 3 \
    -c:a libopus -b:a 48k "${BITEXACT[@]}" kit-h264-bframes-opus.mkv
}
# shellcheck disable=SC2046
gen_kit_h264_crop_left8_top6_mp4() {
  ffmpeg_quiet $(kit_video 96x64) "${KIT_X264[@]}" -profile:v main \
    -bsf:v h264_metadata=crop_left=8:crop_top=6 "${BITEXACT[@]}" kit-h264-crop-left8-top6.mp4
  expect kit-h264-crop-left8-top6.mp4 width 88 "$(stream_field kit-h264-crop-left8-top6.mp4 v:0 width)"
  expect kit-h264-crop-left8-top6.mp4 height 58 "$(stream_field kit-h264-crop-left8-top6.mp4 v:0 height)"
}
# shellcheck disable=SC2046
gen_kit_h264_open_gop_mp4() {
  ffmpeg_quiet $(kit_video) "${KIT_X264[@]}" -profile:v main -bf 2 -x264-params open-gop=1:keyint=10 \
    "${BITEXACT[@]}" kit-h264-open-gop.mp4
}
# shellcheck disable=SC2046
gen_kit_h264_high10_mp4() {
  ffmpeg_quiet $(kit_video) "${KIT_X264[@]}" -pix_fmt yuv420p10le -profile:v high10 -bf 2 \
    "${BITEXACT[@]}" kit-h264-high10.mp4
}
# AAC beside H.264 at 48 and 44.1 kHz: the encoder's priming samples stand
# in the MP4 edit list.
# shellcheck disable=SC2046
gen_kit_h264_aac_48k_mp4() {
  ffmpeg_quiet $(kit_video) $(kit_stereo 48000) "${KIT_X264[@]}" -profile:v main -bf 2 \
    -c:a aac -b:a 64k "${BITEXACT[@]}" kit-h264-aac-48k.mp4
}
# shellcheck disable=SC2046
gen_kit_h264_aac_44k_mp4() {
  ffmpeg_quiet $(kit_video) $(kit_stereo 44100) "${KIT_X264[@]}" -profile:v main -bf 2 \
    -c:a aac -b:a 64k "${BITEXACT[@]}" kit-h264-aac-44k.mp4
}
# A stream copy cut at 0.5 s of a 2 s file: it starts at the key frame
# before the cut and an edit list hides the first half second.
# shellcheck disable=SC2046
gen_kit_h264_aac_cut_mp4() {
  local whole; whole=$(mktemp --suffix=.mp4)
  ffmpeg_quiet $(kit_video 80x48 2) $(kit_stereo 48000 2) "${KIT_X264[@]}" -profile:v main -bf 2 \
    -c:a aac -b:a 64k "${BITEXACT[@]}" "$whole"
  ffmpeg_quiet -ss 0.5 -i "$whole" -c copy "${BITEXACT[@]}" kit-h264-aac-cut.mp4
  rm -f "$whole"
}
# A start time of one second.
# shellcheck disable=SC2046
gen_kit_h264_aac_start_1s_mkv() {
  ffmpeg_quiet $(kit_video) $(kit_stereo 48000) "${KIT_X264[@]}" -profile:v main -bf 2 \
    -c:a aac -b:a 64k -output_ts_offset 1 "${BITEXACT[@]}" kit-h264-aac-start-1s.mkv
}

# VP8 and VP9: profile 0 with alt-ref frames and beside Opus, 1 (4:4:4), 2
# (10 bits), an odd size.
# shellcheck disable=SC2046
gen_kit_vp8_vorbis_webm() {
  ffmpeg_quiet $(kit_video) $(kit_stereo 44100) -c:v libvpx -deadline good -cpu-used 4 -threads 1 \
    -b:v 200k -c:a libvorbis -q:a 2 "${BITEXACT[@]}" kit-vp8-vorbis.webm
}
# testsrc2 rounds a YUV picture down to even sides: the odd one is drawn in
# RGB.
gen_kit_vp8_odd_33x17_webm() {
  ffmpeg_quiet -f lavfi -i "testsrc2=size=33x17:rate=25:duration=1,format=rgb24" -c:v libvpx \
    -deadline good -cpu-used 4 -threads 1 -b:v 100k -pix_fmt yuv420p "${BITEXACT[@]}" \
    kit-vp8-odd-33x17.webm
  expect_video_size kit-vp8-odd-33x17.webm 33 17
}
# shellcheck disable=SC2046
gen_kit_vp9_altref_webm() {
  ffmpeg_quiet $(kit_video) "${KIT_VP9[@]}" -auto-alt-ref 1 -lag-in-frames 16 "${BITEXACT[@]}" \
    kit-vp9-altref.webm
}
# shellcheck disable=SC2046
gen_kit_vp9_opus_webm() {
  ffmpeg_quiet $(kit_video) $(kit_stereo 48000) "${KIT_VP9[@]}" -c:a libopus -b:a 48k \
    "${BITEXACT[@]}" kit-vp9-opus.webm
}
# shellcheck disable=SC2046
gen_kit_vp9_profile1_webm() {
  ffmpeg_quiet $(kit_video) "${KIT_VP9[@]}" -pix_fmt yuv444p "${BITEXACT[@]}" kit-vp9-profile1.webm
  expect kit-vp9-profile1.webm profile "Profile 1" "$(stream_field kit-vp9-profile1.webm v:0 profile)"
}
# shellcheck disable=SC2046
gen_kit_vp9_profile2_webm() {
  ffmpeg_quiet $(kit_video) "${KIT_VP9[@]}" -pix_fmt yuv420p10le "${BITEXACT[@]}" kit-vp9-profile2.webm
  expect kit-vp9-profile2.webm profile "Profile 2" "$(stream_field kit-vp9-profile2.webm v:0 profile)"
}

ALL+=(kit-alac-s16.m4a kit-alac-s24.m4a kit-flac-s16.flac kit-flac-s24.flac kit-aac-22k.m4a
      kit-aac-96k.m4a kit-aac-5.1.m4a kit-mp3.mp3 kit-opus.ogg kit-vorbis.ogg
      kit-h264-baseline.mp4 kit-h264-bframes-opus.mp4 kit-h264-bframes-opus.mkv
      kit-h264-crop-left8-top6.mp4 kit-h264-open-gop.mp4 kit-h264-high10.mp4
      kit-h264-aac-48k.mp4 kit-h264-aac-44k.mp4 kit-h264-aac-cut.mp4 kit-h264-aac-start-1s.mkv
      kit-vp8-vorbis.webm kit-vp8-odd-33x17.webm kit-vp9-altref.webm kit-vp9-opus.webm
      kit-vp9-profile1.webm kit-vp9-profile2.webm)
# ---------------------------------------------------------------------------

# Folds this run's files and values into manifest.json; entries of files not
# regenerated in this run stay as they are.
write_manifest() {
  python3 - "$VALUES_FILE" "$@" <<'PY2'
import hashlib, json, os, sys
values_path, files = sys.argv[1], sys.argv[2:]
try:
    manifest = json.load(open('manifest.json'))
except FileNotFoundError:
    manifest = {'files': {}}
entries = manifest['files']
for name in files:
    data = open(name, 'rb').read()
    entries[name] = {
        'recipe': 'gen_' + name.replace('.', '_').replace('-', '_'),
        'size': len(data),
        'sha256': hashlib.sha256(data).hexdigest(),
        'values': {},
    }
for line in open(values_path):
    name, key, kind, val = line.rstrip('\n').split('\t')
    try:
        val = int(val)
    except ValueError:
        pass
    entries[name]['values'][key] = {'kind': kind, 'value': val}
for name in list(entries):
    if not os.path.exists(name):
        del entries[name]
with open('manifest.json', 'w') as out:
    json.dump(manifest, out, indent=2, sort_keys=True)
    out.write('\n')
PY2
}

# Rebuilds every file in a temporary copy of this folder and lists the files
# (and manifest lines) that come out different from the committed ones.
check() {
  CHECK_DIR=$(mktemp -d)
  trap 'rm -rf "$CHECK_DIR"' EXIT
  local tmp="$CHECK_DIR"
  cp generate.sh "$tmp/"
  (cd "$tmp" && ORBELLE_SOURCE_ROOT="$SOURCE_ROOT" ./generate.sh >/dev/null)
  local status=0 f
  for f in "${ALL[@]}" manifest.json ffref/*.ffref; do
    if ! cmp -s "$f" "$tmp/$f"; then
      echo "differs: $f"
      status=1
    fi
  done
  [[ $status -ne 0 ]] && diff -u manifest.json "$tmp/manifest.json" || true
  [[ $status -eq 0 ]] && echo "generate.sh --check: every file rebuilds identically"
  return $status
}

# The playback benchmark's inputs, made at benchmark time into DIR and never
# committed: 10 s of 1280x720 at 30 fps, H.264 with AAC in MP4 and VP9 with
# Opus in WebM.
benchmark_files() {
  local dir="$1"
  mkdir -p "$dir"
  local source=(-f lavfi -i "testsrc2=size=1280x720:rate=30:duration=10"
                -f lavfi -i "sine=f=440:r=48000:d=10")
  ffmpeg_quiet "${source[@]}" -c:v libx264 -preset veryfast -b:v 2M -threads 1 \
    -c:a aac -b:a 128k "${BITEXACT[@]}" "$dir/bench-1280x720-h264-aac.mp4"
  ffmpeg_quiet "${source[@]}" -pix_fmt yuv420p -c:v libvpx-vp9 -deadline realtime -cpu-used 8 \
    -b:v 2M -row-mt 1 -c:a libopus -b:a 128k "${BITEXACT[@]}" "$dir/bench-1280x720-vp9-opus.webm"
}

main() {
  if [[ "${1:-}" == --check ]]; then
    check
    return
  fi
  if [[ "${1:-}" == --references ]]; then
    shift
    local f
    for f in "${@:-${ALL[@]}}"; do record_refs "$f"; done
    return
  fi
  if [[ "${1:-}" == --benchmark-files ]]; then
    benchmark_files "${2:?a directory}"
    return
  fi
  local files=("$@")
  [[ ${#files[@]} -eq 0 ]] && files=("${ALL[@]}")
  build_tools
  VALUES_FILE=$(mktemp)
  trap 'rm -f "$VALUES_FILE"' EXIT
  for f in "${files[@]}"; do
    local fn="gen_${f//[.-]/_}"
    if ! declare -F "$fn" >/dev/null; then
      echo "generate.sh: no recipe for $f" >&2
      exit 1
    fi
    "$fn"
    record_refs "$f"
    echo "generated $f ($(stat -c %s "$f") bytes)"
  done
  write_manifest "${files[@]}"
}

# --- Decoder sample formats ---------------------------------------------
# 24-bit ALAC, which FFmpeg decodes to planar 32-bit, and ffmpeg's own float
# decoding of it (interleaved f32le) for the decoder test to compare with.
gen_sfx_alac_s24_m4a() {
  ffmpeg_quiet -f lavfi \
    -i "aevalsrc=0.9*sin(2*PI*440*t)|-0.7*sin(2*PI*660*t):s=44100:d=0.1" \
    -c:a alac -sample_fmt s32p "${BITEXACT[@]}" sfx-alac-s24.m4a
  expect sfx-alac-s24.m4a sample_fmt s32p "$(stream_field sfx-alac-s24.m4a a:0 sample_fmt)"
  expect sfx-alac-s24.m4a bits_per_raw_sample 24 \
    "$(stream_field sfx-alac-s24.m4a a:0 bits_per_raw_sample)"
}
gen_sfx_alac_s24_f32le() {
  ffmpeg_quiet -i sfx-alac-s24.m4a -f f32le -c:a pcm_f32le sfx-alac-s24.f32le
}
# H.264 whose SPS crops 8 columns at the left, 6 rows at the top, 8 at the
# right and 2 at the bottom of an 80x64 picture; ffmpeg's framemd5 of its
# cropped pictures beside it.
gen_h264_crop_left_top_mp4() {
  ffmpeg_quiet -f lavfi -i testsrc=size=80x64:rate=25:duration=0.2 -c:v libx264 \
    -preset veryfast -pix_fmt yuv420p -threads 1 \
    -bsf:v h264_metadata=crop_left=8:crop_top=6:crop_right=8:crop_bottom=2 \
    "${BITEXACT[@]}" h264-crop-left-top.mp4
  value h264-crop-left-top.mp4 crop_left G 8
  value h264-crop-left-top.mp4 crop_top G 6
  value h264-crop-left-top.mp4 width R "$(stream_field h264-crop-left-top.mp4 v:0 width)"
  value h264-crop-left-top.mp4 height R "$(stream_field h264-crop-left-top.mp4 v:0 height)"
}
# Without -flags unaligned ffmpeg keeps its plane pointers aligned and so
# crops less at the left than the stream says.
gen_h264_crop_left_top_framemd5() {
  ffmpeg -nostdin -v error -flags unaligned -i h264-crop-left-top.mp4 -f framemd5 - |
    grep -v '^#' > h264-crop-left-top.framemd5
}
ALL+=(sfx-alac-s24.m4a sfx-alac-s24.f32le h264-crop-left-top.mp4 h264-crop-left-top.framemd5)

# ---------------------------------------------------------------------------
# Timeline files: each stands for one way a file's timestamps go wrong
# (B-frames beside Opus, an MP4 edit list, AAC priming, Ogg Vorbis trims,
# WebM Opus codec delay, an oversized RIFF tag). Their ffref records also
# hold every video packet's time (see record_refs), which the comparison
# with FFmpeg (media/filters/ffmpeg_reference_unittest.cc) checks.
timeline_source() {
  echo -f lavfi -i "testsrc2=size=160x120:rate=$1:duration=$2" \
    -f lavfi -i "sine=f=440:r=$3:d=$2"
}

# H.264 with B-frames beside Opus in MP4: Opus starts before zero, the video
# presentation times are out of decode order.
gen_timeline_h264_bframes_opus_mp4() {
  local f=timeline-h264-bframes-opus.mp4
  ffmpeg_quiet $(timeline_source 30 1 48000) -c:v libx264 -preset veryfast -bf 2 -g 30 -threads 1 \
    "${OPUS[@]}" "${BITEXACT[@]}" "$f"
}

# A stream copy cut half a second in: an edit list, packets before it
# marked discard, both streams starting at 0.
gen_timeline_editlist_mp4() {
  local f=timeline-editlist.mp4 src
  src=$(mktemp --suffix=.mp4)
  ffmpeg_quiet $(timeline_source 25 2 48000) -c:v libx264 -preset veryfast -bf 0 -g 50 -threads 1 \
    -c:a aac -b:a 64k "${BITEXACT[@]}" "$src"
  ffmpeg_quiet -ss 0.5 -i "$src" -c copy "${BITEXACT[@]}" "$f"
  rm -f "$src"
}

# The same cut of VP9 with Opus in MP4.
gen_timeline_editlist_vp9_mp4() {
  local f=timeline-editlist-vp9.mp4 src
  src=$(mktemp --suffix=.mp4)
  ffmpeg_quiet $(timeline_source 25 2 48000) -c:v libvpx-vp9 -deadline realtime -cpu-used 8 \
    -b:v 200k -g 50 -threads 1 "${OPUS[@]}" "${BITEXACT[@]}" "$src"
  ffmpeg_quiet -ss 0.5 -i "$src" -c copy "${BITEXACT[@]}" "$f"
  rm -f "$src"
}

# H.264 with AAC and its 1024 samples of priming, at 48 and 44.1 kHz.
gen_timeline_aac_48000_mp4() {
  local f=timeline-aac-48000.mp4
  ffmpeg_quiet $(timeline_source 30 1 48000) -c:v libx264 -preset veryfast -bf 0 -threads 1 \
    -c:a aac -b:a 64k "${BITEXACT[@]}" "$f"
}
gen_timeline_aac_44100_mp4() {
  local f=timeline-aac-44100.mp4
  ffmpeg_quiet $(timeline_source 30 1 44100) -c:v libx264 -preset veryfast -bf 0 -threads 1 \
    -c:a aac -b:a 64k "${BITEXACT[@]}" "$f"
}

# Vorbis in Ogg: the first packet gives no audio, the last one is trimmed
# at its end.
gen_timeline_vorbis_ogg() {
  local f=timeline-vorbis.ogg
  ffmpeg_quiet -f lavfi -i "sine=f=440:r=44100:d=1" -c:a libvorbis -q:a 2 "${BITEXACT[@]}" "$f"
}

# VP8 and Opus in WebM: Opus's CodecDelay, played from a file and through
# Media Source.
gen_timeline_vp8_opus_webm() {
  local f=timeline-vp8-opus.webm
  ffmpeg_quiet $(timeline_source 30 1 48000) -c:v libvpx -b:v 200k -threads 1 \
    "${OPUS[@]}" "${BITEXACT[@]}" "$f"
}

# 13 KB of 8-bit WAV whose LIST INFO chunk and its one tag claim about 2 GB.
gen_timeline_huge_info_wav() {
  python3 - <<'PY'
import struct
fmt = struct.pack('<HHIIHH', 1, 1, 8000, 8000, 1, 8)
tag = b'INAM' + struct.pack('<I', 0x7ffffff0) + b'bear'
info = b'LIST' + struct.pack('<I', 0x7ffffffc) + b'INFO' + tag
samples = bytes((128 + (i % 32) - 16) & 0xff for i in range(12800))
data = b'data' + struct.pack('<I', len(samples)) + samples
body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + info + data
open('timeline-huge-info.wav', 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
}

ALL+=(timeline-h264-bframes-opus.mp4 timeline-editlist.mp4 timeline-editlist-vp9.mp4
      timeline-aac-48000.mp4 timeline-aac-44100.mp4 timeline-vorbis.ogg timeline-vp8-opus.webm
      timeline-huge-info.wav)

# --- Decoder sample formats without a name of ours -----------------------
# 64-bit float PCM, which FFmpeg decodes to interleaved doubles and our
# decoder reads out as planar float, and ffmpeg's own float decoding of it.
# The samples go beyond float's precision so that the double is used.
# (64-bit integer PCM and planar 8-bit sources have no codec of ours that
# selects their decoder, so they have no fixture here.)
gen_sfx_pcm_f64_wav() {
  ffmpeg_quiet -f lavfi \
    -i "aevalsrc=0.9*sin(2*PI*440*t)+1e-9*sin(2*PI*3*t)|-0.7*sin(2*PI*660*t):s=8000:d=0.1" \
    -c:a pcm_f64le "${BITEXACT[@]}" sfx-pcm-f64.wav
  expect sfx-pcm-f64.wav sample_fmt dbl "$(stream_field sfx-pcm-f64.wav a:0 sample_fmt)"
  expect sfx-pcm-f64.wav codec_name pcm_f64le "$(stream_field sfx-pcm-f64.wav a:0 codec_name)"
}
gen_sfx_pcm_f64_f32le() {
  ffmpeg_quiet -i sfx-pcm-f64.wav -f f32le -c:a pcm_f32le sfx-pcm-f64.f32le
}
ALL+=(sfx-pcm-f64.wav sfx-pcm-f64.f32le)

# VP9 in the sRGB colour space (profile 1): three planes G, B, R and no YUV
# matrix. Lossless, so ffmpeg's own RGB decoding of each frame, recorded as
# rgb24_md5_N, is also exactly the source's. The IVF copy holds the same
# packets for the decoder tests.
readonly VP9_RGB_SOURCE=(-f lavfi -i "testsrc2=size=64x48:rate=5:duration=0.6,format=rgb24")
record_rgb24_frames() {
  local file="$1" n=0 md5
  while read -r md5; do
    value "$file" "rgb24_md5_$n" R "$md5"
    n=$((n + 1))
  done < <(ffmpeg -nostdin -v error -i "$file" -fps_mode passthrough -pix_fmt rgb24 \
             -f framemd5 - | grep -v '^#' | awk -F', *' '{ print $NF }')
  value "$file" frames R "$n"
}
gen_vp9_rgb_webm() {
  local f=vp9-rgb.webm
  ffmpeg_quiet "${VP9_RGB_SOURCE[@]}" -c:v libvpx-vp9 -lossless 1 -deadline good -cpu-used 8 \
    -threads 1 -row-mt 0 -lag-in-frames 0 "${BITEXACT[@]}" "$f"
  expect "$f" pix_fmt gbrp "$(stream_field "$f" v:0 pix_fmt)"
  expect "$f" color_space gbr "$(stream_field "$f" v:0 color_space)"
  value "$f" width R "$(stream_field "$f" v:0 width)"
  value "$f" height R "$(stream_field "$f" v:0 height)"
  record_rgb24_frames "$f"
}
gen_vp9_rgb_ivf() {
  local f=vp9-rgb.ivf
  ffmpeg_quiet -i vp9-rgb.webm -c copy "${BITEXACT[@]}" -f ivf "$f"
  expect_same_packets "$f" vp9-rgb.webm v:0
  value "$f" width R "$(stream_field "$f" v:0 width)"
  value "$f" height R "$(stream_field "$f" v:0 height)"
  record_rgb24_frames "$f"
}
ALL+=(vp9-rgb.webm vp9-rgb.ivf)
# --- Vorbis beside video in Clusters cut by size ---------------------------
# VP9 with a key frame every 60 frames and Vorbis at 32 kHz (blocks of 256
# and 2048 samples, so every packet lasts whole milliseconds), muxed with a
# Cluster size limit: Clusters start between key frames and end on Vorbis
# blocks without a duration. ffprobe's packet durations (milliseconds, one
# per audio packet) and their sum are recorded; the .vorbis file beside it
# holds, as ffprobe reads them, the stream's codec data and then every audio
# packet, each as a 32-bit little-endian size and its bytes.
gen_vp9_vorbis_midgop_clusters_webm() {
  local f=vp9-vorbis-midgop-clusters.webm
  ffmpeg_quiet -f lavfi -i "testsrc=size=96x64:rate=25:duration=3" \
    -f lavfi -i "sine=f=440:r=32000:d=3" -pix_fmt yuv420p -c:v libvpx-vp9 -deadline good \
    -cpu-used 4 -threads 1 -row-mt 0 -b:v 100k -g 60 -c:a libvorbis -q:a 1 \
    -cluster_size_limit 4000 "${BITEXACT[@]}" "$f"
  expect_sample_rate "$f" 32000
  record_webm "$f" a v
  value "$f" video_key_frames R "$(ffprobe_quiet -select_streams v:0 -show_entries packet=flags \
    -of csv=p=0 "$f" | grep -c '^K')"
  local durations
  durations=$(ffprobe_quiet -select_streams a:0 -show_entries packet=duration -of csv=p=0 "$f" |
                paste -sd, -)
  value "$f" audio_packet_durations_ms R "$durations"
  value "$f" audio_packets_duration_ms R "$(tr , '\n' <<< "$durations" | awk '{ s += $1 } END { print s }')"
  expect "$f" audio_time_base 1/1000 "$(stream_field "$f" a:0 time_base)"
}
gen_vp9_vorbis_midgop_clusters_vorbis() {
  local f=vp9-vorbis-midgop-clusters.webm
  ffprobe_quiet -select_streams a:0 -show_streams -show_entries stream=extradata -show_packets \
    -show_entries packet=data -show_data -of json "$f" |
    python3 -c '
import json, struct, sys
info = json.load(sys.stdin)
def data(dump):
    # Lines of "OFFSET: " and 16 bytes in hex, padded to 40 columns.
    return bytes.fromhex("".join(l.split(": ", 1)[1][:40].replace(" ", "")
                                 for l in dump.splitlines() if l.strip()))
records = [data(info["streams"][0]["extradata"])] + [data(p["data"]) for p in info["packets"]]
sys.stdout.buffer.write(b"".join(struct.pack("<I", len(r)) + r for r in records))
' > vp9-vorbis-midgop-clusters.vorbis
  value vp9-vorbis-midgop-clusters.vorbis records R \
    "$(( $(ffprobe_quiet -select_streams a:0 -show_entries packet=size -of csv=p=0 "$f" | wc -l) + 1 ))"
}
ALL+=(vp9-vorbis-midgop-clusters.webm vp9-vorbis-midgop-clusters.vorbis)
# --- Picture sizes whose line sizes FFmpeg's vector code does not divide ---
# Three frames of testsrc2 each, VP9, VP8 and H.264 at sizes whose luma or
# chroma line sizes are no multiple of 32 or 64 (odd ones where the codec
# takes them: H.264 in 4:4:4), for the FFmpeg video decoder's frame by frame
# comparison with the framemd5 of their ffref/ records.
# testsrc2 rounds a YUV picture down to even sides: it draws in RGB here.
align_video() { echo -f lavfi -i "testsrc2=size=$1:rate=25:duration=0.12,format=rgb24"; }
align_vp9() {
  # shellcheck disable=SC2046
  ffmpeg_quiet $(align_video "$1") -c:v libvpx-vp9 -deadline good -cpu-used 4 -threads 1 \
    -b:v 100k -pix_fmt yuv420p "${BITEXACT[@]}" "align-vp9-$1.webm"
  expect_video_size "align-vp9-$1.webm" "${1%x*}" "${1#*x}"
}
align_vp8() {
  # shellcheck disable=SC2046
  ffmpeg_quiet $(align_video "$1") -c:v libvpx -deadline good -cpu-used 4 -threads 1 -b:v 100k \
    -pix_fmt yuv420p "${BITEXACT[@]}" "align-vp8-$1.webm"
  expect_video_size "align-vp8-$1.webm" "${1%x*}" "${1#*x}"
}
align_h264() {
  # shellcheck disable=SC2046
  ffmpeg_quiet $(align_video "$1") -c:v libx264 -preset veryfast -threads 1 -pix_fmt "$2" \
    "${BITEXACT[@]}" "align-h264-$1.mp4"
  expect_video_size "align-h264-$1.mp4" "${1%x*}" "${1#*x}"
}
gen_align_vp9_96x64_webm() { align_vp9 96x64; }
gen_align_vp9_176x144_webm() { align_vp9 176x144; }
gen_align_vp9_200x150_webm() { align_vp9 200x150; }
gen_align_vp9_33x17_webm() { align_vp9 33x17; }
gen_align_vp8_96x64_webm() { align_vp8 96x64; }
gen_align_vp8_176x144_webm() { align_vp8 176x144; }
gen_align_vp8_200x150_webm() { align_vp8 200x150; }
gen_align_vp8_33x17_webm() { align_vp8 33x17; }
gen_align_h264_96x64_mp4() { align_h264 96x64 yuv420p; }
gen_align_h264_176x144_mp4() { align_h264 176x144 yuv420p; }
gen_align_h264_200x150_mp4() { align_h264 200x150 yuv420p; }
gen_align_h264_33x17_mp4() { align_h264 33x17 yuv444p; }
ALL+=(align-vp9-96x64.webm align-vp9-176x144.webm align-vp9-200x150.webm align-vp9-33x17.webm
      align-vp8-96x64.webm align-vp8-176x144.webm align-vp8-200x150.webm align-vp8-33x17.webm
      align-h264-96x64.mp4 align-h264-176x144.mp4 align-h264-200x150.mp4 align-h264-33x17.mp4)
# --- mkvmerge's WebM ----------------------------------------------------------
# VP9 and Vorbis from ffmpeg, remuxed by mkvmerge in its default WebM mode,
# which writes elements newer than our element table: LanguageBCP47 (ID
# 22 B5 9D) in every TrackEntry, counted before the first Cluster (the
# ffmpeg source has none). --no-date and --deterministic only make the file
# reproducible. --disable-lacing keeps one audio frame per block, where
# mkvmerge would lace several; and Vorbis, as mkvmerge puts Opus blocks up
# to 80 ms ahead of the video blocks before them, where the cluster parser
# wants a Cluster's blocks in time order: both are matters of their own.
# ffprobe's packet counts are in the manifest; its ffref record holds
# ffmpeg's frame hashes and decoded sample count.
gen_mkvmerge_vp9_vorbis_webm() {
  local f=mkvmerge-vp9-vorbis.webm src
  src=$(mktemp --suffix=.webm)
  ffmpeg_quiet -f lavfi -i "testsrc=size=64x48:rate=25:duration=2" \
    -f lavfi -i "sine=f=440:r=48000:d=2" -ac 1 -pix_fmt yuv420p -c:v libvpx-vp9 \
    -deadline good -cpu-used 4 -threads 1 -row-mt 0 -b:v 60k -g 25 -c:a libvorbis -q:a 1 \
    "${BITEXACT[@]}" "$src"
  [[ "$(language_bcp47_count "$src")" == 0 ]] ||
    { echo "generate.sh: ffmpeg now writes LanguageBCP47" >&2; exit 1; }
  mkvmerge --quiet --webm --no-date --deterministic 1 --disable-lacing -o "$f" "$src"
  rm -f "$src"
  expect "$f" track_language_bcp47_elements 2 "$(language_bcp47_count "$f")"
  expect_video_size "$f" 64 48
  expect_sample_rate "$f" 48000
  record_clip "$f" a v
}
# LanguageBCP47 IDs in the bytes before the first Cluster.
language_bcp47_count() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
head = data[:data.find(b'\x1f\x43\xb6\x75')]
print(head.count(b'\x22\xb5\x9d'))
PY
}
ALL+=(mkvmerge-vp9-vorbis.webm)
# --- Encrypted twins of trimmed audio ----------------------------------------
# Encrypted copies of audio whose decoded output is cut: Opus whose last
# packet the muxer trims (DiscardPadding), and AAC long enough for an append
# window of [2 s, 6 s) that cuts frames at both edges and leaves a preroll
# frame before the first. Decrypted, each must decode to exactly what its
# clear twin decodes to; the twin's ffref record says what that is.
gen_bear_opus_end_trimming_enc_a_webm() {
  webm_encrypted bear-opus-end-trimming.webm bear-opus-end-trimming_enc-a.webm
}
# Mono at a low rate to stay small; fragments of 0.5 s, as cenc_mp4 makes.
gen_sine_aac_6500ms_a_frag_mp4() {
  ffmpeg_quiet -f lavfi -i "sine=f=440:r=44100:d=6.5" -ac 1 -c:a aac -b:a 24k \
    -movflags +empty_moov+default_base_moof+skip_trailer -frag_duration 500000 "${BITEXACT[@]}" \
    sine-aac-6500ms-a_frag.mp4
  expect_sample_rate sine-aac-6500ms-a_frag.mp4 44100
  record_mp4 sine-aac-6500ms-a_frag.mp4 a
  # What ffmpeg decodes of [2 s, 6 s) when, as behind an append window, it
  # starts fresh on the frame before the one that holds 2 s: that frame's
  # output and the lead-in to 2 s dropped. (The decoder carries state from
  # frame to frame, so this differs from the span of a whole-clip decode.)
  local window
  window=$(ffmpeg_quiet -i sine-aac-6500ms-a_frag.mp4 -c copy -f adts - | python3 -c '
import hashlib, subprocess, sys
data, frames, pos = sys.stdin.buffer.read(), [], 0
while pos < len(data):
    size = (data[pos + 3] & 3) << 11 | data[pos + 4] << 3 | data[pos + 5] >> 5
    frames.append(data[pos:pos + size])
    pos += size
start, end, first = 88200, 264600, 88200 // 1024 - 1
pcm = subprocess.run(["ffmpeg", "-v", "error", "-f", "aac", "-i", "-", "-c:a", "pcm_f32le",
                      "-f", "f32le", "-"], input=b"".join(frames[first:]),
                     capture_output=True, check=True).stdout
span = pcm[(start - first * 1024) * 4:(end - first * 1024) * 4]
assert len(span) == (end - start) * 4
print(len(span) // 4, hashlib.md5(span).hexdigest())')
  value sine-aac-6500ms-a_frag.mp4 window_2s_6s_samples R "${window% *}"
  value sine-aac-6500ms-a_frag.mp4 window_2s_6s_f32le_md5 R "${window#* }"
}
gen_sine_aac_6500ms_a_frag_cenc_mp4() {
  cenc_mp4 sine-aac-6500ms-a_frag-cenc.mp4 sine-aac-6500ms-a_frag.mp4 a aux-info-in-mdat
}
ALL+=(bear-opus-end-trimming_enc-a.webm sine-aac-6500ms-a_frag.mp4 sine-aac-6500ms-a_frag-cenc.mp4)

# --- Vorbis in short and encrypted Clusters ---------------------------------
# VP9 with a key frame every 60 frames and Vorbis at 48 kHz (packets of
# 21.33 ms on millisecond timestamps), in Clusters of a third of a second
# that start between key frames; and twins of it with the Vorbis track
# encrypted, the video clear or encrypted too. A Cluster's last Vorbis block
# has no duration, and an encrypted one cannot be read for it. Then Vorbis
# alone and beside VP8 in Clusters of 30 ms: one or two Vorbis blocks each.
# ffprobe's packets and ffmpeg's decoded samples are in their ffref/ records
# (an encrypted twin is held to its clear twin's).
gen_vp9_vorbis_48k_clusters_webm() {
  local f=vp9-vorbis-48k-clusters.webm
  ffmpeg_quiet -f lavfi -i "testsrc=size=64x48:rate=25:duration=3" \
    -f lavfi -i "sine=f=440:r=48000:d=3" -pix_fmt yuv420p -c:v libvpx-vp9 -deadline good \
    -cpu-used 4 -threads 1 -row-mt 0 -b:v 50k -g 60 -c:a libvorbis -q:a 1 \
    -cluster_time_limit 333 "${BITEXACT[@]}" "$f"
  expect_sample_rate "$f" 48000
  record_webm "$f" a v
  value "$f" video_key_frames R "$(ffprobe_quiet -select_streams v:0 -show_entries packet=flags \
    -of csv=p=0 "$f" | grep -c '^K')"
}
gen_vp9_vorbis_48k_clusters_enc_av_webm() {
  webm_encrypted vp9-vorbis-48k-clusters.webm vp9-vorbis-48k-clusters_enc-av.webm
}
# A twin of a clip with video whose audio track alone is encrypted: the
# video track stays as it was, no ContentEncodings, no signal bytes.
webm_audio_encrypted() {
  local clear="$1" f="$2"
  webm_writer remux "$clear" "$f" --encrypt=audio
  check_webm_decrypts "$f" "$clear" a
  # Probing tries to read the encrypted Vorbis headers: keep its complaints
  # out.
  if [[ "$(ffmpeg -nostdin -v fatal -i "$f" -map 0:v:0 -c copy -copyts -f framemd5 - |
           grep -v '^#' | cut -d, -f3,5,6)" != "$(stream_packet_hashes "$clear" v:0)" ]]; then
    echo "generate.sh: the video packets of $f differ from those of $clear" >&2
    exit 1
  fi
  FFPROBE_LOGLEVEL=fatal record_webm "$f" a v
  value "$f" key_id_hex G "$TEST_KEY_ID_HEX"
}
gen_vp9_vorbis_48k_clusters_enc_a_webm() {
  webm_audio_encrypted vp9-vorbis-48k-clusters.webm vp9-vorbis-48k-clusters_enc-a.webm
}
gen_vorbis_30ms_clusters_webm() {
  local f=vorbis-30ms-clusters.webm
  ffmpeg_quiet -f lavfi -i "sine=f=440:r=48000:d=2" -c:a libvorbis -q:a 1 \
    -cluster_time_limit 30 "${BITEXACT[@]}" "$f"
  expect_sample_rate "$f" 48000
  record_webm "$f" a
}
gen_vp8_vorbis_30ms_clusters_webm() {
  local f=vp8-vorbis-30ms-clusters.webm
  ffmpeg_quiet -f lavfi -i "testsrc=size=64x48:rate=25:duration=2" \
    -f lavfi -i "sine=f=440:r=48000:d=2" -pix_fmt yuv420p -c:v libvpx -deadline good \
    -cpu-used 4 -threads 1 -b:v 50k -c:a libvorbis -q:a 1 -cluster_time_limit 30 \
    "${BITEXACT[@]}" "$f"
  expect_sample_rate "$f" 48000
  record_webm "$f" a v
}
ALL+=(vp9-vorbis-48k-clusters.webm vp9-vorbis-48k-clusters_enc-av.webm
      vp9-vorbis-48k-clusters_enc-a.webm vorbis-30ms-clusters.webm vp8-vorbis-30ms-clusters.webm)

# --- Encrypted Vorbis in Clusters that start on key frames -------------------
# VP9 with a key frame every 15 frames (600 ms) and 48 kHz Vorbis, remuxed by
# mkvmerge, which starts every Cluster on a video key frame; and its twin
# with the Vorbis track encrypted. The last Vorbis block of each Cluster
# reaches past the next Cluster's key frame; the encrypted one cannot be read
# for its duration. The pts (ms) of the Vorbis packets around Cluster 1's
# start, as ffprobe reads them, are recorded.
gen_vp9_vorbis_48k_keyclusters_webm() {
  local f=vp9-vorbis-48k-keyclusters.webm src
  src=$(mktemp --suffix=.webm)
  ffmpeg_quiet -f lavfi -i "testsrc=size=64x48:rate=25:duration=2" \
    -f lavfi -i "sine=f=440:r=48000:d=2" -ac 1 -pix_fmt yuv420p -c:v libvpx-vp9 \
    -deadline good -cpu-used 4 -threads 1 -row-mt 0 -b:v 40k -g 15 -c:a libvorbis -q:a 1 \
    "${BITEXACT[@]}" "$src"
  mkvmerge --quiet --webm --no-date --deterministic 1 --disable-lacing -o "$f" "$src"
  rm -f "$src"
  expect_sample_rate "$f" 48000
  record_webm "$f" a v
  local cluster_ms
  cluster_ms=$(webm_layout "$f" | awk '$1 == "cluster_1_time_ms" { print $2 }')
  # Cluster 1 starts on a key frame.
  expect "$f" cluster_1_video_key_frame 1 "$(ffprobe_quiet -select_streams v:0 \
    -show_entries packet=pts_time,flags -of csv=p=0 "$f" |
    awk -F, -v t="$cluster_ms" '$1 * 1000 + 0.5 >= t { print ($2 ~ /K/) ? 1 : 0; exit }')"
  local around
  around=$(ffprobe_quiet -select_streams a:0 -show_entries packet=pts_time -of csv=p=0 "$f" |
    awk -v t="$cluster_ms" '{ ms = int($1 * 1000 + 0.5) }
      ms < t { last = ms } ms >= t { print last, ms; exit }')
  value "$f" audio_before_cluster_1_pts_ms R "${around% *}"
  value "$f" audio_after_cluster_1_pts_ms R "${around#* }"
}
gen_vp9_vorbis_48k_keyclusters_enc_a_webm() {
  webm_audio_encrypted vp9-vorbis-48k-keyclusters.webm vp9-vorbis-48k-keyclusters_enc-a.webm
}
ALL+=(vp9-vorbis-48k-keyclusters.webm vp9-vorbis-48k-keyclusters_enc-a.webm)

# --- Blocks whose duration nobody wrote --------------------------------------
# Shapes where a block's duration is neither written nor readable from its
# packet until the next block's timestamp: one or two blocks in the first
# Clusters, encrypted packets, rates whose packets are not whole
# milliseconds, and a muxer that leaves default-valued elements out. Each
# file's ffref/ record holds ffprobe's packets and ffmpeg's decoded samples
# (an encrypted twin is held to its clear twin's).
#
# mkvmerge's one-block Clusters (--cluster-length 1) of 44.1 kHz Vorbis from
# ffmpeg: mkvmerge stamps the second packet 64 samples after the first
# (ffmpeg 128). Alone for a second, and beside VP8 for two.
mkvmerge_one_block_clusters() {
  local f="$1" src; shift
  src=$(mktemp --suffix=.webm)
  ffmpeg_quiet "$@" "${BITEXACT[@]}" "$src"
  mkvmerge --quiet --webm --no-date --deterministic 1 --disable-lacing --cluster-length 1 \
    -o "$f" "$src"
  rm -f "$src"
  expect_sample_rate "$f" 44100
}
gen_mkvmerge_vorbis_1block_clusters_webm() {
  local f=mkvmerge-vorbis-1block-clusters.webm
  mkvmerge_one_block_clusters "$f" -f lavfi -i "sine=f=600:r=44100:d=1" -c:a libvorbis
  record_webm "$f" a
}
gen_mkvmerge_vp8_vorbis_1block_clusters_webm() {
  local f=mkvmerge-vp8-vorbis-1block-clusters.webm
  mkvmerge_one_block_clusters "$f" -f lavfi -i "testsrc=size=64x48:rate=25:duration=2" \
    -f lavfi -i "sine=f=600:r=44100:d=2" -pix_fmt yuv420p -c:v libvpx -deadline good \
    -cpu-used 4 -threads 1 -b:v 20k -crf 60 -c:a libvorbis
  record_webm "$f" a v
}
# Opus at 48 kHz in Clusters of 10 ms, one block each: frames of 20 ms, and
# of 60 ms; twins with the track encrypted, whose packets cannot be read for
# their durations.
opus_10ms_clusters() {
  local f="$1"; shift
  ffmpeg_quiet -f lavfi -i "sine=f=600:r=48000:d=1" -c:a libopus -b:a 24k "$@" \
    -cluster_time_limit 10 "${BITEXACT[@]}" "$f"
  expect_sample_rate "$f" 48000
  record_webm "$f" a
}
gen_opus_10ms_clusters_webm() { opus_10ms_clusters opus-10ms-clusters.webm; }
gen_opus_10ms_clusters_enc_a_webm() {
  webm_encrypted opus-10ms-clusters.webm opus-10ms-clusters_enc-a.webm
}
gen_opus_60ms_frames_10ms_clusters_webm() {
  opus_10ms_clusters opus-60ms-frames-10ms-clusters.webm -frame_duration 60
}
gen_opus_60ms_frames_10ms_clusters_enc_a_webm() {
  webm_encrypted opus-60ms-frames-10ms-clusters.webm opus-60ms-frames-10ms-clusters_enc-a.webm
}
# Vorbis at 44.1 kHz stereo and the highest quality, whose first Clusters
# of 30 ms hold one short block each; and VP8 with 32 kHz mono Vorbis in
# Clusters of 10 ms. Twins with the Vorbis track encrypted.
gen_vorbis_44k_stereo_q10_30ms_clusters_webm() {
  local f=vorbis-44k-stereo-q10-30ms-clusters.webm
  ffmpeg_quiet -f lavfi -i "sine=f=600:r=44100:d=1" -ac 2 -c:a libvorbis -q:a 10 \
    -cluster_time_limit 30 "${BITEXACT[@]}" "$f"
  expect_sample_rate "$f" 44100
  expect "$f" channels 2 "$(stream_field "$f" a:0 channels)"
  record_webm "$f" a
}
gen_vorbis_44k_stereo_q10_30ms_clusters_enc_a_webm() {
  webm_encrypted vorbis-44k-stereo-q10-30ms-clusters.webm \
    vorbis-44k-stereo-q10-30ms-clusters_enc-a.webm
}
gen_vp8_vorbis_32k_10ms_clusters_webm() {
  local f=vp8-vorbis-32k-10ms-clusters.webm
  ffmpeg_quiet -f lavfi -i "testsrc=size=64x48:rate=25:duration=3" \
    -f lavfi -i "sine=f=600:r=32000:d=3" -pix_fmt yuv420p -c:v libvpx -deadline good \
    -cpu-used 4 -threads 1 -b:v 20k -crf 60 -c:a libvorbis -cluster_time_limit 10 \
    "${BITEXACT[@]}" "$f"
  expect_sample_rate "$f" 32000
  record_webm "$f" a v
}
gen_vp8_vorbis_32k_10ms_clusters_enc_a_webm() {
  webm_audio_encrypted vp8-vorbis-32k-10ms-clusters.webm vp8-vorbis-32k-10ms-clusters_enc-a.webm
}
# Mono Vorbis in Clusters of 30 ms at 96 kHz, whose packets (10,667 us for
# 1,024 samples) are no whole number of milliseconds, with its encrypted
# twin, and at 11.025 kHz; 3 s each, for append windows inside.
vorbis_30ms_clusters() {
  local f="$1" rate="$2"
  ffmpeg_quiet -f lavfi -i "sine=f=600:r=$rate:d=3" -c:a libvorbis -q:a 1 \
    -cluster_time_limit 30 "${BITEXACT[@]}" "$f"
  expect_sample_rate "$f" "$rate"
  record_webm "$f" a
}
gen_vorbis_96k_30ms_clusters_webm() { vorbis_30ms_clusters vorbis-96k-30ms-clusters.webm 96000; }
gen_vorbis_96k_30ms_clusters_enc_a_webm() {
  webm_encrypted vorbis-96k-30ms-clusters.webm vorbis-96k-30ms-clusters_enc-a.webm
}
gen_vorbis_11k_30ms_clusters_webm() { vorbis_30ms_clusters vorbis-11k-30ms-clusters.webm 11025; }
# GStreamer's WebM muxer writes an empty Audio element for 8 kHz mono, the
# values Matroska gives a left-out SamplingFrequency and Channels. The
# creation time and the TrackUID, which the muxer draws at
# random, are fixed so the file is reproducible.
gen_gstreamer_vorbis_8k_mono_webm() {
  local f=gstreamer-vorbis-8k-mono.webm
  gst-launch-1.0 -q -e audiotestsrc num-buffers=40 ! audio/x-raw,rate=8000,channels=1 ! \
    audioconvert ! vorbisenc ! webmmux creation-time=2026-01-01T00:00:00Z ! \
    filesink location="$f" >/dev/null
  first_track_entry "$f" fix-uid
  expect "$f" audio_element_bytes 0 "$(first_track_entry "$f" audio-bytes)"
  expect_sample_rate "$f" 8000
  expect "$f" channels 1 "$(stream_field "$f" a:0 channels)"
  record_webm "$f" a
}
# Our EBML walk to the first TrackEntry: "fix-uid" sets its 8-byte TrackUID
# to 1, "audio-bytes" prints the payload size of its Audio element (E1).
first_track_entry() {
  python3 - "$1" "$2" <<'PY'
import sys
path, mode = sys.argv[1:]
data = bytearray(open(path, 'rb').read())

def vint(pos):
    length = next(n for n in range(1, 9) if data[pos] & (0x80 >> (n - 1)))
    value = data[pos] & (0xFF >> length)
    for b in data[pos + 1:pos + length]:
        value = value << 8 | b
    return value, length

def children(pos, end):
    while pos < end:
        id_len = next(n for n in range(1, 5) if data[pos] & (0x80 >> (n - 1)))
        size, size_len = vint(pos + id_len)
        body = pos + id_len + size_len
        yield bytes(data[pos:pos + id_len]), body, min(body + size, len(data))
        pos = body + size

def child(eid, pos, end):
    return next((b, e) for i, b, e in children(pos, end) if i == eid)

segment = child(b'\x18\x53\x80\x67', 0, len(data))
tracks = child(b'\x16\x54\xae\x6b', *segment)
entry = child(b'\xae', *tracks)
if mode == 'fix-uid':
    body, end = child(b'\x73\xc5', *entry)
    assert end - body == 8
    data[body:end] = (1).to_bytes(8, 'big')
    open(path, 'wb').write(data)
else:
    body, end = child(b'\xe1', *entry)
    print(end - body)
PY
}
ALL+=(mkvmerge-vorbis-1block-clusters.webm mkvmerge-vp8-vorbis-1block-clusters.webm
      opus-10ms-clusters.webm opus-10ms-clusters_enc-a.webm
      opus-60ms-frames-10ms-clusters.webm opus-60ms-frames-10ms-clusters_enc-a.webm
      vorbis-44k-stereo-q10-30ms-clusters.webm vorbis-44k-stereo-q10-30ms-clusters_enc-a.webm
      vp8-vorbis-32k-10ms-clusters.webm vp8-vorbis-32k-10ms-clusters_enc-a.webm
      vorbis-96k-30ms-clusters.webm vorbis-96k-30ms-clusters_enc-a.webm
      vorbis-11k-30ms-clusters.webm gstreamer-vorbis-8k-mono.webm)

main "$@"
