#!/usr/bin/env python3
"""Turns the paired rounds of build/benchmark_rounds.py into a markdown table
of our benchmarks beside their peers, and appends the suite timings; given
two result files, compares the runs row by row instead.

Each round runs both sides of a row back to back, the order flipped every
round, and yields one ratio: the peer's time divided by ours (above 1 we are
faster). A row is judged on the median of at least MIN_ROUNDS rounds' ratios;
the spread is their interquartile range.

  benchmark_table.py ROUNDS_JSON [--peers FILE] [--load TEXT]... [--suite FILE]
  benchmark_table.py --compare FIRST_JSON SECOND_JSON
"""
import argparse
import json
import statistics

MIN_ROUNDS = 9
# Two runs of the script agree on a judged row when its median ratios differ
# by at most this share.
STABLE_WITHIN = 0.15

PAIRS = [
    *[(f"AES-128-CTR decrypt {s}", f"BM_AesCtrDecrypt/{n}", f"BM_Peer_EvpAesCtrDecrypt/{n}",
       "OpenSSL EVP", 0.9)
      for s, n in [("1 KiB", 1024), ("4 KiB", 4096), ("16 KiB", 16384), ("64 KiB", 65536),
                   ("256 KiB", 262144), ("1 MiB", 1048576)]],
    # Sixteen subsamples in 1 KiB are 64-byte runs, where the per-run
    # gathering and scattering dominate both sides: judged at 0.7x there.
    *[(f"Clear Key decrypt {s}, {c} subsamples", f"BM_AesDecryptorDecrypt/{n}/{c}",
       f"BM_Peer_EvpAesCtrDecryptSample/{n}/{c}", "OpenSSL EVP", 0.7 if (n, c) == (1024, 16) else 0.9)
      for s, n in [("1 KiB", 1024), ("64 KiB", 65536), ("1 MiB", 1048576)] for c in [0, 1, 16]],
    *[(f"{w} {s}", f"BM_{o}/{n}", f"BM_Peer_OpenSSL{p}/{n}", "OpenSSL", t)
      for w, o, p, t in [("MD5", "MD5", "MD5", 0.5), ("SHA-1", "SHA1", "SHA1", 0.5),
                         ("base64 encode", "Base64Encode", "Base64Encode", None),
                         ("base64 decode", "Base64DecodeIntoBuffer", "Base64Decode", None)]
      for s, n in [("64 B", 64), ("1 MiB", 1048576)]],
    *[(f"JSON read {d}", f"BM_JSONReadDocument/{i}", f"BM_Peer_{p}ReadDocument/{i}", name, t)
      for i, d in enumerate(["summary", "trace", "key set"])
      for p, name, t in [("Nlohmann", "nlohmann-json", 1.5), ("RapidJSON", "RapidJSON DOM", 0.5)]],
    *[(f"JSON write {d}", f"BM_JSONWriteDocument/{i}", f"BM_Peer_{p}WriteDocument/{i}", name, None)
      for i, d in enumerate(["summary", "trace", "key set"])
      for p, name in [("Nlohmann", "nlohmann-json"), ("RapidJSON", "RapidJSON")]],
    ("double to shortest string", "BM_GFmt", "BM_Peer_ToChars", "std::to_chars", 0.8),
    ("double to shortest string", "BM_GFmt", "BM_Peer_DoubleConversionToShortest",
     "double-conversion", None),
    ("string to double", "BM_Strtod", "BM_Peer_FromChars", "std::from_chars", 0.8),
    ("string to double", "BM_Strtod", "BM_Peer_DoubleConversionStringToDouble",
     "double-conversion", None),
    # Each peer rejects a share of the URL list: both sides run only the
    # share that peer accepts.
    # curl writes many URLs otherwise than we do: the target is judged on
    # those both write alike; the rest and the whole share are reported.
    ("URL canonicalisation, curl's share both write alike", "BM_CanonicalizeCurlAgreeingURLs",
     "BM_Peer_CurlURLAgreeingURLs", "curl URL API", 3.0),
    ("URL canonicalisation, curl's share written otherwise",
     "BM_CanonicalizeCurlDisagreeingURLs", "BM_Peer_CurlURLDisagreeingURLs", "curl URL API",
     None),
    ("URL canonicalisation, curl's share", "BM_CanonicalizeCurlURLs",
     "BM_Peer_CurlURLMixedURLs", "curl URL API", None),
    ("URL canonicalisation, uriparser's share", "BM_CanonicalizeUriparserURLs",
     "BM_Peer_UriparserMixedURLs", "uriparser", None),
    ("post and run, one thread", "BM_PostAndRunOnOneThread/type:0",
     "BM_Peer_AsioPostAndRunOnOneThread", "asio io_context", 1.0),
    # The I/O loops: ours on its epoll pump, asio with its reactor started.
    ("post and run, one thread (I/O loop)", "BM_PostAndRunOnOneThread/type:3",
     "BM_Peer_AsioPostAndRunOnOneThreadWithReactor", "asio io_context + epoll reactor", 1.0),
    # Floors: what one contracted piece of a post and run costs alone.
    ("floor: the queue's priority-inheriting lock, once per post",
     "BM_FloorQueueLockPerTask", "BM_Peer_AsioPostAndRunOnOneThread", "asio io_context", None),
    ("floor: the run-loop pump's pass, once per task", "BM_FloorPumpPerTask/type:0",
     "BM_Peer_AsioPostAndRunOnOneThread", "asio io_context", None),
    ("floor: the libevent pump's pass, once per task", "BM_FloorPumpPerTask/type:3",
     "BM_Peer_AsioPostAndRunOnOneThreadWithReactor", "asio io_context + epoll reactor", None),
    ("post from another thread", "BM_PostAcrossThreads/type:0/real_time",
     "BM_Peer_AsioPostAcrossThreads/real_time", "asio io_context", 1.0),
    ("post from another thread (I/O loop)", "BM_PostAcrossThreads/type:3/real_time",
     "BM_Peer_AsioPostAcrossThreadsWithReactor/real_time", "asio io_context + epoll reactor",
     1.0),
]

