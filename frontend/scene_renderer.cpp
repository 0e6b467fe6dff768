#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/view/camera.h"
#include "engine/view/light.h"
#include "engine/view/mesh_renderer.h"

namespace frontend {

// The eight corners of a view's frustum, from the inverse of its view-projection.
struct FrustumCorners {
  glm::vec3 p[8];
  explicit FrustumCorners(const glm::mat4& inverseViewProj) {
    for (int i = 0; i < 8; ++i) {
      glm::vec4 c = inverseViewProj * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
      p[i] = glm::vec3(c) / c.w;
    }
  }
};

namespace {

// Fainter than this, a mesh is on its way out and casts no shadow; a house faded so the
// camera sees past it still casts its own.
constexpr float kShadowlessAlpha = 0.2f;


// Rounding room in the tests that leave a program's fog or shadow lookup out, or a caster out
// of the map: metres, far more than a texel of the map (0.14 m) or a float's error.
constexpr float kMargin = 1.0f;
// The lowest a surface that takes a shadow lies (a river's bed).
constexpr float kLowestGround = -10.0f;

// Where no Light is in the scene: a warm sun from above, left and in front.
const glm::vec3 kDefaultToSun = glm::normalize(glm::vec3(-0.4f, 1.0f, -0.45f));
constexpr float kShadowRadius = 70;  // metres of ground around the camera's focus

glm::vec3 Rgb(engine::Color c) { return {c.r, c.g, c.b}; }

// The six planes of a view-projection, pointing inwards (xyz normal, w offset).
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }
  bool Sees(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
  // The sphere swept from a to b.
  bool Sees(glm::vec3 a, glm::vec3 b, float radius) const {
    for (const glm::vec4& p : planes)
      if (std::max(glm::dot(glm::vec3(p), a), glm::dot(glm::vec3(p), b)) + p.w < -radius) return false;
    return true;
  }
};

// Calls add for each corner of the frustum cut to the heights from lowest to highest: what
// the view shows of things between those heights lies inside the hull of these points.
template <class F>
void CornersBetweenHeights(const FrustumCorners& c, float lowest, float highest, F&& add) {
  if (!(lowest <= highest)) return;
  for (int a = 0; a < 8; ++a)
    for (int bit : {1, 2, 4}) {
      const int b = a | bit;
      if (b == a) continue;
      // The edge from corner a to corner b, kept between the heights.
      const glm::vec3 p = c.p[a], q = c.p[b];
      float t0 = 0, t1 = 1;
      const float dy = q.y - p.y;
      if (std::abs(dy) < 1e-6f) {
        if (p.y < lowest || p.y > highest) continue;
      } else {
        float ta = (lowest - p.y) / dy, tb = (highest - p.y) / dy;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) continue;
      }
      add(p + (q - p) * t0);
      add(p + (q - p) * t1);
    }
}

// Whether a caster's shadow can fall on anything the view shows: the sphere swept away from
// the sun down to the lowest ground. A shadow map texel no visible surface looks up may hold
// anything.
bool ShadowFallsInView(const Frustum& view, glm::vec3 centre, float radius, glm::vec3 toSun) {
  if (toSun.y < 0.05f) return true;  // a sun at the horizon casts shadows without end
  const float drop = centre.y + radius - kLowestGround;
  return view.Sees(centre, centre - toSun * (drop / toSun.y), radius + kMargin);
}

// How far from the eye the view can show anything between those heights: a long or wide
// mesh (the ground, a road) reaches far, but only what the view shows of it takes fog.
float FarthestInView(const FrustumCorners& corners, glm::vec3 eye, glm::vec2 heights) {
  float farthest = 0;
  CornersBetweenHeights(corners, heights.x, heights.y, [&](glm::vec3 p) { farthest = std::max(farthest, glm::distance(p, eye)); });
  return farthest;
}

// Whether the view looks above the horizon anywhere: the sky's colour below it is the
// horizon's, which the frame is cleared to. On the far plane a view ray's height is affine
// across the screen, so the corners tell.
bool SkyShows(const glm::mat4& inverseViewProj, glm::vec3 eye) {
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      glm::vec4 far = inverseViewProj * glm::vec4(x, y, 1, 1);
      glm::vec3 dir = glm::vec3(far) / far.w - eye;
      if (dir.y >= -1e-3f * glm::length(dir)) return true;
    }
  return false;
}

