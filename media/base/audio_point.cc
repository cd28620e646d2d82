/*
 * Converts microphone positions between text and points. Parsing splits at white space, turns
 * every token into a float and only then groups the floats by three; printing joins the text of
 * the points with commas.
 */
#include "media/base/audio_point.h"

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace media {

std::vector<Point> ParsePointsFromString(const std::string& points_string) {
  std::vector<Point> points;
  if (points_string.empty())
    return points;

  const std::vector<std::string> tokens =
      base::SplitString(points_string, base::kWhitespaceASCII, base::kKeepWhitespace,
                        base::kSplitNonEmpty);
  // Input of nothing but white space has 0 tokens, which 0 % 3 would let through, hence the
  // separate lower bound.
  if (tokens.size() < 3 || tokens.size() % 3 != 0) {
    LOG(ERROR) << "Malformed points string: " << points_string;
    return points;
  }

  std::vector<float> float_tokens;
  float_tokens.reserve(tokens.size());
  for (const auto& token : tokens) {
    double float_token;
    if (!base::StringToDouble(token, &float_token)) {
      LOG(ERROR) << "Unable to convert token=" << token
                 << " to double from points string: " << points_string;
      // No point has been added yet, so a bad token never yields a partial list.
      return points;
    }
    float_tokens.push_back(static_cast<float>(float_token));
  }

  points.reserve(float_tokens.size() / 3);
  for (size_t i = 0; i < float_tokens.size(); i += 3)
    points.push_back(Point(float_tokens[i + 0], float_tokens[i + 1], float_tokens[i + 2]));
  return points;
}

std::string PointsToString(const std::vector<Point>& points) {
  std::string points_string;
  // size() - 1 is unsigned and would wrap on an empty vector, so the loop needs this guard.
  if (!points.empty()) {
    for (size_t i = 0; i < points.size() - 1; ++i) {
      points_string.append(points[i].ToString());
      points_string.append(", ");
    }
    points_string.append(points.back().ToString());
  }
  return points_string;
}

}  // namespace media
