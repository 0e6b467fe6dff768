/*
 * Builds the hub in two passes: the town from the parsed hub file, then the places from the same
 * file's raw JSON. The places are created in the scene, and HubTown hands back references to those
 * that are needed later. Stage buildings and police cars start inactive, so whoever receives the
 * HubTown has to show them. A missing or mistyped field throws and ends the second pass, but what
 * was built before it stays.
 */
#include "content/hub/hub_town.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "content/levels.h"
#include "content/meshes/meshes.h"
#include "content/palette.h"
#include "content/scene_kit.h"
#include "content/town/town_builder.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/paths/bezier_path.h"
#include "engine/view/animator.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/particle_effect.h"
#include "game/hub/human_hub.h"
#include "game/hub/prison_manager.h"
#include "game/hub/prisoner.h"

namespace pursuit::content {
namespace {

using engine::SceneObject;
using nlohmann::json;

constexpr float kTreeHeight = 5;  // of the "tree" mesh at scale 1

// Turns a JSON pair into a point on the ground: [3, 8] becomes x 3, y 0, z 8. A missing element
// throws.
glm::vec3 Ground2(const json& p) { return {p.at(0).get<float>(), 0, p.at(1).get<float>()}; }

// The fallback serves only a missing "color". A present one must be seven characters starting with
// '#': "#ff0000" is read in base 16 as 0xff0000, while a short form such as "#f00" throws.
engine::Color Colour(const json& e, engine::Color fallback) {
  if (!e.contains("color")) return fallback;
  const std::string hex = e.at("color").get<std::string>();
  if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error("color: must be \"#rrggbb\"");
  return palette::Hex(static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16)));
}

SceneObject& Mesh(engine::Scene& scene, const std::string& name, const std::string& mesh, engine::Transform* parent,
                  glm::vec3 at, glm::vec3 scale, engine::Color color) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.transform().SetPosition(at);
  o.transform().SetLocalScale(scale);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  return o;
}

// A person standing or walking: the "person" mesh with its animator.
template <class T>
T& Person(engine::Scene& scene, const std::string& name, engine::Transform* parent, glm::vec3 at, engine::Color color) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.transform().SetPosition(at);
  auto& mesh = o.AddComponent<engine::MeshRenderer>();
  mesh.mesh = "person";
  mesh.color = color;
  o.AddComponent<engine::Animator>();
  return o.AddComponent<T>();
}

engine::BezierPath& PathObject(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               std::vector<glm::vec3> points) {
  SceneObject& o = scene.CreateObject(name, parent);
  return o.AddComponent<engine::BezierPath>(std::move(points), false);
}

