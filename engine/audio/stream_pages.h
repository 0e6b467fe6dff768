#pragma once
// The pages of streamed clips that are about to be heard: made on the game thread a little
// ahead of where each voice reads, read by the mixer on the audio thread, dropped once no
// voice is near them. Not safe for threads by itself: the mixer holds its lock around every
// call.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class StreamPages {
 public:
  static constexpr int64_t PageFrames = 4096;  // 85 ms

  struct Missing {
    std::shared_ptr<const AudioClip> clip;
    int64_t page = 0;
    int64_t distance = 0;  // frames from the reader to the page: the nearest is made first
  };
  using Samples = std::unique_ptr<float[]>;

  // The samples of the clip at frame position (interleaved), and in run how many frames of
  // them follow there; null when that page is not made.
  const float* At(const AudioClip& clip, int64_t position, int64_t& run) const;

  // One round of serving: Want every place a voice reads, then EndRound, which hands back
  // the pages nobody wanted and the clips it no longer holds (to be freed outside the lock).
  void BeginRound() { ++round_; }
  // The pages from position on for ahead frames, round the loop if it loops; those not yet
  // made are added to missing.
  void Want(const std::shared_ptr<const AudioClip>& clip, int64_t position, int64_t ahead, bool loop,
            std::vector<Missing>& missing);
  void EndRound(std::vector<Samples>& unwanted, std::vector<std::shared_ptr<const AudioClip>>& released);
  void Install(const Missing& page, Samples samples);

  size_t pagesKept() const;

 private:
  struct Table {
    std::shared_ptr<const AudioClip> clip;
    std::vector<Samples> pages;
    std::vector<uint32_t> wanted;  // the last round that wanted each page
  };
  Table* Find(const AudioClip& clip);
  const Table* Find(const AudioClip& clip) const;

  std::vector<Table> tables_;
  uint32_t round_ = 0;
};

}  // namespace engine
