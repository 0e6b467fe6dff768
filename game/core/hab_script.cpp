#include "game/core/hab_script.h"

#include "game/core/data.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"

namespace pursuit {

void HabScript::Start() {
  if (MainScript* m = MainScript::Instance(); m && m->SniperText) m->SniperText->SetActive(false);
}

void HabScript::NextLevel() {
  if (MainScript* m = MainScript::Instance(); m && m->LevelLoader) m->LevelLoader->LoadLevel(SLS::Data().Level.Value());
}

}  // namespace pursuit