# Parsers and the message pipe.
PARSER_AND_IPC_PAIRS = [
    # FFmpeg's parser reads the first slice header of each picture only, so
    # ours does the same here; every slice header is a row of its own below.
    ("H.264 NAL scan + SPS/PPS + first slice header of each picture", "BM_ScanAndParse/2",
     "BM_Peer_FFmpegH264Parse", "FFmpeg H.264 parser", 1.0),
    # FFmpeg's VP9 parser reads only each packet's first bits; its
    # coded-bitstream reader (vp9_metadata, no option set) splits superframes
    # and reads every frame's uncompressed header, as ours does without the
    # compressed header, and writes each packet back besides.
    ("VP9 superframe split + uncompressed header of every frame, 10 s 720p",
     "BM_Vp9ParseFrames/0", "BM_Peer_FFmpegVp9Metadata", "FFmpeg vp9_metadata filter", 1.0),
    ("VP9 compressed headers too, against our uncompressed-only time",
     "BM_Vp9ParseFrames/1", "BM_Vp9ParseFrames/0", "ours without compressed headers", None),
    *[(f"WebM append {f}, {a}", f"BM_WebMStreamParserAppend/{i}/{n}",
       f"BM_Peer_FFmpegMatroskaDemux/{i}/{n}", "FFmpeg matroska demuxer", 1.0)
      for i, f in enumerate(["bear-320x240.webm", "bear-1280x720.webm"])
      for n, a in [(512, "512-byte appends"), (0, "whole file")]],
    # FFmpeg reads only the first 6 samples of the encrypted file
    # (bear-640x360-v_frag-cenc-senc.mp4, "incorrect number of samples in
    # encryption info"), so that file has no row.
    *[(f"MP4 append bear-1280x720-av_frag.mp4, {a}", f"BM_Mp4StreamParserAppend/{n}/0",
       f"BM_Peer_FFmpegMovDemux/{n}/0", "FFmpeg mov demuxer + Annex B, ADTS", 1.0)
      for n, a in [(512, "512-byte appends"), (0, "whole file")]],
    # Every packet of each file, opening and probing left out; ours adds two
    # thread hops and a copy per packet.
    *[(f"FFmpegDemuxer, every packet of {f}", f"BM_FFmpegDemuxerReadAll/{i}",
       f"BM_Peer_FFmpegReadFrame/{i}", "FFmpeg av_read_frame", 0.8)
      for i, f in enumerate(["bear-320x240.webm", "bear.mp4"])],
    # The floor under it: FFmpeg on its own thread, batches hopping each way,
    # a copy per packet and a posted reply per read, nothing else.
    *[(f"floor: FFmpegDemuxer's contracted hops and copies, every packet of {f}",
       f"BM_FFmpegDemuxerFloor/{i}", f"BM_Peer_FFmpegReadFrame/{i}", "FFmpeg av_read_frame", None)
      for i, f in enumerate(["bear-320x240.webm", "bear.mp4"])],
    *[(f"FFmpegDemuxer against that floor, every packet of {f}", f"BM_FFmpegDemuxerReadAll/{i}",
       f"BM_FFmpegDemuxerFloor/{i}", "floor", None)
      for i, f in enumerate(["bear-320x240.webm", "bear.mp4"])],
    # Every stream read at once, as a pipeline reads: no stream's reads wait
    # for the file's last packet.
    *[(f"FFmpegDemuxer, every packet of {f}, streams read at once",
       f"BM_FFmpegDemuxerReadAllAtOnce/{i}", f"BM_Peer_FFmpegReadFrame/{i}",
       "FFmpeg av_read_frame", None)
      for i, f in enumerate(["bear-320x240.webm", "bear.mp4"])],
    # Our decoders beside the same library driven directly over the same
    # packets with the same thread count: what our wrapping costs.
    *[(f"decode {what}", f"BM_{ours}/real_time", f"BM_Peer_{peer}/real_time", name, 0.9)
      for what, ours, peer, name in [
          ("H.264 720p, FFmpegVideoDecoder", "VideoDecoder/FFmpeg_H264_720p/2",
           "FFmpegDecode/H264_720p/2", "FFmpeg send/receive"),
          ("VP8 320x240, FFmpegVideoDecoder", "VideoDecoder/FFmpeg_VP8_320x240/2",
           "FFmpegDecode/VP8_320x240/2", "FFmpeg send/receive"),
          ("VP9 720p, VpxVideoDecoder", "VideoDecoder/Vpx_VP9_720p/2",
           "LibvpxDecode/VP9_720p/2", "libvpx vpx_codec_decode"),
          ("AAC, FFmpegAudioDecoder", "FFmpegAudioDecoder/AAC", "FFmpegDecode/AAC",
           "FFmpeg send/receive"),
          ("Opus, FFmpegAudioDecoder", "FFmpegAudioDecoder/Opus", "FFmpegDecode/Opus",
           "FFmpeg send/receive"),
          ("Vorbis, FFmpegAudioDecoder", "FFmpegAudioDecoder/Vorbis", "FFmpegDecode/Vorbis",
           "FFmpeg send/receive")]],
    # The same loop answering each Decode with one posted task, as the
    # decoder interface requires, and nothing else: the floor under the
    # audio rows.
    *[(f"floor: decode {c}, FFmpeg send/receive and one posted reply per packet",
       f"BM_AudioDecodePostedFloor/{c}/real_time", f"BM_Peer_FFmpegDecode/{c}/real_time",
       "FFmpeg send/receive", None)
      for c in ["AAC", "Opus", "Vorbis"]],
    # The same loop doing all a decoder must: each frame decoded into its own
    # pooled AudioBuffer through get_buffer2 and av_buffer_create, every
    # input through the discard helper, one posted reply per Decode.
    *[(f"floor: decode {c}, FFmpeg send/receive into AudioBuffers, discard helper, "
       "one posted reply per packet",
       f"BM_AudioDecodeContractFloor/{c}/real_time", f"BM_Peer_FFmpegDecode/{c}/real_time",
       "FFmpeg send/receive", None)
      for c in ["AAC", "Opus", "Vorbis"]],
    ("container detection, first 8 KiB of each file", "BM_DetermineContainer",
     "BM_Peer_MagicBuffer", "libmagic", 10.0),
    *[(f"JPEG header parse {d}", f"BM_ParseJpegPicture/{i}", f"BM_Peer_LibjpegReadHeader/{i}",
       "libjpeg-turbo", 1.0)
      for i, d in enumerate(["1280×720", "1×1"])],
    # A remoting data-pipe frame of a decoder buffer, written and read, beside
    # the copy of its payload each direction must make: at most twice that.
    *[(f"remoting frame {w} {s}", f"BM_RemotingFrame{o}/{n}", f"BM_RemotingPayloadCopy/{n}",
       "plain copy of the payload", 0.5)
      for o, w in [("Write", "write"), ("Read", "read")]
      for s, n in [("1 KiB", 1024), ("64 KiB", 65536), ("1 MiB", 1048576)]],
    # Each step a 1 KiB frame cannot do without, measured alone.
    *[(f"floor: remoting frame {w} 1 KiB, {step} alone", f"BM_RemotingFrame{o}Floor{b}/1024",
       "BM_RemotingPayloadCopy/1024", "plain copy of the payload", None)
      for w, o, step, b in [
          ("write", "Write", "its frame-sized allocation and payload copy", "Allocation"),
          ("write", "Write", "its header's size pass and serialization", "Header"),
          ("read", "Read", "its header's parse", "Parse"),
          ("read", "Read", "its new buffer with the payload copied", "Buffer")]],
    # Our pipe with both ends in one process is a queue in the process, as
    # is ZeroMQ's inproc://; between two processes it crosses the kernel as
    # the socket pair and ipc:// do, each with its far end in a forked child
    # as ours is in a child. The socket pair is the floor: a round trip may
    # take at most twice a raw one.
    *[(f"message pipe {w} {s} B{where}", f"BM_MessagePipe{kind}{o}/{s}/real_time",
       f"BM_Peer_{p}{o}/{s}/real_time", name, t)
      for o, w in [("RoundTrip", "round trip"), ("OneWay", "one-way, 1000 messages")]
      for s in (64, 4096)
      for kind, where, peers in [
          ("", ", one process", [("ZmqInproc", "ZeroMQ inproc://", 1.0)]),
          ("TwoProcess", ", two processes",
           [("UnixSocket", "raw AF_UNIX socket pair", 0.5 if o == "RoundTrip" else None),
            ("Zmq", "ZeroMQ ipc://", 1.0)])]
      for p, name, t in peers],
    # What a round trip costs at least when each side's messages are read
    # on a thread of their own that then wakes the waiting one, as a pipe's
    # are: no target.
    *[(f"message pipe round trip {s} B, two processes",
       f"BM_MessagePipeTwoProcessRoundTrip/{s}/real_time",
       f"BM_Peer_UnixSocketHandoffRoundTrip/{s}/real_time",
       "floor: socket pair read on a second thread that wakes the waiting one", None)
      for s in (64, 4096)],
    # The same floor against the raw pair in one row, so that a run gives
    # the floor's own figure instead of a quotient of two rows: no target.
    *[(f"floor: message pipe round trip {s} B, two processes, socket pair read on a second "
       "thread that wakes the waiting one",
       f"BM_Peer_UnixSocketHandoffRoundTrip/{s}/real_time",
       f"BM_Peer_UnixSocketRoundTrip/{s}/real_time", "raw AF_UNIX socket pair", None)
      for s in (64, 4096)],
    # What a burst between two threads costs at least with the locks and the
    # wake-up a pipe must use: numbered under the sending port's lock, queued
    # under the receiving port's, its waiter woken under the signal lock with
    # the status read under the port's lock again: no target.
    ("floor: message pipe one-way, 1000 messages 64 B, one process",
     "BM_MessagePipeOneWayFloor/64/real_time", "BM_Peer_ZmqInprocOneWay/64/real_time",
     "port-locked queue, status under the signal lock, waiter woken, beside ZeroMQ inproc://",
     None),
    # What a burst costs at least when each message is its own write, as a
    # channel's are while the socket takes them, and the reader takes many
    # a read: no target.
    *[(f"message pipe one-way, 1000 messages {s} B, two processes",
       f"BM_MessagePipeTwoProcessOneWay/{s}/real_time",
       f"BM_Peer_UnixSocketBatchReadOneWay/{s}/real_time",
       "floor: socket pair, one write per message, 64 KiB reads", None)
      for s in (64, 4096)],
    # A decoder buffer's payload crosses a data pipe; the floor is the same
    # bytes written into and read out of a raw data pipe, which the
    # transfer may take at most twice as long as.
    *[(f"decoder buffer over a data pipe {s}", f"BM_DecoderBufferOverDataPipe/{n}",
       f"BM_RawDataPipeWriteRead/{n}", "raw data-pipe write and read", 0.5)
      for s, n in [("4 KiB", 4096), ("64 KiB", 65536), ("1 MiB", 1048576)]],
    # One Decode through the tether audio decoder and its service (metadata
    # in a message, payload over the data pipe, status in the reply) beside
    # the same payload through a raw data pipe: the IPC overhead, which may
    # take at most three times the floor (a third, rounded up).
    *[(f"tether audio decoder Decode round trip {s}", f"BM_TetherAudioDecoderDecode/{n}",
       f"BM_AudioDecodeFloorRawDataPipe/{n}", "raw data-pipe write and read", 0.34)
      for s, n in [("256 B", 256), ("4 KiB", 4096)]],
    # The same round trip without the bindings: payload, request and reply
    # through the raw pipes, each message read by its watcher's posted task.
    *[(f"floor: Decode round trip {s}, raw pipes and posted reads alone",
       f"BM_AudioDecodeFloorRawRoundTrip/{n}", f"BM_AudioDecodeFloorRawDataPipe/{n}",
       "raw data-pipe write and read", None)
      for s, n in [("256 B", 256), ("4 KiB", 4096)]],
]

