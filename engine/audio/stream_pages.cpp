/*
 * Keeps a table for each streamed clip in use, with one slot per page that is null until the page
 * is installed. In each round Want stamps the pages near every reader with round_ and reports the
 * gaps, and EndRound then gives up whatever lacks the stamp. The caller makes the missing samples
 * and passes them to Install, after which At finds them.
 */
#include "engine/audio/stream_pages.h"

#include <algorithm>

namespace engine {

StreamPages::Table* StreamPages::Find(const AudioClip& clip) {
  for (Table& t : tables_)
    if (t.clip.get() == &clip) return &t;
  return nullptr;
}

const StreamPages::Table* StreamPages::Find(const AudioClip& clip) const { return const_cast<StreamPages*>(this)->Find(clip); }

const float* StreamPages::At(const AudioClip& clip, int64_t position, int64_t& run) const {
  const Table* t = Find(clip);
  const int64_t page = position / PageFrames;
  if (!t || position < 0 || page >= static_cast<int64_t>(t->pages.size()) || !t->pages[page]) return nullptr;
  const int64_t start = page * PageFrames;
  // Position 5000 is in page 1 (4096 to 8191), so 3192 frames follow, or fewer if the clip ends
  // inside the page.
  run = std::min(start + PageFrames, clip.samples()) - position;
  return t->pages[page].get() + (position - start) * clip.channels();
}

void StreamPages::Want(const std::shared_ptr<const AudioClip>& clip, int64_t position, int64_t ahead, bool loop,
                       std::vector<Missing>& missing) {
  const int64_t frames = clip->samples();
  if (frames <= 0 || !clip->isReady()) return;
  Table* t = Find(*clip);
  if (!t) {
    const int64_t pages = (frames + PageFrames - 1) / PageFrames;
    t = &tables_.emplace_back(Table{clip, std::vector<Samples>(pages), std::vector<uint32_t>(pages, 0)});
  }
  position = std::clamp<int64_t>(position, 0, frames - 1);
  // Frames first to last (within the clip) are read distance frames from now.
  auto span = [&](int64_t first, int64_t last, int64_t distance) {
    for (int64_t page = first / PageFrames; page <= last / PageFrames; ++page) {
      // A page wanted by two readers is reported once, with the first one's distance.
      if (t->wanted[page] == round_) continue;
      t->wanted[page] = round_;
      if (!t->pages[page]) missing.push_back({t->clip, page, distance + std::max<int64_t>(page * PageFrames - first, 0)});
    }
  };
  const int64_t end = position + std::max<int64_t>(ahead, 1);  // one past the last frame wanted
  span(position, std::min(end, frames) - 1, 0);
  // In a clip of 10000 frames, position 9000 with ahead 4000 wants 9000 to 9999 now and 0 to 2999
  // at distance 1000.
  if (loop && end > frames) span(0, std::min(end - frames, frames) - 1, frames - position);
}

void StreamPages::EndRound(std::vector<Samples>& unwanted, std::vector<std::shared_ptr<const AudioClip>>& released) {
  for (Table& t : tables_) {
    bool kept = false;
    for (size_t i = 0; i < t.pages.size(); ++i) {
      if (t.wanted[i] == round_) kept = true;
      else if (t.pages[i]) unwanted.push_back(std::move(t.pages[i]));
    }
    // The move leaves the clip null, which marks the table for the erase below.
    if (!kept) released.push_back(std::move(t.clip));
  }
  std::erase_if(tables_, [](const Table& t) { return !t.clip; });
}

void StreamPages::Install(const Missing& page, Samples samples) {
  if (Table* t = Find(*page.clip)) t->pages[static_cast<size_t>(page.page)] = std::move(samples);
}

size_t StreamPages::pagesKept() const {
  size_t n = 0;
  for (const Table& t : tables_) n += static_cast<size_t>(std::count_if(t.pages.begin(), t.pages.end(), [](const Samples& p) { return p != nullptr; }));
  return n;
}

}  // namespace engine
