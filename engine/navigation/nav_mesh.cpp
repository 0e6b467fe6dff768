/*
 * Turns road triangles into a tiled Detour navigation mesh, answers path and nearest-point queries
 * on it, and converts it to and from bytes. A build validates the input, prepares triangles and
 * bounds shared by all tiles, fixes the tile grid, runs Recast per tile on several threads, then
 * adds the results to Detour on the calling thread. Failures travel as a NavMeshBuild with an
 * error and a message. Path and position queries share one Detour query object that each search
 * writes to, even from const methods, so searches on one mesh must not overlap. Loading skips
 * Recast and adds the saved tiles again.
 */
#include "engine/navigation/nav_mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/core/format.h"

namespace engine {

namespace {

// Search nodes one query may use. When they run out, findPath still gives the best way found so
// far, which FindPath then reports as partial.
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// Detour's 32-bit poly refs share 22 bits between tile and polygon index (10 go to salt).
constexpr int kRefBits = 22;
// At least 256 polygons per tile must stay addressable. That leaves 22 - 8 = 14 bits for tiles, so
// at most 16384 of them.
constexpr int kMinPolyBits = 8;
// Half sizes in metres along x, y and z: the first box is 4 m wide and deep and 8 m tall.
constexpr float kFirstExtents[3] = {2, 4, 2};
// Limits for Nearest, as half sizes: the start must be near the mesh, while a destination may lie
// well away from it.
constexpr float kStartSearch = 8;
constexpr float kEndSearch = 64;

// Lets unique_ptr release Recast objects through Recast's own free functions, so every early
// return in BuildTile cleans up.
template <class T, void (*Free)(T*)>
struct RcFree {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RcFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RcFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RcFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// One tile's Detour data, owned here until the mesh takes it.
struct TileData {
  // Comes from Detour's allocator, hence dtFree. Null means an empty or failed tile, or one
  // already handed to the mesh.
  unsigned char* data = nullptr;
  int size = 0;
  NavMeshBuild error;
  TileData() = default;
  // Nulling the source keeps two destructors from freeing the same block.
  TileData(TileData&& o) noexcept : data(std::exchange(o.data, nullptr)), size(o.size), error(std::move(o.error)) {}
  TileData& operator=(TileData&&) = delete;
  ~TileData() { dtFree(data); }
};

// Keeps Recast's first error so a failed build can say why.
class BuildContext : public rcContext {
 public:
  // Logging stays enabled because doLog is the only way Recast's error text gets here; the timers
  // are not needed.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
  }
};

// Smallest power of two not below v, and 1 for anything up to 1: 5 gives 8, 8 stays 8.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Expects an exact power of two, as NextPow2 returns: 8 gives 3.
int Log2(int pow2) {
  int b = 0;
  while ((1 << b) < pow2) ++b;
  return b;
}

NavMeshBuild Fail(NavBuildError e, std::string message) {
  NavMeshBuild b;
  b.error = e;
  b.message = std::move(message);
  return b;
}

glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

// Leaves height out, so a destination above or below the road surface does not count as off the
// mesh.
float HorizontalDistance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// Owns the Detour mesh and the query over it, and holds the filter used by every search.
struct NavMesh::Detour {
  dtNavMesh* nav = dtAllocNavMesh();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtQueryFilter filter;

  Detour() {
    // The filter passes polygons with at least one flag bit set. BuildTile gives walkable polygons
    // the flag 1, so one left at 0 is never found.
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
  }
  ~Detour() {
    // The query refers to the mesh, so it goes first.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(nav);
  }
  Detour(const Detour&) = delete;
  Detour& operator=(const Detour&) = delete;

