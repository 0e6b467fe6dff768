#pragma once
// The sound card: SDL's audio thread pulls the engine's mixer, 48 kHz float stereo.
#include <cstdint>
#include <string>

namespace engine {
class AudioSystem;
}

namespace frontend {

class AudioDevice {
 public:
  // Opens and starts the device; without one (or with SDL_AUDIODRIVER=dummy) the game stays
  // silent and headless timing goes on.
  explicit AudioDevice(engine::AudioSystem& audio);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool open() const { return device_ != 0; }
  const std::string& error() const { return error_; }
  void SetPaused(bool paused);

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);
  engine::AudioSystem& audio_;
  uint32_t device_ = 0;
  std::string error_;
};

}  // namespace frontend
