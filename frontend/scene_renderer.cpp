#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/view/camera.h"
#include "engine/view/light.h"
#include "engine/view/mesh_renderer.h"

namespace frontend {
namespace {

// Fainter than this, a mesh is on its way out and casts no shadow; a house faded so the
// camera sees past it still casts its own.
constexpr float kShadowlessAlpha = 0.2f;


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
};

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
  if (!mesh_.Build(Shader("mesh"), target, error) || !shadow_.Build(Shader("shadow"), target, error) ||
      !sky_.Build(Shader("sky"), target, error) || !particles_.Init(target, error))
    return false;
  glGenBuffers(1, &instanceBuffer_);
  meshes_.SetInstanceBuffer(instanceBuffer_);
  glGenVertexArrays(1, &emptyVao_);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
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

void SceneRenderer::BuildBatches(const glm::mat4& viewProj, const glm::mat4* lightViewProj, glm::vec3 eye) {
  keyed_.clear();
  casterList_.clear();
  const Frustum view(viewProj);
  const Frustum light(lightViewProj ? *lightViewProj : viewProj);
  for (const MeshItem& item : items_.meshes) {
    const GpuMesh& mesh = meshes_.Get(item.renderer->mesh);
    glm::vec3 centre;
    float radius;
    WorldSphere(mesh, item.model, centre, radius);
    if (lightViewProj && item.renderer->castShadows && item.renderer->color.a > kShadowlessAlpha && light.Sees(centre, radius)) {
      Instance inst{};
      std::memcpy(inst.model, glm::value_ptr(item.model), sizeof(inst.model));
      casterList_.push_back({&mesh, inst});
    }
    if (!view.Sees(centre, radius)) continue;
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
    keyed_.push_back(k);
  }
  // Software rasterisers shade only what the depth test lets through: draw near to far, a
  // mesh's batch by its nearest instance. Transparent things go last, far to near.
  std::unordered_map<const GpuMesh*, float> nearest;
  for (const Keyed& k : keyed_) {
    auto [it, added] = nearest.emplace(k.mesh, k.distance);
    if (!added) it->second = std::min(it->second, k.distance);
  }
  std::sort(keyed_.begin(), keyed_.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.onTop != b.onTop) return !a.onTop;
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.mesh != b.mesh) {
      float na = nearest[a.mesh], nb = nearest[b.mesh];
      return na != nb ? (a.transparent ? na > nb : na < nb) : a.mesh < b.mesh;
    }
    return a.transparent ? a.distance > b.distance : a.distance < b.distance;
  });
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  onTop_.clear();
  casters_.clear();
  for (const Keyed& k : keyed_) {
    auto& list = k.onTop ? onTop_ : k.transparent ? transparent_ : opaque_;
    if (list.empty() || list.back().mesh != k.mesh) list.push_back({k.mesh, instances_.size(), 0});
    ++list.back().count;
    instances_.push_back(k.instance);
  }
  // Shadow casters after the drawn instances, batched by mesh the same way.
  std::stable_sort(casterList_.begin(), casterList_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [mesh, inst] : casterList_) {
    if (casters_.empty() || casters_.back().mesh != mesh) casters_.push_back({mesh, instances_.size(), 0});
    ++casters_.back().count;
    instances_.push_back(inst);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::DrawBatches(const std::vector<Batch>& batches, FrameStats& stats, bool faded) {
  GLint edges = faded ? mesh_.Uniform("uEdges") : -1;
  for (const Batch& b : batches) {
    GLsizei indices = b.mesh->indexCount;
    if (faded) {
      // A faded house's window rows and roof top would only blend over its clear faces.
      const bool cube = b.mesh->source && b.mesh->source->fadesToEdges;
      glUniform1i(edges, cube ? 1 : 0);
      if (cube) indices = std::min<GLsizei>(indices, 36);
    }
    meshes_.BindInstances(*b.mesh, b.first * sizeof(Instance));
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
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // thin slabs cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  shadow_.Use();
  glUniformMatrix4fv(shadow_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  DrawBatches(casters_, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// After the opaque meshes, at the far plane: only the pixels nothing covers are shaded.
void SceneRenderer::DrawSky(const glm::mat4& viewProj, glm::vec3 eye, const Look& look, FrameStats& stats) {
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky_.Use();
  glm::mat4 inverse = glm::inverse(viewProj);
  glUniformMatrix4fv(sky_.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky_.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
  glUniform3fv(sky_.Uniform("uTop"), 1, glm::value_ptr(Rgb(look.skyTop)));
  glUniform3fv(sky_.Uniform("uHorizon"), 1, glm::value_ptr(Rgb(look.horizon)));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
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
  BuildBatches(viewProj, shadowMap ? &lightViewProj : nullptr, eye);
  stats.meshes += static_cast<int>(keyed_.size());
  if (shadowMap) ShadowPass(lightViewProj, stats);

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, size.x, size.y);
  glClear(GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view flips z, so outward faces wind clockwise on screen
  mesh_.Use();
  glUniformMatrix4fv(mesh_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(mesh_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  glUniform3fv(mesh_.Uniform("uSunDirection"), 1, glm::value_ptr(glm::normalize(toSun)));
  // The light's ambient is a sky tint: mostly neutral, so shade stays the object's colour,
  // and bright enough that a street in a building's shadow still reads.
  glm::vec3 fill = glm::mix(glm::vec3(1.0f), Rgb(ambient), 0.4f) * std::min(1.0f, ambientIntensity * 2.0f);
  glUniform3fv(mesh_.Uniform("uSunColor"), 1, glm::value_ptr(Rgb(sun) * sunIntensity * 0.45f));
  glUniform3fv(mesh_.Uniform("uAmbient"), 1, glm::value_ptr(fill));
  glUniform3fv(mesh_.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
  glUniform3fv(mesh_.Uniform("uFogColor"), 1, glm::value_ptr(Rgb(look.horizon)));
  glUniform2f(mesh_.Uniform("uFogRange"), look.fogStart, look.fogEnd);
  glUniform1i(mesh_.Uniform("uShadows"), shadowMap ? 1 : 0);
  glUniform1i(mesh_.Uniform("uEdges"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glUniform1i(mesh_.Uniform("uShadowMap"), 0);
  DrawBatches(opaque_, stats);
  DrawSky(viewProj, eye, look, stats);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (!shadowMap) particles_.DrawBlobShadows(items_.movers, viewProj, stats);
  mesh_.Use();
  // Only the near side of a see-through solid: its far walls would darken the view through it.
  glEnable(GL_CULL_FACE);
  DrawBatches(transparent_, stats, true);
  glUniform1i(mesh_.Uniform("uEdges"), 0);
  glDisable(GL_CULL_FACE);
  particles_.Draw(items_.particles, viewProj, view, stats);
  // Markers that must never be hidden, over everything, far to near.
  if (!onTop_.empty()) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    mesh_.Use();
    DrawBatches(onTop_, stats);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace frontend