  // The polygon nearest to p, searching ever wider boxes up to maxHorizontal metres.
  bool Nearest(glm::vec3 p, float maxHorizontal, dtPolyRef& ref, float* nearest) const {
    float ext[3] = {kFirstExtents[0], kFirstExtents[1], kFirstExtents[2]};
    const float center[3] = {p.x, p.y, p.z};
    for (;;) {
      ref = 0;
      // findNearestPoly also succeeds when the box holds no polygon; only a non-zero ref means
      // something was found.
      if (dtStatusSucceed(query->findNearestPoly(center, ext, &filter, &ref, nearest)) && ref) return true;
      // Tested after the search, so the box of exactly maxHorizontal is still tried before giving
      // up.
      if (ext[0] >= maxHorizontal) return false;
      // The half size grows fourfold up to the limit: 2, 8 for a start and 2, 8, 32, 64 for a
      // destination. Points on a road are settled by the small, cheap first box.
      ext[0] = ext[2] = std::min(ext[0] * 4, maxHorizontal);
      ext[1] = 8;
    }
  }
};

// The Recast pipeline, one tile at a time.
struct NavMeshBuilder {
  // Borrowed, so the settings must outlive the builder; Build keeps it within one call.
  const NavMeshSettings& s;
  std::vector<float> verts;          // x, y, z per vertex
  std::vector<int> tris;             // three per triangle, wound to face up
  std::vector<unsigned char> areas;  // per triangle: walkable or not, by slope
  // Set by Prepare from the walkable triangles. Tile positions are all measured from bmin.
  float bmin[3] = {};
  float bmax[3] = {};
  int tilesX = 0, tilesZ = 0;
  std::vector<std::vector<int>> tileTris;  // per tile: indices of the triangles touching it
  BuildContext prepareCtx;  // for the steps before the tiles

  explicit NavMeshBuilder(const NavMeshSettings& settings) : s(settings) {}

  // Extra cells around each tile, so that eroding and region building near its edge see the
  // neighbour's ground and adjacent tiles meet. A radius of 4 cells gives a border of 7.
  int border() const { return s.walkableRadius + 3; }
  float tileMetres() const { return static_cast<float>(s.tileSize) * s.cellSize; }

  // The order matters: Prepare indexes the vertices unchecked and so needs Validate first, the
  // size checks need the bounds from Prepare, and BucketTriangles needs the tile counts.
  NavMeshBuild Run(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices) {
    if (auto e = Validate(vertices, indices); !e.empty()) return Fail(NavBuildError::InvalidInput, e);
    if (indices.empty()) return Fail(NavBuildError::NoWalkableArea, "no triangles");
    Prepare(vertices, indices);
    // Must come before the bounds are used: without a walkable triangle Prepare has no vertex to
    // take them from.
    if (std::find(areas.begin(), areas.end(), RC_WALKABLE_AREA) == areas.end())
      return Fail(NavBuildError::NoWalkableArea, "no triangle is flat enough to drive on");
    // Checked before the grid is laid out, so two roads very far apart give a clear message rather
    // than a huge number of tiles.
    const float sizeX = bmax[0] - bmin[0], sizeZ = bmax[2] - bmin[2];
    if (sizeX > s.maxExtent || sizeZ > s.maxExtent)
      return Fail(NavBuildError::TooLarge, "the roads span " + std::to_string(static_cast<int>(sizeX)) + " x " +
                                               std::to_string(static_cast<int>(sizeZ)) + " m, more than " +
                                               std::to_string(static_cast<int>(s.maxExtent)) + " m");
    // Recast stores span heights as whole cellHeight steps in a limited number of bits; a rise of
    // 100 m at 0.25 m per step needs 400.
    if ((bmax[1] - bmin[1]) / s.cellHeight > static_cast<float>(RC_SPAN_MAX_HEIGHT))
      return Fail(NavBuildError::TooLarge, "the roads rise " + std::to_string(static_cast<int>(bmax[1] - bmin[1])) +
                                               " m, more than the heightfield can hold");
    int gridW = 0, gridH = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gridW, &gridH);
    // Rounds up to keep a partly filled last tile: 130 cells in tiles of 64 give (130 + 63) / 64 =
    // 3.
    tilesX = std::max(1, (gridW + s.tileSize - 1) / s.tileSize);
    tilesZ = std::max(1, (gridH + s.tileSize - 1) / s.tileSize);
    // Tiles take as many ref bits as they need and polygons get the rest. A grid of 3 x 2 is 6
    // tiles, rounded up to 8, so 3 bits go to tiles and 19 to polygons.
    const int tileBits = Log2(NextPow2(tilesX * tilesZ));
    const int polyBits = kRefBits - tileBits;
    if (polyBits < kMinPolyBits) return Fail(NavBuildError::TooLarge, "too many tiles");
    BucketTriangles();

