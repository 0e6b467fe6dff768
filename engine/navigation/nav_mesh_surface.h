#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class Scene;

// The navigation mesh of one scene. The level builder hands it the road triangles; agents
// find it through ForScene or Current.
class NavMeshSurface : public Component {
 public:
  NavMeshSurface();
  ~NavMeshSurface() override;

  NavMeshSettings settings;  // used by the next Build

  // Builds the mesh from world-space road triangles, replacing any earlier one. On failure
  // the surface has no mesh; the reason is logged and kept in error() and errorMessage().
  // A mesh saved beforehand (NavMesh::Save) from these very triangles and settings is
  // loaded instead of built; any other saved mesh is passed over. savedKey names what the
  // saved mesh must have been made from, by default these triangles (NavMesh::InputKey).
  bool Build(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
             std::span<const unsigned char> saved = {}, std::optional<uint64_t> savedKey = std::nullopt);

  NavMesh* mesh() const { return mesh_.get(); }
  bool hasMesh() const { return mesh_ != nullptr; }
  bool loaded() const { return loaded_; }  // the mesh came from the saved one
  NavBuildError error() const { return error_; }
  const std::string& errorMessage() const { return errorMessage_; }
  // Bumped by every Build, so agents know their paths were planned on an older mesh.
  uint64_t version() const { return version_; }

  // The first live surface of that scene that has been built (even if the build failed),
  // or null.
  static NavMeshSurface* ForScene(const Scene& scene);
  // The surface of the active scene; when it has none (levels load next to the main scene,
  // which stays active), the newest live surface of any loaded scene of the current engine.
  static NavMeshSurface* Current();

 private:
  std::unique_ptr<NavMesh> mesh_;
  NavBuildError error_ = NavBuildError::None;
  std::string errorMessage_;
  uint64_t version_ = 0;
  bool loaded_ = false;
};

}  // namespace engine
