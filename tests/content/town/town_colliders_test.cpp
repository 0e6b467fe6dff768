// A town's scenery is merged into a few physics objects, and rays meet it as before: the
// same collider, object, layer and tag, at the same distance.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/static_batch.h"
#include "tests/content/town/town_fixture.h"

namespace pursuit {
namespace {

using testing::TownSceneTest;

TEST_F(TownSceneTest, TheLargestTownIsAFewPhysicsObjectsThatRaysMeetAsItsOwnColliders) {
  engine::Scene* scene = Load(content::LevelsCount);
  ASSERT_NE(scene, nullptr);
  engine::SceneObject* town = nullptr;
  for (const auto& r : scene->roots()) {
    if (r->name == "Town") town = r.get();
    if (r->name == "Street") r->SetActive(false);  // its passers-by and props are no part of the town
  }
  ASSERT_NE(town, nullptr);
  auto* batch = town->GetComponent<engine::StaticBatch>();
  ASSERT_NE(batch, nullptr);
  const std::vector<engine::BoxCollider*> boxes = town->GetComponentsInChildren<engine::BoxCollider>();
  EXPECT_EQ(batch->colliderCount(), static_cast<int>(boxes.size()));
  EXPECT_LE(physics.objectCount(), 8) << "the batch's layers, the road mesh and the robber";

  // Straight down onto the middle of every collider (the ground's middle lies under a road).
  struct Seen {
    bool found;
    engine::RaycastHit hit;
  };
  auto look = [&] {
    std::vector<Seen> seen;
    for (engine::BoxCollider* b : boxes) {
      const glm::vec3 top = b->transform().position() + glm::vec3(0, 60, 0);
      Seen s{};
      s.found = engine::Physics::Raycast(top, {0, -1, 0}, s.hit, 100);
      seen.push_back(s);
    }
    return seen;
  };
  const std::vector<Seen> merged = look();
  int own = 0;
  for (size_t i = 0; i < boxes.size(); ++i) own += merged[i].found && merged[i].hit.collider == boxes[i];
  EXPECT_GT(own, static_cast<int>(boxes.size()) * 9 / 10) << "most are hit on top, the rest under a bridge or road";

  batch->SetEnabled(false);
  EXPECT_GT(physics.objectCount(), static_cast<int>(boxes.size()));
  const std::vector<Seen> apart = look();
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(boxes[i]->object().name + " " + std::to_string(i));
    ASSERT_EQ(apart[i].found, merged[i].found);
    if (!apart[i].found) continue;
    EXPECT_EQ(apart[i].hit.collider, merged[i].hit.collider);
    EXPECT_EQ(apart[i].hit.object, merged[i].hit.object);
    EXPECT_EQ(apart[i].hit.object->layer(), merged[i].hit.object->layer());
    EXPECT_EQ(apart[i].hit.object->tag, merged[i].hit.object->tag);
    EXPECT_NEAR(apart[i].hit.distance, merged[i].hit.distance, 1e-4f);
  }
}

}  // namespace
}  // namespace pursuit
