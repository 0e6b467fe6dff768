#pragma once
// Makes deferred clips on a thread of its own, so that the game thread never waits for
// music to be synthesized. The thread starts with the first request; a headless run never
// makes one. A build without threads (PURSUIT_NO_THREADS: the web) makes one queued clip
// per frame on the game thread instead (Step).
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/audio_clip.h"

namespace engine {

class ClipMaker {
 public:
  ClipMaker() = default;
  // Finishes the clip in hand (a clip cannot be cut short) and drops the rest.
  ~ClipMaker();
  ClipMaker(const ClipMaker&) = delete;
  ClipMaker& operator=(const ClipMaker&) = delete;

  // Queues the clip unless it is made already; first puts it ahead of the queue (a play
  // is waiting for it).
  void Make(std::shared_ptr<const AudioClip> clip, bool first = false);
  // Blocks until the queue is empty and nothing is in hand (tests, benchmarks).
  void Wait();
  // Once a frame, on the game thread: without threads, makes the next queued clip.
  void Step();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::shared_ptr<const AudioClip>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
