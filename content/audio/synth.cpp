/*
 * Builds the shared sine table during static initialisation and works on whole buffers of samples:
 * measuring and setting the level, fading, mixing one sound into another and closing loops. Each
 * pass edits its target in place and keeps no state between calls. Only WrapTail changes a
 * buffer's length.
 */
#include "content/audio/synth.h"

namespace pursuit::content::synth {
const std::array<float, SineTableSize + 1> SineTable = [] {
  std::array<float, SineTableSize + 1> t{};
  for (int i = 0; i <= SineTableSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / SineTableSize));
  return t;
}();

float Peak(const Buffer& b) {
  float p = 0;
  for (float s : b) p = std::max(p, std::abs(s));
  return p;
}

void Normalize(Buffer& b, float peak) {
  const float p = Peak(b);
  if (p <= 0) return;
  const float g = peak / p;
  for (float& s : b) s *= g;
}

void Fade(Buffer& b, float in, float out) {
  const int n = static_cast<int>(b.size());
  // Clamped to the buffer, so on a short sound the two fades overlap and multiply.
  const int fi = std::min(n, Frames(in)), fo = std::min(n, Frames(out));
  for (int i = 0; i < fi; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(fi);
  for (int i = 0; i < fo; ++i) b[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

void Stamp(Buffer& dst, const Buffer& src, int64_t at, float gain, bool wrap) {
  const int64_t n = static_cast<int64_t>(dst.size());
  if (n == 0) return;
  int64_t done = 0;
  const int64_t total = static_cast<int64_t>(src.size());
  // A negative start counts back from the loop's end: at -3 with n 10 gives 7.
  if (wrap) at = ((at % n) + n) % n;
  while (done < total) {
    if (!wrap && at + done >= n) return;
    const int64_t pos = (at + done) % n;
    // Stops at the nearer end, so a long source laps: n 10, at 7, total 15 gives runs of 3, 10 and
    // 2.
    const int64_t run = std::min(total - done, n - pos);
    float* d = dst.data() + pos;
    const float* s = src.data() + done;
    for (int64_t i = 0; i < run; ++i) d[i] += s[i] * gain;
    done += run;
  }
}

void WrapTail(Buffer& b, int length) {
  // The modulo folds tails longer than the loop: with length 4, samples 8 and 9 land on 0 and 1.
  for (size_t i = static_cast<size_t>(length); i < b.size(); ++i) b[(i - length) % length] += b[i];
  b.resize(static_cast<size_t>(length));
}

void RemoveOffset(Buffer& b) {
  if (b.empty()) return;
  double sum = 0;
  for (float s : b) sum += s;
  const auto mean = static_cast<float>(sum / static_cast<double>(b.size()));
  for (float& s : b) s -= mean;
}

}  // namespace pursuit::content::synth
