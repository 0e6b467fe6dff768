#include "engine/platform/platform_info.h"

namespace engine {
namespace {
bool overridden = false;
std::optional<int> overrideLevel;
}  // namespace

std::optional<int> PlatformInfo::AndroidSdkLevel() {
  if (overridden) return overrideLevel;
  return std::nullopt;  // the Android build asks SDL_GetAndroidSDKVersion()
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