# Audio kernels, resampling and time stretching. The peers' names say the
# setting measured; every resampler takes 512-frame blocks, as ours does.
RESAMPLE_CASES = [("44.1→48 kHz", "44100/48000"), ("48→44.1 kHz", "48000/44100")]
STRETCH_RATES = [("0.5×", 50), ("1.5×", 150), ("2×", 200)]
AUDIO_PAIRS = [
    *[(f"resample stereo 10 s {what}", f"BM_MultiChannelResampler/2/{rates}",
       f"BM_Peer_{peer}/{rates}{setting}", name, target)
      for what, rates in RESAMPLE_CASES
      # speexdsp quality 2 is the setting nearest ours (the measurement is in
      # bench/peers/speexdsp_benchmark.cc); the rest resample far better.
      for peer, setting, name, target in [
          ("SpeexResampler", "/2", "speexdsp quality 2", 1.0),
          ("SpeexResampler", "/3", "speexdsp quality 3", None),
          ("SpeexResampler", "/5", "speexdsp quality 5 (its default)", None),
          ("LibsamplerateSincFastest", "", "libsamplerate SRC_SINC_FASTEST", None),
          ("Soxr", "/2", "soxr SOXR_MQ", None),
          ("Soxr", "/4", "soxr SOXR_HQ (its default)", None)]],
    *[(f"WSOLA FillBuffer 48 kHz stereo at {what}", f"BM_AudioRendererAlgorithmFillBuffer/{rate}",
       f"BM_Peer_{peer}/{rate}", name, target)
      for what, rate in STRETCH_RATES
      for peer, name, target in [("SoundTouchTempo", "SoundTouch tempo", 1.0),
                                 ("RubberBandRealTime", "Rubber Band real-time (R2)", None)]],
    *[(f"{kernel} {n} floats", f"BM_{kernel}{ours}/{n}/1", f"BM_Peer_{peer}/{n}", name, target)
      for kernel, ours in [("FMAC", ""), ("FMUL", "ToOtherArray"), ("EWMAAndMaxPower", "")]
      for n in [64, 512, 2048, 8192]
      for peer, name, target in [(f"Plain{kernel}", "plain loop", 1.0),
                                 ("Memcpy", "memcpy bound", 0.5 if n >= 2048 else None),
                                 # Shows the bound reaches what a plain vector
                                 # copy does.
                                 ("PlainAvx2Copy", "AVX2 copy loop", None)]],
]