// How high and low the mesh reaches in the world.
glm::vec2 WorldHeights(const GpuMesh& mesh, const glm::mat4& model) {
  const glm::vec3 c = (mesh.lo + mesh.hi) * 0.5f, half = (mesh.hi - mesh.lo) * 0.5f;
  const float y = (model * glm::vec4(c, 1.0f)).y;
  const float reach = std::abs(model[0][1]) * half.x + std::abs(model[1][1]) * half.y + std::abs(model[2][1]) * half.z;
  return {y - reach, y + reach};
}

// The mesh's bounding sphere in the world.
void WorldSphere(const GpuMesh& mesh, const glm::mat4& model, glm::vec3& centre, float& radius) {
  centre = glm::vec3(model * glm::vec4(mesh.centre, 1.0f));
  float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  radius = mesh.radius * scale;
}

glm::mat4 ViewOf(const engine::Camera& camera) {
  const engine::Transform& t = camera.transform();
  glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The engine's cameras look along +z; GL's along -z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
}

bool SceneRenderer::Init(GlslTarget target, std::string& error) {
  // The mesh programs are built at their first use: each costs the driver a megabyte or more,
  // and a scene draws a few of the eight (a faded house in fog, none).
  target_ = target;
  if (!shadow_.Build(Shader("shadow"), target, error) || !sky_.Build(Shader("sky"), target, error) ||
      !particles_.Init(target, error))
    return false;
  glGenBuffers(1, &instanceBuffer_);
  meshes_.SetInstanceBuffer(instanceBuffer_);
  glGenVertexArrays(1, &emptyVao_);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // A texel until the first shadow is drawn: a view without the map (low quality) never
  // pays for its four megabytes.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the shadow map's framebuffer is incomplete";
    return false;
  }
  return true;
}

