#pragma once
// A component that plays one clip at a time through the current audio system.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class Mixer;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;  // a new clip takes effect at the next Play
  float volume = 1;                       // 0..1; followed while playing
  bool loop = false;                      // followed while playing
  bool playOnAwake = false;               // play whenever the source becomes enabled
  AudioBus bus = AudioBus::Effects;       // read at the first play
  // Seconds a play still sounding fades out under the play that replaces it (a new track
  // of the music); short of the mixer's few milliseconds, those are used.
  float crossfade = 0;

  // From the beginning, also when already playing. Ignored without a clip, on a source that
  // is not active and enabled, or with no audio system.
  void Play();
  void Stop();
  // Starts at that time of the audio clock (a past time starts at once).
  void PlayScheduled(double dspTime);
  // Cuts the current or scheduled play at that time of the audio clock.
  void SetScheduledEndTime(double dspTime);

  // Playing, or waiting for a scheduled start.
  bool isPlaying() const;
  double time() const;        // seconds into the clip; 0 when not playing
  int64_t timeSamples() const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Begin(int64_t startAt);
  void ReleaseVoice();

  std::weak_ptr<Mixer> mixer_;
  int voice_ = -1;
  float sentVolume_ = 1;
  bool sentLoop_ = false;
};

}  // namespace engine
