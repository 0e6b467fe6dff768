/*
 * Passes clips from callers to one worker through a queue guarded by mutex_: wake_ tells the
 * worker of work or a stop, and idle_ tells Wait that the queue is empty and busy_ is false.
 */
#include "engine/audio/clip_maker.h"

namespace engine {

ClipMaker::~ClipMaker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Joined without the lock, because Work must take mutex_ again after Prepare before it can see
  // stop_.
  if (thread_.joinable()) thread_.join();
}

void ClipMaker::Make(std::shared_ptr<const AudioClip> clip, bool first) {
  if (!clip || clip->isReady()) return;
  {
    std::lock_guard lock(mutex_);
    if (first) queue_.push_front(std::move(clip));
    else queue_.push_back(std::move(clip));
#ifndef PURSUIT_NO_THREADS
    if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
#endif
  }
  wake_.notify_one();
}

void ClipMaker::Wait() {
#ifdef PURSUIT_NO_THREADS
  while (!queue_.empty()) Step();
#else
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
#endif
}

void ClipMaker::Step() {
#ifdef PURSUIT_NO_THREADS
  if (queue_.empty()) return;
  std::shared_ptr<const AudioClip> clip = std::move(queue_.front());
  queue_.pop_front();
  clip->Prepare();
#endif
}

void ClipMaker::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) break;
    std::shared_ptr<const AudioClip> clip = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Prepare runs unlocked so that Make can queue more meanwhile; busy_ keeps Wait blocked though
    // the queue may be empty.
    lock.unlock();
    clip->Prepare();  // a clip queued twice is made once
    clip.reset();
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace engine
