/*
 * Keeps named meshes in one shared table; Add and Clear both bump the version, and a mesh already
 * handed out lives on through its shared pointer after being replaced.
 */
#include "engine/view/mesh_library.h"

namespace engine {

MeshLibrary& MeshLibrary::Shared() {
  static MeshLibrary library;
  return library;
}

void MeshLibrary::Add(std::string name, Mesh mesh) {
  meshes_[std::move(name)] = std::make_shared<const Mesh>(std::move(mesh));
  ++version_;
}

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) const {
  auto it = meshes_.find(std::string(name));
  return it == meshes_.end() ? nullptr : it->second;
}

void MeshLibrary::Clear() {
  meshes_.clear();
  ++version_;
}

}  // namespace engine