void SceneRenderer::BuildBatches(const glm::mat4& viewProj, const glm::mat4* lightViewProj, glm::vec3 eye, glm::vec3 toSun,
                                 float fogStart) {
  keyed_.clear();
  casterList_.clear();
  cellCasters_.clear();
  glm::vec2 heights(std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest());
  const Frustum view(viewProj);
  const FrustumCorners corners(glm::inverse(viewProj));
  const Frustum light(lightViewProj ? *lightViewProj : viewProj);
  // What the shadow map and fog need at a sphere: outside the map's box every lookup is lit;
  // nearer than the fog starts it adds nothing.
  auto needsAt = [&](glm::vec3 centre, float radius, float distance, glm::vec2 h) {
    uint8_t needs = 0;
    if (lightViewProj && light.Sees(centre, radius + kMargin)) needs |= kShadows;
    if (distance + radius > fogStart - kMargin && FarthestInView(corners, eye, h) > fogStart - kMargin) needs |= kFog;
    return needs;
  };
  merged_.BeginFrame();
  for (const MeshItem& item : items_.meshes) {
    if (merged_.Covers(*item.renderer, item.model)) continue;  // its cell draws it
    const GpuMesh& mesh = meshes_.Get(item.renderer->mesh);
    glm::vec3 centre;
    float radius;
    WorldSphere(mesh, item.model, centre, radius);
    if (lightViewProj && item.renderer->castShadows && item.renderer->color.a > kShadowlessAlpha && light.Sees(centre, radius) &&
        ShadowFallsInView(view, centre, radius, toSun)) {
      Instance inst{};
      std::memcpy(inst.model, glm::value_ptr(item.model), sizeof(inst.model));
      casterList_.push_back({&mesh, inst});
    }
    if (!view.Sees(centre, radius)) continue;
    const glm::vec2 h = WorldHeights(mesh, item.model);
    heights = {std::min(heights.x, h.x), std::max(heights.y, h.y)};
    Keyed k;
    k.mesh = &mesh;
    std::memcpy(k.instance.model, glm::value_ptr(item.model), sizeof(k.instance.model));
    engine::Color c = mesh.missing ? engine::Color::White() : item.renderer->color;
    k.instance.color[0] = c.r;
    k.instance.color[1] = c.g;
    k.instance.color[2] = c.b;
    k.instance.color[3] = c.a;
    k.onTop = item.renderer->onTop;
    k.transparent = c.a < 0.999f || k.onTop;
    k.distance = glm::distance(centre, eye);
    k.needs = needsAt(centre, radius, k.distance, h);
    // A faded house keeps only its edges; drawn on top it stays solid, as the opaque do.
    if (k.transparent && !k.onTop && mesh.source && mesh.source->fadesToEdges) k.needs |= kEdges;
    k.groupNearest = k.distance;
    keyed_.push_back(k);
  }
  // The merged cells the view sees, and those that cast into it.
  cellDraws_.clear();
  for (const MergedMeshes::Cell& cell : merged_.cells()) {
    float nearest = 0;
    const uint32_t intact = merged_.Intact(cell, eye, nearest);
    if (intact == 0) continue;
    if (lightViewProj && cell.casterCount > 0 && light.Sees(cell.centre, cell.radius) &&
        ShadowFallsInView(view, cell.centre, cell.radius, toSun))
      cellCasters_.push_back({&cell.mesh, 0, 0, 1, &cell});
    if (!view.Sees(cell.centre, cell.radius)) continue;
    heights = {std::min(heights.x, cell.heights.x), std::max(heights.y, cell.heights.y)};
    const float distance = glm::distance(cell.centre, eye);
    cellDraws_.push_back({&cell.mesh, needsAt(cell.centre, cell.radius, distance, cell.heights), 0, 1, &cell, nearest});
    meshesDrawn_ += static_cast<int>(intact);
  }
  // Software rasterisers shade only what the depth test lets through: draw near to far, a
  // batch (a mesh for one program) by its nearest instance. Transparent things go last, far
  // to near.
  auto group = [](const Keyed& a, const Keyed& b) {
    if (a.onTop != b.onTop) return !a.onTop;
    if (a.transparent != b.transparent) return !a.transparent;
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.needs < b.needs;
  };
  std::sort(keyed_.begin(), keyed_.end(), [&](const Keyed& a, const Keyed& b) {
    if (group(a, b) || group(b, a)) return group(a, b);
    return a.distance < b.distance;
  });
  for (size_t i = 0, first = 0; i < keyed_.size(); ++i) {
    if (i > 0 && (group(keyed_[i - 1], keyed_[i]) || group(keyed_[i], keyed_[i - 1]))) first = i;
    keyed_[i].groupNearest = keyed_[first].distance;  // the run is sorted by distance
  }
  std::sort(keyed_.begin(), keyed_.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.onTop != b.onTop) return !a.onTop;
    if (a.transparent != b.transparent) return !a.transparent;
    if (group(a, b) || group(b, a)) {
      if (a.groupNearest != b.groupNearest) return a.transparent ? a.groupNearest > b.groupNearest : a.groupNearest < b.groupNearest;
      return group(a, b);
    }
    return a.transparent ? a.distance > b.distance : a.distance < b.distance;
  });
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  onTop_.clear();
  casters_.clear();
  // The cells' one instance: where their vertices already are, in their own colours.
  Instance identity{};
  std::memcpy(identity.model, glm::value_ptr(glm::mat4(1.0f)), sizeof(identity.model));
  std::fill(std::begin(identity.color), std::end(identity.color), 1.0f);
  instances_.push_back(identity);
  for (const Keyed& k : keyed_) {
    auto& list = k.onTop ? onTop_ : k.transparent ? transparent_ : opaque_;
    if (list.empty() || list.back().mesh != k.mesh || list.back().needs != k.needs)
      list.push_back({k.mesh, k.needs, instances_.size(), 0, nullptr, k.groupNearest});
    ++list.back().count;
    instances_.push_back(k.instance);
  }
  // The cells among the other opaque batches, near to far.
  opaque_.insert(opaque_.end(), cellDraws_.begin(), cellDraws_.end());
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
  // Shadow casters after the drawn instances, batched by mesh the same way: those that reach
  // the texels the view can look up.
  footprint_ = glm::ivec4(0);
  if (lightViewProj && ShadowFootprint(corners, *lightViewProj, std::max(heights.x, kLowestGround), heights.y)) {
    const glm::vec2 lo = glm::vec2(footprint_.x, footprint_.y) / static_cast<float>(shadowSize_) * 2.0f - 1.0f;
    const glm::vec2 hi = glm::vec2(footprint_.x + footprint_.z, footprint_.y + footprint_.w) / static_cast<float>(shadowSize_) * 2.0f - 1.0f;
    // The map is an orthographic view: a sphere is a disc of the same size on it.
    auto outside = [&](glm::vec3 centre, float radius) {
      const glm::vec2 at(*lightViewProj * glm::vec4(centre, 1.0f));
      const float r = radius / kShadowRadius;
      return at.x + r < lo.x || at.x - r > hi.x || at.y + r < lo.y || at.y - r > hi.y;
    };
    std::erase_if(casterList_, [&](const auto& caster) {
      glm::vec3 centre;
      float radius;
      WorldSphere(*caster.first, glm::make_mat4(caster.second.model), centre, radius);
      return outside(centre, radius);
    });
    std::erase_if(cellCasters_, [&](const Batch& b) { return outside(b.cell->centre, b.cell->radius); });
  } else {
    casterList_.clear();
    cellCasters_.clear();
  }
  std::stable_sort(casterList_.begin(), casterList_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [mesh, inst] : casterList_) {
    if (casters_.empty() || casters_.back().mesh != mesh) casters_.push_back({mesh, 0, instances_.size(), 0});
    ++casters_.back().count;
    instances_.push_back(inst);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
}

