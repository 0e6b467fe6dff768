// Every mesh and sprite the game names exists, so the window never falls back to its magenta
// stand-in or the sprites' checkerboard for something the game builds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/actions/action_templates.h"
#include "content/effects.h"
#include "content/hub/level_values.h"
#include "content/meshes/meshes.h"
#include "content/scenes.h"
#include "content/vehicles/chase_cars.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "engine/view/mesh_library.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/sprite_library.h"
#include "game/actions/player_actions_collection.h"
#include "game/actions/sniper.h"
#include "game/hub/item_button.h"
#include "game/settings/settings_ui.h"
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

// Every sprite a name reaches an Image by: the scenes' own images, and the names that code
// puts on images later (a slot's states, a switch's on and off, the aim's reticles, the action
// buttons' icons, the level preview's town and robber).
TEST_F(SceneArt, EveryMeshAndSpriteTheContentOrCodeNamesIsDrawable) {
  RegisterMeshes();
  RegisterIcons();
  std::set<std::string> meshes;
  std::map<std::string, std::string> sprites;  // name: where it was named
  auto name = [&](const std::string& sprite, const std::string& where) {
    if (!sprite.empty()) sprites.try_emplace(sprite, where);
  };
  auto collect = [&](const std::string& where) {
    engine::Engine& e = host->engine();
    for (auto* r : e.FindObjectsOfType<engine::MeshRenderer>(true)) meshes.insert(r->mesh);
    for (auto* i : e.FindObjectsOfType<engine::Image>(true)) name(i->sprite, where + ": image " + i->object().name);
    for (auto* b : e.FindObjectsOfType<ItemButton>(true))
      for (const std::string& s : b->sprites) name(s, where + ": item slot");
    for (auto* ui : e.FindObjectsOfType<SettingsUI>(true))
      for (const std::string* s : {&ui->soundOn, &ui->soundOff, &ui->musicOn, &ui->musicOff, &ui->vibrationOn, &ui->vibrationOff})
        name(*s, where + ": settings switch");
    for (auto* sniper : e.FindObjectsOfType<Sniper>(true))
      for (const std::string& s : sniper->AimSprites) name(s, where + ": aim");
    for (auto* catalogue : e.FindObjectsOfType<PlayerActionsCollection>(true))
      for (const auto& [key, action] : catalogue->Actions)
        if (action) name(action->Icon, where + ": action " + std::to_string(key.first) + "_" + std::to_string(key.second));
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
    collect(want);
  }
  // The units and effects the chase calls in later.
  for (int variant = 0; variant < 4; ++variant) engine::Instantiate(PoliceCarTemplate(variant));
  for (const engine::Template* t : {&TankTemplate(), &PuffTemplate(), &SparksTemplate(), &ShotTemplate(),
                                    &MoneyDropTemplate(), &BulletTemplate(), &RocketTemplate(), &HelicopterTemplate(),
                                    &RoadblockTemplate(0), &RoadblockTemplate(1), &RoadblockTemplate(2), &ShellTemplate(),
                                    &BlockMarkerTemplate(), &HitSparkTemplate()})
    engine::Instantiate(*t);
  collect("units");
  const std::vector<LevelEnemyUI>& levels = LevelValues();
  ASSERT_EQ(levels.size(), static_cast<size_t>(LevelsCount));
  for (size_t i = 0; i < levels.size(); ++i) {
    name(levels[i].Bg, "level_values.json: level " + std::to_string(i + 1) + " bg");
    name(levels[i].Enemy, "level_values.json: level " + std::to_string(i + 1) + " enemy");
  }
  for (const std::string& m : meshes) EXPECT_TRUE(engine::MeshLibrary::Shared().Contains(m)) << "mesh " << m;
  for (const auto& [sprite, where] : sprites)
    EXPECT_TRUE(engine::SpriteLibrary::Shared().Contains(sprite)) << "sprite " << sprite << " (" << where << ")";
  EXPECT_GE(meshes.size(), 5u);
  EXPECT_GE(sprites.size(), 60u) << "the walk found the names";
}

}  // namespace
}  // namespace pursuit::content
