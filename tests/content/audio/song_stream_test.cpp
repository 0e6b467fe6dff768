// A song made as it plays gives the very samples of the whole track, in any pieces and across
// its loop point, while it keeps only a small part of its notes made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "content/audio/music.h"
#include "content/audio/song_stream.h"

namespace pursuit::content {
namespace {

std::vector<const Song*> AllSongs() {
  std::vector<const Song*> all;
  for (const auto* list : {&HubSongs(), &LevelSongs()})
    for (const Song& song : *list) all.push_back(&song);
  return all;
}

TEST(SongStreamTest, EveryNoteIsAsLongAsTheScoreSays) {
  for (const Song* song : AllSongs())
    for (const Score::Note& note : ScoreOf(*song).notes)
      EXPECT_EQ(static_cast<int>(MakeNote(*song, note).size()), note.frames) << song->name << ", instrument " << note.instrument;
}

// Pieces of odd sizes one after another twice round the loop, after a jump to the loop's last
// frames: every sample is the whole track's, to the bit. A read stops at the loop's end, as
// the mixer's do.
TEST(SongStreamTest, PiecesInAnyOrderAreTheWholeTrackBitForBit) {
  for (const Song* song : AllSongs()) {
    SCOPED_TRACE(song->name);
    const synth::Buffer whole = RenderSong(*song);
    const int64_t n = song->frames();
    ASSERT_EQ(static_cast<int64_t>(whole.size()), n);
    SongStream stream(*song);
    stream.Prepare();
    std::vector<float> piece(20000);
    auto expectWhole = [&](int64_t from, int64_t frames) {
      stream.Read(from, frames, piece.data());
      ASSERT_EQ(std::memcmp(piece.data(), whole.data() + from, static_cast<size_t>(frames) * sizeof(float)), 0)
          << "frames " << from << " to " << from + frames;
    };
    expectWhole(n - 3000, 3000);
    const int64_t sizes[] = {1, 511, 4096, 4097, 12345, 19999};
    for (int64_t at = 0, k = 0; at < 2 * n; ++k) {
      const int64_t from = at % n, frames = std::min(sizes[k % 6], n - from);
      expectWhole(from, frames);
      at += frames;
    }
  }
}

// Played through, it keeps a few seconds' notes made, never the track's worth (the held chords
// none at all).
TEST(SongStreamTest, KeepsOnlyTheNotesNearWhereItReads) {
  for (const Song* song : AllSongs()) {
    SongStream stream(*song);
    stream.Prepare();
    EXPECT_EQ(stream.keptNoteFrames(), 0);  // nothing kept until it plays
    std::vector<float> page(SongStream::PageFrames);
    int64_t most = 0;
    for (int64_t from = 0; from < song->frames(); from += SongStream::PageFrames) {
      stream.Read(from, std::min(SongStream::PageFrames, song->frames() - from), page.data());
      most = std::max(most, stream.keptNoteFrames());
    }
    EXPECT_LT(most, song->frames() * 3 / 10) << song->name;
    stream.Release();
    EXPECT_EQ(stream.keptNoteFrames(), 0);
  }
}

}  // namespace
}  // namespace pursuit::content
