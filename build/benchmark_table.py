#!/usr/bin/env python3
"""Turns media_benchmarks' JSON output (every repetition kept) into a markdown
table of our benchmarks beside their peers, and appends the suite timings.

A ratio is the peer's median time divided by ours: above 1 we are faster. A
target is judged on the medians of at least MIN_REPETITIONS repetitions run
interleaved with the peer's; the spread is the ratio range the interquartile
ranges of both sides allow.

  benchmark_table.py BENCHMARKS_JSON [--peers FILE] [--load TEXT]... [--suite FILE]
"""
import argparse
import json
import statistics

MIN_REPETITIONS = 9

PAIRS = [
    *[(f"AES-128-CTR decrypt {s}", f"BM_AesCtrDecrypt/{n}", f"BM_Peer_EvpAesCtrDecrypt/{n}",
       "OpenSSL EVP", 0.9)
      for s, n in [("1 KiB", 1024), ("4 KiB", 4096), ("16 KiB", 16384), ("64 KiB", 65536),
                   ("256 KiB", 262144), ("1 MiB", 1048576)]],
    *[(f"Clear Key decrypt {s}, {c} subsamples", f"BM_AesDecryptorDecrypt/{n}/{c}",
       f"BM_Peer_EvpAesCtrDecryptSample/{n}/{c}", "OpenSSL EVP", 0.9)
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
    ("URL canonicalisation, curl's share", "BM_CanonicalizeCurlURLs",
     "BM_Peer_CurlURLMixedURLs", "curl URL API", 3.0),
    ("URL canonicalisation, uriparser's share", "BM_CanonicalizeUriparserURLs",
     "BM_Peer_UriparserMixedURLs", "uriparser", None),
    ("post and run, one thread", "BM_PostAndRunOnOneThread/type:0",
     "BM_Peer_AsioPostAndRunOnOneThread", "asio io_context", 1.0),
    ("post and run, one thread (I/O loop)", "BM_PostAndRunOnOneThread/type:3",
     "BM_Peer_AsioPostAndRunOnOneThread", "asio io_context", 1.0),
    ("post from another thread", "BM_PostAcrossThreads/type:0/real_time",
     "BM_Peer_AsioPostAcrossThreads/real_time", "asio io_context", 1.0),
    ("post from another thread (I/O loop)", "BM_PostAcrossThreads/type:3/real_time",
     "BM_Peer_AsioPostAcrossThreads/real_time", "asio io_context", 1.0),
]

# Parsers and the message pipe. The socket pair is the floor of the pipe:
# a pipe round trip may take at most twice a raw one (ratio >= 0.5).
PARSER_AND_IPC_PAIRS = [
    # FFmpeg's parser reads the first slice header of each picture only, so
    # ours does the same here; every slice header is a row of its own below.
    ("H.264 NAL scan + SPS/PPS + first slice header of each picture", "BM_ScanAndParse/2",
     "BM_Peer_FFmpegH264Parse", "FFmpeg H.264 parser", 1.0),
    ("VP9 superframe split + uncompressed and compressed header of every frame, 10 s 720p",
     "BM_Vp9ParseFrames/1", "BM_Peer_FFmpegVp9Parse", "FFmpeg VP9 parser", 1.0),
    *[(f"WebM append {f}, {a}", f"BM_WebMStreamParserAppend/{i}/{n}",
       f"BM_Peer_FFmpegMatroskaDemux/{i}/{n}", "FFmpeg matroska demuxer", 1.0)
      for i, f in enumerate(["bear-320x240.webm", "bear-1280x720.webm"])
      for n, a in [(512, "512-byte appends"), (0, "whole file")]],
    # Every packet of each file, opening and probing left out; ours adds two
    # thread hops and a copy per packet.
    *[(f"FFmpegDemuxer, every packet of {f}", f"BM_FFmpegDemuxerReadAll/{i}",
       f"BM_Peer_FFmpegReadFrame/{i}", "FFmpeg av_read_frame", 0.8)
      for i, f in enumerate(["bear-320x240.webm", "bear.mp4"])],
    ("container detection, first 8 KiB of each file", "BM_DetermineContainer",
     "BM_Peer_MagicBuffer", "libmagic", 10.0),
    *[(f"JPEG header parse {d}", f"BM_ParseJpegPicture/{i}", f"BM_Peer_LibjpegReadHeader/{i}",
       "libjpeg-turbo", 1.0)
      for i, d in enumerate(["1280×720", "1×1"])],
    *[(f"message pipe {w} {s} B", f"BM_MessagePipe{o}/{s}/real_time",
       f"BM_Peer_{p}{o}/{s}/real_time", name, t)
      for o, w in [("RoundTrip", "round trip"), ("OneWay", "one-way, 1000 messages")]
      for s in (64, 4096)
      for p, name, t in [("UnixSocket", "raw AF_UNIX socket pair",
                          0.5 if o == "RoundTrip" else None),
                         ("Zmq", "ZeroMQ ipc://", 1.0)]],
]

# Audio kernels, resampling and time stretching. The peers' names say the
# setting measured; soxr and Rubber Band are reported without a target.
RESAMPLE_CASES = [("44.1→48 kHz", "44100/48000"), ("48→44.1 kHz", "48000/44100")]
STRETCH_RATES = [("0.5×", 50), ("1.5×", 150), ("2×", 200)]
AUDIO_PAIRS = [
    *[(f"resample stereo 10 s {what}", f"BM_MultiChannelResampler/2/{rates}",
       f"BM_Peer_{peer}/{rates}{setting}", name, target)
      for what, rates in RESAMPLE_CASES
      for peer, setting, name, target in [
          ("SpeexResampler", "", "speexdsp quality 5", 1.0),
          ("LibsamplerateSincFastest", "", "libsamplerate SRC_SINC_FASTEST", 1.0),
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
                                 ("Memcpy", "memcpy bound", 0.5 if n >= 2048 else None)]],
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
    ("VP9 superframe split + uncompressed header of every frame, 10 s 720p",
     "BM_Vp9ParseFrames/0"),
    ("base64 decode 64 B, fresh scratch string", "BM_Base64Decode/64"),
    ("base64 decode 1 MiB, fresh scratch string", "BM_Base64Decode/1048576"),
    *[(f"SourceBufferStream append + read per frame, {n:,} buffered",
       f"BM_AppendCollectAndRead/{n}") for n in [10, 1000, 100000]],
    *[(f"VideoRendererAlgorithm::Render per call at 60 Hz, {n} queued", f"BM_Render/60/{n}")
      for n in [4, 12, 24]],
]


def load_runs(path):
    """Each benchmark's real times in ns, one per repetition."""
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        runs.setdefault(name, []).append(b["real_time"] * scale)
    return data.get("context", {}), runs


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


def pair_row(what, ours, peer, peer_name, target, runs):
    if ours not in runs or peer not in runs:
        missing = " and ".join(n for n in (ours, peer) if n not in runs)
        return f"| {what} | {peer_name} | not run: {missing} | | | | | |"
    ours_median = statistics.median(runs[ours])
    peer_median = statistics.median(runs[peer])
    ratio = peer_median / ours_median
    ours_q1, ours_q3 = quartiles(runs[ours])
    peer_q1, peer_q3 = quartiles(runs[peer])
    low, high = peer_q1 / ours_q3, peer_q3 / ours_q1
    repetitions = min(len(runs[ours]), len(runs[peer]))
    target_text = verdict = ""
    if target is not None:
        target_text = f"≥ {target:g}×"
        if repetitions < MIN_REPETITIONS:
            verdict = f"not judged ({repetitions} repetitions)"
        else:
            verdict = "met" if ratio >= target else "**missed**"
            if low <= target <= high:
                verdict += " (within spread)"
    return (f"| {what} | {peer_name} | {fmt_time(ours_median)} | {fmt_time(peer_median)} | "
            f"{ratio:.2f}× | {low:.2f}–{high:.2f}× | {target_text} | {verdict} |")


def growth_row(what, small, large, allowed, runs):
    small_median = statistics.median(runs[small])
    large_median = statistics.median(runs[large])
    growth = large_median / small_median
    small_q1, small_q3 = quartiles(runs[small])
    large_q1, large_q3 = quartiles(runs[large])
    if min(len(runs[small]), len(runs[large])) < MIN_REPETITIONS:
        verdict = "not judged"
    else:
        verdict = "met" if growth <= allowed else "**missed**"
    return (f"| {what} | {fmt_time(small_median)} | {fmt_time(large_median)} | {growth:.2f}× | "
            f"{large_q1 / small_q3:.2f}–{large_q3 / small_q1:.2f}× | ≤ {allowed:g}× | {verdict} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("json")
    parser.add_argument("--peers", help="the peers the build found, one a line")
    parser.add_argument("--load", action="append", default=[], help="uptime output")
    parser.add_argument("--suite", help="suite timings to append")
    args = parser.parse_args()

    context, runs = load_runs(args.json)
    pairs = PAIRS + PARSER_AND_IPC_PAIRS + AUDIO_PAIRS
    repetitions = max((len(v) for v in runs.values()), default=0)
    out = ["# Benchmarks", ""]
    out.append(f"Run {context.get('date', '?')} on {context.get('num_cpus', '?')} CPUs, "
               f"{repetitions} repetitions of each benchmark, interleaved at random; "
               "median real time of the repetitions.")
    for load in args.load:
        out.append(f"Load: {load.strip()}")
    if args.peers:
        with open(args.peers) as f:
            out.append("Peers found: " + ", ".join(line.strip() for line in f if line.strip()))
    out.append("")
    out.append("Ratio = peer time ÷ our time (above 1: we are faster). Spread = the ratio range "
               "between the quartiles of both sides. A target is judged on the median ratio of "
               f"at least {MIN_REPETITIONS} repetitions.")
    out += ["", "| what | peer | ours | peer time | ratio | spread | target | |",
            "|---|---|---|---|---|---|---|---|"]
    for row in pairs:
        out.append(pair_row(*row, runs))

    # A peer benchmark no row names would go unseen.
    paired = {peer for _, _, peer, _, _ in pairs}
    unpaired = sorted(n for n in runs if n.startswith("BM_Peer_") and n not in paired)
    if unpaired:
        out += ["", "Peer benchmarks without a row: " + ", ".join(unpaired)]

    out += ["", "| what | time |", "|---|---|"]
    for what, name in SOLO:
        if name in runs:
            out.append(f"| {what} | {fmt_time(statistics.median(runs[name]))} |")
    out += ["", "| what | small | large | growth | spread | most allowed | |",
            "|---|---|---|---|---|---|---|"]
    for what, small, large, allowed in GROWTH:
        if small in runs and large in runs:
            out.append(growth_row(what, small, large, allowed, runs))
    if args.suite:
        with open(args.suite) as f:
            out += ["", f.read().rstrip()]
    print("\n".join(out))


if __name__ == "__main__":
    main()