    auto detour = std::make_unique<NavMesh::Detour>();
    dtNavMeshParams params{};
    params.orig[0] = bmin[0];
    params.orig[1] = bmin[1];
    params.orig[2] = bmin[2];
    // The grid step leaves out the border, which only exists while a tile is being built.
    params.tileWidth = params.tileHeight = tileMetres();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (dtStatusFailed(detour->nav->init(&params))) return Fail(NavBuildError::Failed, "Detour refused the tiling");

    std::vector<TileData> built = BuildTiles(params.maxPolys);
    // Added in tile order whatever the threads did, so every build gives the same mesh.
    int tiles = 0;
    for (TileData& t : built) {
      // With several failed tiles, the one with the lowest index is reported. Data not yet handed
      // over is freed by TileData.
      if (t.error.error != NavBuildError::None) return std::move(t.error);
      if (!t.data) continue;
      // DT_TILE_FREE_DATA makes the mesh free the block later. If addTile refuses, the block is
      // still ours, so the pointer is cleared only after success.
      if (dtStatusFailed(detour->nav->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr)))
        return Fail(NavBuildError::Failed, "Detour refused a tile");
      t.data = nullptr;  // the mesh owns it now
      ++tiles;
    }
    // Walkable triangles existed, but eroding by the agent radius or the region filters can still
    // leave every tile empty.
    if (tiles == 0)
      return Fail(NavBuildError::NoWalkableArea,
                  "no walkable area left: every road is too narrow for an agent of radius " +
                      ShortestFloat(s.agentRadius()) + " m");
    if (dtStatusFailed(detour->query->init(detour->nav, kQueryNodes)))
      return Fail(NavBuildError::Failed, "Detour could not make a query");

    NavMeshBuild out;
    out.mesh.reset(new NavMesh(s, std::move(detour)));
    out.mesh->boundsMin_ = ToVec(bmin);
    out.mesh->boundsMax_ = ToVec(bmax);
    return out;
  }

  // Returns an empty string for usable input, otherwise the reason. Later steps index the vertices
  // without checks, and a value that is not finite would spoil the bounds.
  static std::string Validate(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices) {
    if (indices.size() % 3 != 0) return "the index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    for (size_t i = 0; i < vertices.size(); ++i)
      if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
        return "vertex " + std::to_string(i) + " is not finite";
    for (size_t i = 0; i < indices.size(); ++i)
      if (indices[i] >= vertices.size())
        return "index " + std::to_string(i) + " (" + std::to_string(indices[i]) + ") is past the " +
               std::to_string(vertices.size()) + " vertices";
    // Recast counts in int, and verts holds three floats per vertex, so the limit is a third of
    // INT32_MAX: 715827882 vertices.
    if (vertices.size() > static_cast<size_t>(INT32_MAX / 3) || indices.size() > static_cast<size_t>(INT32_MAX))
      return "too many vertices";
    return {};
  }

