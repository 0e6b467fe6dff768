#include "content/levels.h"

#include <vector>

#include "content/scenes.h"

namespace pursuit::content {

const LevelInfo& Level(int level) {
  static const std::vector<LevelInfo> levels = {
      {"[NEWS] Armed robbery at the First City Bank! The getaway car is heading downtown.", {true, false, false, true}, 0.30f},
      {"[NEWS] Jewellery store raided in broad daylight. Police give chase.", {true, true, false, true}, 0.32f},
      {"[NEWS] Stolen sports car spotted on the ring road. Citizens asked to stay indoors.", {true, true, true, true}, 0.28f},
      {"[NEWS] Armoured truck hijacked near the harbour. Roadblocks are going up.", {true, true, true, true}, 0.26f},
      {"[NEWS] Museum heist: a priceless painting is on the move.", {true, true, true, true}, 0.34f},
      {"[NEWS] Casino vault emptied overnight. The suspects drive a black sedan.", {true, true, true, true}, 0.24f},
      {"[NEWS] Gold bullion stolen from the central depot. Helicopters are in the air.", {true, true, true, true}, 0.36f},
      {"[NEWS] Prison van ambushed! Three fugitives at large.", {true, true, true, true}, 0.22f},
      {"[NEWS] Diamond exchange robbed. Traffic chaos in the old town.", {true, true, true, true}, 0.38f},
      {"[NEWS] The city's most wanted driver is back behind the wheel.", {true, true, true, true}, 0.20f},
      {"[NEWS] Crypto millionaire's supercar stolen from a valet stand.", {true, true, true, true}, 0.40f},
      {"[NEWS] The final heist: the mint itself has been robbed. All units respond!", {true, true, true, true}, 0.18f},
  };
  static_assert(LevelsCount == 12);
  if (level < 1 || level > static_cast<int>(levels.size())) level = 1;
  return levels[static_cast<size_t>(level - 1)];
}

}  // namespace pursuit::content
