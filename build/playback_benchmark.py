#!/usr/bin/env python3
"""Decode-and-render wall time of whole files: our playback stack beside
ffmpeg and GStreamer, each side one process per run.

    build/playback_benchmark.py PLAY_FILE DIR [--repetitions N]

DIR holds the inputs media/test/data/generate.sh --benchmark-files makes.
Our side is bench/tools/play_file (clockless sinks, no hashing); the peers
are "ffmpeg -i FILE -f null -" (which renders nothing), the same with
-threads set to our decoder's count, and gst-launch-1.0 decoding into
fakesinks without sync, each with its own choice of decoders; and both again
pinned to our decoders and thread count (libvpx for VP9, FFmpeg's for H.264,
AAC and Opus, audio out as float), the rows the targets are judged on.
Repetitions run interleaved, the order of the sides shuffled every round; the
table gives medians of wall and CPU time and the ratios peer / ours (above 1:
ours is faster). Our clockless audio sink polls the renderer in a loop on its
own thread, yielding whenever the renderer has no audio for it; play_file
reports the CPU time that thread spends outside the calls that deliver audio
(the empty polls and the yields), and the table gives our CPU time without it
beside the peers' (which have no such loop) and its ratio to each peer's.
Writes Markdown to stdout.
"""

import argparse
import os
import resource
import random
import re
import shutil
import statistics
import subprocess
import sys
import time

# Per file: its demuxer in GStreamer, and the decoders ours uses for its
# video and audio in ffmpeg and in GStreamer (%d: our video thread count).
FILES = {
    "bench-1280x720-h264-aac.mp4":
        ("qtdemux", ["-c:v", "h264"], ["avdec_h264", "max-threads=%d"], ["avdec_aac"]),
    "bench-1280x720-vp9-opus.webm":
        ("matroskademux", ["-c:v", "libvpx-vp9"], ["vp9dec", "threads=%d"], ["avdec_opus"]),
}


def run(command):
    """Wall and CPU seconds of one run of |command| (its whole process tree),
    and its stdout."""
    start = time.monotonic()
    process = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    wall = time.monotonic() - start
    cpu = resource_usage_of_children()
    if process.returncode != 0:
        raise RuntimeError("%s failed with %d" % (" ".join(command), process.returncode))
    return wall, cpu, process.stdout.decode("utf-8", "replace")


_last_children = None