  // Fills the copies that all tiles read: packed vertices, triangles turned to face up, walkable
  // marks and the grid bounds.
  void Prepare(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices) {
    verts.resize(vertices.size() * 3);
    // Relies on glm::vec3 being three packed floats.
    for (size_t i = 0; i < vertices.size(); ++i) std::memcpy(&verts[i * 3], &vertices[i], sizeof(float) * 3);
    tris.assign(indices.begin(), indices.end());
    const int nt = static_cast<int>(tris.size() / 3);
    // Recast walks only up-facing triangles; road data may come wound either way.
    for (int t = 0; t < nt; ++t) {
      glm::vec3 a = vertices[indices[t * 3]], b = vertices[indices[t * 3 + 1]], c = vertices[indices[t * 3 + 2]];
      // A negative y means the triangle faces down. For a = (0,0,0), b = (1,0,0), c = (0,0,1) the
      // y is -1, so b and c are swapped and it becomes 1.
      if (glm::cross(b - a, c - a).y < 0) std::swap(tris[t * 3 + 1], tris[t * 3 + 2]);
    }
    // Zero is Recast's unwalkable area. The marking call writes only to triangles below the slope
    // limit, so the rest must start at zero.
    areas.assign(static_cast<size_t>(nt), 0);
    const int nv = static_cast<int>(vertices.size());
    rcMarkWalkableTriangles(&prepareCtx, s.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    // Bounds of the walkable triangles only: a tall wall far away must not widen the grid.
    bool first = true;
    for (int t = 0; t < nt; ++t) {
      if (!areas[static_cast<size_t>(t)]) continue;
      for (int k = 0; k < 3; ++k) {
        const float* v = &verts[static_cast<size_t>(tris[t * 3 + k]) * 3];
        for (int a = 0; a < 3; ++a) {
          bmin[a] = first ? v[a] : std::min(bmin[a], v[a]);
          bmax[a] = first ? v[a] : std::max(bmax[a], v[a]);
        }
        first = false;
      }
    }
    // Room above the highest road for the agent, and below the lowest for rounding.
    bmin[1] -= s.cellHeight;
    bmax[1] += static_cast<float>(s.walkableHeight) * s.cellHeight;
  }

  // Lists each triangle under every tile whose bordered square its x-z bounding box overlaps. The
  // border counts: with 10 m tiles and a 1 m border, a triangle from x = 10.5 to 12 goes to tile 1
  // and also to tile 0. Steep triangles are listed too, since they can block the way.
  void BucketTriangles() {
    tileTris.assign(static_cast<size_t>(tilesX * tilesZ), {});
    const float pad = static_cast<float>(border()) * s.cellSize, tm = tileMetres();
    const int nt = static_cast<int>(tris.size() / 3);
    for (int t = 0; t < nt; ++t) {
      float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
      for (int k = 0; k < 3; ++k) {
        const float* v = &verts[static_cast<size_t>(tris[t * 3 + k]) * 3];
        lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
        lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
      }
      const int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - pad - bmin[0]) / tm)));
      // Steep triangles may lie outside the grid. With three 10 m tiles and a 1 m border, one from
      // x = 50 to 60 gets x0 = 4 and x1 = 2, so the loops skip it.
      const int x1 = std::min(tilesX - 1, static_cast<int>(std::floor((hi[0] + pad - bmin[0]) / tm)));
      const int z0 = std::max(0, static_cast<int>(std::floor((lo[1] - pad - bmin[2]) / tm)));
      const int z1 = std::min(tilesZ - 1, static_cast<int>(std::floor((hi[1] + pad - bmin[2]) / tm)));
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) tileTris[static_cast<size_t>(z * tilesX + x)].push_back(t);
    }
  }

  // Recast settings for one tile, grown by the border on all four sides. The height range is the
  // same for all tiles, so their height steps line up at the seams.
  rcConfig TileConfig(int tx, int tz) const {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.walkableSlopeAngle;
    cfg.walkableHeight = s.walkableHeight;
    cfg.walkableClimb = s.walkableClimb;
    cfg.walkableRadius = s.walkableRadius;
    cfg.maxEdgeLen = s.maxEdgeLen;
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = s.minRegionArea;
    cfg.mergeRegionArea = s.mergeRegionArea;
    cfg.maxVertsPerPoly = s.maxVertsPerPoly;
    cfg.detailSampleDist = s.detailSampleDist;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = border();
    // Must match the bounds below. Tiles of 64 cells with a border of 7 are 78 cells wide; at 0.25
    // m, tile 1 then runs from 14.25 to 33.75 m past bmin, which is 19.5 m or 78 cells.
    cfg.width = cfg.height = s.tileSize + 2 * cfg.borderSize;
    const float tm = tileMetres(), pad = static_cast<float>(cfg.borderSize) * s.cellSize;
    cfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tm - pad;
    cfg.bmin[1] = bmin[1];
    cfg.bmin[2] = bmin[2] + static_cast<float>(tz) * tm - pad;
    cfg.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tm + pad;
    cfg.bmax[1] = bmax[1];
    cfg.bmax[2] = bmin[2] + static_cast<float>(tz + 1) * tm + pad;
    return cfg;
  }

  // Tiles are independent until they join the mesh: build them on several threads, each
  // with its own context. The caller waits for all of them.
  std::vector<TileData> BuildTiles(int maxPolys) {
    const int count = tilesX * tilesZ;
    std::vector<TileData> out(static_cast<size_t>(count));
#ifdef PURSUIT_NO_THREADS
    int threads = 1;
#else
    int threads = s.buildThreads > 0 ? s.buildThreads : static_cast<int>(std::thread::hardware_concurrency());
#endif
    // Also covers hardware_concurrency() returning 0 when the count is unknown, and never starts
    // more threads than there are tiles.
    threads = std::clamp(threads, 1, count);
    std::atomic<int> next{0};
    auto work = [&] {
      BuildContext ctx;
      // The atomic counter hands out each index once, and out already has its full size, so
      // workers write to separate elements without a lock. The builder's own members are only read
      // here.
      for (int i = next++; i < count; i = next++) {
        TileData& t = out[static_cast<size_t>(i)];
        t.error = BuildTile(ctx, i % tilesX, i / tilesX, maxPolys, &t.data, &t.size);
      }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too; with one thread none is created.
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    // The workers hold references to out and next, so they must end before this returns.
    for (std::thread& t : pool) t.join();
    return out;
  }

  // Leaves *data null for a tile with nothing walkable in it.
  NavMeshBuild BuildTile(BuildContext& ctx, int tx, int tz, int maxPolys, unsigned char** data, int* size) const {
    const std::vector<int>& mine = tileTris[static_cast<size_t>(tz * tilesX + tx)];
    // An empty result means no error, and with *data still null Run skips the tile.
    if (mine.empty()) return {};
    const rcConfig cfg = TileConfig(tx, tz);
    auto recastFailed = [&](const char* step) {
      return Fail(NavBuildError::Failed, std::string(step) + " failed" +
                                             (ctx.firstError.empty() ? "" : ": " + ctx.firstError));
    };

    // Recast wants the tile's indices and areas in one run. The indices still point into the
    // shared verts, so the full vertex count is passed with them.
    std::vector<int> tileTriIdx;
    std::vector<unsigned char> tileAreas;
    tileTriIdx.reserve(mine.size() * 3);
    tileAreas.reserve(mine.size());
    for (int t : mine) {
      tileTriIdx.insert(tileTriIdx.end(), &tris[static_cast<size_t>(t) * 3], &tris[static_cast<size_t>(t) * 3 + 3]);
      tileAreas.push_back(areas[static_cast<size_t>(t)]);
    }

    Heightfield hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
      return recastFailed("the heightfield");
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tileTriIdx.data(),
                              tileAreas.data(), static_cast<int>(tileAreas.size()), *hf, cfg.walkableClimb))
      return recastFailed("rasterizing");
    // The first filter can make spans walkable, such as a low kerb, and the other two only take
    // walkable spans away. Running it first lets them check its additions too.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
      return recastFailed("the compact heightfield");
    // The compact form replaces the spans; dropping them now lowers peak memory while several
    // tiles build at once.
    hf.reset();
    // Pulls the walkable area in from its edges by the agent radius, so a path for the agent's
    // centre keeps its body on the road. Roads narrower than about twice the radius vanish here.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return recastFailed("eroding");
    // Monotone partitioning needs no distance field and is several times faster than
    // watershed; its long thin regions suit roads, and the corners come from Detour anyway.
    if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
      return recastFailed("the regions");

    ContourSet cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
      return recastFailed("the contours");
    if (cset->nconts == 0) return {};
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return recastFailed("the polygons");
    if (pmesh->npolys == 0) return {};
    // A polygon index beyond this would not fit the bits Run left for it in a ref.
    if (pmesh->npolys > maxPolys) return Fail(NavBuildError::TooLarge, "too many polygons in one tile");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
      return recastFailed("the detail mesh");
    // Recast leaves the flags at zero, and the query filter passes nothing without a flag, so
    // unset flags would make every search fail.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // The arrays are only borrowed: dtCreateNavMeshData packs them into one new block, so the
    // Recast meshes can go when this returns.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.tileX = tx;
    // Detour calls the second grid axis y; here it is world z.
    p.tileY = tz;
    p.tileLayer = 0;
    // Taken from the polygon mesh and not from cfg, because Recast has already removed the border
    // from these bounds.
    std::memcpy(p.bmin, pmesh->bmin, sizeof(p.bmin));
    std::memcpy(p.bmax, pmesh->bmax, sizeof(p.bmax));
    // The settings count these in cells; Detour wants metres.
    p.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    p.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    p.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, data, size)) return Fail(NavBuildError::Failed, "Detour refused the tile data");
    return {};
  }
};

