/*
 * Measures the label at its own fontSize, so results are in canvas units.
 */
#include "engine/ui/text.h"

#include "engine/ui/font_metrics.h"

namespace engine {

float Text::preferredWidth() const { return FontMetrics::Shared().Width(text, fontSize); }

float Text::preferredHeight() const { return FontMetrics::Shared().Height(text, fontSize); }

}  // namespace engine