def resource_usage_of_children():
    """CPU seconds of the children waited for since the last call."""
    global _last_children
    now = resource.getrusage(resource.RUSAGE_CHILDREN)
    total = now.ru_utime + now.ru_stime
    previous = _last_children if _last_children is not None else 0.0
    _last_children = total
    return total - previous


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("play_file")
    parser.add_argument("dir")
    parser.add_argument("--repetitions", type=int, default=9)
    args = parser.parse_args()

    resource_usage_of_children()
    gst = shutil.which("gst-launch-1.0")
    rows = []
    for name, (demuxer, ffmpeg_video, gst_video, gst_audio) in FILES.items():
        path = os.path.join(args.dir, name)
        # Our decoder's thread count, for the second ffmpeg run.
        _, _, out = run([args.play_file, path])
        threads = int(re.search(r"video_threads (\d+)", out).group(1))
        sides = {
            "ours": [args.play_file, path],
            "ffmpeg": ["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"],
            "ffmpeg -threads %d" % threads: ["ffmpeg", "-nostdin", "-v", "error", "-threads",
                                             str(threads), "-i", path, "-f", "null", "-"],
            "ffmpeg pinned": ["ffmpeg", "-nostdin", "-v", "error", "-threads", str(threads),
                              *ffmpeg_video, "-i", path, "-c:a", "pcm_f32le", "-f", "null", "-"],
        }
        if gst:
            sides["gstreamer"] = [gst, "-q", "filesrc", "location=" + path, "!", "decodebin",
                                  "name=d", "d.", "!", "queue", "!", "fakesink", "sync=false",
                                  "d.", "!", "queue", "!", "fakesink", "sync=false"]
            sides["gstreamer pinned"] = [
                gst, "-q", "filesrc", "location=" + path, "!", demuxer, "name=d",
                "d.video_0", "!", "queue", "!", gst_video[0],
                *[option % threads for option in gst_video[1:]], "!", "fakesink", "sync=false",
                "d.audio_0", "!", "queue", "!", *gst_audio, "!", "audioconvert", "!",
                "audio/x-raw,format=F32LE", "!", "fakesink", "sync=false"]
        walls = {side: [] for side in sides}
        cpus = {side: [] for side in sides}
        # CPU time without our sink's polling loop; the peers' whole time.
        working_cpus = {side: [] for side in sides}
        # Our time from the start of playback to its end, during which the
        # media thread never sleeps: the clockless null video sink asks for
        # its next frame at once after each one and every Render posts a
        # read, so that thread costs this much CPU whatever the rest does.
        play_walls = []
        for _ in range(args.repetitions):
            order = list(sides)
            random.shuffle(order)
            for side in order:
                wall, cpu, out = run(sides[side])
                walls[side].append(wall)
                cpus[side].append(cpu)
                sink = 0.0
                if side == "ours":
                    sink = float(re.search(r"sink_thread_cpu ([0-9.]+)", out).group(1))
                    play_walls.append(float(re.search(r"play_wall ([0-9.]+)", out).group(1)))
                working_cpus[side].append(cpu - sink)
        ours = statistics.median(walls["ours"])
        ours_working = statistics.median(working_cpus["ours"])
        for side in sides:
            wall = statistics.median(walls[side])
            working = statistics.median(working_cpus[side])
            rows.append((name, side, "%d" % threads if side in ("ours", "ffmpeg pinned",
                                                                 "gstreamer pinned") else
                         (side.split()[-1] if "-threads" in side else "FFmpeg's own"
                          if side == "ffmpeg" else "GStreamer's own"),
                         wall, statistics.median(cpus[side]), working,
                         "" if side == "ours" else "%.2fx" % (wall / ours),
                         "" if side == "ours" else "%.2fx" % (ours_working / working)))
        floor = statistics.median(play_walls)
        rows.append((name, "floor: media thread's clockless video loop, start to end of play",
                     "", floor, floor, floor, "",
                     "%.2fx gstreamer pinned" % (floor / statistics.median(working_cpus[
                         "gstreamer pinned"])) if gst else ""))

    print("## Playback: decode and render whole files\n")
    print("%d repetitions, sides interleaved in random order each round; medians. "
          "Targets, judged on the pinned rows: wall >= 1.0x GStreamer, >= 0.8x ffmpeg "
          "(which renders nothing); our CPU time outside the clockless audio sink's "
          "yielding <= 1.25x GStreamer's CPU time. CPU times are the whole "
          "process's; \"outside sink\" leaves out the time the sink's thread spends "
          "outside the calls that deliver audio, in its polling loop (only ours has "
          "such a loop). The floor rows give our wall time from the start of playback "
          "to its end, the least CPU time our media thread can spend in it: the "
          "clockless null video sink asks for the next frame at once after each one "
          "and every Render posts a read, so that thread never sleeps while playing.\n"
          % args.repetitions)
    if not gst:
        print("GStreamer not installed (build/install-build-deps.sh --benchmarks).\n")
    print("| file | side | video decoder threads | wall (s) | CPU (s) | CPU outside sink (s) "
          "| wall: peer / ours | CPU: ours outside sink / peer |")
    print("|---|---|---|---|---|---|---|---|")
    for name, side, threads, wall, cpu, working, ratio, cpu_ratio in rows:
        print("| %s | %s | %s | %.3f | %.3f | %.3f | %s | %s |"
              % (name, side, threads, wall, cpu, working, ratio, cpu_ratio))
    print("\n%s" % subprocess.run(["uptime"], stdout=subprocess.PIPE).stdout.decode().strip())


if __name__ == "__main__":
    sys.exit(main())
