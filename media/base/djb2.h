#ifndef MEDIA_BASE_DJB2_H_
#define MEDIA_BASE_DJB2_H_

#include <stddef.h>
#include <stdint.h>

// Bernstein's hash (times 33 plus the byte), seeded; 5381 is the customary
// seed. Quick and with few collisions, not cryptographic.
static const uint32_t kDJB2HashSeed = 5381u;

uint32_t DJB2Hash(const void* buf, size_t len, uint32_t seed);

#endif  // MEDIA_BASE_DJB2_H_
