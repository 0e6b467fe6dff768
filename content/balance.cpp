/*
 * Turns the balance JSON text into one Balance that callers share by const reference. GameBalance
 * runs Parse on its first call and keeps the result. Parse starts from a default-built Balance and
 * overwrites it field by field, so a number left out of the text keeps the struct's default. A
 * value that fails one of its checks ends in Fail, which throws, and Balance::Action does the same
 * when no entry has the key asked for.
 */
#include "content/balance.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "content/levels.h"

namespace pursuit::content {
namespace {

constexpr const char* kFile = "balance.json";

using nlohmann::json;

// Never returns, which lets Balance::Action end on a call to it without a return value. The parts
// join as in "balance.json: units.rocketSpeed: not above 0".
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
  throw std::runtime_error(std::string(kFile) + ": " + field + ": " + what);
}

// A missing key yields the fallback, but a key present with another type, null included, is an
// error. The contains test must come first: operator[] on a const json may not be used with a
// missing key.
float Number(const json& o, const char* key, const std::string& at, float fallback) {
  if (!o.contains(key)) return fallback;
  if (!o[key].is_number()) Fail(at + "." + key, "not a number");
  return o[key].get<float>();
}

Balance Parse() {
  auto text = LevelFileText(kFile);
  if (!text) Fail("", "the file is missing");
  // With exceptions off, malformed text comes back as a discarded value, so it can be reported
  // through Fail like the other errors.
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) Fail("", "not a JSON object");
  Balance b;
  if (doc.contains("robber")) {
    b.robberDamageOut = Number(doc["robber"], "damageOut", "robber", b.robberDamageOut);
    b.robberShootTimer = Number(doc["robber"], "shootTimer", "robber", b.robberShootTimer);
    b.robberCollisionMult = Number(doc["robber"], "damageOnCollisionMult", "robber", b.robberCollisionMult);
  }
  if (doc.contains("police")) {
    const json& p = doc["police"];
    b.policeTopSpeed = Number(p, "topSpeed", "police", b.policeTopSpeed);
    b.policeTargetSpeed = Number(p, "targetSpeed", "police", b.policeTargetSpeed);
    b.policeCornerSpeed = Number(p, "cornerSpeed", "police", b.policeCornerSpeed);
    b.policeCollisionMult = Number(p, "damageOnCollisionMult", "police", b.policeCollisionMult);
    b.policeMaxDistance = Number(p, "maxDistance", "police", b.policeMaxDistance);
    b.policeKeepBack = Number(p, "keepBack", "police", b.policeKeepBack);
    b.policeFollowGap = Number(p, "followGap", "police", b.policeFollowGap);
  }
  b.loseTimer = Number(doc, "loseTimer", "", b.loseTimer);
  if (doc.contains("units")) {
    const json& u = doc["units"];
    UnitBalance& d = b.units;
    d.sniperDamage = Number(u, "sniperDamage", "units", d.sniperDamage);
    // Read as a float, then cut toward zero: 60.9 gives 60.
    d.rocketDamage = static_cast<int>(Number(u, "rocketDamage", "units", static_cast<float>(d.rocketDamage)));
    d.rocketRadius = Number(u, "rocketRadius", "units", d.rocketRadius);
    d.rocketSpeed = Number(u, "rocketSpeed", "units", d.rocketSpeed);
    d.rocketTimeOut = Number(u, "rocketTimeOut", "units", d.rocketTimeOut);
    d.helicopterDamagePerDist = Number(u, "helicopterDamagePerDist", "units", d.helicopterDamagePerDist);
    d.helicopterShootTimer = Number(u, "helicopterShootTimer", "units", d.helicopterShootTimer);
    d.helicopterLifeTime = Number(u, "helicopterLifeTime", "units", d.helicopterLifeTime);
    d.spikesDamage = Number(u, "spikesDamage", "units", d.spikesDamage);
    d.minesDamage = Number(u, "minesDamage", "units", d.minesDamage);
    d.blockWindowSeconds = Number(u, "blockWindowSeconds", "units", d.blockWindowSeconds);
    d.tankDamagePerDist = Number(u, "tankDamagePerDist", "units", d.tankDamagePerDist);
    d.tankShootTimer = Number(u, "tankShootTimer", "units", d.tankShootTimer);
    d.tankKeepBack = Number(u, "tankKeepBack", "units", d.tankKeepBack);
    // Times and the rocket's reach must be positive, or a unit would never act.
    for (auto [name, v] : {std::pair{"rocketRadius", d.rocketRadius}, {"rocketSpeed", d.rocketSpeed},
                           {"rocketTimeOut", d.rocketTimeOut}, {"helicopterShootTimer", d.helicopterShootTimer},
                           {"helicopterLifeTime", d.helicopterLifeTime}, {"blockWindowSeconds", d.blockWindowSeconds},
                           {"tankShootTimer", d.tankShootTimer}})
      if (!(v > 0)) Fail(std::string("units.") + name, "not above 0");
  }
  // The list is required, while the sections above may be absent. An empty list passes here.
  if (!doc.contains("actions") || !doc["actions"].is_array()) Fail("actions", "not a list");
  for (size_t i = 0; i < doc["actions"].size(); ++i) {
    const json& a = doc["actions"][i];
    std::string at = "actions[" + std::to_string(i) + "]";
    if (!a.contains("key") || !a["key"].is_array() || a["key"].size() != 2) Fail(at + ".key", "not [type, subtype]");
    ActionBalance e;
    e.key = {a["key"][0].get<int>(), a["key"][1].get<int>()};
    e.name = a.value("name", "");
    // Only the exact text "Shoot" selects Shoot; an absent action or another string gives Summon.
    e.action = a.value("action", "Summon") == "Shoot" ? ActionType::Shoot : ActionType::Summon;
    e.price = static_cast<int>(Number(a, "price", at, 0));
    if (e.price < 0) Fail(at + ".price", "below 0");
    e.health = Number(a, "health", at, 0);
    e.damageOut = Number(a, "damageOut", at, 1);
    e.startLevel = static_cast<int>(Number(a, "startLevel", at, 1));
    b.actions.push_back(e);
  }
  return b;
}

}  // namespace

// Searches in file order, so the first of two entries with the same key wins. The result points
// into actions and is valid only while that vector stays unchanged.
const ActionBalance& Balance::Action(int type, int subtype) const {
  for (const ActionBalance& a : actions)
    if (a.key == glm::ivec2(type, subtype)) return a;
  Fail("actions", "no entry (" + std::to_string(type) + ", " + std::to_string(subtype) + ")");
}

const Balance& GameBalance() {
  // Built once, even if threads race to the first call. If Parse throws, it stays unbuilt and the
  // next call parses again.
  static const Balance balance = Parse();
  return balance;
}

}  // namespace pursuit::content