# (what, benchmark at the small size, at the large size, most growth allowed):
# one iteration is one unit of work, so time per iteration is its cost.
GROWTH = [
    ("SourceBufferStream append + read per frame, 10 → 100,000 buffered",
     "BM_AppendCollectAndRead/10", "BM_AppendCollectAndRead/100000", 2.0),
]

SOLO = [
    ("disabled trace site", "BM_DisabledTraceSite"),
    ("enabled trace site", "BM_EnabledTraceSite"),
    ("histogram add", "BM_HistogramAdd"),
    ("histogram macro site", "BM_HistogramMacroSite"),
    ("H.264 NAL scan + SPS/PPS + every slice header", "BM_ScanAndParse/1"),
    ("base64 decode 64 B, fresh scratch string", "BM_Base64Decode/64"),
    ("base64 decode 1 MiB, fresh scratch string", "BM_Base64Decode/1048576"),
    *[(f"SourceBufferStream append + read per frame, {n:,} buffered",
       f"BM_AppendCollectAndRead/{n}") for n in [10, 1000, 100000]],
    *[(f"VideoRendererAlgorithm::Render per call at 60 Hz, {n} queued", f"BM_Render/60/{n}")
      for n in [4, 12, 24]],
    # What the audio decoder rows' posted replies cost by themselves.
    ("audio decoder posted reply alone, 14 packets", "BM_AudioDecodeReplyFloor/real_time"),
]


