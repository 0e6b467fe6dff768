#pragma once
// Every Canvas over the 3D view, lowest sortingOrder first; within a canvas its graphics in
// depth-first order: images (plates, icons, fills) and labels. A pressed button shows
// pressed: a little smaller and darker.
#include "frontend/gl.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect.h"
#include "frontend/frame_stats.h"
#include "frontend/gl_program.h"
#include "frontend/sprite_atlas.h"
#include "frontend/text_atlas.h"

namespace engine {
class Engine;
class SceneObject;
class Image;
class Text;
class Canvas;
}  // namespace engine

namespace frontend {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(GlslTarget target, std::string& error);
  // Over the bound framebuffer of that size in pixels.
  void Draw(const engine::Engine& engine, glm::ivec2 size, FrameStats& stats);

  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 local;
    glm::vec4 rect;  // width, height, corner radius (pixels), texture mode
    glm::vec2 fill;  // method, amount
  };

 private:
  struct Press {
    const engine::SceneObject* object = nullptr;
    engine::Rect rect;
  };
  // A label's glyphs at one pixel size, in pixels: kept while its text, size and the atlas
  // stay the same, so a steady label is placed without decoding, lookups or allocations.
  struct Layout {
    struct Cell {
      float kerning;  // before this glyph, from the one before it on its line
      float advance, width, height;
      glm::vec4 uv;
      bool found;  // the atlas had the glyph (it skips them when full)
    };
    struct Line {
      size_t first, count;  // into cells
      float width;
    };
    std::string text;
    float exact = 0;
    int atlas = -1;  // the atlas generation the cells are from; -1: lay out again
    uint64_t drawn = 0;
    float lineHeight = 0;
    std::vector<Cell> cells;
    std::vector<Line> lines;
  };
  const Layout& LayOut(const engine::Text& text, float exact);
  void DrawCanvas(const engine::Canvas& canvas, const Press& press);
  void Walk(const engine::SceneObject& o, const engine::Canvas& canvas, const Press& press, bool pressed);
  void DrawImage(const engine::Image& image, engine::Rect r, float darken, glm::bvec2 mirror);
  void DrawText(const engine::Text& text, engine::Rect r, float scale, float darken);
  void Quad(engine::Rect r, glm::vec4 uv, glm::vec4 color, float radius, float mode, glm::vec2 fill);
  void Flush(glm::ivec2 size, FrameStats& stats);

  GlProgram program_;
  GLuint vao_ = 0, buffer_ = 0;
  SpriteAtlas sprites_;
  TextAtlas glyphs_;
  std::vector<Vertex> vertices_;
  std::vector<glm::vec2> rim_;  // offsets of a label's dark copies, kept to spare allocations
  std::vector<engine::Canvas*> canvases_;
  // By label; one not drawn for a while is dropped. A label made where a freed one was is
  // checked like any other: its layout is used only for the same text and size.
  std::unordered_map<const engine::Text*, Layout> layouts_;
  std::vector<uint32_t> codePoints_;
  uint64_t frame_ = 0;
};

}  // namespace frontend