bool SceneRenderer::ShadowFootprint(const FrustumCorners& corners, const glm::mat4& lightViewProj, float lowest, float highest) {
  footprint_ = glm::ivec4(0);
  // The view's frustum cut to those heights holds what it shows; the corners of its outline
  // on the map bound the texels it looks up.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  CornersBetweenHeights(corners, lowest, highest, [&](glm::vec3 p) {
    const glm::vec2 q(lightViewProj * glm::vec4(p, 1.0f));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  });
  if (lo.x > hi.x) return false;
  // In texels, two more each way for the filter's reach and rounding.
  const float n = static_cast<float>(shadowSize_);
  const glm::ivec2 t0 = glm::clamp(glm::ivec2(glm::floor((lo * 0.5f + 0.5f) * n)) - 2, 0, shadowSize_);
  const glm::ivec2 t1 = glm::clamp(glm::ivec2(glm::ceil((hi * 0.5f + 0.5f) * n)) + 2, 0, shadowSize_);
  footprint_ = {t0.x, t0.y, t1.x - t0.x, t1.y - t0.y};
  return footprint_.z > 0 && footprint_.w > 0;
}

void SceneRenderer::UseMeshProgram(uint8_t needs, const Lighting& l) {
  GlProgram& program = meshPrograms_[needs];
  if (!program.id() && !programFailed_[needs]) {
    std::string error;
    if (!program.Build(Shader(MeshShaderName(needs & kShadows, needs & kFog, needs & kEdges)), target_, error)) {
      programFailed_[needs] = true;
      engine::log::Error(error);
    }
  }
  program.Use();
  if (programReady_[needs]) return;
  programReady_[needs] = true;
  glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(l.viewProj));
  glUniform3fv(program.Uniform("uSunDirection"), 1, glm::value_ptr(l.toSun));
  glUniform3fv(program.Uniform("uSunColor"), 1, glm::value_ptr(l.sun));
  glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(l.ambient));
  if (needs & kShadows) {
    glUniformMatrix4fv(program.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(l.lightViewProj));
    glUniform1i(program.Uniform("uShadowMap"), 0);
  }
  if (needs & kFog) {
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(l.eye));
    glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(l.fogColor));
    glUniform2f(program.Uniform("uFogRange"), l.fogRange.x, l.fogRange.y);
  }
}

void SceneRenderer::DrawBatches(const std::vector<Batch>& batches, const Lighting& lighting, FrameStats& stats) {
  int using_ = -1;
  for (const Batch& b : batches) {
    if (b.needs != using_) UseMeshProgram(b.needs, lighting), using_ = b.needs;
    meshes_.BindInstances(*b.mesh, b.first * sizeof(Instance));
    if (b.cell) {
      merged_.Draw(*b.cell, false, stats);
      continue;
    }
    GLsizei indices = b.mesh->indexCount;
    // A faded house's window rows and roof top would only blend over its clear faces.
    if (b.needs & kEdges) indices = std::min<GLsizei>(indices, 36);
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(indices / 3) * static_cast<int64_t>(b.count);
  }
}

glm::mat4 SceneRenderer::LightViewProj(const engine::Camera& camera, glm::vec3 toSun) const {
  // Centre the map on the ground the camera looks at, a little towards the camera.
  glm::vec3 p = camera.transform().position(), f = camera.transform().forward();
  float along = f.y < -0.05f ? std::clamp(-p.y / f.y, 10.0f, 160.0f) : 60.0f;
  glm::vec3 focus = p + f * along * 0.8f;
  focus.y = 0;
  glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(focus + toSun * 250.0f, focus, up);
  // Whole texels only, so the shadows' edges do not crawl as the camera moves.
  glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
  float texel = 2 * kShadowRadius / static_cast<float>(shadowSize_);
  glm::vec2 snap = glm::vec2(origin) - glm::floor(glm::vec2(origin) / texel) * texel;
  view = glm::translate(glm::mat4(1.0f), glm::vec3(-snap, 0)) * view;
  return glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, 600.0f) * view;
}