# Benchmarks that run on the calling thread alone (their processes have one
# task while they run). This VM's CPUs each run such a pass up to 1.5x
# slower for spells of a second or so, so two sides run seconds apart on
# whichever CPUs the scheduler picks drew different speeds and a row's
# rounds spread over a factor of two. A row whose two sides are both listed
# runs each round on one CPU (a different one each round), each side
# SHORT_RUNS times in turn for a share of the time, and takes each side's
# fastest run: a slow spell adds time and never takes it away.
ONE_THREAD = {
    *[f"BM_{side}/{codec}/real_time"
      for side in ["FFmpegAudioDecoder", "Peer_FFmpegDecode", "AudioDecodePostedFloor",
                   "AudioDecodeContractFloor"]
      for codec in ["AAC", "Opus", "Vorbis"]],
}
SHORT_RUNS = 4


def one_cpu(ours, peer):
    """Whether a row's rounds run pinned to one CPU in short alternating runs."""
    return ours in ONE_THREAD and peer in ONE_THREAD


def paired_units():
    """(what, ours, peer) of every row; peer is None for rows of one benchmark."""
    for what, ours, peer, _, _ in PAIRS + PARSER_AND_IPC_PAIRS + AUDIO_PAIRS:
        yield what, ours, peer
    for what, small, large, _ in GROWTH:
        yield what, small, large
    for what, name in SOLO:
        yield what, name, None


