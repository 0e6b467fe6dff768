#pragma once
// Every Canvas over the 3D view, lowest sortingOrder first; within a canvas its graphics in
// depth-first order: images (plates, icons, fills) and labels. A pressed button shows
// pressed: a little smaller and darker.
//
// What a software rasteriser (or a phone's GPU) pays for is pixels: each quad is drawn with
// the cheapest program that gives its pixels (a plain rect, a rounded plate, an icon, a
// glyph, or the general one for fills), opaque rects without blending, and nothing that lies
// off the screen, is fully transparent, or is hidden under an opaque rect over the whole
// screen. Quads are grouped into one draw per program, moved only past quads they do not
// overlap, so the picture is the one drawing them in order gives.
#include "frontend/gl.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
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
  // Over the bound framebuffer of that size in pixels: Prepare, then Flush.
  void Draw(const engine::Engine& engine, glm::ivec2 size, FrameStats& stats);
  // Lays out this frame's quads; true when an opaque rect covers the whole screen, so
  // nothing drawn before the UI would show.
  bool Prepare(const engine::Engine& engine, glm::ivec2 size);
  // Draws what Prepare laid out.
  void Flush(glm::ivec2 size, FrameStats& stats);
  // Draws nothing, with the program and state of one kind of batch (step 0, 1, ...), so a
  // driver that compiles its code for them at their first draw does so now; false past the
  // last step.
  bool Warm(int step, glm::ivec2 size);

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
    const engine::SceneObject* object = nullptr;  // the button under a press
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
  void DrawImage(const engine::Image& image, engine::Rect r, float darken, glm::bvec2 mirror);
  void DrawText(const engine::Text& text, engine::Rect r, float scale, float darken);
  void Quad(engine::Rect r, glm::vec4 uv, glm::vec4 color, float radius, float mode, glm::vec2 fill);
  // Quads after this start a new group, even of the same kind: a group's bounds stay tight.
  void BeginGroup() { grouped_ = false; }
  void AssignBatches(size_t firstGroup);
  void BeginDrawing(glm::ivec2 size);
  void UseBatch(uint8_t kind, bool opaque, glm::ivec2 size);

  // The program a quad needs, and whether it blends; a group is one of these.
  enum Kind : uint8_t { kFlat, kRound, kSprite, kGlyph, kGeneral, kKinds };
  struct Group {
    uint8_t kind;
    bool opaque;
    size_t first, count;  // vertices
    engine::Rect bounds;
    int batch;
  };
  struct Batch {
    uint8_t kind;
    bool opaque;
    size_t first, count;  // vertices of ordered_
  };

  GlProgram programs_[kKinds];
  bool programReady_[kKinds] = {};  // its uniforms set for this drawing
  GLuint vao_ = 0, buffer_ = 0;
  SpriteAtlas sprites_;
  TextAtlas glyphs_;
  std::vector<Vertex> vertices_, ordered_;
  std::vector<Group> groups_;
  std::vector<Batch> batches_;
  glm::vec2 screen_{0.0f};
  std::optional<engine::Color> clearTo_;  // the colour of an opaque cover over the screen
  bool grouped_ = false;
  std::vector<glm::vec2> rim_;  // offsets of a label's dark copies, kept to spare allocations
  std::vector<engine::Canvas*> canvases_;
  std::vector<engine::Rect> worlds_;  // by node of the canvas drawn, canvas units
  std::vector<uint8_t> pressed_;      // by node: at or under the pressed button
  // By label; one not drawn for a while is dropped. A label made where a freed one was is
  // checked like any other: its layout is used only for the same text and size.
  std::unordered_map<const engine::Text*, Layout> layouts_;
  std::vector<uint32_t> codePoints_;
  uint64_t frame_ = 0;
};

}  // namespace frontend
