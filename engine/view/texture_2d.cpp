/*
 * Stores a picture as a chain of pixel arrays, each row after row from the bottom. Block and
 * single-pixel writes check their bounds and change level 0 only. The smaller levels keep their
 * old contents until Apply(true) rebuilds them, so call it after the last write and before reading
 * a higher level.
 */
#include "engine/view/texture_2d.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

Texture2D::Texture2D(int width, int height, bool mipChain) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  int w = width_, h = height_;
  // Halves with rounding down, holding each side at 1, until both are 1: a 5x3 picture gets levels
  // 5x3, 2x1 and 1x1. All pixels start as zero, alpha included.
  for (;;) {
    levels_.push_back({w, h, std::vector<Rgba8>(static_cast<size_t>(w) * static_cast<size_t>(h))});
    if (!mipChain || (w == 1 && h == 1)) break;
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
}

bool Texture2D::Contains(int x, int y, int blockWidth, int blockHeight) const {
  // Subtracting the block from the picture's size, after ruling out negative values, avoids the
  // overflow that x + blockWidth could hit. An empty block passes, even at x == width_.
  return x >= 0 && y >= 0 && blockWidth >= 0 && blockHeight >= 0 && x <= width_ - blockWidth &&
         y <= height_ - blockHeight;
}

void Texture2D::Check(int x, int y, int blockWidth, int blockHeight) const {
  if (!Contains(x, y, blockWidth, blockHeight))
    throw std::out_of_range("texture block " + std::to_string(blockWidth) + "x" + std::to_string(blockHeight) +
                            " at (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside " +
                            std::to_string(width_) + "x" + std::to_string(height_));
}

std::vector<Rgba8> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  if (!isReadable) throw std::logic_error("texture is not readable");
  Check(x, y, blockWidth, blockHeight);
  std::vector<Rgba8> out;
  out.reserve(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
  const std::vector<Rgba8>& src = levels_[0].pixels;
  for (int row = y; row < y + blockHeight; ++row) {
    auto first = src.begin() + static_cast<ptrdiff_t>(row) * width_ + x;
    out.insert(out.end(), first, first + blockWidth);
  }
  return out;
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Rgba8> pixels) {
  Check(x, y, blockWidth, blockHeight);
  // Both checks come before the first write, so a throw leaves the picture unchanged. Unlike
  // GetPixels, this does not look at isReadable.
  if (pixels.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight))
    throw std::invalid_argument("SetPixels: " + std::to_string(pixels.size()) + " pixels for a block of " +
                                std::to_string(blockWidth) + "x" + std::to_string(blockHeight));
  std::vector<Rgba8>& dst = levels_[0].pixels;
  for (int row = 0; row < blockHeight; ++row)
    std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(row) * blockWidth, blockWidth,
                dst.begin() + static_cast<ptrdiff_t>(y + row) * width_ + x);
}

Rgba8 Texture2D::GetPixel(int x, int y, int level) const {
  if (level < 0 || level >= mipmapCount()) throw std::out_of_range("no mip level " + std::to_string(level));
  const Level& l = levels_[static_cast<size_t>(level)];
  // Clamped at the edges, as a sampler would.
  x = std::clamp(x, 0, l.width - 1);
  y = std::clamp(y, 0, l.height - 1);
  return l.pixels[static_cast<size_t>(y) * static_cast<size_t>(l.width) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Rgba8 colour) {
  Check(x, y, 1, 1);
  levels_[0].pixels[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = colour;
}

void Texture2D::Apply(bool updateMipmaps) {
  if (!updateMipmaps) return;
  // Goes from large to small because each level is averaged from the one just rebuilt.
  for (size_t i = 1; i < levels_.size(); ++i) {
    const Level& src = levels_[i - 1];
    Level& dst = levels_[i];
    // Clamping repeats the last column or row when a side of the source is already 1. An odd size
    // above 1 loses its last one: from width 5 to 2, columns 0 to 3 are read and column 4 is not.
    auto at = [&](int x, int y) {
      return src.pixels[static_cast<size_t>(std::min(y, src.height - 1)) * static_cast<size_t>(src.width) +
                        static_cast<size_t>(std::min(x, src.width - 1))];
    };
    for (int y = 0; y < dst.height; ++y)
      for (int x = 0; x < dst.width; ++x) {
        const Rgba8 p[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1), at(2 * x + 1, 2 * y + 1)};
        auto mean = [&](uint8_t Rgba8::*c) {
          // Adding 2 rounds to nearest: 1, 1, 0, 0 gives (2 + 2) / 4 = 1. The sum is done in int,
          // so four values of 255 do not overflow and still give 255.
          return static_cast<uint8_t>((p[0].*c + p[1].*c + p[2].*c + p[3].*c + 2) / 4);
        };
        dst.pixels[static_cast<size_t>(y) * static_cast<size_t>(dst.width) + static_cast<size_t>(x)] =
            {mean(&Rgba8::r), mean(&Rgba8::g), mean(&Rgba8::b), mean(&Rgba8::a)};
      }
  }
}

}  // namespace engine
