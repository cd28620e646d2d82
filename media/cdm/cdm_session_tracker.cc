/*
 * Keeps the open session ids in one set, which closing moves aside whole before it reports from
 * it.
 */
#include "media/cdm/cdm_session_tracker.h"

namespace media {

CdmSessionTracker::CdmSessionTracker() = default;

CdmSessionTracker::~CdmSessionTracker() = default;

void CdmSessionTracker::AddSession(const std::string& session_id) {
  session_ids_.insert(session_id);
}

void CdmSessionTracker::RemoveSession(const std::string& session_id) {
  session_ids_.erase(session_id);
}

bool CdmSessionTracker::HasRemainingSessions() const {
  return !session_ids_.empty();
}

void CdmSessionTracker::CloseRemainingSessions(const SessionClosedCB& session_closed_cb) {
  // The callback may add or remove sessions.
  std::unordered_set<std::string> session_ids;
  // Looping over |session_ids_| itself would break once a callback changed it. An id added
  // meanwhile stays tracked and is not reported by this call.
  session_ids.swap(session_ids_);
  for (const std::string& session_id : session_ids)
    session_closed_cb.Run(session_id);
}

}  // namespace media
