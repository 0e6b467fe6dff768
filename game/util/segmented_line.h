#pragma once
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "game/util/smart_line.h"

namespace pursuit {

class SegmentedLine;

// The points of a polyline, read one at a time as they are walked, in the space asked for.
class LinePoints {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = glm::vec3;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = glm::vec3;

    iterator() = default;
    iterator(const LinePoints* points, int index) : points_(points), index_(index) {}
    glm::vec3 operator*() const { return points_->At(index_); }
    iterator& operator++() { return ++index_, *this; }
    iterator operator++(int) { iterator old = *this; ++index_; return old; }
    friend bool operator==(const iterator& a, const iterator& b) { return a.index_ == b.index_; }

   private:
    const LinePoints* points_ = nullptr;
    int index_ = 0;
  };

  LinePoints(const SegmentedLine& line, bool worldCoord) : line_(&line), worldCoord_(worldCoord) {}
  iterator begin() const { return {this, 0}; }
  iterator end() const;
  glm::vec3 At(int index) const;
  std::vector<glm::vec3> ToVector() const { return {begin(), end()}; }

 private:
  const SegmentedLine* line_;
  bool worldCoord_;
};

// A polyline through numbered points. Its lengths are a snapshot taken by Init(), to be taken
// again after the points move.
class SegmentedLine : public SmartLine {
 public:
  void Init() override;
  float TotalLenght() const override { return totalLenght; }
  glm::vec3 GetPoint(float t) const override;

  virtual glm::vec3 GetSegmentPoint(int index) const = 0;
  virtual int GetCount() const = 0;

  // The index of the segment that holds fraction t.
  int GetSegment(float t) const;
  // The centroid of the points and the unit normal of the plane through the first two
  // points and the centroid; zero vectors for fewer than two points.
  std::pair<glm::vec3, glm::vec3> GetPlane() const;
  // Every point once (a closed line does not repeat its first), in world or local space.
  LinePoints GetPoints(bool worldCoord) const { return LinePoints(*this, worldCoord); }

  const std::vector<float>& Lenghts() const { return lenghts; }

 private:
  int SegmentCount() const { return Closed() ? GetCount() : GetCount() - 1; }
  glm::vec3 SegmentEnd(int segment) const;

  std::vector<float> lenghts;  // cumulative length at the end of each segment
  float totalLenght = 0;
};

}  // namespace pursuit
