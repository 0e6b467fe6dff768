#pragma once
// What a level file (content/levels/levelNN.json) or the hub's file describes, validated
// and with its town laid out.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "content/town/town_layout.h"
#include "game/record/data.h"

namespace pursuit::content {

struct RobberData {
  float health = 100;
  std::vector<glm::vec2> route;  // waypoints on the roads, (x, z) in metres
  bool loop = true;
  glm::vec2 start{0.0f};
  float heading = 0;  // compass degrees: 0 along +z, 90 along +x
  int startLeg = 1;   // the waypoint the robber drives to first
};

struct LevelData {
  std::string fileName;
  std::string name;  // the robber's name in the level preview; empty keeps the label's text
  int stars = 1;
  int money = 100;
  Item item = Item::Cop_2;
  float itemAmount = 0.5f;
  std::array<bool, 4> buttons{};  // police car, shooting, roadblock, tank
  std::string news;
  RobberData robber;
  town::TownLayout town;
};

struct HubData {
  std::string fileName;
  std::string name;
  town::TownLayout town;
};

// A value read from a file, or the reason it could not be: "<file>: <field>: <what>".
template <class T>
struct Parsed {
  std::optional<T> value;
  std::string error;

  static Parsed Fail(std::string message) { return {std::nullopt, std::move(message)}; }
  explicit operator bool() const { return value.has_value(); }
  const T& operator*() const { return *value; }
  const T* operator->() const { return &*value; }
};

}  // namespace pursuit::content
