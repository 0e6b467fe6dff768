#pragma once
// A headless engine with a physics world, one fixed step per frame, and builders for the
// small scenes the tests need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::test {

constexpr float kStep = 0.02f;  // one frame, one fixed step

// Writes the contact and trigger events its object receives into a shared list.
struct Recorder : Component {
  Recorder(std::vector<std::string>& log, std::string name) : log(&log), name(std::move(name)) {}
  std::vector<std::string>* log;
  std::string name;
  std::vector<Collision> collisions;
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    log->push_back(name + " hit " + c.object->name);
  }
  void OnTriggerEnter(Collider& other) override { log->push_back(name + " entered " + other.object().name); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    Layers::Reset();
    Layers::SetName(8, "Ground");
    Layers::SetName(9, "Road");
    Layers::SetName(10, "Car");
    Physics::ResetLayerCollisions();
  }
  ~PhysicsTest() override {
    Layers::Reset();
    Physics::ResetLayerCollisions();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kStep);
  }

  SceneObject& Object(const std::string& name, glm::vec3 position, SceneObject* parent = nullptr) {
    SceneObject& o = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
    if (parent) o.transform().SetLocalPosition(position);
    else o.transform().SetPosition(position);
    return o;
  }
  SceneObject& StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size, const char* layer = nullptr) {
    SceneObject& o = Object(name, position);
    if (layer) o.SetLayer(Layers::NameToLayer(layer));
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }
  // A dynamic box; without gravity unless asked, so it moves only as the test says.
  Rigidbody& DynamicBox(const std::string& name, glm::vec3 position, glm::vec3 size, float mass = 1,
                        bool gravity = false) {
    SceneObject& o = Object(name, position);
    o.AddComponent<BoxCollider>().size = size;
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.mass = mass;
    rb.useGravity = gravity;
    return rb;
  }
  Recorder& Record(SceneObject& o) { return o.AddComponent<Recorder>(log, o.name); }

  std::vector<std::string> log;  // outlives the engine, whose recorders write into it
  Engine engine;
  PhysicsWorld world{engine};
};

}  // namespace engine::test
