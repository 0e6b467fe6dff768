#include "game/core/main_script.h"

#include "engine/core/time.h"
#include "engine/platform/platform_info.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_manager.h"
#include "game/util/instance.h"

namespace pursuit {

MainScript* MainScript::Instance() { return FindInstance(self); }

std::optional<int> MainScript::getSDKInt() { return engine::PlatformInfo::AndroidSdkLevel(); }

void MainScript::Awake() {
  IsBtnActive = {false, false, false, false};
  engine::Time::targetFrameRate = TargetFrameRate;
  // Older phones get the lowest quality level; the desktop has no SDK level and keeps its own.
  if (std::optional<int> sdk = getSDKInt(); sdk && *sdk <= OldAndroidSdk) engine::Time::qualityLevel = 0;
}

void MainScript::Start() {
  if (MusicManager* music = MusicManager::Instance()) music->Init();
  if (SoundManager* sound = SoundManager::Instance()) sound->Init();
}

}  // namespace pursuit
