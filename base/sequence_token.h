#ifndef BASE_SEQUENCE_TOKEN_H_
#define BASE_SEQUENCE_TOKEN_H_

#include "base/macros.h"

namespace base {

// Names the sequence the calling thread is running tasks of.
class SequenceToken {
 public:
  // An invalid token.
  constexpr SequenceToken() = default;

  // Two tokens are equal only when they are valid and the same: invalid
  // tokens are never equal, not even to themselves.
  bool operator==(const SequenceToken& other) const;
  bool operator!=(const SequenceToken& other) const;

  bool IsValid() const;

  // A token no other Create() returns.
  static SequenceToken Create();

  // The calling thread's current token; invalid outside any sequence.
  static SequenceToken GetForCurrentThread();

 private:
  explicit SequenceToken(int token) : token_(token) {}

  static constexpr int kInvalidSequenceToken = -1;
  int token_ = kInvalidSequenceToken;
};

// Names the task the calling thread runs.
class TaskToken {
 public:
  constexpr TaskToken() = default;

  bool operator==(const TaskToken& other) const;
  bool operator!=(const TaskToken& other) const;

  bool IsValid() const;

  // The calling thread's current token; invalid outside any task.
  static TaskToken GetForCurrentThread();

 private:
  friend class ScopedSetSequenceTokenForCurrentThread;

  explicit TaskToken(int token) : token_(token) {}

  static TaskToken Create();

  static constexpr int kInvalidTaskToken = -1;
  int token_ = kInvalidTaskToken;
};

// Makes |sequence_token| and a new task token current on this thread for
// the length of a scope; what a task runner does around each task it runs.
class ScopedSetSequenceTokenForCurrentThread {
 public:
  explicit ScopedSetSequenceTokenForCurrentThread(const SequenceToken& sequence_token);
  ~ScopedSetSequenceTokenForCurrentThread();

 private:
  const SequenceToken sequence_token_;
  const TaskToken task_token_;

  DISALLOW_COPY_AND_ASSIGN(ScopedSetSequenceTokenForCurrentThread);
};

}  // namespace base

#endif  // BASE_SEQUENCE_TOKEN_H_
