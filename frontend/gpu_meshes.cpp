/*
 * Uploads engine meshes into GL vertex arrays and buffers and caches them by name. Get uploads a
 * name when it is first asked for and empties the cache once the library's version has moved; Make
 * bypasses the cache, so its result lives until passed to Free. BindInstances points the
 * per-instance attributes at the instance buffer. All of this, the destructor included, needs the
 * GL context current.
 */
#include "frontend/gpu_meshes.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/log.h"
#include "engine/view/mesh_library.h"

namespace frontend {
namespace {

struct Vertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
};

// Clamps, then rounds to nearest by adding a half: 0.5 gives 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Resetting the struct zeroes the names, so a second release does nothing.
void Release(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vertices) glDeleteBuffers(1, &m.vertices);
  if (m.indices) glDeleteBuffers(1, &m.indices);
  m = GpuMesh{};
}

}  // namespace

GpuMeshes::~GpuMeshes() {
  for (auto& [name, mesh] : byName_) Release(mesh);
  Release(speck_);
}

GpuMesh GpuMeshes::Make(const engine::Mesh& mesh) { return Upload(mesh, false); }

void GpuMeshes::Free(GpuMesh& mesh) { Release(mesh); }

// Built on first use; a non-zero vertex array marks it as done.
const GpuMesh& GpuMeshes::Speck() {
  if (!speck_.vao) {
    engine::Mesh m;
    m.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, engine::Color::White());
    speck_ = Upload(m, false);
  }
  return speck_;
}

// Normals and colours are read at each position's index, so their counts must match the positions.
GpuMesh GpuMeshes::Upload(const engine::Mesh& source, bool missing) {
  ++uploads_;
  const engine::Mesh* mesh = &source;
  GpuMesh g;
  g.missing = missing;
  if (!mesh->positions.empty()) {
    glm::vec3 lo = mesh->positions[0], hi = lo;
    for (glm::vec3 p : mesh->positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    g.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal, so the sphere around the centre holds every vertex: a unit cube
    // gives about 0.866.
    g.radius = glm::length(hi - lo) * 0.5f;
    g.lo = lo;
    g.hi = hi;
  }
  std::vector<Vertex> vertices(mesh->vertexCount());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const glm::vec3 p = mesh->positions[i], n = mesh->normals[i];
    const engine::Color c = missing ? engine::Color{1, 0, 1, 1} : mesh->colors[i];
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glGenBuffers(1, &g.indices);
  // The bound vertex array records this index buffer, so it must be bound before the array is
  // unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(mesh->indices.size());
  // Attributes 3 to 7 advance once per instance; their pointers are set later by BindInstances.
  for (GLuint a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return g;
}

const GpuMesh& GpuMeshes::Get(const std::string& name) {
  const engine::MeshLibrary& lib = engine::MeshLibrary::Shared();
  // Any Add to the library empties the whole cache, so a reference from an earlier Get must not be
  // kept across it.
  if (lib.version() != libraryVersion_) {
    // A name may have been given a new mesh, or a missing one may exist now.
    for (auto& [n, mesh] : byName_) Release(mesh);
    byName_.clear();
    libraryVersion_ = lib.version();
  }
  auto it = byName_.find(name);
  if (it != byName_.end()) return it->second;
  std::shared_ptr<const engine::Mesh> mesh = lib.Find(name);
  // A mesh that fails Valid is replaced too, as Upload would index past its shorter arrays.
  bool missing = !mesh || !mesh->Valid();
  if (missing) {
    if (reported_.insert(name).second) engine::log::Warning("no mesh named \"" + name + "\"; drawing a magenta box");
    engine::Mesh box;
    box.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), engine::Color{1, 0, 1, 1});
    mesh = std::make_shared<const engine::Mesh>(std::move(box));
  }
  GpuMesh& g = byName_.emplace(name, Upload(*mesh, missing)).first->second;
  g.source = std::move(mesh);
  return g;
}

void GpuMeshes::BindInstances(const GpuMesh& mesh, size_t byteOffset) const {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A matrix takes four attributes, one per column of 16 bytes: column 2 starts 32 bytes into the
  // instance.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(byteOffset + column * 4 * sizeof(float)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(byteOffset + offsetof(Instance, color)));
}

}  // namespace frontend
