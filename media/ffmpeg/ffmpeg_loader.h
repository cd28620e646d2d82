#ifndef MEDIA_FFMPEG_FFMPEG_LOADER_H_
#define MEDIA_FFMPEG_FFMPEG_LOADER_H_

// FFmpeg's libraries bring about a hundred more with them, whose loading
// would cost every process tens of milliseconds. Where the build allows it
// (ORBELLE_FFMPEG_ON_DEMAND) the program is not linked with FFmpeg: every
// FFmpeg function it calls (ffmpeg_functions.inc) is a stub that loads the
// libraries on the first call into any of them and then jumps straight to
// FFmpeg. Callers call FFmpeg as usual; nothing else changes for them.

namespace media {

// Whether FFmpeg's libraries are in the process: always where the program is
// linked with them, else after the first call into FFmpeg.
bool IsFFmpegLoaded();

// FFmpeg's part of the media library's set-up: its CPU features detected and
// its log silenced. Done at once when FFmpeg is loaded; else when it loads,
// before the call that loads it reaches FFmpeg. Never loads FFmpeg itself.
// Runs at most once, whatever the number of calls and threads.
void InitializeFFmpegWhenLoaded();

}  // namespace media

#endif  // MEDIA_FFMPEG_FFMPEG_LOADER_H_
