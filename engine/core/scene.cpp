#include "engine/core/scene.h"

#include "engine/core/engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  if (parent) return engine_->CreateObject(std::move(name), parent);
  roots_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *roots_.back();
  engine_->Register(o);
  if (!loaded_) engine_->Destroy(o);  // made in a scene that is going: it goes with it, unwoken
  return o;
}

}  // namespace engine
