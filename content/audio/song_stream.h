#pragma once
// A song made as it plays: any span of the track, the very samples RenderSong gives, summed
// from the notes that sound in it. It keeps only the notes that the latest reads and the
// couple of seconds after them use, a few of the megabytes a whole track takes.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "content/audio/music.h"
#include "engine/audio/audio_clip.h"

namespace pursuit::content {

class SongStream : public engine::ClipStream {
 public:
  // The track is indexed in pages of this many frames: the events that sound in each.
  static constexpr int64_t PageFrames = 4096;
  // A note that sounds this soon after a read stays made for the next one.
  static constexpr int64_t KeepAheadFrames = synth::Rate;

  explicit SongStream(const Song& song);  // the song outlives the stream

  // Writes the score and indexes it, then sums the whole track once for its loudest sample,
  // which sets the scale to SongPeak.
  void Prepare() override;
  void Read(int64_t from, int64_t frames, float* out) override;
  void Release() override;

  // Frames of notes made and kept.
  int64_t keptNoteFrames();

 private:
  // Adds the unscaled sum of frames [first, last) of page into out (which starts at first).
  void AddPage(int64_t page, int64_t first, int64_t last, float* out);
  // Sums frames [from, from + frames) into out; then lets go of the notes no longer near.
  void Sum(int64_t from, int64_t frames, float* out);
  const synth::Buffer& Made(int note);
  void ReleaseNotes();

  const Song& song_;
  int64_t frames_;
  Score score_;
  std::vector<std::vector<int>> pages_;  // per page, its events, in the score's order
  std::vector<synth::Buffer> made_;      // per note; empty while not made
  std::vector<std::unique_ptr<HeldChord>> held_;  // per note, for held chords (never made)
  std::vector<uint32_t> wanted_;         // per note, the last read that used it or will soon
  uint32_t reads_ = 0;
  float scale_ = 1;
  std::mutex mutex_;
};

}  // namespace pursuit::content