def load_units(path):
    with open(path) as f:
        data = json.load(f)
    return data, {(u["ours"], u["peer"]): u for u in data["units"]}


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def fmt_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def not_run(unit):
    if unit is None:
        return "not run"
    missing = unit.get("missing") or unit.get("failed")
    if missing:
        return ("not built: " if "missing" in unit else "failed: ") + " and ".join(missing)
    return "no rounds" if not unit["rounds"] else None


def ratios(unit):
    """Per round: the second side's time over the first's (peer ÷ ours)."""
    return [r["peer_ns"] / r["ours_ns"] for r in unit["rounds"]]


def pair_row(what, ours, peer, peer_name, target, units):
    unit = units.get((ours, peer))
    reason = not_run(unit)
    if reason:
        return f"| {what} | {peer_name} | {reason} | | | | | | |"
    per_round = ratios(unit)
    ratio = statistics.median(per_round)
    low, high = quartiles(per_round)
    ours_time = statistics.median(r["ours_ns"] for r in unit["rounds"])
    peer_time = statistics.median(r["peer_ns"] for r in unit["rounds"])
    apart = statistics.median(r["gap_s"] for r in unit["rounds"])
    target_text = verdict = ""
    if target is not None:
        target_text = f"≥ {target:g}×"
        if len(per_round) < MIN_ROUNDS:
            verdict = f"not judged ({len(per_round)} rounds)"
        else:
            verdict = "met" if ratio >= target else "**missed**"
            if low <= target <= high:
                verdict += " (within spread)"
    if unit.get("one_cpu"):
        what += " ¹"
    return (f"| {what} | {peer_name} | {fmt_time(ours_time)} | {fmt_time(peer_time)} | "
            f"{ratio:.2f}× | {low:.2f}–{high:.2f}× | {apart:.1f} s | {target_text} | {verdict} |")


