// Streamed clips through the mixer: pages made a little ahead of each voice on the game
// thread sound exactly like the samples kept whole, and only those pages are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/stream_pages.h"

namespace engine {
namespace {

constexpr int64_t kPage = StreamPages::PageFrames;
constexpr int kBlock = 512;

// Frame k of every test clip: small enough to pass the limiter untouched, and it tells
// where in the clip it came from.
float At(int64_t k) { return static_cast<float>(k % 7919 + 1) / 16384; }

class Counting : public ClipStream {
 public:
  void Prepare() override { ++prepared; }
  void Read(int64_t from, int64_t frames, float* out) override {
    ++reads;
    for (int64_t i = 0; i < frames; ++i) out[i] = At(from + i);
  }
  void Release() override { ++released; }
  int prepared = 0, reads = 0, released = 0;
};

std::shared_ptr<const AudioClip> Kept(int64_t frames) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int64_t i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = At(i);
  return std::make_shared<const AudioClip>("kept", 1, std::move(s));
}

struct Streamed {
  std::shared_ptr<Counting> stream = std::make_shared<Counting>();
  std::shared_ptr<const AudioClip> clip;
  explicit Streamed(int64_t frames, bool prepare = true) : clip(std::make_shared<const AudioClip>("streamed", 1, frames, stream)) {
    if (prepare) clip->Prepare();
  }
};

std::vector<float> Render(Mixer& m, int64_t frames) {
  std::vector<float> out(static_cast<size_t>(2 * frames));
  m.Render(out.data(), frames, 1.0f);
  return out;
}

// The same plays on two mixers, one of kept samples, one streamed and served between device
// blocks as the frames do: a loop past its seam, then a restart while it plays, whose fading
// tail and new start read two places of the one clip.
TEST(StreamTest, AStreamedClipSoundsBitForBitLikeItsSamplesKept) {
  const int64_t frames = 2 * kPage + 1000;  // the last page is short
  Mixer kept, streamed;
  Streamed s(frames);
  const std::shared_ptr<const AudioClip> whole = Kept(frames);
  const int a = kept.AddVoice(), b = streamed.AddVoice();
  kept.Play(a, whole, 0.8f, true);
  streamed.Play(b, s.clip, 0.8f, true);
  for (int block = 0; block < 60; ++block) {
    if (block == 40) {
      kept.Play(a, whole, 0.8f, true, Mixer::Now, 3000);
      streamed.Play(b, s.clip, 0.8f, true, Mixer::Now, 3000);
    }
    streamed.ServeStreams(kPage + kBlock, 4);
    const std::vector<float> want = Render(kept, kBlock), got = Render(streamed, kBlock);
    ASSERT_EQ(std::memcmp(want.data(), got.data(), want.size() * sizeof(float)), 0) << "block " << block;
  }
  EXPECT_GT(kept.clock(), frames);  // round the loop
}

TEST(StreamTest, AStartWaitsForItsFirstPage) {
  Streamed s(10 * kPage, /*prepare=*/false);
  Mixer m;
  const int v = m.AddVoice();
  m.Play(v, s.clip, 1.0f, false);
  m.ServeStreams(kPage, 4);  // not prepared yet: nothing can be made
  EXPECT_EQ(s.stream->reads, 0);
  std::vector<float> out = Render(m, kBlock);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
  EXPECT_TRUE(m.State(v).playing);
  EXPECT_FALSE(m.State(v).started);

  s.clip->Prepare();
  m.ServeStreams(kPage, 4);
  out = Render(m, Mixer::RampFrames + 1);
  EXPECT_EQ(out[0], 0.0f);  // from its first frame, fading in
  EXPECT_EQ(out[2 * Mixer::RampFrames], At(Mixer::RampFrames));
}

// A device that gets to a page before it is made hears silence there, and the play goes on
// from where it has got to once its pages come.
TEST(StreamTest, APageNotMadeInTimeIsSilence) {
  Streamed s(10 * kPage);
  Mixer m;
  const int v = m.AddVoice();
  m.Play(v, s.clip, 1.0f, false);
  m.ServeStreams(1, 4);  // the first page only
  const std::vector<float> out = Render(m, 2 * kPage);
  EXPECT_EQ(out[2 * (kPage - 1)], At(kPage - 1));
  EXPECT_EQ(out[2 * kPage], 0.0f);
  EXPECT_EQ(out[2 * (2 * kPage - 1)], 0.0f);
  m.ServeStreams(1, 4);
  EXPECT_EQ(Render(m, 1)[0], At(2 * kPage));
}

TEST(StreamTest, OnlyThePagesAheadAreKeptAndAStoppedClipLetsGo) {
  Streamed s(100 * kPage);
  Mixer m;
  const int v = m.AddVoice();
  m.Play(v, s.clip, 1.0f, true);
  const int64_t ahead = 3 * kPage;
  size_t most = 0;
  for (int block = 0; block < 200; ++block) {
    m.ServeStreams(ahead, 2);
    Render(m, kBlock);
    most = std::max(most, m.streamPagesKept());
  }
  EXPECT_LE(most, static_cast<size_t>(ahead / kPage + 1));
  EXPECT_LE(s.stream->reads, 200 * kBlock / kPage + 5);  // each page made once
  EXPECT_EQ(s.stream->released, 0);

  // Once the play has stopped and faded, no page is kept and the stream is told.
  m.Stop(v);
  Render(m, kBlock);
  m.ServeStreams(ahead, 2);
  EXPECT_EQ(m.streamPagesKept(), 0u);
  EXPECT_EQ(s.stream->released, 1);
}

}  // namespace
}  // namespace engine
