#include "game/hub/prison_manager.h"

#include "game/hub/prisoner.h"
#include "game/record/data.h"

namespace pursuit {

void PrisonManager::Start() {
  const int n = SLS::Data().Level.Value();
  // A level beyond the list shows an empty prison.
  const bool fits = n >= 1 && n <= static_cast<int>(prisoners.size());
  for (int i = 0; i < static_cast<int>(prisoners.size()); ++i)
    if (prisoners[static_cast<size_t>(i)]) prisoners[static_cast<size_t>(i)]->object().SetActive(fits && i < n);
}

}  // namespace pursuit
