#pragma once
// Lays the shown children of its object side by side, centred on the object's pivot, each
// `spacing` canvas units from the next: a row of markers (the stars of a rating) stays
// centred however many of them show. Their heights are their own.
#include <cstdint>

#include "engine/core/component.h"

namespace engine {

class RowLayout : public Component {
 public:
  float spacing = 100;

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply();

 private:
  // Which children were shown at the last layout, one bit each (the first 64): a row lays
  // itself out again only when that changes.
  uint64_t shown_ = ~uint64_t{0};
  int count_ = -1;
};

}  // namespace engine
