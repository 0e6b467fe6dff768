// What the window gathers to draw: only what is enabled and active in the hierarchy, posed in
// the world.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/view/mesh_renderer.h"
#include "frontend/scene_walk.h"

namespace frontend {
namespace {

// Builds a small hierarchy, collects it twice with different branches switched off, and checks
// that exactly one mesh comes back each time.
TEST(SceneWalk, DrawsWhatIsActiveInTheHierarchyAtItsWorldPlace) {
  engine::Engine engine;
  engine::SceneObject& parent = engine.CreateObject("Parent");
  parent.transform().SetLocalPosition({0, 0, 5});
  engine::SceneObject& child = engine.CreateObject("Child", &parent.transform());
  child.transform().SetLocalPosition({1, 0, 0});
  engine::MeshRenderer& shown = child.AddComponent<engine::MeshRenderer>();
  engine::SceneObject& off = engine.CreateObject("Off");
  engine::SceneObject& hidden = engine.CreateObject("Hidden", &off.transform());
  hidden.AddComponent<engine::MeshRenderer>();
  off.SetActive(false);
  engine.CreateObject("Disabled").AddComponent<engine::MeshRenderer>().SetEnabled(false);

  SceneItems items;
  CollectScene(engine, items);
  ASSERT_EQ(items.meshes.size(), 1u);
  EXPECT_EQ(items.meshes[0].renderer, &shown);
  // The fourth column of the model matrix holds the translation: the parent's (0, 0, 5) plus the
  // child's local (1, 0, 0).
  EXPECT_EQ(glm::vec3(items.meshes[0].model[3]), glm::vec3(1, 0, 5));

  off.SetActive(true);
  parent.SetActive(false);
  // The same SceneItems is filled again, so a size of 1 also shows that the first pass's entry is
  // gone.
  CollectScene(engine, items);
  ASSERT_EQ(items.meshes.size(), 1u);
  EXPECT_EQ(&items.meshes[0].renderer->object(), &hidden);
}

}  // namespace
}  // namespace frontend
