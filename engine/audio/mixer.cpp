/*
 * Mixes voices into stereo, at most kChunk frames at a time. Calls such as Play and Stop change a
 * voice's phase, cursor and tails under mutex_, and Render acts on them: Run adds the current play
 * to the scratch buffer of its bus, RunTails adds the plays fading beneath it, and MixChunk sums
 * the buses. Samples come through Source, either from a ready clip's memory or from pages_, which
 * ServeStreams must have filled beforehand. clock_ moves on only after all voices have had their
 * chunk, so they share one time base.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

}  // namespace

Mixer::Mixer() {
  busGain_.fill(1.0f);
  for (auto& s : scratch_) s.assign(2 * kChunk, 0.0f);
}

Mixer::Voice* Mixer::Find(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return nullptr;
  return &voices_[voice];
}

const Mixer::Voice* Mixer::Find(int voice) const { return const_cast<Mixer*>(this)->Find(voice); }

int Mixer::AddVoice(AudioBus bus) {
  std::lock_guard lock(mutex_);
  // An id is an index into voices_, so slots are never erased; a removed voice leaves a free one,
  // and the lowest is reused.
  size_t i = 0;
  while (i < voices_.size() && voices_[i].used) ++i;
  if (i == voices_.size()) voices_.emplace_back();
  voices_[i] = Voice{};
  voices_[i].used = true;
  voices_[i].bus = bus;
  return static_cast<int>(i);
}

void Mixer::RemoveVoice(int voice) {
  Voice release;  // its clips are freed after the lock, on this thread
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) std::swap(*v, release);
}

void Mixer::Attach(Cursor& p) {
  // Until the clip is ready data stays null and each block asks again; after that the pointer is
  // kept.
  if (!p.data && p.clip && !p.streamed) p.data = p.clip->samplesIfReady();
}

const float* Mixer::Source(const Cursor& p, int64_t& segment) const {
  if (!p.streamed) return p.data ? p.data + p.channels * p.position : nullptr;
  int64_t run = 0;
  const float* in = pages_.At(*p.clip, p.position, run);
  // At position 5000 with no page there, segment is cut to 4096 - 904 = 3192, so Run's silent step
  // ends where the next page begins and tries that one.
  if (in) segment = std::min(segment, run);
  else segment = std::min(segment, StreamPages::PageFrames - p.position % StreamPages::PageFrames);  // to where the next page may be
  return in;
}

void Mixer::FadeOut(Voice& v, int64_t fadeFrames, int64_t delay) {
  Tail* slot = &v.tails[0];
  for (Tail& t : v.tails) {
    if (!t.sounding) {
      slot = &t;
      break;
    }
    if (t.gain.Value() < slot->gain.Value()) slot = &t;  // all busy: the quietest gives way
  }
  // Swapped, not assigned: the slot's old clip moves into the voice instead of being freed, as
  // this may run on the device's thread.
  std::swap(slot->play, v.play);
  slot->gain = Glide{};
  // A resting glide's value is its to, so Start fades from this level: a play at volume 0.8 that
  // is half faded in begins its fade at 0.4, without a jump.
  slot->gain.to = v.gain.Value() * v.fadeIn.Value();
  slot->gain.Start(0, fadeFrames);
  slot->delay = delay;
  slot->sounding = slot->gain.from > 0 && slot->play.frames > 0;
}

void Mixer::Play(int voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop, int64_t startAt,
                 int64_t fadeFrames) {
  std::shared_ptr<const AudioClip> release;
  std::lock_guard lock(mutex_);
  Voice* v = Find(voice);
  if (!v) return;
  // A scheduled play has made no sound yet, so it is replaced without a tail. The fade begins with
  // the next block even if startAt is later.
  if (v->phase == Phase::Playing) FadeOut(*v, std::max<int64_t>(fadeFrames, RampFrames));
  release = std::move(v->play.clip);  // freed with the argument, after the lock
  v->play = Cursor{};
  if (clip) {
    v->play.frames = clip->samples();
    v->play.channels = clip->channels();
    v->play.streamed = clip->isStreamed();
  }
  v->play.clip = std::exchange(clip, std::move(release));
  v->play.loop = loop;
  Attach(v->play);
  v->gain = Glide{};
  v->gain.to = std::clamp(volume, 0.0f, 1.0f);
  v->fadeIn = Glide{};
  v->fadeIn.to = 0;
  v->fadeIn.Start(1, RampFrames);
  v->phase = v->play.clip ? Phase::Scheduled : Phase::Idle;
  // Render holds the mutex for its whole block, so clock_ here is the first frame of the next one.
  v->startAt = startAt == Now ? clock_ : startAt;
  v->endAt = Never;
}

void Mixer::Stop(int voice) {
  std::shared_ptr<const AudioClip> release;
  std::lock_guard lock(mutex_);
  Voice* v = Find(voice);
  if (!v || v->phase == Phase::Idle) return;
  // A scheduled play needs no tail; it just goes idle, and its clip stays in the voice until a
  // later Play or RemoveVoice.
  if (v->phase == Phase::Playing) {
    FadeOut(*v, RampFrames);
    release = std::move(v->play.clip);
    v->play = Cursor{};
  }
  v->phase = Phase::Idle;
  v->play.position = 0;
}

void Mixer::SetEnd(int voice, int64_t endAt) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice); v && v->phase != Phase::Idle) v->endAt = endAt;
}

void Mixer::SetParams(int voice, float volume, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    // The glide starts from its present value, so a change in the middle of an earlier one makes
    // no jump.
    v->gain.Start(std::clamp(volume, 0.0f, 1.0f), RampFrames);
    v->play.loop = loop;
  }
}

void Mixer::SetBusGain(AudioBus bus, float gain) {
  std::lock_guard lock(mutex_);
  busGain_[static_cast<size_t>(bus)] = std::clamp(gain, 0.0f, 1.0f);
}

float Mixer::BusGain(AudioBus bus) const {
  std::lock_guard lock(mutex_);
  return busGain_[static_cast<size_t>(bus)];
}

std::vector<std::shared_ptr<const AudioClip>> Mixer::UnpreparedClips() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<const AudioClip>> out;
  for (const Voice& v : voices_)
    if (v.used && v.phase != Phase::Idle && v.play.clip && !v.play.clip->isReady()) out.push_back(v.play.clip);
  return out;
}

void Mixer::ServeStreams(int64_t ahead, int maxPages) {
  // Declared outside the locked scope, so that dropped pages and clips are freed without holding
  // up the device.
  std::vector<StreamPages::Missing> missing;
  std::vector<StreamPages::Samples> unwanted;
  std::vector<std::shared_ptr<const AudioClip>> released;
  {
    std::lock_guard lock(mutex_);
    pages_.BeginRound();
    for (const Voice& v : voices_) {
      if (!v.used) continue;
      if (v.phase != Phase::Idle && v.play.streamed) pages_.Want(v.play.clip, v.phase == Phase::Scheduled ? 0 : v.play.position, ahead, v.play.loop, missing);
      // A tail reads at most gain.left more frames, so pages beyond its fade are not asked for.
      for (const Tail& t : v.tails)
        if (t.sounding && t.play.streamed) pages_.Want(t.play.clip, t.play.position, std::min(ahead, t.gain.left), t.play.loop, missing);
    }
    pages_.EndRound(unwanted, released);
  }
  for (const auto& clip : released) clip->Release();
  if (missing.empty()) return;
  std::stable_sort(missing.begin(), missing.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
  // With five missing and maxPages 2, the nearest two are made; the others are reported again next
  // call if still wanted.
  if (static_cast<int>(missing.size()) > maxPages) missing.resize(static_cast<size_t>(std::max(maxPages, 0)));
  std::vector<StreamPages::Samples> made;
  for (const StreamPages::Missing& m : missing) {
    const AudioClip& clip = *m.clip;
    made.push_back(std::make_unique<float[]>(static_cast<size_t>(StreamPages::PageFrames * clip.channels())));
    clip.Read(m.page * StreamPages::PageFrames, StreamPages::PageFrames, made.back().get());
  }
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < missing.size(); ++i) pages_.Install(missing[i], std::move(made[i]));
}

size_t Mixer::streamPagesKept() const {
  std::lock_guard lock(mutex_);
  return pages_.pagesKept();
}

Mixer::VoiceState Mixer::State(int voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  if (!v || v->phase == Phase::Idle) return {};
  return {true, v->phase == Phase::Playing, v->play.position};
}

int64_t Mixer::clock() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

int Mixer::playingVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.phase != Phase::Idle; }));
}

void Mixer::Render(float* stereoOut, int64_t frames, float master) {
  if (frames <= 0) return;
  // std::clamp lets a NaN through, so anything not finite becomes silence before it reaches the
  // glide.
  master = std::isfinite(master) ? std::clamp(master, 0.0f, 1.0f) : 0.0f;
  std::lock_guard lock(mutex_);
  if (!stereoOut) {
    for (Voice& v : voices_) {
      if (v.phase != Phase::Idle) Run(v, frames, nullptr);
      for (Tail& t : v.tails) t.sounding = false;  // nobody hears them
    }
    clock_ += frames;
    return;
  }
  for (int64_t done = 0; done < frames;) {
    const int n = static_cast<int>(std::min<int64_t>(kChunk, frames - done));
    for (auto& s : scratch_) std::fill(s.begin(), s.begin() + 2 * n, 0.0f);
    for (Voice& v : voices_) {
      if (!v.used) continue;
      float* bus = scratch_[static_cast<size_t>(v.bus)].data();
      // Run goes first: a play it ends inside this chunk becomes a tail whose delay counts from
      // the chunk's start, so RunTails must mix it in the same chunk or the wave would break off.
      if (v.phase != Phase::Idle) Run(v, n, bus);
      RunTails(v, n, bus);
    }
    MixChunk(stereoOut + 2 * done, n, master);
    clock_ += n;
    done += n;
  }
}

void Mixer::MixChunk(float* out, int frames, float master) {
  const float* effects = scratch_[static_cast<size_t>(AudioBus::Effects)].data();
  const float* music = scratch_[static_cast<size_t>(AudioBus::Music)].data();
  const float ge = busGain_[static_cast<size_t>(AudioBus::Effects)], gm = busGain_[static_cast<size_t>(AudioBus::Music)];
  // Restarting the glide without a new target would keep it from ever arriving when chunks are
  // shorter than RampFrames.
  if (master != master_.to) master_.Start(master, RampFrames);
  for (int i = 0; i < frames; ++i) {
    const float m = master_.Value();
    master_.Advance(1);
    out[2 * i] = (effects[2 * i] * ge + music[2 * i] * gm) * m;
    out[2 * i + 1] = (effects[2 * i + 1] * ge + music[2 * i + 1] * gm) * m;
  }
  limiter_.Process(out, frames);
}

// Walks one voice through the block in segments that end at its scheduled start, its
// scheduled end, the end of its clip or the end of the block, so every change of state
// lands on its exact sample. bus is null headless.
void Mixer::Run(Voice& v, int64_t frames, float* bus) {
  Cursor& p = v.play;
  int64_t cursor = 0;
  if (v.phase == Phase::Scheduled) {
    // With clock_ 10000 and startAt 10300, a block of 512 leaves 300 frames silent first. A start
    // already past gives a negative wait and begins at the block's first frame.
    const int64_t wait = v.startAt - clock_;
    if (wait >= frames) return;
    // An empty clip skips this wait, as it would never have samples, and goes idle in the loop
    // below.
    if (bus && p.frames > 0) {
      Attach(p);
      p.position = 0;
      int64_t first = 1;
      if (!Source(p, first)) return;  // a device hears the start only once there is something to hear
    }
    cursor = std::max<int64_t>(wait, 0);
    v.phase = Phase::Playing;
    p.position = 0;
  }
  if (bus) Attach(p);
  while (cursor < frames) {
    int64_t segment = frames - cursor;
    // With clock_ 10000, cursor 300 and endAt 10400, this pass takes 100 frames; the next gets a
    // segment of 0 and starts the fade at delay 400.
    if (v.endAt != Never) segment = std::min(segment, v.endAt - (clock_ + cursor));
    if (segment <= 0 || p.frames <= 0) {
      if (bus && p.frames > 0) FadeOut(v, RampFrames, cursor);
      // FadeOut has swapped v.play, so p now refers to the slot's former cursor and the walk must
      // stop here.
      v.phase = Phase::Idle;
      v.play.position = 0;
      return;
    }
    if (!bus && p.loop && v.endAt == Never) {  // headless: no need to walk every wrap
      p.position = (p.position + segment) % p.frames;
      v.gain.Advance(segment);
      v.fadeIn.Advance(segment);
      return;
    }
    segment = std::min(segment, p.frames - p.position);
    if (const float* in = bus ? Source(p, segment) : nullptr) {
      Add(in, p.channels, bus + 2 * cursor, segment, v.gain, v.fadeIn);
    } else {
      // Headless or without samples, the play still keeps its time, so a late page or clip is
      // heard from the right place.
      v.gain.Advance(segment);
      v.fadeIn.Advance(segment);
    }
    p.position += segment;
    cursor += segment;
    if (p.position >= p.frames) {
      p.position = 0;
      if (!p.loop) {  // the clip ends on its own last sample: nothing to fade
        v.phase = Phase::Idle;
        return;
      }
    }
  }
  // The loop has already returned for an earlier end, so only an endAt exactly on the block's end
  // gets here. Ending now lets State report the voice stopped as soon as the block is done.
  if (v.endAt <= clock_ + frames) {
    if (bus) FadeOut(v, RampFrames, frames);  // from the next block
    v.phase = Phase::Idle;
    v.play.position = 0;
  }
}

void Mixer::RunTails(Voice& v, int64_t frames, float* bus) {
  for (Tail& t : v.tails) {
    if (!t.sounding) continue;
    Cursor& p = t.play;
    int64_t cursor = t.delay;
    // A delay of 400 in a block of 512 mixes 112 frames now; the delay drops to 0 and the
    // remaining 80 of a 192-frame fade follow in the next block.
    t.delay = std::max<int64_t>(t.delay - frames, 0);
    Attach(p);
    while (cursor < frames && t.sounding) {
      int64_t segment = std::min({frames - cursor, p.frames - p.position, t.gain.left});
      const float* in = segment > 0 ? Source(p, segment) : nullptr;
      if (!in) {
        // Only the flag is cleared; the clip stays in the slot for the game thread to free.
        t.sounding = false;
        break;
      }
      // A constant 1: FadeOut has already folded the fade-in level into t.gain.
      Glide whole;
      Add(in, p.channels, bus + 2 * cursor, segment, t.gain, whole);
      p.position += segment;
      cursor += segment;
      if (p.position >= p.frames) {
        p.position = 0;
        if (!p.loop) t.sounding = false;
      }
      if (t.gain.left <= 0) t.sounding = false;
    }
  }
}

void Mixer::Add(const float* in, int ch, float* out, int64_t frames, Glide& gain, Glide& fade) {
  int64_t i = 0;
  // While either glides, per frame; then at one gain, which is most of the time.
  for (; i < frames && (gain.left > 0 || fade.left > 0); ++i) {
    const float k = gain.Value() * fade.Value();
    gain.Advance(1);
    fade.Advance(1);
    const float l = in[ch * i] * k;
    out[2 * i] += l;
    out[2 * i + 1] += ch == 2 ? in[2 * i + 1] * k : l;
  }
  // Any frames left have both glides at rest. After a 192-frame ramp in a stereo segment of 512,
  // the last loop covers floats 384 to 1023.
  const float k = gain.to * fade.to;
  if (ch == 1) {
    for (; i < frames; ++i) {
      const float l = in[i] * k;
      out[2 * i] += l;
      out[2 * i + 1] += l;
    }
  } else {
    for (int64_t j = 2 * i; j < 2 * frames; ++j) out[j] += in[j] * k;
  }
}

}  // namespace engine
