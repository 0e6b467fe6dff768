#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/view/mesh.h"

namespace engine {

// Meshes by the names MeshRenderer uses. Content fills it at start-up; the window uploads
// each mesh once and again only when a name is given a new mesh. Main thread only.
class MeshLibrary {
 public:
  static MeshLibrary& Shared();

  // Replaces any mesh of that name.
  void Add(std::string name, Mesh mesh);
  // Null for an unknown name.
  std::shared_ptr<const Mesh> Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // Bumped by every Add, so a cache can tell it is stale.
  uint64_t version() const { return version_; }
  size_t size() const { return meshes_.size(); }
  void Clear();

 private:
  std::unordered_map<std::string, std::shared_ptr<const Mesh>> meshes_;
  uint64_t version_ = 0;
};

}  // namespace engine
