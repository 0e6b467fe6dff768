/*
 * Plays any span of a song without holding the rendered track. Prepare turns the score into a list
 * of events per page, and a read then walks just the pages its span touches: Read calls Sum, Sum
 * calls AddPage for each page, and AddPage takes finished notes from Made or has a held chord
 * compute its part. Prepare measures the scale through the same Sum, so it has to run first; until
 * then a read gives silence. The public calls take the mutex, and the private helpers rely on it
 * being held.
 */
#include "content/audio/song_stream.h"

#include <algorithm>
#include <cmath>

namespace pursuit::content {

SongStream::SongStream(const Song& song) : song_(song), frames_(song.frames()) {}

void SongStream::Prepare() {
  std::lock_guard lock(mutex_);
  if (frames_ <= 0) return;
  score_ = ScoreOf(song_);
  made_.assign(score_.notes.size(), {});
  held_.clear();
  held_.resize(score_.notes.size());
  for (size_t n = 0; n < score_.notes.size(); ++n)
    if (score_.notes[n].held) held_[n] = std::make_unique<HeldChord>(song_, score_.notes[n]);
  wanted_.assign(score_.notes.size(), 0);
  // Rounds up so that a partial last page gets its list: 1,920,000 frames are 468.75 pages, so
  // 469.
  pages_.assign(static_cast<size_t>((frames_ + PageFrames - 1) / PageFrames), {});
  for (int e = 0; e < static_cast<int>(score_.events.size()); ++e) {
    const Score::Event& event = score_.events[static_cast<size_t>(e)];
    int64_t at = ((event.at % frames_) + frames_) % frames_, left = score_.notes[static_cast<size_t>(event.note)].frames;
    while (left > 0) {  // round the loop, as often as the note is longer than it
      const int64_t run = std::min(left, frames_ - at);
      for (int64_t page = at / PageFrames; page <= (at + run - 1) / PageFrames; ++page) {
        // Events are visited in rising order, so checking the last entry is enough to list an
        // event once, even when its tail comes round the loop to a page it already sounds in.
        std::vector<int>& list = pages_[static_cast<size_t>(page)];
        if (list.empty() || list.back() != e) list.push_back(e);
      }
      left -= run;
      at = 0;
    }
  }
  // The same float operations as scaling the whole track: the same scale.
  std::vector<float> page(static_cast<size_t>(PageFrames));
  float peak = 0;
  for (int64_t from = 0; from < frames_; from += PageFrames) {
    const int64_t n = std::min(PageFrames, frames_ - from);
    std::fill(page.begin(), page.end(), 0.0f);
    Sum(from, n, page.data());
    for (int64_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(page[static_cast<size_t>(i)]));
  }
  // A silent track keeps a scale of 1 instead of dividing by zero.
  scale_ = peak > 0 ? SongPeak / peak : 1.0f;
  ReleaseNotes();
}

void SongStream::Release() {
  std::lock_guard lock(mutex_);
  ReleaseNotes();
}

// Takes no lock, because Prepare and Release call it with the mutex held and a std::mutex must not
// be locked twice by one thread. Swapping with an empty buffer gives up the storage, and Made
// renders a note again when a later read needs it.
void SongStream::ReleaseNotes() {
  for (synth::Buffer& b : made_) synth::Buffer().swap(b);
}

void SongStream::Read(int64_t from, int64_t frames, float* out) {
  std::lock_guard lock(mutex_);
  // The whole request is zeroed before it is clamped, so whatever lies past the track's end stays
  // silent; nothing wraps here.
  std::fill(out, out + std::max<int64_t>(frames, 0), 0.0f);
  from = std::max<int64_t>(from, 0);
  frames = std::min(frames, frames_ - from);
  if (frames <= 0 || pages_.empty()) return;
  Sum(from, frames, out);
  for (int64_t i = 0; i < frames; ++i) out[i] *= scale_;
}

void SongStream::Sum(int64_t from, int64_t frames, float* out) {
  const uint32_t read = ++reads_;
  const int64_t firstPage = from / PageFrames, lastPage = (from + frames - 1) / PageFrames;
  for (int64_t page = firstPage; page <= lastPage; ++page) {
    const int64_t first = std::max(from, page * PageFrames), last = std::min(from + frames, (page + 1) * PageFrames);
    AddPage(page, first, last, out + (first - from));
  }
  // Kept for the next read: what this one and the one before it used, and what plays soon after.
  const int64_t soon = std::min<int64_t>(lastPage + (KeepAheadFrames + PageFrames - 1) / PageFrames,
                                         static_cast<int64_t>(pages_.size()) - 1);
  for (int64_t page = firstPage; page <= soon; ++page)
    for (int e : pages_[static_cast<size_t>(page)]) wanted_[static_cast<size_t>(score_.events[static_cast<size_t>(e)].note)] = read;
  // A note last wanted by read 7 survives read 8 and goes in read 9, as 7 + 1 < 9. This waits
  // until the pages are summed, since AddPage uses references into made_.
  for (size_t n = 0; n < made_.size(); ++n)
    if (wanted_[n] + 1 < read && !made_[n].empty()) synth::Buffer().swap(made_[n]);
}

void SongStream::AddPage(int64_t page, int64_t first, int64_t last, float* out) {
  for (int e : pages_[static_cast<size_t>(page)]) {
    const Score::Event& event = score_.events[static_cast<size_t>(e)];
    const HeldChord* held = held_[static_cast<size_t>(event.note)].get();
    const synth::Buffer* note = held ? nullptr : &Made(event.note);
    int64_t length = score_.notes[static_cast<size_t>(event.note)].frames;
    if (note) length = std::min<int64_t>(static_cast<int64_t>(note->size()), length);
    const int64_t at = ((event.at % frames_) + frames_) % frames_;
    // Each time round the loop, in the order the whole track adds them: base is the note's
    // frame at first (before its start while negative).
    const float gain = event.gain;
    // For a note at 5000 and first at 4096, base is -904, so its frame 0 lands 904 samples into
    // out. A tail that wrapped is met on a later turn, once base has grown by frames_.
    for (int64_t base = first - at; base < length; base += frames_) {
      const int64_t from = std::max<int64_t>(base, 0), to = std::min(base + (last - first), length);
      float* d = out + (from - base);
      if (held) {
        held->Add(from, to, gain, d);
        continue;
      }
      const float* s = note->data() + from;
      for (int64_t i = 0; i < to - from; ++i) d[i] += s[i] * gain;
    }
  }
}

const synth::Buffer& SongStream::Made(int note) {
  synth::Buffer& b = made_[static_cast<size_t>(note)];
  if (b.empty()) b = MakeNote(song_, score_.notes[static_cast<size_t>(note)]);
  return b;
}

int64_t SongStream::keptNoteFrames() {
  std::lock_guard lock(mutex_);
  int64_t n = 0;
  for (const synth::Buffer& b : made_) n += static_cast<int64_t>(b.size());
  return n;
}

}  // namespace pursuit::content
