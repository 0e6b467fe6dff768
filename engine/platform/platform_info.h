#pragma once
#include <optional>

namespace engine {

struct PlatformInfo {
  // The Android SDK level (from SDL on Android builds); none on desktop or when it cannot be
  // read. Tests may pretend to be a phone.
  static std::optional<int> AndroidSdkLevel();
  static void OverrideAndroidSdkLevel(std::optional<int> level);
  static void ClearOverride();
};

}  // namespace engine
