/*
 * Measures text by opening the font at whole point sizes and scaling the result to the size asked
 * for, keeping one open font per point size. SDL_ttf starts on the first measurement that needs a
 * font. Once starting it or opening a font fails, the failure sticks and estimates are used until
 * SetFontPath clears it.
 */
#include "engine/ui/font_metrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kEstimatedAdvance = 0.55f;  // of the size, per character
// Fonts open at whole point sizes in this range; other sizes scale from the nearest, so a
// huge or fractional size never opens a huge font.
constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 256;

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
size_t CodePoints(std::string_view utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A trailing '\n' yields a final empty line, so one letter and a '\n' make two calls, in step with
// the count in Height.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  for (size_t start = 0;;) {
    size_t end = text.find('\n', start);
    f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace

struct FontMetrics::Impl {
  std::string path = kDefaultFontPath;
  bool ttfReady = false;
  bool failed = false;  // logged once; estimates from then on
  std::map<int, TTF_Font*> fonts;

  ~Impl() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    CloseFonts();
    if (ttfReady) TTF_Quit();
  }

  void CloseFonts() {
    for (auto& [points, font] : fonts) TTF_CloseFont(font);
    fonts.clear();
  }

  void Fail(const std::string& why) {
    failed = true;
    log::Warning("font " + path + " unavailable (" + why + "); text widths are estimated");
  }

  // The font nearest to size, and the factor from its measurements to size.
  TTF_Font* Font(float size, float& scale) {
    if (failed) return nullptr;
    if (!ttfReady) {
      if (TTF_Init() != 0) {
        Fail(TTF_GetError());
        return nullptr;
      }
      ttfReady = true;
    }
    // Capped before rounding, since lround of a huge float can exceed its result type. Size 300
    // opens at 256 with scale 300/256, about 1.17; size 0.4 opens at 1 with scale 0.4.
    int points = std::clamp(static_cast<int>(std::lround(std::min(size, float(kMaxPoints)))), kMinPoints, kMaxPoints);
    scale = size / static_cast<float>(points);
    auto it = fonts.find(points);
    if (it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), points);
    if (!font) {
      Fail(TTF_GetError());
      return nullptr;
    }
    fonts.emplace(points, font);
    return font;
  }

  float LineWidth(std::string_view line, float size) {
    if (line.empty()) return 0;
    float scale = 1;
    if (TTF_Font* font = Font(size, scale)) {
      std::string text(line);  // SDL_ttf wants a terminated string
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0) return static_cast<float>(w) * scale;
    }
    // Reached without a font or when measuring fails: ten characters at size 40 give 0.55 × 40 ×
    // 10 = 220.
    return kEstimatedAdvance * size * static_cast<float>(CodePoints(line));
  }
};

FontMetrics::FontMetrics() : impl_(std::make_unique<Impl>()) {}
FontMetrics::~FontMetrics() = default;

FontMetrics& FontMetrics::Shared() {
  static FontMetrics metrics;
  return metrics;
}

float FontMetrics::Width(std::string_view utf8, float size) {
  // Written as a negation so that NaN is turned away too.
  if (!(size > 0) || !std::isfinite(size)) return 0;
  float widest = 0;
  ForEachLine(utf8, [&](std::string_view line) { widest = std::max(widest, impl_->LineWidth(line, size)); });
  return widest;
}

float FontMetrics::LineHeight(float size) {
  if (!(size > 0) || !std::isfinite(size)) return 0;
  float scale = 1;
  if (TTF_Font* font = impl_->Font(size, scale)) return static_cast<float>(TTF_FontLineSkip(font)) * scale;
  return size * 1.2f;  // about what fonts give
}

float FontMetrics::Height(std::string_view utf8, float size) {
  if (utf8.empty()) return 0;
  return LineHeight(size) * static_cast<float>(std::count(utf8.begin(), utf8.end(), '\n') + 1);
}

bool FontMetrics::fontAvailable() {
  float scale = 1;
  // Opens and caches the font at 40 points, so asking can itself start SDL_ttf or log the failure.
  return impl_->Font(40, scale) != nullptr;
}

void FontMetrics::SetFontPath(std::string path) {
  impl_->CloseFonts();
  impl_->path = std::move(path);
  // Lets the new file be tried after an earlier one failed; SDL_ttf itself stays started.
  impl_->failed = false;
}

const std::string& FontMetrics::fontPath() const { return impl_->path; }

}  // namespace engine