NavMeshBuild NavMesh::Build(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                            const NavMeshSettings& settings) {
  // Catches what the builder would divide by, and polygons with more corners than Detour can
  // store.
  if (settings.tileSize < 16 || settings.cellSize <= 0 || settings.cellHeight <= 0 || settings.maxVertsPerPoly < 3 ||
      settings.maxVertsPerPoly > DT_VERTS_PER_POLYGON)
    return Fail(NavBuildError::InvalidInput, "invalid settings");
  NavMeshBuilder builder(settings);
  return builder.Run(vertices, indices);
}

NavMesh::NavMesh(const NavMeshSettings& settings, std::unique_ptr<Detour> detour)
    : settings_(settings), detour_(std::move(detour)) {}

// Defined here because deleting the unique_ptr needs the complete Detour type.
NavMesh::~NavMesh() = default;

// Snaps both ends onto the mesh, finds the chain of polygons between them, then pulls it tight
// into corners. The first corner is the snapped start. out is cleared first, so a false return
// leaves no old path in it.
bool NavMesh::FindPath(glm::vec3 from, glm::vec3 to, NavPath& out) const {
  out.Clear();
  const Detour& d = *detour_;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (!d.Nearest(from, kStartSearch, startRef, start) || !d.Nearest(to, kEndSearch, endRef, end)) return false;

  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  // Succeeds even when the end cannot be reached, giving the polygons towards the closest point
  // found, so the last polygon has to be compared with endRef.
  const dtStatus status = d.query->findPath(startRef, endRef, start, end, &d.filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(status) || npolys == 0) return false;
  // A path that stops short ends at the point of its last polygon nearest the destination.
  const bool reachesEnd = polys[npolys - 1] == endRef;
  float target[3] = {end[0], end[1], end[2]};
  if (!reachesEnd) d.query->closestPointOnPoly(polys[npolys - 1], end, target, nullptr);

  float straight[kMaxCorners * 3];
  int ncorners = 0;
  const dtStatus sstatus =
      d.query->findStraightPath(start, target, polys, npolys, straight, nullptr, nullptr, &ncorners, kMaxCorners);
  if (dtStatusFailed(sstatus) || ncorners == 0) return false;

  out.corners.resize(static_cast<size_t>(ncorners));
  for (int i = 0; i < ncorners; ++i) out.corners[static_cast<size_t>(i)] = ToVec(&straight[i * 3]);
  // The mesh stops about an agent radius short of the road's edge, and cells round it further.
  // With a radius of 1 m and cells of 0.25 m, a destination up to 1.25 m off still counts as
  // reached.
  const bool offMesh = HorizontalDistance(ToVec(end), to) > settings_.agentRadius() + settings_.cellSize;
  // The buffer checks catch paths cut off at kMaxPathPolys or kMaxCorners; with too many corners
  // the polygons may still reach the end.
  out.partial = !reachesEnd || offMesh || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) ||
                dtStatusDetail(sstatus, DT_BUFFER_TOO_SMALL);
  return true;
}

