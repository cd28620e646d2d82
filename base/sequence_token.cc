/*
 * Hands out unique tokens and keeps the current pair per thread. The scoped setter stores both
 * tokens as members and publishes their addresses in thread-local slots; the GetForCurrentThread
 * methods read those slots and return copies, which stay usable after the scope ends. An empty
 * slot yields an invalid token.
 */
#include "base/sequence_token.h"

#include <atomic>

#include "base/logging.h"
#include "base/threading/thread_local.h"

namespace base {

namespace {

// Shared by all threads. Relaxed order is enough, since a token only has to be unique and orders
// no other memory.
std::atomic<int> g_sequence_token_generator(0);
std::atomic<int> g_task_token_generator(0);

// The current tokens point to the scoped setter's members. Created on first
// use, never destroyed.
ThreadLocalPointer<const SequenceToken>& CurrentSequenceToken() {
  static ThreadLocalPointer<const SequenceToken>* tls =
      new ThreadLocalPointer<const SequenceToken>();
  return *tls;
}

ThreadLocalPointer<const TaskToken>& CurrentTaskToken() {
  static ThreadLocalPointer<const TaskToken>* tls = new ThreadLocalPointer<const TaskToken>();
  return *tls;
}

}  // namespace

bool SequenceToken::operator==(const SequenceToken& other) const {
  // Without the IsValid check, two default tokens would match as -1 == -1, and code outside any
  // sequence would seem to share one.
  return token_ == other.token_ && IsValid();
}

bool SequenceToken::operator!=(const SequenceToken& other) const {
  // Being the plain negation, this is true for two invalid tokens, even for one compared with
  // itself.
  return !(*this == other);
}

bool SequenceToken::IsValid() const {
  return token_ != kInvalidSequenceToken;
}

// static
SequenceToken SequenceToken::Create() {
  // fetch_add returns the value before the addition, so the first token is 0, the next 1, clear of
  // the invalid -1.
  return SequenceToken(g_sequence_token_generator.fetch_add(1, std::memory_order_relaxed));
}

// static
SequenceToken SequenceToken::GetForCurrentThread() {
  const SequenceToken* current = CurrentSequenceToken().Get();
  return current ? *current : SequenceToken();
}

bool TaskToken::operator==(const TaskToken& other) const {
  return token_ == other.token_ && IsValid();
}

bool TaskToken::operator!=(const TaskToken& other) const {
  return !(*this == other);
}

bool TaskToken::IsValid() const {
  return token_ != kInvalidTaskToken;
}

// static
TaskToken TaskToken::Create() {
  return TaskToken(g_task_token_generator.fetch_add(1, std::memory_order_relaxed));
}

// static
TaskToken TaskToken::GetForCurrentThread() {
  const TaskToken* current = CurrentTaskToken().Get();
  return current ? *current : TaskToken();
}

ScopedSetSequenceTokenForCurrentThread::ScopedSetSequenceTokenForCurrentThread(
    const SequenceToken& sequence_token)
    : sequence_token_(sequence_token), task_token_(TaskToken::Create()) {
  // Scopes do not nest on a thread: the destructor resets the slots to null and restores no
  // earlier token.
  DCHECK(!CurrentSequenceToken().Get());
  DCHECK(!CurrentTaskToken().Get());
  CurrentSequenceToken().Set(&sequence_token_);
  CurrentTaskToken().Set(&task_token_);
}

ScopedSetSequenceTokenForCurrentThread::~ScopedSetSequenceTokenForCurrentThread() {
  // Fails if the object is destroyed on another thread, whose slots do not point at these members.
  DCHECK_EQ(CurrentSequenceToken().Get(), &sequence_token_);
  DCHECK_EQ(CurrentTaskToken().Get(), &task_token_);
  // The slots must be cleared here, or they would point into a destroyed object.
  CurrentSequenceToken().Set(nullptr);
  CurrentTaskToken().Set(nullptr);
}

}  // namespace base
