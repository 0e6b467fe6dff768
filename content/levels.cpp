/*
 * Serves level and hub data from built-in or overridden text, parsing it on first request and
 * keeping the outcome, failures included, in one cache. Level and Hub sit on top of LevelFile and
 * HubFile and turn a stored error into an exception. Overriding a text drops the result parsed
 * from it, so the next request parses again.
 */
#include "content/levels.h"

#include <cstdio>
#include <map>
#include <stdexcept>

#include "content/scenes.h"
#include "content/town/embedded_files.h"
#include "content/town/level_file.h"

namespace pursuit::content {
namespace {

struct Cache {
  std::map<std::string, std::string, std::less<>> overrides;
  std::map<int, Parsed<LevelData>> levels;
  std::optional<Parsed<HubData>> hub;
};

Cache& State() {
  static Cache cache;
  return cache;
}

}  // namespace

std::string LevelFileName(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", level);
  return name;
}

std::optional<std::string_view> LevelFileText(std::string_view fileName) {
  const Cache& c = State();
  // An override wins over the built-in text; the returned view points into the map and lasts until
  // that override is replaced or erased.
  if (auto it = c.overrides.find(fileName); it != c.overrides.end()) return it->second;
  for (const EmbeddedFile& f : EmbeddedLevelFiles())
    if (f.name == fileName) return f.text;
  return std::nullopt;
}

const Parsed<LevelData>& LevelFile(int level) {
  Cache& c = State();
  if (auto it = c.levels.find(level); it != c.levels.end()) return it->second;
  Parsed<LevelData> parsed;
  if (level < 1 || level > LevelsCount) parsed = Parsed<LevelData>::Fail("there is no level " + std::to_string(level));
  else {
    std::string name = LevelFileName(level);
    auto text = LevelFileText(name);
    parsed = text ? ParseLevel(*text, name) : Parsed<LevelData>::Fail(name + ": the file is missing");
  }
  // Map nodes do not move on insertion, so references returned for other levels stay valid.
  return c.levels.emplace(level, std::move(parsed)).first->second;
}

const Parsed<HubData>& HubFile() {
  Cache& c = State();
  if (!c.hub) {
    auto text = LevelFileText(HubFileName);
    c.hub = text ? ParseHub(*text, HubFileName) : Parsed<HubData>::Fail(std::string(HubFileName) + ": the file is missing");
  }
  return *c.hub;
}

const LevelData& Level(int level) {
  const Parsed<LevelData>& p = LevelFile(level);
  if (!p) throw std::runtime_error(p.error);
  return *p;
}

const HubData& Hub() {
  const Parsed<HubData>& p = HubFile();
  if (!p) throw std::runtime_error(p.error);
  return *p;
}

void OverrideLevelFile(std::string_view fileName, std::optional<std::string> text) {
  Cache& c = State();
  if (text) c.overrides.insert_or_assign(std::string(fileName), std::move(*text));
  else if (auto it = c.overrides.find(fileName); it != c.overrides.end()) c.overrides.erase(it);
  // Only the overridden file is read again.
  if (fileName == HubFileName) c.hub.reset();
  // Finds the number by regenerating names, so level05.json drops entry 5.
  for (int level = 1; level <= LevelsCount; ++level)
    if (LevelFileName(level) == fileName) c.levels.erase(level);
}

void ClearLevelFileOverrides() {
  // The loop copies each key because OverrideLevelFile erases that entry and still compares the
  // name afterwards; the erase also ends the loop.
  Cache& c = State();
  while (!c.overrides.empty()) OverrideLevelFile(std::string(c.overrides.begin()->first), std::nullopt);
}

}  // namespace pursuit::content