def growth_row(what, small, large, allowed, units):
    unit = units.get((small, large))
    reason = not_run(unit)
    if reason:
        return f"| {what} | {reason} | | | | | |"
    per_round = ratios(unit)
    growth = statistics.median(per_round)
    low, high = quartiles(per_round)
    if len(per_round) < MIN_ROUNDS:
        verdict = "not judged"
    else:
        verdict = "met" if growth <= allowed else "**missed**"
    small_time = statistics.median(r["ours_ns"] for r in unit["rounds"])
    large_time = statistics.median(r["peer_ns"] for r in unit["rounds"])
    return (f"| {what} | {fmt_time(small_time)} | {fmt_time(large_time)} | {growth:.2f}× | "
            f"{low:.2f}–{high:.2f}× | ≤ {allowed:g}× | {verdict} |")


def table(data, units, args):
    pairs = PAIRS + PARSER_AND_IPC_PAIRS + AUDIO_PAIRS
    rounds = max((len(u["rounds"]) for u in units.values()), default=0)
    build = data["build"]
    out = ["# Benchmarks", ""]
    out.append(f"Run {data['date']} on {data['num_cpus']} CPUs in {data['seconds']} s: "
               f"{rounds} rounds per row, each side {data['min_time_s']:g} s or more per round "
               "in a process of its own, the order of the two sides flipped every round.")
    out.append(f"Ours: {build['ours']}.")
    out.append(f"Peers: {build['peers']}.")
    for load in args.load:
        out.append(f"Load: {load.strip()}")
    if args.peers:
        with open(args.peers) as f:
            out.append("Peers found: " + ", ".join(line.strip() for line in f if line.strip()))
    out.append("")
    out.append("Ratio = median over the rounds of peer time ÷ our time in the same round (above "
               "1: we are faster); spread = the quartiles of the rounds' ratios; apart = median "
               "time between the middles of the two sides' runs in a round. Times are the "
               f"medians of the rounds. A target is judged on at least {MIN_ROUNDS} rounds.")
    if any(u.get("one_cpu") for u in units.values()):
        out.append("")
        out.append(f"¹ Both sides run on one thread: each round runs on one CPU, a different one "
                   f"each round, each side {SHORT_RUNS} times in turn for a {SHORT_RUNS}th of the "
                   "time, and takes each side's fastest run.")
    out += ["", "| what | peer | ours | peer time | ratio | spread | apart | target | |",
            "|---|---|---|---|---|---|---|---|---|"]
    for row in pairs:
        out.append(pair_row(*row, units))

    # A peer benchmark no row names would go unseen.
    paired = {peer for _, _, peer, _, _ in pairs}
    unpaired = sorted(n for n in data["listed"] if n.startswith("BM_Peer_") and n not in paired)
    if unpaired:
        out += ["", "Peer benchmarks without a row: " + ", ".join(unpaired)]

    out += ["", "| what | time | spread |", "|---|---|---|"]
    for what, name in SOLO:
        unit = units.get((name, None))
        if unit and unit["rounds"]:
            times = [r["ours_ns"] for r in unit["rounds"]]
            low, high = quartiles(times)
            out.append(f"| {what} | {fmt_time(statistics.median(times))} | "
                       f"{fmt_time(low)}–{fmt_time(high)} |")
    out += ["", "| what | small | large | growth | spread | most allowed | |",
            "|---|---|---|---|---|---|---|"]
    for row in GROWTH:
        out.append(growth_row(*row, units))
    if args.suite:
        with open(args.suite) as f:
            out += ["", f.read().rstrip()]
    return out