std::optional<glm::vec3> NavMesh::SamplePosition(glm::vec3 point, float maxDistance) const {
  // Written this way round so that NaN is refused as well.
  if (!(maxDistance > 0)) return std::nullopt;
  const Detour& d = *detour_;
  const float center[3] = {point.x, point.y, point.z};
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(d.query->findNearestPoly(center, ext, &d.filter, &ref, nearest)) || !ref) return std::nullopt;
  const glm::vec3 p = ToVec(nearest);
  // The search box reaches further at its corners than maxDistance: with 2 m, a point 1.9 m away
  // in both x and z is inside the box but about 2.69 m off.
  if (glm::distance(p, point) > maxDistance) return std::nullopt;
  return p;
}

// getMaxTiles is the capacity, a power of two in a built mesh, so slots without a header are
// unused: 6 tiles occupy 6 of 8 slots.
int NavMesh::tileCount() const {
  int n = 0;
  const dtNavMesh* nav = detour_->nav;
  for (int i = 0; i < nav->getMaxTiles(); ++i)
    if (const dtMeshTile* t = nav->getTile(i); t && t->header) ++n;
  return n;
}

int NavMesh::polyCount() const {
  int n = 0;
  const dtNavMesh* nav = detour_->nav;
  for (int i = 0; i < nav->getMaxTiles(); ++i)
    if (const dtMeshTile* t = nav->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

namespace {

// The saved form: a header, Detour's mesh parameters, then each tile's data in the order
// the tiles were added, so that every polygon keeps its reference.
constexpr char kMagic[4] = {'P', 'N', 'A', 'V'};
// Also hashed into every key, so a new value both makes Load refuse older bytes and changes the
// keys.
constexpr uint32_t kFormat = 1;
// Reads back with its bytes reversed on a machine of the other byte order, which Load then
// refuses.
constexpr uint32_t kByteOrder = 0x01020304;

// Written and read as raw memory, so the order and size of the fields are the format; changing
// them calls for a new kFormat.
struct SavedHeader {
  char magic[4];
  uint32_t format, detourVersion, byteOrder, refSize, tileCount;
  uint64_t inputKey;
  float boundsMin[3], boundsMax[3];
  float orig[3];
  float tileWidth, tileHeight;
  int32_t maxTiles, maxPolys;
};

// Rounds up to a multiple of 4, so each tile's size word stays aligned: 13 gives 16, 16 stays 16.
size_t Padded(size_t n) { return (n + 3) & ~size_t{3}; }

// FNV-1a over 32-bit words: the inputs are floats and indices.
struct KeyHash {
  uint64_t h = 14695981039346656037ull;
  void Word(uint32_t w) { h = (h ^ w) * 1099511628211ull; }
  // Hashes the bits and not the value, so 0.0 and -0.0 give different keys.
  void Float(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    Word(w);
  }
  void Int(int i) { Word(static_cast<uint32_t>(i)); }
};

// Starts both kinds of key. A setting that affects the mesh must be listed here, or Load would
// accept a mesh made with another value; buildThreads is left out because it does not change the
// result.
KeyHash SettingsKey(const NavMeshSettings& s) {
  KeyHash k;
  k.Word(kFormat);
  for (float f : {s.cellSize, s.cellHeight, s.walkableSlopeAngle, s.maxSimplificationError, s.detailSampleDist,
                  s.detailSampleMaxError, s.maxExtent})
    k.Float(f);
  for (int i : {s.walkableHeight, s.walkableClimb, s.walkableRadius, s.maxEdgeLen, s.minRegionArea,
                s.mergeRegionArea, s.maxVertsPerPoly, s.tileSize})
    k.Int(i);
  return k;
}

}  // namespace

uint64_t NavMesh::InputKey(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                           const NavMeshSettings& s) {
  KeyHash k = SettingsKey(s);
  // The counts go in before the data, so words cannot move between the vertex and index lists
  // unnoticed.
  k.Word(static_cast<uint32_t>(vertices.size()));
  for (const glm::vec3& v : vertices) {
    k.Float(v.x);
    k.Float(v.y);
    k.Float(v.z);
  }
  k.Word(static_cast<uint32_t>(indices.size()));
  for (uint32_t i : indices) k.Word(i);
  return k.h;
}

// Keys a mesh by source text instead of triangles. Load only compares numbers, so it needs the
// same kind of key that was given to Save.
uint64_t NavMesh::SourceKey(std::string_view source, const NavMeshSettings& s) {
  KeyHash k = SettingsKey(s);
  k.Word(0x736f7572u);  // never equal to a triangle key of the same settings by construction
  k.Word(static_cast<uint32_t>(source.size()));
  for (unsigned char c : source) k.Word(c);
  return k.h;
}

std::vector<unsigned char> NavMesh::Save(uint64_t inputKey) const {
  const dtNavMesh* nav = detour_->nav;
  const dtNavMeshParams* params = nav->getParams();
  SavedHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.detourVersion = static_cast<uint32_t>(DT_NAVMESH_VERSION);
  h.byteOrder = kByteOrder;
  h.refSize = sizeof(dtPolyRef);
  h.tileCount = static_cast<uint32_t>(tileCount());
  h.inputKey = inputKey;
  std::memcpy(h.boundsMin, &boundsMin_, sizeof h.boundsMin);
  std::memcpy(h.boundsMax, &boundsMax_, sizeof h.boundsMax);
  std::memcpy(h.orig, params->orig, sizeof h.orig);
  h.tileWidth = params->tileWidth;
  h.tileHeight = params->tileHeight;
  h.maxTiles = params->maxTiles;
  h.maxPolys = params->maxPolys;
  size_t total = sizeof h;
  // A first pass sizes the buffer and a second fills it, so both must skip the same slots and pad
  // alike. A tile of 13 bytes takes 4 + 16 = 20.
  for (int i = 0; i < nav->getMaxTiles(); ++i)
    if (const dtMeshTile* t = nav->getTile(i); t && t->header) total += sizeof(uint32_t) + Padded(static_cast<size_t>(t->dataSize));
  std::vector<unsigned char> out(total, 0);
  std::memcpy(out.data(), &h, sizeof h);
  size_t at = sizeof h;
  for (int i = 0; i < nav->getMaxTiles(); ++i) {
    const dtMeshTile* t = nav->getTile(i);
    if (!t || !t->header) continue;
    const auto size = static_cast<uint32_t>(t->dataSize);
    // Stores the size without padding; Load works out the padding itself.
    std::memcpy(out.data() + at, &size, sizeof size);
    std::memcpy(out.data() + at + sizeof size, t->data, size);
    at += sizeof size + Padded(size);
  }
  return out;
}

NavMeshBuild NavMesh::Load(std::span<const unsigned char> saved, uint64_t inputKey, const NavMeshSettings& settings) {
  SavedHeader h;
  if (saved.size() < sizeof h) return Fail(NavBuildError::InvalidInput, "the saved mesh is cut short");
  std::memcpy(&h, saved.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat || h.detourVersion != static_cast<uint32_t>(DT_NAVMESH_VERSION) ||
      h.byteOrder != kByteOrder || h.refSize != sizeof(dtPolyRef))
    return Fail(NavBuildError::InvalidInput, "the saved mesh is of another kind or version");
  // Keys from InputKey and SourceKey include the settings, so a mesh built with other settings is
  // refused here too.
  if (h.inputKey != inputKey) return Fail(NavBuildError::InvalidInput, "the saved mesh was made from other roads");

  auto detour = std::make_unique<NavMesh::Detour>();
  dtNavMeshParams params{};
  std::memcpy(params.orig, h.orig, sizeof params.orig);
  params.tileWidth = h.tileWidth;
  params.tileHeight = h.tileHeight;
  // The tile and polygon limits decide how refs split their bits, so they must be those of the
  // saved mesh.
  params.maxTiles = h.maxTiles;
  params.maxPolys = h.maxPolys;
  if (dtStatusFailed(detour->nav->init(&params))) return Fail(NavBuildError::Failed, "Detour refused the tiling");
  size_t at = sizeof h;
  for (uint32_t i = 0; i < h.tileCount; ++i) {
    uint32_t size = 0;
    if (saved.size() - at < sizeof size) return Fail(NavBuildError::InvalidInput, "the saved mesh is cut short");
    std::memcpy(&size, saved.data() + at, sizeof size);
    at += sizeof size;
    if (size == 0 || saved.size() - at < size) return Fail(NavBuildError::InvalidInput, "the saved mesh is cut short");
    // Detour writes the links between polygons into the tile data as it adds the tile.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return Fail(NavBuildError::Failed, "out of memory");
    std::memcpy(data, saved.data() + at, size);
    if (dtStatusFailed(detour->nav->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      // A refused block is still ours to free; tiles already added are freed along with detour.
      dtFree(data);
      return Fail(NavBuildError::InvalidInput, "Detour refused a saved tile");
    }
    // The clamp keeps at within the buffer even if the last padding is absent, so saved.size() -
    // at cannot wrap around.
    at = std::min(saved.size(), at + Padded(size));
  }
  if (dtStatusFailed(detour->query->init(detour->nav, kQueryNodes)))
    return Fail(NavBuildError::Failed, "Detour could not make a query");
  NavMeshBuild out;
  out.mesh.reset(new NavMesh(settings, std::move(detour)));
  out.mesh->boundsMin_ = ToVec(h.boundsMin);
  out.mesh->boundsMax_ = ToVec(h.boundsMax);
  return out;
}

const char* Name(NavBuildError e) {
  switch (e) {
    case NavBuildError::None: return "None";
    case NavBuildError::InvalidInput: return "InvalidInput";
    case NavBuildError::NoWalkableArea: return "NoWalkableArea";
    case NavBuildError::TooLarge: return "TooLarge";
    case NavBuildError::Failed: return "Failed";
  }
  return "?";
}

}  // namespace engine
