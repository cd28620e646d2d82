/*
 * Supplies the TimeDelta form of the start-before-end check in Add(), printing microseconds on
 * failure.
 */
#include "media/base/ranges.h"

namespace media {

template <>
void Ranges<base::TimeDelta>::DCheckLT(const base::TimeDelta& lhs,
                                       const base::TimeDelta& rhs) const {
  DCHECK(lhs < rhs) << lhs.InMicroseconds() << " < " << rhs.InMicroseconds();
}

}  // namespace media
