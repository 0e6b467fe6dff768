/*
 * Decodes UTF-8 and keeps rendered glyphs in one single-channel texture, keyed by pixel size and
 * code point. Get packs new glyphs onto shelves, left to right and then down, with fonts opened
 * through Font as sizes are asked for. When a glyph finds no room, full_ is set and no new glyph
 * is added until BeginFrame empties the atlas, so coordinates handed out within a frame stay
 * valid. Init has to succeed before glyphs are asked for.
 */
#include "frontend/text_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace frontend {

void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = b;
    if ((b & 0xE0) == 0xC0) n = 1, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) n = 2, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) n = 3, cp = b & 0x07;
    // A stray continuation byte, or a sequence cut off by the end of the text, fails here, before
    // a byte past the end is read.
    bool ok = b < 0x80 || (n > 0 && i + n < s.size());
    for (size_t k = 1; ok && k <= n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      ok = (c & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 starts as 3, and 3 << 6 | 0x29 gives 0xE9.
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad sequence only its first byte is skipped, so a valid character right behind it is
    // still decoded.
    i += ok ? n + 1 : 1;
  }
}

TextAtlas::~TextAtlas() {
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (texture_) glDeleteTextures(1, &texture_);
  if (ttfStarted_) TTF_Quit();
}

bool TextAtlas::Init(std::string fontPath, std::string& error) {
  path_ = std::move(fontPath);
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return false;
  }
  ttfStarted_ = true;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // One byte a texel, the glyph's coverage, which the shaders read from red: a quarter of an
  // RGBA atlas, and no texture swizzle, which WebGL 2 lacks.
  std::vector<uint8_t> clear(static_cast<size_t>(kSize) * kSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (!Font(32)) {
    error = "cannot open the font " + path_ + ": " + TTF_GetError();
    return false;
  }
  return true;
}

TTF_Font* TextAtlas::Font(int pixels) {
  pixels = std::clamp(pixels, 4, 256);
  auto it = fonts_.find(pixels);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path_.c_str(), pixels);
  // A failure is not remembered: the next call for this size tries the file again.
  if (font) fonts_.emplace(pixels, font);
  return font;
}

int TextAtlas::LineSkip(int pixels) {
  TTF_Font* f = Font(pixels);
  return f ? TTF_FontLineSkip(f) : pixels;
}

int TextAtlas::Kerning(int pixels, uint32_t previous, uint32_t codePoint) {
  TTF_Font* f = Font(pixels);
  return f ? TTF_GetFontKerningSizeGlyphs32(f, previous, codePoint) : 0;
}

void TextAtlas::BeginFrame() {
  if (!full_) return;
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  full_ = false;
  // Pointers and coordinates from before the reset are stale now; the changed number tells the two
  // apart.
  ++generation_;
}

const Glyph* TextAtlas::Get(int pixels, uint32_t cp) {
  pixels = std::clamp(pixels, 4, 256);
  auto key = std::make_pair(pixels, cp);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  if (full_) return nullptr;
  TTF_Font* font = Font(pixels);
  if (!font) return nullptr;
  // The key keeps the code point asked for, so a missing character is found under its own number
  // next time.
  if (!TTF_GlyphIsProvided32(font, cp)) cp = '?';
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance);
  Glyph g{0, 0, 0, 0, 0, 0, advance};
  // A space gets no surface and no room in the texture, just an entry with its advance.
  SDL_Surface* rendered = cp == ' ' ? nullptr : TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
  if (rendered) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba) {
      const int w = rgba->w, h = rgba->h;
      // Glyphs keep one texel apart, so filtering does not blend neighbours: after a 20 wide glyph
      // at 0, the next starts at 21.
      if (shelfX_ + w + 1 > kSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
      }
      if (shelfY_ + h + 1 > kSize || w + 1 > kSize) {
        full_ = true;
        SDL_FreeSurface(rgba);
        return nullptr;
      }
      coverage_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      for (int y = 0; y < h; ++y) {
        // Surface rows may be padded, so they are stepped by pitch and packed tightly, keeping
        // just the alpha byte.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < w; ++x) coverage_[static_cast<size_t>(y * w + x)] = row[x * 4 + 3];
      }
      glBindTexture(GL_TEXTURE_2D, texture_);
      // The packed rows are w bytes long; with the default alignment of 4, a 13 wide glyph would
      // be read as 16 bytes a row and come out skewed.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE, coverage_.data());
      g.width = w;
      g.height = h;
      g.u0 = static_cast<float>(shelfX_) / kSize;
      g.v0 = static_cast<float>(shelfY_) / kSize;
      g.u1 = static_cast<float>(shelfX_ + w) / kSize;
      g.v1 = static_cast<float>(shelfY_ + h) / kSize;
      shelfX_ += w + 1;
      shelfHeight_ = std::max(shelfHeight_, h);
      SDL_FreeSurface(rgba);
    }
  }
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace frontend
