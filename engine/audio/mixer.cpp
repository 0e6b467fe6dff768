#include "engine/audio/mixer.h"

#include <algorithm>

namespace engine {

Mixer::Voice* Mixer::Find(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return nullptr;
  return &voices_[voice];
}

const Mixer::Voice* Mixer::Find(int voice) const { return const_cast<Mixer*>(this)->Find(voice); }

int Mixer::AddVoice() {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].used) {
      voices_[i] = Voice{};
      voices_[i].used = true;
      return static_cast<int>(i);
    }
  voices_.emplace_back().used = true;
  return static_cast<int>(voices_.size() - 1);
}

void Mixer::RemoveVoice(int voice) {
  std::shared_ptr<const AudioClip> release;  // freed after the lock, on this thread
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    release = std::move(v->clip);
    *v = Voice{};
  }
}

void Mixer::Play(int voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop, int64_t startAt) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(voice);
  if (!v) return;
  std::swap(v->clip, clip);  // the old clip goes with the argument, after the lock
  v->data = v->clip && v->clip->isReady() ? v->clip->data().data() : nullptr;
  v->frames = v->clip ? v->clip->samples() : 0;
  v->channels = v->clip ? v->clip->channels() : 1;
  v->volume = volume;
  v->loop = loop;
  v->phase = v->clip ? Phase::Scheduled : Phase::Idle;
  v->startAt = startAt == Now ? clock_ : startAt;
  v->endAt = Never;
  v->position = 0;
}

void Mixer::Stop(int voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    v->phase = Phase::Idle;
    v->position = 0;
  }
}

void Mixer::SetEnd(int voice, int64_t endAt) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice); v && v->phase != Phase::Idle) v->endAt = endAt;
}

void Mixer::SetParams(int voice, float volume, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    v->volume = volume;
    v->loop = loop;
  }
}

std::vector<std::shared_ptr<const AudioClip>> Mixer::UnpreparedClips() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<const AudioClip>> out;
  for (const Voice& v : voices_)
    if (v.used && v.clip && !v.data) out.push_back(v.clip);
  return out;
}

void Mixer::Attach() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.used && v.clip && !v.data && v.clip->isReady()) v.data = v.clip->data().data();
}

Mixer::VoiceState Mixer::State(int voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  if (!v || v->phase == Phase::Idle) return {};
  return {true, v->phase == Phase::Playing, v->position};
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
  master = std::clamp(master, 0.0f, 1.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.phase != Phase::Idle) Run(v, frames, stereoOut, master);
  clock_ += frames;
}

// Walks one voice through the block in segments that end at its scheduled start, its
// scheduled end, the end of its clip or the end of the block, so every change of state
// lands on its exact sample.
void Mixer::Run(Voice& v, int64_t frames, float* out, float master) {
  int64_t cursor = 0;
  if (v.phase == Phase::Scheduled) {
    const int64_t wait = v.startAt - clock_;
    if (wait >= frames) return;
    cursor = std::max<int64_t>(wait, 0);
    v.phase = Phase::Playing;
    v.position = 0;
  }
  const float gain = std::clamp(v.volume, 0.0f, 1.0f) * master;
  while (cursor < frames) {
    int64_t segment = frames - cursor;
    if (v.endAt != Never) segment = std::min(segment, v.endAt - (clock_ + cursor));
    if (segment <= 0 || v.frames <= 0) {
      v.phase = Phase::Idle;
      v.position = 0;
      return;
    }
    if (!out && v.loop && v.endAt == Never) {  // headless: no need to walk every wrap
      v.position = (v.position + segment) % v.frames;
      return;
    }
    segment = std::min(segment, v.frames - v.position);
    if (out && v.data) Add(v, out + 2 * cursor, segment, gain);
    v.position += segment;
    cursor += segment;
    if (v.position >= v.frames) {
      v.position = 0;
      if (!v.loop) {
        v.phase = Phase::Idle;
        return;
      }
    }
  }
  if (v.endAt <= clock_ + frames) {
    v.phase = Phase::Idle;
    v.position = 0;
  }
}

void Mixer::Add(const Voice& v, float* out, int64_t frames, float gain) {
  if (v.channels == 1) {
    const float* in = v.data + v.position;
    for (int64_t i = 0; i < frames; ++i) {
      const float s = in[i] * gain;
      out[2 * i] += s;
      out[2 * i + 1] += s;
    }
  } else {
    const float* in = v.data + 2 * v.position;
    for (int64_t i = 0; i < 2 * frames; ++i) out[i] += in[i] * gain;
  }
}

}  // namespace engine
