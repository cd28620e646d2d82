#ifndef MEDIA_FILTERS_VPX_TABLES_H_
#define MEDIA_FILTERS_VPX_TABLES_H_

#include <stdint.h>

// The formats' numeric tables. The large ones are generated from their
// published text by generate_vpx_tables.py (vp8_tables.cc, vp9_tables.cc).

namespace media {

// RFC 6386, section 13: token probabilities by block type, coefficient band,
// context and tree node.
extern const uint8_t kCoeffUpdateProbs[4][8][3][11];
extern const uint8_t kDefaultCoeffProbs[4][8][3][11];
// Section 17.2: motion vector probability update probabilities, by
// component (row, column).
extern const uint8_t kMVUpdateProbs[2][19];

// VP9's 8-bit DC and AC quantiser lookups, by quantiser index.
extern const int16_t kDcQLookup[256];
extern const int16_t kAcQLookup[256];

}  // namespace media

#endif  // MEDIA_FILTERS_VPX_TABLES_H_
