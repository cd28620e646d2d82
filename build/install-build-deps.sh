#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Safe to run
# again: it does nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev python3
  libavcodec-dev libavformat-dev libavutil-dev ffmpeg
  # mkvmerge, a muxer media/test/data/generate.sh remuxes with, and
  # GStreamer, whose WebM muxer it writes a file with.
  mkvtoolnix gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libvpx-dev libopus-dev libyuv-dev
  libicu-dev libssl-dev libprotobuf-dev protobuf-compiler
  libxml2-dev libevent-dev libharfbuzz-dev
  libcairo2-dev libpixman-1-dev libfontconfig-dev libfreetype-dev fonts-dejavu-core
  zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  # The Objective-C++ code, built against GNUstep with GCC's runtime.
  gobjc++ gnustep-make libgnustep-base-dev libgnustep-gui-dev gnustep-back0.29-cairo
  # A virtual display for the window tests.
  xvfb xauth
)
if [[ "${1:-}" == "--benchmarks" ]]; then
  # Peers measured beside our own code; never linked into the library.
  packages+=(rapidjson-dev nlohmann-json3-dev libdouble-conversion-dev
             libcurl4-openssl-dev liburiparser-dev libboost-dev)
  # Peers of the parser and message-pipe benchmarks.
  packages+=(libmagic-dev libjpeg62-turbo-dev libzmq3-dev)
  # Audio peers: resamplers and time stretchers.
  packages+=(libspeexdsp-dev libsamplerate0-dev libsoxr-dev libsoundtouch-dev
             librubberband-dev)
  # Peers of the whole-file playback benchmark.
  packages+=(gstreamer1.0-libav)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
