// A steady frame allocates nothing: every allocation in this binary is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <glm/geometric.hpp>

#include "content/game_host.h"
#include "game/record/data.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/vehicle/car_controller.h"

namespace {
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};

void* Allocate(std::size_t size, std::size_t align = 0) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                              : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

// These operators pair malloc with free by design; GCC, inlining a `new` into a `delete`, takes
// the pair for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return Allocate(size, static_cast<std::size_t>(align)); }
void* operator new[](std::size_t size, std::align_val_t align) { return Allocate(size, static_cast<std::size_t>(align)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace pursuit {
namespace {

constexpr float kFrame = 1.0f / 40;

// Allocations over frames of a level that has been running for a while, the robber driving.
long AllocationsOverSteadyFrames(int level, int frames) {
  engine::Layers::Reset();
  engine::log::SetStderr(false);
  GameOptions options;
  options.startLevel = level;
  GameHost host(options);
  SLS::Data().TutorDone.SetValue(1);  // the tutorial would stop the chase for its prompts
  host.Start();
  const std::string scene = "Level" + std::to_string(level);
  for (int i = 0; i < 400 && host.PlayScene() != scene; ++i) host.Frame(kFrame);
  EXPECT_EQ(host.PlayScene(), scene);
  auto* car = host.engine().FindObjectOfType<engine::CarController>();
  if (!car) {
    ADD_FAILURE() << "no car in " << scene;
    return -1;
  }
  for (int i = 0; i < 80; ++i) host.Frame(kFrame);
  const glm::vec3 from = car->transform().position();
  allocations = 0;
  counting = true;
  for (int i = 0; i < frames; ++i) host.Frame(kFrame);
  counting = false;
  EXPECT_GT(glm::distance(car->transform().position(), from), 10.0f) << "the robber did not drive";
  engine::log::SetStderr(true);
  return allocations.load();
}

TEST(FrameAllocations, SteadyFramesOfALevelAllocateNothing) {
  for (int level : {1, 12}) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(AllocationsOverSteadyFrames(level, 100), 0);
  }
}

}  // namespace
}  // namespace pursuit
