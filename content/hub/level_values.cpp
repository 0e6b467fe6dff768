/*
 * Turns the level values file into one LevelEnemyUI per level and keeps the result for the whole
 * run. LevelValues fetches the text on first use, has ParseLevelValues check it, and falls back to
 * default entries if that fails.
 */
#include "content/hub/level_values.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "content/levels.h"
#include "content/scenes.h"
#include "engine/core/log.h"

namespace pursuit::content {
namespace {

// Compares the name with Name() of the items 0 to 9. The match is exact, including case, and the
// loop's limit must follow the number of items.
Item ItemNamed(const std::string& name, const std::string& field) {
  for (int i = 0; i < 10; ++i)
    if (Name(static_cast<Item>(i)) == name) return static_cast<Item>(i);
  throw std::runtime_error(field + ": \"" + name + "\" is no item");
}

}  // namespace

// It is all or nothing: one bad entry discards the whole list and returns an empty one. error may
// be null and is left untouched on success.
std::vector<LevelEnemyUI> ParseLevelValues(const std::string& text, int levels, std::string* error) {
  std::vector<LevelEnemyUI> out;
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    const nlohmann::json& list = j.at("levels");
    if (!list.is_array() || static_cast<int>(list.size()) != levels)
      throw std::runtime_error("levels: must list " + std::to_string(levels) + " levels");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string field = "levels[" + std::to_string(i) + "]";
      const nlohmann::json& e = list[i];
      LevelEnemyUI d;
      d.name = e.at("name").get<std::string>();
      d.Stars = e.at("stars").get<int>();
      d.Money = e.at("money").get<int>();
      d.Item = ItemNamed(e.at("item").get<std::string>(), field + ".item");
      d.ItemAmount = e.at("itemAmount").get<float>();
      d.Bg = e.at("bg").get<std::string>();
      d.Enemy = e.at("enemy").get<std::string>();
      if (d.Stars < 0 || d.Stars > 5) throw std::runtime_error(field + ".stars: must be 0..5");
      if (d.Money < 0) throw std::runtime_error(field + ".money: must be at least 0");
      // 0 is refused and 1 is accepted.
      if (!(d.ItemAmount > 0 && d.ItemAmount <= 1)) throw std::runtime_error(field + ".itemAmount: must be more than 0 and at most 1");
      out.push_back(std::move(d));
    }
  } catch (const std::exception& e) {
    if (error) *error = std::string(LevelValuesFileName) + ": " + e.what();
    return {};
  }
  return out;
}

const std::vector<LevelEnemyUI>& LevelValues() {
  static const std::vector<LevelEnemyUI> values = [] {
    std::string error;
    std::optional<std::string_view> text = LevelFileText(LevelValuesFileName);
    std::vector<LevelEnemyUI> v = text ? ParseLevelValues(std::string(*text), LevelsCount, &error) : std::vector<LevelEnemyUI>{};
    if (!text) error = std::string(LevelValuesFileName) + ": the file is missing";
    // An empty list means failure here. Filling it with LevelsCount defaults keeps every level's
    // index valid for callers.
    if (v.empty()) {
      engine::log::Error(error);
      v.assign(LevelsCount, LevelEnemyUI{});
    }
    return v;
  }();
  return values;
}

}  // namespace pursuit::content
