#!/usr/bin/env python3
"""Turns media_benchmarks' JSON output (with repetitions) into a markdown
table of our benchmarks beside their peers, and appends the suite timings.

A ratio is the peer's median time divided by ours: above 1 we are faster.
"""
import json
import sys

# (what, ours, peer, peer name, target ratio or None)
PAIRS = [
    *[(f"AES-128-CTR decrypt {s}", f"BM_AesCtrDecrypt/{n}", f"BM_Peer_EvpAesCtrDecrypt/{n}",
       "OpenSSL EVP", 0.9)
      for s, n in [("1 KiB", 1024), ("4 KiB", 4096), ("16 KiB", 16384), ("64 KiB", 65536),
                   ("256 KiB", 262144), ("1 MiB", 1048576)]],
    *[(f"{w} {s}", f"BM_{o}/{n}", f"BM_Peer_OpenSSL{p}/{n}", "OpenSSL", t)
      for w, o, p, t in [("MD5", "MD5", "MD5", 0.5), ("SHA-1", "SHA1", "SHA1", 0.5),
                         ("base64 encode", "Base64Encode", "Base64Encode", None),
                         ("base64 decode", "Base64Decode", "Base64Decode", None)]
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
    ("URL canonicalisation", "BM_CanonicalizeMixedURLs", "BM_Peer_CurlURLMixedURLs",
     "curl URL API", 3.0),
    ("URL canonicalisation", "BM_CanonicalizeMixedURLs", "BM_Peer_UriparserMixedURLs",
     "uriparser", None),
    ("post and run, one thread", "BM_PostAndRunOnOneThread/type:0",
     "BM_Peer_AsioPostAndRunOnOneThread", "asio io_context", 1.0),
    ("post and run, one thread (I/O loop)", "BM_PostAndRunOnOneThread/type:3",
     "BM_Peer_AsioPostAndRunOnOneThread", "asio io_context", 1.0),
    ("post from another thread", "BM_PostAcrossThreads/type:0/real_time",
     "BM_Peer_AsioPostAcrossThreads/real_time", "asio io_context", 1.0),
    ("post from another thread (I/O loop)", "BM_PostAcrossThreads/type:3/real_time",
     "BM_Peer_AsioPostAcrossThreads/real_time", "asio io_context", 1.0),
]

SOLO = [
    ("disabled trace site", "BM_DisabledTraceSite"),
    ("enabled trace site", "BM_EnabledTraceSite"),
    ("histogram add", "BM_HistogramAdd"),
    ("histogram macro site", "BM_HistogramMacroSite"),
]


def medians(path):
    with open(path) as f:
        data = json.load(f)
    result = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        name = b.get("run_name", b["name"])
        result[name] = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    return data.get("context", {}), result


def fmt_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def main():
    context, times = medians(sys.argv[1])
    out = ["# Benchmarks", ""]
    out.append(f"Run {context.get('date', '?')} on {context.get('num_cpus', '?')} CPUs, "
               f"load average {', '.join(f'{x:.1f}' for x in context.get('load_avg', []))}; "
               "median real time of the repetitions.")
    out.append("Ratio = peer time ÷ our time (above 1: we are faster).")
    out += ["", "| what | ours | peer | peer time | ratio | target | |", "|---|---|---|---|---|---|---|"]
    for what, ours, peer, peer_name, target in PAIRS:
        if ours not in times or peer not in times:
            out.append(f"| {what} | {fmt_time(times[ours]) if ours in times else 'n/a'} | "
                       f"{peer_name} | not built | | | |")
            continue
        ratio = times[peer] / times[ours]
        verdict = "" if target is None else ("met" if ratio >= target else "**missed**")
        target_text = "" if target is None else f"≥ {target:g}×"
        out.append(f"| {what} | {fmt_time(times[ours])} | {peer_name} | {fmt_time(times[peer])} | "
                   f"{ratio:.2f}× | {target_text} | {verdict} |")
    out += ["", "| what | time |", "|---|---|"]
    for what, name in SOLO:
        if name in times:
            out.append(f"| {what} | {fmt_time(times[name])} |")
    if len(sys.argv) > 2:
        with open(sys.argv[2]) as f:
            out += ["", f.read().rstrip()]
    print("\n".join(out))


if __name__ == "__main__":
    main()
