// Build-time tool for the web page: make_app_icon DIR writes DIR/icon-192.png and
// DIR/icon-512.png, the app icon drawn by the game's own icon code: the police car of the
// action bar, in its colours, on the game's dark plate (within the middle 80%, so a phone
// may cut it to a circle).
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/icons/icon_names.h"
#include "content/meshes/meshes.h"
#include "content/palette.h"
#include "engine/view/sprite_library.h"
#include "frontend/renderer.h"
#include "frontend/sprite_raster.h"

namespace {

engine::SpriteShape Placed(engine::SpriteShape s, float scale, glm::vec2 offset) {
  s.a = offset + s.a * scale;
  s.b = offset + s.b * scale;
  s.c = offset + s.c * scale;
  s.radius *= scale;
  s.width *= scale;
  return s;
}

engine::Sprite AppIcon() {
  using namespace pursuit::content;
  RegisterIcons();
  const engine::Sprite* car = engine::SpriteLibrary::Shared().Find(ActionIconSprite(0, 0));
  engine::Sprite icon;
  engine::SpriteShape plate;
  plate.kind = engine::SpriteShape::Kind::Rect;
  plate.a = {0, 0};
  plate.b = {1, 1};
  plate.radius = 0;
  plate.color = palette::IconBacking;
  icon.shapes.push_back(plate);
  const engine::Color colours[] = {palette::PoliceWhite, palette::PoliceWhite, palette::PoliceBlue, palette::Black,
                                   palette::Black};
  for (size_t i = 0; car && i < car->shapes.size(); ++i) {
    engine::SpriteShape s = Placed(car->shapes[i], 0.7f, {0.15f, 0.17f});
    s.color = i < std::size(colours) ? colours[i] : palette::PoliceWhite;
    icon.shapes.push_back(s);
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_app_icon DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const engine::Sprite icon = AppIcon();
  for (int size : {192, 512}) {
    const std::string file = (dir / ("icon-" + std::to_string(size) + ".png")).string();
    if (!frontend::WritePng(file, {size, size}, frontend::RasterizeSprite(icon, size))) {
      std::fprintf(stderr, "make_app_icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