// Fills out as it goes, so after a throw it holds the sections finished so far. A stage is added
// only once all its buildings are read; if one of them fails, that whole stage is absent from
// out.stages.
void BuildPlaces(engine::Scene& scene, const json& j, int prisonerCount, HubTown& out) {
  SceneObject& root = scene.CreateObject("HubPlaces");
  engine::Transform* r = &root.transform();
  int k = 0;
  for (const json& stage : j.at("stages")) {
    StagesBuildings entry;
    int n = 0;
    for (const json& b : stage) {
      const std::string name = "stage_" + std::to_string(k + 1) + "_" + std::to_string(n++);
      const glm::vec3 at = Ground2(b.at("at"));
      const float h = b.at("height").get<float>();
      const std::string kind = b.value("kind", "building");
      SceneObject* o = nullptr;
      if (kind == "tree") {
        // The scale comes from the mesh's own height: a tree of height 7.5 is drawn at 1.5 on each
        // axis.
        o = &Mesh(scene, name, "tree", r, at, glm::vec3(h / kTreeHeight), palette::White);
      } else if (kind == "building") {
        glm::vec2 size{b.at("size").at(0).get<float>(), b.at("size").at(1).get<float>()};
        // The height chooses the mesh by its number of floors and also sets the vertical scale.
        // The centre is raised by half of it, to y 5 for a height of 10.
        o = &Mesh(scene, name, "building_" + std::to_string(BuildingFloors(h)), r, at + glm::vec3(0, h / 2, 0),
                  {size.x, h, size.y}, Colour(b, palette::Buildings[0]));
      } else {
        // n has already moved on, so n - 1 is this entry's index. Both numbers count from 0 as in
        // the JSON, unlike the object's name, whose stage counts from 1.
        throw std::runtime_error("stages[" + std::to_string(k) + "][" + std::to_string(n - 1) +
                                 "].kind: must be \"building\" or \"tree\"");
      }
      o->SetActive(false);
      entry.Builds.emplace_back(*o);
    }
    out.stages.push_back(std::move(entry));
    ++k;
  }

  // The puff of a stage-up: one burst over the stage's ground.
  SceneObject& puff = scene.CreateObject("StagePuff", r);
  // The first building of the first stage marks the spot; without one the puff stays where it was
  // created.
  if (!out.stages.empty() && !out.stages[0].Builds.empty())
    puff.transform().SetPosition(out.stages[0].Builds[0]->transform().position());
  auto& fx = puff.AddComponent<engine::ParticleEffect>();
  fx.kind = "puff";
  fx.color = palette::Puff;
  fx.size = 12;
  fx.playOnAwake = false;
  out.puff = puff;

  const json& prison = j.at("prison");
  const glm::vec3 prisonAt = Ground2(prison.at("at"));
  const glm::vec2 yard{prison.at("size").at(0).get<float>(), prison.at("size").at(1).get<float>()};
  SceneObject& prisonObject = Mesh(scene, "prison", "prison", r, prisonAt, {yard.x, prison.at("height").get<float>(), yard.y},
                                   palette::Hex(0x8A8F99));
  PrisonManager& manager = prisonObject.AddComponent<PrisonManager>();
  // Six columns share the yard's width less a margin of 1.5 at either side. In a yard 15 wide, x
  // runs from -5 for the first prisoner to 5 for the sixth, in steps of 2.
  for (int i = 0; i < prisonerCount; ++i) {
    // Each walks a short line of its own across the yard.
    const float x = -yard.x / 2 + 1.5f + (yard.x - 3) * (static_cast<float>(i % 6) + 0.5f) / 6;
    // The first six stand in one row and all later ones in the other, so beyond twelve they share
    // places: number 12 starts where number 6 does.
    const float z = (i < 6 ? -1.0f : 1.0f) * yard.y / 4;
    // The line runs 2 to either side of the prisoner's row in z and drifts 1 in x.
    engine::BezierPath& path = PathObject(scene, "PrisonerPath" + std::to_string(i), r,
                                          {prisonAt + glm::vec3(x, 0, z - 2), prisonAt + glm::vec3(x + 1, 0, z + 2)});
    Prisoner& p = Person<Prisoner>(scene, "prisoner", r, prisonAt + glm::vec3(x, 0, z), palette::Hex(0xE69F00));
    p.path = path;
    p.speed = 0.12f;
    manager.prisoners.emplace_back(p);
    out.prisoners.emplace_back(p);
  }

  int c = 0;
  for (const json& car : j.at("copCars")) {
    // The object's name counts from 1 but the mesh's from 0: the first car is "police_car_1" and
    // draws mesh "police_car_0". Each further car in the file needs a mesh with its index.
    SceneObject& o = Mesh(scene, "police_car_" + std::to_string(c + 1), "police_car_" + std::to_string(c), r,
                          Ground2(car.at("at")), glm::vec3(1.0f), palette::PoliceWhite);
    o.transform().SetRotation(engine::Euler(0, car.at("heading").get<float>(), 0));
    o.SetActive(false);
    out.copCars.emplace_back(o);
    ++c;
  }

  int p = 0;
  for (const json& walk : j.at("paths")) {
    std::vector<glm::vec3> points;
    for (const json& pt : walk.at("points")) points.push_back(Ground2(pt));
    // Must come before points[0] is used below as the person's starting place.
    if (points.size() < 2) throw std::runtime_error("paths[" + std::to_string(p) + "].points: must hold 2 points or more");
    // Passed as a copy, not moved, because points[0] is still needed on the next line.
    engine::BezierPath& path = PathObject(scene, "PersonPath" + std::to_string(p), r, points);
    HumanHub& person = Person<HumanHub>(scene, "person", r, points[0], palette::Person);
    person.path = path;
    person.speed = walk.value("speed", 0.05f);
    ++p;
  }
}

}  // namespace

// Does not pass on errors from the places: they are logged and the partly filled result is
// returned. Callers must therefore accept empty lists and a null puff.
HubTown BuildHubTown(engine::Scene& scene, int prisonerCount) {
  HubTown out;
  // The hub is where a broken level falls back to, so a broken hub file costs only its town.
  if (const Parsed<HubData>& hubFile = HubFile()) {
    BuildTown(scene, hubFile->town, hubFile->fileName);
  } else {
    engine::log::Error(hubFile.error);
    // Plain ground stands in for the town, and the returned HubTown is empty.
    Ground(scene, 200, {0.42f, 0.62f, 0.35f, 1});
    return out;
  }
  try {
    // The text is parsed again here because the places are read straight from the JSON, not from
    // HubData.
    BuildPlaces(scene, json::parse(*LevelFileText(HubFileName)), prisonerCount, out);
  } catch (const std::exception& e) {
    engine::log::Error(std::string(HubFileName) + ": the hub's places: " + e.what());
  }
  return out;
}

}  // namespace pursuit::content