void SceneRenderer::ShadowPass(const glm::mat4& lightViewProj, FrameStats& stats) {
  if (footprint_.z <= 0 || footprint_.w <= 0) return;  // no lookup lands in the map
  BeginShadows();
  glEnable(GL_SCISSOR_TEST);
  glScissor(footprint_.x, footprint_.y, footprint_.z, footprint_.w);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUniformMatrix4fv(shadow_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  for (const Batch& b : cellCasters_) {
    meshes_.BindInstances(*b.mesh, 0);  // the identity instance
    merged_.Draw(*b.cell, true, stats);
  }
  for (const Batch& b : casters_) {
    meshes_.BindInstances(*b.mesh, b.first * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(b.mesh->indexCount / 3) * static_cast<int64_t>(b.count);
  }
  glDisable(GL_SCISSOR_TEST);
  EndShadows();
}

void SceneRenderer::BeginShadows() {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  if (!shadowMapSized_) {
    shadowMapSized_ = true;
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Each frame clears and draws only the texels the view looks up; the rest start far.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glViewport(0, 0, shadowSize_, shadowSize_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin slabs cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  shadow_.Use();
}

void SceneRenderer::EndShadows() { glDisable(GL_POLYGON_OFFSET_FILL); }

void SceneRenderer::BeginOpaque() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view flips z, so outward faces wind clockwise on screen
}

void SceneRenderer::BeginSky() {
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
}

void SceneRenderer::EndSky() {
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

// Over what is drawn, testing depth but leaving it: see-through meshes, shadows on the road,
// particles. Meshes cull their back faces on top of this.
void SceneRenderer::BeginBlended() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
}

bool SceneRenderer::Upload(const engine::Engine& engine) {
  const size_t before = meshes_.uploads();
  const bool merged = merged_.Sync(engine, meshes_);
  CollectScene(engine, items_);
  for (const MeshItem& item : items_.meshes) meshes_.Get(item.renderer->mesh);
  return merged || meshes_.uploads() != before;
}

bool SceneRenderer::Warm(int step, int quality) {
  enum Kind : uint8_t { kShadowMap, kOpaque, kSky, kSeeThrough, kParticles };
  struct Step {
    Kind kind;
    uint8_t needs;
  };
  // First what a view needs at once; see-through meshes and effects come later, faded houses
  // last.
  static constexpr Step kWithShadows[] = {{kShadowMap, 0},          {kOpaque, kShadows},     {kOpaque, kShadows | kFog},
                                          {kOpaque, 0},             {kOpaque, kFog},         {kSky, 0},
                                          {kSeeThrough, kShadows},  {kSeeThrough, kShadows | kFog},
                                          {kSeeThrough, 0},         {kSeeThrough, kFog},     {kParticles, 0},
                                          {kSeeThrough, kShadows | kEdges}};
  // A house fades when it stands between the camera and the robber: near, so in the light's
  // view and short of the fog. The other edge programs are built if a frame ever needs them.
  static constexpr Step kWithout[] = {{kOpaque, 0},      {kOpaque, kFog},      {kSky, 0},
                                      {kSeeThrough, 0},  {kSeeThrough, kFog},  {kParticles, 0},
                                      {kSeeThrough, kEdges}};
  const std::span<const Step> steps = quality >= 1 ? std::span<const Step>(kWithShadows) : std::span<const Step>(kWithout);
  if (step < 0 || static_cast<size_t>(step) >= steps.size()) return false;
  const Step& s = steps[static_cast<size_t>(step)];
  // A zero model matrix puts the speck's corners at the eye's plane: nothing is rasterised.
  const Instance none{};
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(none), &none, GL_STREAM_DRAW);
  const GpuMesh& speck = meshes_.Speck();
  auto drawSpeck = [&] {
    meshes_.BindInstances(speck, 0);
    glDrawElementsInstanced(GL_TRIANGLES, speck.indexCount, GL_UNSIGNED_INT, nullptr, 1);
  };
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  std::fill(std::begin(programReady_), std::end(programReady_), false);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  const Lighting lighting{};
  switch (s.kind) {
    case kShadowMap:
      BeginShadows();
      drawSpeck();
      EndShadows();
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
      break;
    case kOpaque:
      BeginOpaque();
      UseMeshProgram(s.needs, lighting);
      drawSpeck();
      break;
    case kSky:
      BeginSky();
      sky_.Use();
      glBindVertexArray(emptyVao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);  // this one covers the frame: the caller clears it after
      EndSky();
      break;
    case kSeeThrough:
      BeginBlended();
      glEnable(GL_CULL_FACE);
      UseMeshProgram(s.needs, lighting);
      drawSpeck();
      break;
    case kParticles:
      BeginBlended();
      particles_.Warm();
      break;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return true;
}

// After the opaque meshes, at the far plane: only the pixels nothing covers are shaded.
void SceneRenderer::DrawSky(const glm::mat4& viewProj, glm::vec3 eye, const Look& look, FrameStats& stats) {
  glm::mat4 inverse = glm::inverse(viewProj);
  if (!SkyShows(inverse, eye)) return;
  BeginSky();
  sky_.Use();
  glUniformMatrix4fv(sky_.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky_.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
  glUniform3fv(sky_.Uniform("uTop"), 1, glm::value_ptr(Rgb(look.skyTop)));
  glUniform3fv(sky_.Uniform("uHorizon"), 1, glm::value_ptr(Rgb(look.horizon)));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  EndSky();
}

void SceneRenderer::Draw(const engine::Engine& engine, glm::ivec2 size, const Look& look, FrameStats& stats) {
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || size.x <= 0 || size.y <= 0) {
    glClearColor(look.horizon.r, look.horizon.g, look.horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  merged_.Sync(engine, meshes_);
  CollectScene(engine, items_);

  glm::vec3 toSun = items_.light ? -items_.lightForward : kDefaultToSun;
  engine::Color sun = items_.light ? items_.light->color : engine::Color{1.0f, 0.96f, 0.88f, 1};
  float sunIntensity = items_.light ? items_.light->intensity : 1.0f;
  engine::Color ambient = items_.light ? items_.light->ambient : engine::Color{0.49f, 0.6f, 0.7f, 1};
  float ambientIntensity = items_.light ? items_.light->ambientIntensity : 0.35f;
  const bool shadowMap = look.quality >= 1 && (!items_.light || items_.light->shadows);

  float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  // Nothing is drawn past the fog's end: it would be all fog.
  float farPlane = std::min(camera->farClipPlane, look.fogEnd * 1.05f);
  glm::mat4 proj = glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearClipPlane, farPlane);
  glm::mat4 view = ViewOf(*camera);
  glm::mat4 viewProj = proj * view;
  glm::vec3 eye = camera->transform().position();
  glm::mat4 lightViewProj(1.0f);
  if (shadowMap) lightViewProj = LightViewProj(*camera, toSun);
  meshesDrawn_ = 0;
  BuildBatches(viewProj, shadowMap ? &lightViewProj : nullptr, eye, toSun, look.fogStart);
  stats.meshes += static_cast<int>(keyed_.size()) + meshesDrawn_;
  if (shadowMap) ShadowPass(lightViewProj, stats);

  // The caller cleared the target.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, size.x, size.y);

  BeginOpaque();
  Lighting lighting;
  lighting.viewProj = viewProj;
  lighting.lightViewProj = lightViewProj;
  lighting.toSun = glm::normalize(toSun);
  // The light's ambient is a sky tint: mostly neutral, so shade stays the object's colour,
  // and bright enough that a street in a building's shadow still reads.
  lighting.ambient = glm::mix(glm::vec3(1.0f), Rgb(ambient), 0.4f) * std::min(1.0f, ambientIntensity * 2.0f);
  lighting.sun = Rgb(sun) * sunIntensity * 0.45f;
  lighting.eye = eye;
  lighting.fogColor = Rgb(look.horizon);
  lighting.fogRange = {look.fogStart, look.fogEnd};
  std::fill(std::begin(programReady_), std::end(programReady_), false);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  DrawBatches(opaque_, lighting, stats);
  DrawSky(viewProj, eye, look, stats);

  BeginBlended();
  if (!shadowMap) particles_.DrawBlobShadows(items_.movers, viewProj, stats);
  // Only the near side of a see-through solid: its far walls would darken the view through it.
  glEnable(GL_CULL_FACE);
  DrawBatches(transparent_, lighting, stats);
  glDisable(GL_CULL_FACE);
  particles_.Draw(items_.particles, viewProj, view, stats);
  // Markers that must never be hidden, over everything, far to near.
  if (!onTop_.empty()) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    DrawBatches(onTop_, lighting, stats);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace frontend
