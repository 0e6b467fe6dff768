#pragma once
// A navigation mesh for car-sized agents, built at run time from road triangles, and the
// path queries the agents use. Recast builds it, Detour answers the queries; neither shows
// through this header.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Build settings in Recast's units: sizes in cells (cellSize across, cellHeight up) unless
// marked as metres. The defaults fit a car on roads at least 6 m wide.
struct NavMeshSettings {
  float cellSize = 0.4f;    // metres
  float cellHeight = 0.2f;  // metres
  float walkableSlopeAngle = 30;  // degrees
  int walkableHeight = 9;
  int walkableClimb = 1;
  int walkableRadius = 3;  // the road edges are eroded by this much (1.2 m)
  int maxEdgeLen = 50;
  float maxSimplificationError = 1.3f;
  int minRegionArea = 64;    // cells
  int mergeRegionArea = 400;  // cells
  int maxVertsPerPoly = 6;
  float detailSampleDist = 2.4f;      // metres
  float detailSampleMaxError = 0.2f;  // metres
  // The map is cut into square tiles of this many cells (a tile of 256 cells is 102.4 m);
  // a map smaller than one tile is built as a single tile.
  int tileSize = 256;
  // A map whose bounds exceed this many metres on a side is refused.
  float maxExtent = 4000;
  // Threads that build tiles at once; 0: one per core. Build returns when all are done.
  int buildThreads = 0;

  float agentRadius() const { return static_cast<float>(walkableRadius) * cellSize; }
};

enum class NavBuildError {
  None,
  InvalidInput,    // index count not a multiple of 3, an index out of range, a non-finite vertex
  NoWalkableArea,  // no triangle, none flat enough, or every road narrower than the agent
  TooLarge,        // bounds beyond maxExtent or too tall, or more tiles or polygons than Detour can address
  Failed,          // Recast or Detour ran out of memory or refused the data
};

class NavMesh;

// The outcome of NavMesh::Build: a mesh, or the reason there is none.
struct NavMeshBuild {
  std::unique_ptr<NavMesh> mesh;
  NavBuildError error = NavBuildError::None;
  std::string message;  // empty on success

  explicit operator bool() const { return mesh != nullptr; }
};

// Corner points of a path over the mesh: the start (snapped onto the mesh) first, the end
// last. Corners lie about one cell height above the surface and are not smoothed.
struct NavPath {
  std::vector<glm::vec3> corners;
  // The corners end at the nearest reachable point rather than at the destination: the
  // destination lies off the mesh (by more than the agent radius, across the road plane)
  // or on a piece of road that is not connected to the start.
  bool partial = false;

  bool found() const { return !corners.empty(); }
  void Clear() {
    corners.clear();
    partial = false;
  }
};

class NavMesh {
 public:
  // vertices in world space; indices three per triangle. A triangle wound so that it faces
  // down, (v1 - v0) x (v2 - v0) pointing below the horizon, is turned over, so road
  // triangles may come in either winding (even mixed). Upright walls stay unwalkable.
  // The tiles are built on worker threads; Build returns when all are done, and the same
  // input always gives the same mesh. Queries are for the main thread only.
  static NavMeshBuild Build(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                            const NavMeshSettings& settings = {});

  // The mesh as bytes for Load, made at build time so a level need not run Recast: Detour's
  // tile data, tagged with the input key of what the mesh was built from.
  std::vector<unsigned char> Save(uint64_t inputKey) const;
  // A saved mesh, refused (with the reason) unless it was saved on a machine of this kind by
  // this version of the mesh code from the input whose key is given.
  static NavMeshBuild Load(std::span<const unsigned char> saved, uint64_t inputKey,
                           const NavMeshSettings& settings = {});
  // Tells the inputs of Build apart: equal keys, the same mesh (build threads aside).
  static uint64_t InputKey(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                           const NavMeshSettings& settings);
  // The same for triangles laid out from a description (a level file's text): equal keys,
  // the same mesh, whichever build laid the triangles out. Builds of other compilers or C
  // libraries (the web's) differ in the last bits of some of the floats, so a key of the
  // triangles themselves would refuse a mesh saved by the native build.
  static uint64_t SourceKey(std::string_view source, const NavMeshSettings& settings);

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The start is snapped onto the mesh from up to 8 m away, the destination from up to
  // 64 m (a destination off the mesh gives a partial path). False, with an empty path, when
  // either has no mesh that near.
  bool FindPath(glm::vec3 from, glm::vec3 to, NavPath& out) const;
  NavPath FindPath(glm::vec3 from, glm::vec3 to) const {
    NavPath p;
    FindPath(from, to, p);
    return p;
  }

  // The nearest point of the mesh within maxDistance of point, if there is one.
  std::optional<glm::vec3> SamplePosition(glm::vec3 point, float maxDistance) const;

  const NavMeshSettings& settings() const { return settings_; }
  int tileCount() const;
  int polyCount() const;
  glm::vec3 boundsMin() const { return boundsMin_; }
  glm::vec3 boundsMax() const { return boundsMax_; }

 private:
  struct Detour;
  NavMesh(const NavMeshSettings& settings, std::unique_ptr<Detour> detour);
  friend struct NavMeshBuilder;

  NavMeshSettings settings_;
  std::unique_ptr<Detour> detour_;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
};

const char* Name(NavBuildError e);

}  // namespace engine
