#ifndef MEDIA_BASE_EME_CONSTANTS_H_
#define MEDIA_BASE_EME_CONSTANTS_H_

namespace media {

// The kinds of initialisation data of encrypted media. The values travel
// over IPC and the remoting wire format.
enum class EmeInitDataType { UNKNOWN, WEBM, CENC, KEYIDS, MAX = KEYIDS };

}  // namespace media

#endif  // MEDIA_BASE_EME_CONSTANTS_H_
