#ifndef MEDIA_BASE_AUDIO_POINT_H_
#define MEDIA_BASE_AUDIO_POINT_H_

#include <string>
#include <vector>

#include "ui/gfx/geometry/point3_f.h"

namespace media {

// A microphone position.
using Point = gfx::Point3F;

// Reads white-space separated coordinates, three per point. Any malformed
// input gives an empty vector and an error log line.
std::vector<Point> ParsePointsFromString(const std::string& points_string);

// The points as "x,y,z, x,y,z" for logs.
std::string PointsToString(const std::vector<Point>& points);

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_POINT_H_
