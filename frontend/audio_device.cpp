/*
 * Opens the default sound output and lets SDL's callback pull samples from the engine's mixer. A
 * failure leaves device_ at zero with SDL's message in error_, and the other methods then do
 * nothing.
 */
#include "frontend/audio_device.h"

#include <SDL.h>

#include "engine/audio/audio_system.h"

namespace frontend {

AudioDevice::AudioDevice(engine::AudioSystem& audio) : audio_(audio) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = engine::AudioSystem::SampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  // The final 0 allows no format changes, so SDL converts where needed and the callback still gets
  // float stereo.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    error_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  audio_.SetDeviceDriven(true);
  // SDL opens devices paused; this starts the callbacks, after the audio system has been told.
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  audio_.SetDeviceDriven(false);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  // Only the mixer runs here: it takes its own lock, and no game code is reached.
  auto* device = static_cast<AudioDevice*>(self);
  // A stereo frame is 8 bytes, so 4096 bytes ask for 512 frames.
  device->audio_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace frontend
