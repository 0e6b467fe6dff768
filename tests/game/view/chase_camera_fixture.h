#pragma once
// A robber at the origin and the chase camera 30 m behind and 20 m above it, looking at it.
#include "engine/view/camera.h"
#include "game/view/camera_forwarding.h"
#include "tests/game/chase_fixture.h"

namespace pursuit::testing {

class ChaseCameraTest : public ChaseTest {
 protected:
  void SetUp() override {
    robber = &Robber({0, 1, 0});
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("Camera");
    o.transform().SetPosition({0, 20, -30});
    o.transform().LookAt({0, 0, 0});
    o.AddComponent<engine::Camera>().fieldOfView = 60;
    camera = &o.AddComponent<CameraForwarding>();
    camera->target = robber->object();
  }

  RobberCar* robber = nullptr;
  CameraForwarding* camera = nullptr;
};

}  // namespace pursuit::testing
