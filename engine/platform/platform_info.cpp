/*
 * Answers with the Android SDK level from SDL, unless an override held in process-wide state
 * replaces it until cleared.
 */
#include "engine/platform/platform_info.h"

#ifdef __ANDROID__
#include <SDL_system.h>

#include "engine/core/log.h"
#endif

namespace engine {
namespace {
// Kept apart from the level because an override may itself be empty: that pretends no level is
// known, even on a phone.
bool overridden = false;
std::optional<int> overrideLevel;

std::optional<int> ReadAndroidSdkLevel() {
#ifdef __ANDROID__
  // SDL reads the system property once; it answers 0 when it could not.
  int level = SDL_GetAndroidSDKVersion();
  if (level > 0) return level;
  log::Warning("cannot read the Android SDK level; the quality level stays");
#endif
  return std::nullopt;
}
}  // namespace

std::optional<int> PlatformInfo::AndroidSdkLevel() {
  if (overridden) return overrideLevel;
  return ReadAndroidSdkLevel();
}

void PlatformInfo::OverrideAndroidSdkLevel(std::optional<int> level) {
  overridden = true;
  overrideLevel = level;
}

void PlatformInfo::ClearOverride() {
  overridden = false;
  overrideLevel.reset();
}

}  // namespace engine
