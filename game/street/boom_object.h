#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace pursuit {

// A structure of pieces, held in place until something on breakLayers runs into it.
class BoomObject : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Rigidbody>> rb;
  // Layers whose objects break it; 0 means "Player". A scene may add the layer its chase
  // cars drive on.
  uint32_t breakLayers = 0;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  bool Broken() const { return broken_; }

 private:
  bool broken_ = false;
};

}  // namespace pursuit
