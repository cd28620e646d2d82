#ifndef MEDIA_REMOTING_REMOTING_CDM_CONTROLLER_H_
#define MEDIA_REMOTING_REMOTING_CDM_CONTROLLER_H_

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/threading/thread_checker.h"
#include "media/remoting/shared_session.h"

namespace media {
namespace remoting {

// Decides, before a CDM is made for encrypted content, whether a remoting
// CDM should be made instead: only when the sink decrypts and the session
// could be started on the CDM's behalf. Once remoting, it shuts the session
// down for good when it starts to stop: a session that served encrypted
// content never starts again.
class RemotingCdmController final : public SharedSession::Client {
 public:
  explicit RemotingCdmController(scoped_refptr<SharedSession> session);
  ~RemotingCdmController();

  // Answers through |cb|, at once or once the session started or failed to.
  void ShouldCreateRemotingCdm(const base::Callback<void(bool)>& cb);

  // SharedSession::Client implementation.
  void OnStarted(bool success) override;
  void OnSessionStateChanged() override;

  SharedSession* session() const { return session_.get(); }

 private:
  const scoped_refptr<SharedSession> session_;
  base::Callback<void(bool)> cdm_check_cb_;
  bool is_remoting_ = false;
  base::ThreadChecker thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(RemotingCdmController);
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_REMOTING_CDM_CONTROLLER_H_
