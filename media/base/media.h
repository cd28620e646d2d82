#ifndef MEDIA_BASE_MEDIA_H_
#define MEDIA_BASE_MEDIA_H_

namespace media {

// Sets up the media library and its codecs. Safe to call any number of
// times from any thread; only the first call does the work.
void InitializeMediaLibrary();

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_H_
