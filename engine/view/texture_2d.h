#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// A picture kept on the CPU, for pictures the game reads or makes while it runs. Pixel (0, 0)
// is the bottom-left one, rows run upwards. Level 0 is the picture itself; each mip level
// halves the one before (a 2×2 average) and is brought up to date only by Apply(true).
class Texture2D {
 public:
  // Sizes below 1 count as 1.
  Texture2D(int width, int height, bool mipChain = true);

  int width() const { return width_; }
  int height() const { return height_; }
  int mipmapCount() const { return static_cast<int>(levels_.size()); }
  // Unreadable pictures are for drawing only: their pixels cannot be read back.
  bool isReadable = true;

  bool Contains(int x, int y, int blockWidth, int blockHeight) const;
  // Rows bottom to top. Throw std::logic_error when unreadable, std::out_of_range for a block
  // not wholly inside level 0.
  std::vector<Rgba8> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Rgba8> pixels);
  Rgba8 GetPixel(int x, int y, int level = 0) const;
  void SetPixel(int x, int y, Rgba8 colour);
  void Apply(bool updateMipmaps = true);

 private:
  struct Level {
    int width, height;
    std::vector<Rgba8> pixels;
  };
  void Check(int x, int y, int blockWidth, int blockHeight) const;

  int width_, height_;
  std::vector<Level> levels_;
};

}  // namespace engine