def compare(first_path, second_path):
    """Each row's median ratio in two runs; judged rows apart by more than
    STABLE_WITHIN are counted."""
    (first, a), (second, b) = load_units(first_path), load_units(second_path)
    rows = [(what, ours, peer, name, target)
            for what, ours, peer, name, target in PAIRS + PARSER_AND_IPC_PAIRS + AUDIO_PAIRS]
    rows += [(what, small, large, "growth", allowed) for what, small, large, allowed in GROWTH]
    out = ["# Two runs compared", "",
           f"First: {first['date']}, {first['build']['ours']}.",
           f"Second: {second['date']}, {second['build']['ours']}.", "",
           "| what | peer | first | second | change | judged | |", "|---|---|---|---|---|---|---|"]
    judged = unstable = 0
    for what, ours, peer, name, target in rows:
        ua, ub = a.get((ours, peer)), b.get((ours, peer))
        if not_run(ua) and not_run(ub):
            continue
        if not_run(ua) or not_run(ub):
            out.append(f"| {what} | {name} | {not_run(ua) or ''} | {not_run(ub) or ''} | | | |")
            continue
        ra, rb = statistics.median(ratios(ua)), statistics.median(ratios(ub))
        change = rb / ra - 1
        flag = ""
        if target is not None:
            judged += 1
            if abs(change) > STABLE_WITHIN:
                unstable += 1
                flag = f"**beyond {STABLE_WITHIN:.0%}**"
        out.append(f"| {what} | {name} | {ra:.2f}× | {rb:.2f}× | {change:+.0%} | "
                   f"{'yes' if target is not None else 'no'} | {flag} |")
    out += ["", f"{unstable} of {judged} judged rows moved more than {STABLE_WITHIN:.0%}."]
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("json", nargs="?")
    parser.add_argument("--compare", nargs=2, metavar=("FIRST", "SECOND"))
    parser.add_argument("--peers", help="the peers the build found, one a line")
    parser.add_argument("--load", action="append", default=[], help="uptime output")
    parser.add_argument("--suite", help="suite timings to append")
    args = parser.parse_args()
    if args.compare:
        print("\n".join(compare(*args.compare)))
        return
    if not args.json:
        parser.error("a rounds file or --compare is needed")
    data, units = load_units(args.json)
    print("\n".join(table(data, units, args)))


if __name__ == "__main__":
    main()
