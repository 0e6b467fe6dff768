/*
 * Builds the about panel as a hidden overlay: a dimming sheet over the whole canvas with a centred
 * panel holding the title, version, notices and a close button. The notice table drives both the
 * panel's height and the rows, so a new entry needs no layout change here. The caller gets the
 * dimming root back switched off and shows it by activating it. Closing only deactivates it again,
 * so one build serves every opening.
 */
#include "content/about_panel.h"

#include <string>

#include "content/hub/hub_widgets.h"
#include "content/palette.h"
#include "content/scene_kit.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace pursuit::content {
namespace {

namespace m = metrics;
using engine::SceneObject;

constexpr float kRow = 54;  // a line of the notices at the smallest text size

}  // namespace

const std::vector<Notice>& Notices() {
  // Built once on the first call. The views point at string literals, so both they and the
  // returned reference stay valid for the rest of the run.
  static const std::vector<Notice> notices = {
      {"SDL2", "zlib"},
      {"SDL2_ttf", "zlib"},
      {"FreeType", "FreeType License"},
      {"Bullet Physics", "zlib"},
      {"Recast/Detour", "zlib"},
      {"SQLite", "public domain"},
      {"GLM", "MIT"},
      {"nlohmann/json", "MIT"},
      {"CLI11", "BSD 3-Clause"},
      {"spdlog", "MIT"},
      {"fmt", "MIT"},
      {"libepoxy", "MIT"},
      {"DejaVu Sans", "Bitstream Vera"},
  };
  return notices;
}

std::string_view GameVersion() { return PURSUIT_VERSION; }

SceneObject& BuildAboutPanel(engine::Scene& scene) {
  SceneObject& canvas = CanvasObject(scene, "AboutCanvas", sorting::About);
  // Over whatever it was opened from, which takes no press meanwhile.
  engine::RectTransform& root = engine::Widget(canvas, "About", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddImage(root.object(), "white", palette::Dimming);
  // 360 covers the lines above the list and 300 the credit and button below it. With 13 notices
  // the list takes 13 * 54 = 702, which makes the panel 1362 high.
  const float height = 360 + kRow * static_cast<float>(Notices().size()) + 300;
  engine::RectTransform& p = engine::Widget(SafeRoot(root.object()), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {0, 0}, {m::PanelWidth, height});
  AddImage(p.object(), "panel", palette::Panel);
  SceneObject& panel = p.object();
  hub::Label(panel, "Title", {0.5f, 1}, {0, -80}, {860, 100}, "PURSUIT", m::TitleSize, palette::Text);
  hub::Label(panel, "Version", {0.5f, 1}, {0, -170}, {860, 70}, "VERSION " + std::string(GameVersion()), m::BodySize,
             palette::Accent);
  hub::Label(panel, "Heading", {0.5f, 1}, {0, -270}, {860, 60}, "MADE WITH", m::SmallSize, palette::Text);
  // Measured from the panel's top edge, downwards as it gets more negative. The first row sits at
  // -330 and the thirteenth at -978; the loop leaves y at -1032, from which the credit below is
  // placed.
  float y = -330;
  for (const Notice& n : Notices()) {
    // The name and licence columns are 410 wide and their positions 410 apart, so they meet at the
    // middle without overlapping.
    engine::Text& name = hub::Label(panel, std::string(n.name), {0.5f, 1}, {-205, y}, {410, kRow}, std::string(n.name),
                                    m::SmallSize, palette::Text);
    name.alignment = engine::TextAlignment::MiddleLeft;
    engine::Text& licence = hub::Label(panel, std::string(n.name) + " licence", {0.5f, 1}, {205, y}, {410, kRow},
                                       std::string(n.licence), m::SmallSize, palette::Good);
    licence.alignment = engine::TextAlignment::MiddleRight;
    y -= kRow;
  }
  // What the FreeType License asks of a program that uses it.
  hub::Label(panel, "FreeTypeCredit", {0.5f, 1}, {0, y - 40}, {860, 110},
             "Portions of this software are copyright\n\u00A9 The FreeType Project (freetype.org).", m::SmallSize,
             palette::Text);
  // The button's callback outlives this function, so it holds its own copy of the reference and
  // tests it before use.
  engine::Ref<SceneObject> shown(root.object());
  hub::TextButton(panel, "AboutClose", {0.5f, 0}, {0, 110}, {420, m::TouchTarget}, "CLOSE", m::BodySize,
                  palette::Accent, [shown] {
                    if (shown) shown->SetActive(false);
                  });
  root.object().SetActive(false);
  return root.object();
}

}  // namespace pursuit::content
