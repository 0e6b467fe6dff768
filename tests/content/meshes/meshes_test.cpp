// Every mesh and sprite a scene names exists, so the window never falls back to its magenta
// stand-in or a plain rect for something the game builds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/actions/action_templates.h"
#include "content/effects.h"
#include "content/meshes/meshes.h"
#include "content/scenes.h"
#include "content/vehicles/chase_cars.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "engine/view/mesh_library.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/sprite_library.h"
#include "tests/support/game_fixture.h"

namespace pursuit::content {
namespace {

TEST(Meshes, AllAreValidAndCarPartsFitTheBoxesTheyAreScaledFrom) {
  RegisterMeshes();
  const engine::MeshLibrary& lib = engine::MeshLibrary::Shared();
  for (const char* name : {"box", "plane", "cylinder", "wheel", "car_body", "car_cabin", "robber_body", "police_body",
                           "police_body_4", "person", "tree", "building_1", "building_14"}) {
    auto mesh = lib.Find(name);
    ASSERT_TRUE(mesh) << name;
    EXPECT_TRUE(mesh->Valid()) << name;
  }
  // A body may carry trim a little outside its box (bumpers, a wing, a light bar) but
  // stays the size the car's collider gives it.
  for (const char* name : {"car_body", "car_cabin", "box", "cylinder", "wheel"})
    for (glm::vec3 p : lib.Find(name)->positions) {
      EXPECT_LE(std::abs(p.x), 0.52f) << name;
      EXPECT_LE(std::abs(p.z), 0.53f) << name;
    }
}

TEST(Meshes, ABuildingKeepsItsWindowRowsAFloorHigh) {
  EXPECT_EQ(BuildingFloors(3.2f), 1);
  EXPECT_EQ(BuildingFloors(16), 5);
  EXPECT_EQ(BuildingFloors(0), 1);
  EXPECT_EQ(BuildingFloors(500), 14);
}

class SceneArt : public testing::GameFixture {};

TEST_F(SceneArt, EveryMeshAndSpriteTheScenesNameIsDrawable) {
  RegisterMeshes();
  RegisterIcons();
  std::set<std::string> meshes, sprites;
  auto collect = [&] {
    for (auto* r : host->engine().FindObjectsOfType<engine::MeshRenderer>(true)) meshes.insert(r->mesh);
    for (auto* i : host->engine().FindObjectsOfType<engine::Image>(true))
      if (!i->sprite.empty()) sprites.insert(i->sprite);
  };
  for (int level = 0; level <= LevelsCount; ++level) {
    GameOptions options = Options();
    options.startLevel = level;
    host.reset();  // one game at a time: the game's statics belong to the live one
    host = std::make_unique<GameHost>(options);
    if (level == 0) record().TutorDone.SetValue(1);  // opens on the hub
    Start();
    const std::string want = level == 0 ? "Hab" : LevelSceneName(level);
    ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == want; })) << want;
    collect();
  }
  // The units and effects the chase calls in later.
  for (int variant = 0; variant < 4; ++variant) engine::Instantiate(PoliceCarTemplate(variant));
  for (const engine::Template* t : {&TankTemplate(), &PuffTemplate(), &SparksTemplate(), &ShotTemplate(),
                                    &MoneyDropTemplate(), &BulletTemplate(), &RocketTemplate(), &HelicopterTemplate(),
                                    &RoadblockTemplate(0), &RoadblockTemplate(1), &RoadblockTemplate(2), &ShellTemplate(),
                                    &BlockMarkerTemplate(), &HitSparkTemplate()})
    engine::Instantiate(*t);
  collect();
  // The aim overlay swaps its reticle by the shot it aims.
  for (const char* aim : {"aim_sniper", "aim_rocket"}) sprites.insert(aim);
  for (const std::string& m : meshes) EXPECT_TRUE(engine::MeshLibrary::Shared().Contains(m)) << "mesh " << m;
  for (const std::string& s : sprites) EXPECT_TRUE(engine::SpriteLibrary::Shared().Contains(s)) << "sprite " << s;
  EXPECT_GE(meshes.size(), 5u);
}

}  // namespace
}  // namespace pursuit::content
