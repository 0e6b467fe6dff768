#pragma once
// The meshes of the library on the GPU, uploaded on first use; a name with no mesh draws a
// magenta box and is reported once.
#include "frontend/gl.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <glm/glm.hpp>

#include "engine/view/mesh.h"

namespace frontend {

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
  bool missing = false;  // the stand-in box of an unknown name
  glm::vec3 centre{0.0f};  // bounding sphere, mesh space
  float radius = 0;
  glm::vec3 lo{0.0f}, hi{0.0f};  // bounding box, mesh space
  std::shared_ptr<const engine::Mesh> source;
};

class GpuMeshes {
 public:
  GpuMeshes() = default;
  ~GpuMeshes();
  GpuMeshes(const GpuMeshes&) = delete;
  GpuMeshes& operator=(const GpuMeshes&) = delete;

  // The instance buffer each mesh's vertex array reads its per-instance attributes from.
  void SetInstanceBuffer(GLuint buffer) { instanceBuffer_ = buffer; }
  const GpuMesh& Get(const std::string& name);
  // One small triangle, for draws that are to compile a program's code and show nothing.
  const GpuMesh& Speck();
  // A mesh of the caller's own on the GPU, with the same vertex layout; the caller frees it.
  GpuMesh Make(const engine::Mesh& mesh);
  static void Free(GpuMesh& mesh);
  // Meshes put on the GPU so far: it grows when Get uploads.
  size_t uploads() const { return uploads_; }
  // Points the instance attributes of mesh at byte offset of the instance buffer.
  void BindInstances(const GpuMesh& mesh, size_t byteOffset) const;

 private:
  GpuMesh Upload(const engine::Mesh& mesh, bool missing);
  std::unordered_map<std::string, GpuMesh> byName_;
  GpuMesh speck_;
  size_t uploads_ = 0;
  std::unordered_set<std::string> reported_;
  GLuint instanceBuffer_ = 0;
  uint64_t libraryVersion_ = 0;
};

// Per instance: the model matrix, then a colour.
struct Instance {
  float model[16];
  float color[4];
};

}  // namespace frontend
