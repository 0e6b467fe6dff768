#pragma once
// Glyphs of the game's font rendered once per pixel size into one texture of their coverage
// (read as alpha), so labels are quads. The font and its metrics are those of engine::FontMetrics.
#include "frontend/gl.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace frontend {

struct Glyph {
  float u0, v0, u1, v1;  // in the atlas
  int width, height;     // pixels of the rendered cell; its top is the line's top
  int advance;
};

class TextAtlas {
 public:
  static constexpr int kSize = 1024;

  TextAtlas() = default;
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  bool Init(std::string fontPath, std::string& error);
  GLuint texture() const { return texture_; }
  // The font opened at that pixel size, or null without the font.
  TTF_Font* Font(int pixels);
  // The glyph, rendered on first use; null when the atlas has no room left this frame.
  const Glyph* Get(int pixels, uint32_t codePoint);
  int Kerning(int pixels, uint32_t previous, uint32_t codePoint);
  int LineSkip(int pixels);
  // Call once per frame: an atlas that filled up starts again empty.
  void BeginFrame();
  // Counts the atlas's fresh starts: glyph cells from an earlier one are gone.
  int generation() const { return generation_; }

 private:
  std::string path_;
  GLuint texture_ = 0;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<int, uint32_t>, Glyph> glyphs_;
  std::vector<uint8_t> coverage_;  // a glyph's alpha on its way to the atlas
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
  bool ttfStarted_ = false;
  int generation_ = 0;
};

// The code points of UTF-8 text into out, replacing what it held; malformed bytes read as
// U+FFFD. A buffer the caller keeps spares an allocation per label.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace frontend
