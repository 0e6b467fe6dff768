/*
 * Turns the scene's canvases into coloured, textured quads and draws them in as few calls as their
 * overlaps allow. Prepare walks the nodes of each canvas; DrawImage and DrawText hand rects in
 * pixels, y up, to Quad, which drops what cannot show and appends six vertices to the current
 * group. AssignBatches then sorts the groups into batches and copies their vertices into ordered_,
 * which Flush uploads and draws. Init has to succeed first, and Flush needs the size Prepare was
 * given. Init, Warm, Flush and the destructor make GL calls, so they need a current context.
 */
#include "frontend/ui_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/view/sprite_library.h"

namespace frontend {
namespace {

constexpr float kPressedScale = 0.94f;
constexpr float kPressedDarken = 0.85f;
// The mode travels to the programs as the fourth component of Vertex::rect, hence the floats;
// whole numbers this small compare exactly.
constexpr float kModePlain = 0, kModeSprite = 1, kModeGlyph = 2;

// Scales r by s about the centre of around, so what lies on a button moves with it. With that
// centre at x 100 and s 0.94, a rect at x 50 of width 20 goes to x 53 and width 18.8.
engine::Rect Shrink(engine::Rect r, const engine::Rect& around, float s) {
  glm::vec2 c = around.center();
  return {c.x + (r.x - c.x) * s, c.y + (r.y - c.y) * s, r.width * s, r.height * s};
}

glm::vec4 Tint(const engine::Color& c, float darken) { return {c.r * darken, c.g * darken, c.b * darken, c.a}; }

// A flat UI seen after a half turn about its x (or y) axis shows its icon upside down (or
// mirrored) in place, about z both; other turns are drawn unturned.
glm::bvec2 Mirror(const engine::SceneObject& o) {
  // Each axis is turned and compared with its old direction: the component is the cosine of the
  // angle between them, so below -0.99 means within about 8 degrees of a half turn. A half turn
  // about x leaves the x axis alone and flips y, which gives {false, true}.
  const glm::quat q = o.transform().rotation();
  constexpr float kHalfTurn = -0.99f;  // the axis turned round onto itself
  return {(q * glm::vec3(1, 0, 0)).x < kHalfTurn, (q * glm::vec3(0, 1, 0)).y < kHalfTurn};
}

}  // namespace

UiRenderer::~UiRenderer() {
  // Both names are still 0 when Init failed or never ran, and then there is nothing to delete.
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

bool UiRenderer::Init(GlslTarget target, std::string& error) {
  // In the order of the Kind enum, because UseBatch picks a program by a quad's kind; a new kind
  // needs its name at the same place here.
  static constexpr const char* kPrograms[kKinds] = {"ui_flat", "ui_round", "ui_sprite", "ui_glyph", "ui"};
  for (int k = 0; k < kKinds; ++k)
    if (!programs_[k].Build(Shader(kPrograms[k]), target, error)) return false;
  if (!glyphs_.Init(engine::FontMetrics::Shared().fontPath(), error)) return false;
  sprites_.Init();
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  // The buffer has to be bound before the attributes are described: glVertexAttribPointer records
  // the buffer bound at that moment in the vertex array, and reads its last argument as a byte
  // offset into it.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  auto attribute = [](GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, uv));
  attribute(2, 4, offsetof(Vertex, color));
  attribute(3, 2, offsetof(Vertex, local));
  attribute(4, 4, offsetof(Vertex, rect));
  attribute(5, 2, offsetof(Vertex, fill));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::Quad(engine::Rect r, glm::vec4 uv, glm::vec4 color, float radius, float mode, glm::vec2 fill) {
  // The size test matters beyond saving work: an empty rect would still widen its group's bounds
  // and could hold the group back in AssignBatches.
  if (color.w <= 0.0f || r.width <= 0 || r.height <= 0) return;
  if (r.x >= screen_.x || r.y >= screen_.y || r.x + r.width <= 0 || r.y + r.height <= 0) return;
  // A fill, or a texture with rounded corners, needs the general program; the cheap ones cover the
  // rest.
  const bool plain = fill.x == 0 && (radius <= 0 || mode == kModePlain);
  uint8_t kind = kGeneral;
  if (plain && mode == kModePlain) kind = radius > 0 ? kRound : kFlat;
  else if (plain && mode == kModeSprite) kind = kSprite;
  else if (plain && mode == kModeGlyph) kind = kGlyph;
  // Rounded plates, icons and glyphs keep blending even at full alpha, since their edges or texels
  // may be partly transparent.
  const bool opaque = kind == kFlat && color.w >= 1.0f;
  // grouped_ is tested first because groups_ may be empty, as at the start of a frame, and back()
  // would then be invalid.
  if (!grouped_ || groups_.back().kind != kind || groups_.back().opaque != opaque) {
    // The bounds start as this quad's own rect, not as zero, so the union below never takes in the
    // screen's corner by accident.
    groups_.push_back({kind, opaque, vertices_.size(), 0, r, -1});
    grouped_ = true;
  }
  Group& g = groups_.back();
  g.count += 6;
  const float x0 = std::min(g.bounds.x, r.x), y0 = std::min(g.bounds.y, r.y);
  const float x1 = std::max(g.bounds.x + g.bounds.width, r.x + r.width), y1 = std::max(g.bounds.y + g.bounds.height, r.y + r.height);
  g.bounds = {x0, y0, x1 - x0, y1 - y0};
  glm::vec4 rect(r.width, r.height, radius, mode);
  // uv.y runs down the texture while screen y runs up.
  Vertex lb{{r.x, r.y}, {uv.x, uv.w}, color, {0, 0}, rect, fill};
  Vertex rb{{r.x + r.width, r.y}, {uv.z, uv.w}, color, {1, 0}, rect, fill};
  Vertex rt{{r.x + r.width, r.y + r.height}, {uv.z, uv.y}, color, {1, 1}, rect, fill};
  Vertex lt{{r.x, r.y + r.height}, {uv.x, uv.y}, color, {0, 1}, rect, fill};
  // Two triangles sharing the diagonal from lb to rt. The six vertices stay together, and
  // coversScreen in Prepare relies on that count to recognise a lone quad.
  vertices_.insert(vertices_.end(), {lb, rb, rt, lb, rt, lt});
}

void UiRenderer::DrawImage(const engine::Image& image, engine::Rect r, float darken, glm::bvec2 mirror) {
  BeginGroup();
  const engine::Sprite* sprite = engine::SpriteLibrary::Shared().Find(image.sprite);
  // Method 0 means no fill; 1 and 2 send the quad to the general program with the amount to show.
  glm::vec2 fill(0, 1);
  if (image.type == engine::Image::Type::Filled)
    fill = {image.fillMethod == engine::Image::FillMethod::Radial360 ? 2.0f : 1.0f, image.fillAmount()};
  glm::vec4 color = Tint(image.color, darken);
  // An unknown sprite gives a plain rect with square corners. A plate's corner is a share of its
  // shorter side: 0.25 on a 200 by 60 rect gives 15 pixels, and the clamp at 0.5 stops at 30,
  // where the ends are half circles.
  if (!sprite || sprite->plate) {
    float radius = sprite ? std::clamp(sprite->cornerRadius, 0.0f, 0.5f) * std::min(r.width, r.height) : 0.0f;
    Quad(r, {0, 0, 0, 0}, color, radius, kModePlain, fill);
  }
  glm::vec4 uv;
  // Taken before Find, which may add the icon and make the atlas taller.
  const int atlasHeight = sprites_.height();
  if (sprite && sprites_.Find(image.sprite, *sprite, uv)) {
    if (sprites_.height() != atlasHeight) {
      // The atlas grew: the icons drawn earlier this frame now lie higher up its texture.
      const float scale = static_cast<float>(atlasHeight) / static_cast<float>(sprites_.height());
      // Pixel rows stay put while v is a share of the height: after growing from 512 to 1024, v
      // 0.5 becomes 0.25. This icon's own uv comes from the grown atlas and its quad is not yet in
      // vertices_, so it is not scaled twice.
      for (Vertex& v : vertices_)
        if (v.rect.w == kModeSprite) v.uv.y *= scale;
    }
    // Icons keep their square: centred in the rect, as large as fits.
    float side = std::min(r.width, r.height);
    // In a 200 by 60 rect the icon is 60 square, 70 pixels in from the left; on a plate it shrinks
    // to 48 so that the plate shows around it.
    engine::Rect square{r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
    // Swapping the two edges of the uv flips the picture and leaves the quad's corners where they
    // are.
    if (mirror.x) std::swap(uv.x, uv.z);
    if (mirror.y) std::swap(uv.y, uv.w);
    Quad(sprite->plate ? Shrink(square, square, 0.8f) : square, uv, color, 0, kModeSprite, fill);
  }
}

const UiRenderer::Layout& UiRenderer::LayOut(const engine::Text& text, float exact) {
  // One layout per label, so a label drawn at two sizes in turn is laid out anew at each change; a
  // press does this, as it scales the label.
  Layout& layout = layouts_[&text];
  layout.drawn = frame_;
  if (layout.atlas == glyphs_.generation() && layout.exact == exact && layout.text == text.text) return layout;
  // The font is opened at whole sizes only, and k makes up the difference: 20.4 opens 20 with k
  // 1.02, and 300 opens 256 with k about 1.17.
  const int px = std::clamp(static_cast<int>(std::lround(exact)), 4, 256);
  const float k = exact / static_cast<float>(px);  // from the opened size to the wanted one
  layout.text = text.text;
  layout.exact = exact;
  layout.atlas = glyphs_.generation();
  layout.lineHeight = static_cast<float>(glyphs_.LineSkip(px)) * k;
  layout.cells.clear();
  layout.lines.clear();
  layout.lines.push_back({0, 0, 0});
  DecodeUtf8(text.text, codePoints_);
  float width = 0;  // of the line so far, in the font's pixels
  for (size_t i = 0; i < codePoints_.size(); ++i) {
    const uint32_t cp = codePoints_[i];
    Layout::Line& line = layout.lines.back();
    if (cp == '\n') {
      // The width is stored before the push_back, which may move the lines and leave the reference
      // line dangling.
      line.width = width * k;
      width = 0;
      layout.lines.push_back({layout.cells.size(), 0, 0});
      continue;
    }
    const Glyph* g = glyphs_.Get(px, cp);
    // The first glyph of a line has no kerning; with count above 0 the previous code point is on
    // the same line, so i - 1 is valid.
    const int kerning = line.count ? glyphs_.Kerning(px, codePoints_[i - 1], cp) : 0;
    if (!g) layout.atlas = -1;  // full this frame: next frame's fresh atlas has room
    width += static_cast<float>((g ? g->advance : 0) + kerning);
    // A missing glyph still gets a cell, so its kerning counts here and in DrawText alike and the
    // measured width matches what is drawn.
    Layout::Cell cell{static_cast<float>(kerning) * k, 0, 0, 0, {}, g != nullptr};
    if (g) {
      cell.advance = static_cast<float>(g->advance) * k;
      cell.width = g->width > 0 ? static_cast<float>(g->width) * k : 0;
      cell.height = static_cast<float>(g->height) * k;
      cell.uv = {g->u0, g->v0, g->u1, g->v1};
    }
    layout.cells.push_back(cell);
    ++line.count;
  }
  layout.lines.back().width = width * k;
  return layout;
}

void UiRenderer::DrawText(const engine::Text& text, engine::Rect r, float scale, float darken) {
  // Written as a negation so that a NaN size is turned away too.
  if (text.text.empty() || !(text.fontSize > 0)) return;
  const float exact = text.fontSize * scale;
  const Layout& layout = LayOut(text, exact);
  const float total = layout.lineHeight * static_cast<float>(layout.lines.size());
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  // Top edge of the first line, y up. For a rect at y 100 of height 60 and two lines of 20, it is
  // 160, 150 or 140 for upper, middle and lower.
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + r.height / 2 + total / 2 : r.y + total;
  glm::vec4 color = Tint(text.color, darken);
  // Every label has a soft dark edge; an outlined one a solid rim and a drop shadow.
  std::vector<glm::vec2>& rim = rim_;
  rim.clear();
  glm::vec4 shade;
  if (text.outlineWidth > 0) {
    const float w = std::max(1.0f, text.outlineWidth * scale);
    shade = Tint(text.outlineColor, darken);
    // The rim fades along with its text.
    shade.w *= color.w;
    rim.push_back({w * 0.4f, -w * 1.6f});  // the shadow, down and a little right
    static const std::array<glm::vec2, 8> kRound = [] {
      std::array<glm::vec2, 8> round;
      for (size_t i = 0; i < round.size(); ++i) {
        const float angle = static_cast<float>(i) * 0.785398f;
        round[i] = {std::cos(angle), std::sin(angle)};
      }
      return round;
    }();
    for (float ring : {w, w * 0.5f}) {
      // A rim at least 1 wide keeps its outer ring; the inner one is dropped below 0.75, where it
      // would add eight copies for little. A width of 1 gives 9 copies with the shadow, a width of
      // 2 gives 17.
      if (ring < 0.75f) continue;
      for (glm::vec2 d : kRound) rim.push_back({d.x * ring, d.y * ring});
    }
  } else {
    const float edge = std::max(1.0f, exact * 0.05f);
    shade = glm::vec4(0, 0, 0, 0.5f * color.w);
    rim.insert(rim.end(), {{edge, -edge}, {-edge, -edge}, {edge, edge}, {-edge, edge}});
  }
  for (const Layout::Line& line : layout.lines) {
    const float w = line.width;
    float left = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    // Lines start on whole pixels so their glyphs are not blurred by a shift; advances within the
    // line may still be fractions.
    left = std::round(left);
    const float lineTop = std::round(top);
    // The rims of the whole line first, so no glyph's rim darkens its neighbour.
    for (int pass = 0; pass < 2; ++pass) {
      // Rims and faces are separate groups, but of one kind: AssignBatches can put both in one
      // batch, where they keep this order.
      BeginGroup();
      float x = left;
      for (size_t i = line.first; i < line.first + line.count; ++i) {
        const Layout::Cell& c = layout.cells[i];
        if (i != line.first) x += c.kerning;
        if (!c.found) continue;
        if (c.width > 0) {
          engine::Rect q{x, lineTop - c.height, c.width, c.height};
          if (pass == 0)
            for (glm::vec2 d : rim) Quad({q.x + d.x, q.y + d.y, q.width, q.height}, c.uv, shade, 0, kModeGlyph, {0, 1});
          else
            Quad(q, c.uv, color, 0, kModeGlyph, {0, 1});
        }
        x += c.advance;
      }
    }
    top -= layout.lineHeight;
  }
}

// The canvas's lists, depth first: each object's rect worked out once from its parent's, a
// pressed button's look passed down to what is under it.
void UiRenderer::DrawCanvas(const engine::Canvas& canvas, const Press& press) {
  const engine::CanvasTree& tree = canvas.tree();
  const float scale = canvas.scaleFactor();
  const glm::vec2 size = canvas.size();
  // Nodes come parent first, so a parent's entries are written before its children read them.
  // Entries of skipped subtrees stay from earlier use, and nothing reads them.
  worlds_.resize(tree.nodes.size());
  pressed_.resize(tree.nodes.size());
  engine::Rect pressRect{};
  for (uint32_t i = 0; i < tree.nodes.size();) {
    const engine::CanvasTree::Node& node = tree.nodes[i];
    const engine::SceneObject& o = *node.object;
    if (o.destroyed() || !o.activeSelf()) {
      // node.end is the index just past this subtree, so an inactive object hides its descendants
      // without testing them.
      i = node.end;
      continue;
    }
    const bool root = node.parent == engine::CanvasTree::kNone;
    // A canvas drives its own rect; an object without one lays its children out in its parent's.
    const engine::Rect parentWorld = root ? engine::Rect{0, 0, size.x, size.y} : worlds_[node.parent];
    const engine::Rect world = node.rect && !root ? node.rect->WorldRectIn(parentWorld) : parentWorld;
    worlds_[i] = world;
    const engine::Rect r{world.x * scale, world.y * scale, world.width * scale, world.height * scale};
    const bool isPress = &o == press.object && node.rect;  // a press needs a rect to land on
    // Set before anything under the button is reached, so each pressed graphic below finds it
    // ready.
    if (isPress) pressRect = r;
    const bool pressed = (!root && pressed_[node.parent]) || isPress;
    pressed_[i] = pressed;
    const float darken = pressed ? kPressedDarken : 1.0f;
    for (uint32_t g = node.firstGraphic; node.rect && g < node.firstGraphic + node.graphicCount; ++g) {
      const engine::CanvasTree::Item& item = tree.graphics[g];
      if (!item.graphic->enabled() || item.graphic->destroyed()) continue;
      const engine::Rect at = pressed ? Shrink(r, pressRect, kPressedScale) : r;
      if (item.image) DrawImage(*item.image, at, darken, Mirror(o));
      else if (item.text) DrawText(*item.text, at, scale * (pressed ? kPressedScale : 1.0f), darken);
    }
    ++i;
  }
}

namespace {
// Strictly: rects that only touch share no pixel.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

// Each group goes into the first batch of its kind that is drawn no earlier than every
// earlier group it overlaps; where there is none, into a new batch drawn last.
void UiRenderer::AssignBatches(size_t firstGroup) {
  batches_.clear();
  for (size_t i = firstGroup; i < groups_.size(); ++i) {
    Group& g = groups_[i];
    int after = 0;  // the lowest batch g may join
    // Joining the same batch as an overlapped group is allowed, because a batch keeps its groups
    // in order. Take a flat panel, a label on it, then another flat rect: away from the label it
    // joins batch 0, over the label it needs a third batch. Groups already below after cannot
    // raise it, so their overlap is not tested.
    for (size_t j = firstGroup; j < i; ++j)
      if (groups_[j].batch >= after && Overlap(groups_[j].bounds, g.bounds)) after = groups_[j].batch;
    g.batch = -1;
    for (size_t b = static_cast<size_t>(after); b < batches_.size(); ++b)
      if (batches_[b].kind == g.kind && batches_[b].opaque == g.opaque) {
        g.batch = static_cast<int>(b);
        break;
      }
    if (g.batch < 0) {
      g.batch = static_cast<int>(batches_.size());
      batches_.push_back({g.kind, g.opaque, 0, 0});
    }
    batches_[static_cast<size_t>(g.batch)].count += g.count;
  }
  // The vertices batch by batch, each batch's groups in their order.
  size_t at = 0;
  for (Batch& b : batches_) {
    b.first = at;
    at += b.count;
    // The count was the batch's total for placing the next one; from here it restarts as the write
    // position while groups are copied in.
    b.count = 0;
  }
  ordered_.resize(at);
  // Groups before firstGroup are left out, so their vertices never reach the GPU.
  for (size_t i = firstGroup; i < groups_.size(); ++i) {
    const Group& g = groups_[i];
    Batch& b = batches_[static_cast<size_t>(g.batch)];
    std::copy_n(vertices_.begin() + static_cast<std::ptrdiff_t>(g.first), g.count,
                ordered_.begin() + static_cast<std::ptrdiff_t>(b.first + b.count));
    b.count += g.count;
  }
}

void UiRenderer::BeginDrawing(glm::ivec2 size) {
  // Depth test and culling stay off afterwards; a 3D pass that needs them has to enable them
  // itself.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Alpha gets its own factors so an opaque target stays opaque: source alpha 0.5 over 1 gives 0.5
  // + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, size.x, size.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sprites_.texture());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glyphs_.texture());
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The screen size may differ from the last drawing, so each program's uniforms are set again at
  // its first use.
  std::fill(std::begin(programReady_), std::end(programReady_), false);
}

void UiRenderer::UseBatch(uint8_t kind, bool opaque, glm::ivec2 size) {
  GlProgram& program = programs_[kind];
  program.Use();
  if (!programReady_[kind]) {
    programReady_[kind] = true;
    glUniform2f(program.Uniform("uScreen"), static_cast<float>(size.x), static_cast<float>(size.y));
    // The units match the bindings made in BeginDrawing: icons on 0, glyphs on 1.
    if (kind == kSprite || kind == kGeneral) glUniform1i(program.Uniform("uSprites"), 0);
    if (kind == kGlyph || kind == kGeneral) glUniform1i(program.Uniform("uGlyphs"), 1);
  }
  opaque ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
}

void UiRenderer::Flush(glm::ivec2 size, FrameStats& stats) {
  if (clearTo_) {
    // The cover itself: a clear gives its pixels without a program.
    glViewport(0, 0, size.x, size.y);
    glClearColor(clearTo_->r, clearTo_->g, clearTo_->b, clearTo_->a);
    glClear(GL_COLOR_BUFFER_BIT);
    clearTo_.reset();
  }
  // Also the case after a cover with nothing above it: the clear was the whole picture.
  if (ordered_.empty()) return;
  BeginDrawing(size);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered_.size() * sizeof(Vertex)), ordered_.data(), GL_STREAM_DRAW);
  for (const Batch& b : batches_) {
    UseBatch(b.kind, b.opaque, size);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(b.count / 3);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  // A second Flush without a new Prepare draws nothing.
  ordered_.clear();
}

bool UiRenderer::Warm(int step, glm::ivec2 size) {
  // Flat appears twice because it is the one kind Quad also draws without blending.
  static constexpr std::pair<uint8_t, bool> kSteps[] = {{kFlat, false}, {kFlat, true}, {kRound, false},
                                                        {kGlyph, false}, {kSprite, false}, {kGeneral, false}};
  if (step < 0 || step >= static_cast<int>(std::size(kSteps))) return false;
  BeginDrawing(size);
  const Vertex nothing{};  // three at one point: no pixel
  const Vertex points[3] = {nothing, nothing, nothing};
  glBufferData(GL_ARRAY_BUFFER, sizeof(points), points, GL_STREAM_DRAW);
  UseBatch(kSteps[step].first, kSteps[step].second, size);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return true;
}

bool UiRenderer::Prepare(const engine::Engine& engine, glm::ivec2 size) {
  ++frame_;
  screen_ = glm::vec2(size);
  vertices_.clear();
  groups_.clear();
  grouped_ = false;
  // Before the labels are laid out, so that LayOut compares against the generation this frame
  // draws with.
  glyphs_.BeginFrame();
  engine::UiEvents::CanvasesInOrder(engine, canvases_);
  Press press;
  if (const engine::UiEvents* ui = engine::UiEvents::Current())
    if (const engine::SceneObject* o = ui->pressed())
      if (const auto* button = o->GetComponent<engine::Button>(); button && button->interactable) press.object = o;
  for (const engine::Canvas* canvas : canvases_) DrawCanvas(*canvas, press);
  // Labels hidden a moment (a blinking prompt, a closed panel) keep theirs.
  constexpr uint64_t kKeepFrames = 300;
  // A label last drawn in frame 10 keeps its layout through frame 310 and loses it in 311.
  std::erase_if(layouts_, [&](const auto& entry) { return entry.second.drawn + kKeepFrames < frame_; });
  // Under the last opaque rect over the whole screen nothing shows: the load cover at its
  // darkest, a full-screen panel.
  auto coversScreen = [&](const Group& g) {
    // Bounds are a union, so they prove cover only for a single quad: two rects at opposite
    // corners would span the screen and leave gaps.
    return g.opaque && g.count == 6 && g.bounds.x <= 0 && g.bounds.y <= 0 && g.bounds.x + g.bounds.width >= screen_.x &&
           g.bounds.y + g.bounds.height >= screen_.y;
  };
  size_t first = 0;
  bool covered = false;
  // From the back, so the topmost cover wins; the decrement inside the test keeps the unsigned
  // index from wrapping when there are no groups.
  for (size_t i = groups_.size(); i-- > 0 && !covered;)
    if (coversScreen(groups_[i])) first = i, covered = true;
  clearTo_.reset();
  if (covered) {
    // The four corners share one colour, so the first vertex stands for the rect.
    const glm::vec4 c = vertices_[groups_[first].first].color;
    clearTo_ = engine::Color{c.x, c.y, c.z, c.w};
    // The cover's own quad is left out too, since Flush clears to its colour instead.
    ++first;
  }
  AssignBatches(first);
  return covered;
}

void UiRenderer::Draw(const engine::Engine& engine, glm::ivec2 size, FrameStats& stats) {
  // The answer is dropped here; a caller that wants to skip drawing under a cover calls Prepare
  // and Flush itself.
  Prepare(engine, size);
  Flush(size, stats);
}

}  // namespace frontend
