#ifndef BASE_SEQUENCED_TASK_RUNNER_HELPERS_H_
#define BASE_SEQUENCED_TASK_RUNNER_HELPERS_H_

namespace base {

class SequencedTaskRunner;

// Deletes an object as its own type; what delete-soon posts. A class with a
// private destructor befriends DeleteHelper<Class>.
template <class T>
class DeleteHelper {
 private:
  friend class SequencedTaskRunner;

  static void DoDelete(const void* object) { delete static_cast<const T*>(object); }
};

}  // namespace base

#endif  // BASE_SEQUENCED_TASK_RUNNER_HELPERS_H_
