#pragma once
// The hub's level preview: a picture of each level's town (preview_bg_NN) and of its robber
// (robber_NN), flat shapes in the icons' style, named as content/levels/level_values.json
// names them. The towns leave their sky empty: the preview's backdrop shows through, so a
// town's square sits seamlessly on the wide backdrop.
#include "engine/view/sprite_library.h"

namespace pursuit::content {

// Where the towns' street begins, as a share of their square: the backdrop's road and
// pavement end there.
inline constexpr float PreviewGround = 0.2f;

void AddLevelPreviews(engine::SpriteLibrary& library);

}  // namespace pursuit::content
