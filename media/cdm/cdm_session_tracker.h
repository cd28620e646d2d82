#ifndef MEDIA_CDM_CDM_SESSION_TRACKER_H_
#define MEDIA_CDM_CDM_SESSION_TRACKER_H_

#include <string>
#include <unordered_set>

#include "base/macros.h"
#include "media/base/content_decryption_module.h"

namespace media {

// The ids of a CDM's open sessions, so that the sessions still open when
// the CDM goes can be reported closed.
class CdmSessionTracker {
 public:
  CdmSessionTracker();
  ~CdmSessionTracker();

  // Adding an id already present, or removing one that is not, changes
  // nothing.
  void AddSession(const std::string& session_id);
  void RemoveSession(const std::string& session_id);

  bool HasRemainingSessions() const;

  // Empties the tracker, then runs |session_closed_cb| once per id it held,
  // in no particular order.
  void CloseRemainingSessions(const SessionClosedCB& session_closed_cb);

 private:
  std::unordered_set<std::string> session_ids_;

  DISALLOW_COPY_AND_ASSIGN(CdmSessionTracker);
};

}  // namespace media

#endif  // MEDIA_CDM_CDM_SESSION_TRACKER_H_
