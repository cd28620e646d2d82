#ifndef MEDIA_BASE_MEDIA_URL_PARAMS_H_
#define MEDIA_BASE_MEDIA_URL_PARAMS_H_

#include "url/vurl.h"

namespace media {

// What a renderer that loads the media itself needs to know.
struct MediaUrlParams {
  // The media to play.
  VURL media_url;

  // The site whose cookies apply.
  VURL first_party_for_cookies;
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_URL_PARAMS_H_
