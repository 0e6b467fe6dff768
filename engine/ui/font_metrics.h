#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Text sizes from the game's font, without a window: SDL_ttf on FreeType alone. One shared
// instance, main thread only. Sizes are in the caller's units: a font of size s measures as
// if rendered s units tall. Without the font file it logs once and estimates
// 0.55 × size per character, so layout still works.
class FontMetrics {
 public:
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  static FontMetrics& Shared();

  // Width of the widest line ('\n' separates lines).
  float Width(std::string_view utf8, float size);
  // Lines × line height; 0 for empty text.
  float Height(std::string_view utf8, float size);
  float LineHeight(float size);
  // False once opening the font failed; the estimate is in use.
  bool fontAvailable();

  // Closes the cached fonts; the next measurement opens the new file.
  void SetFontPath(std::string path);
  const std::string& fontPath() const;

  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;

 private:
  FontMetrics();
  ~FontMetrics();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
