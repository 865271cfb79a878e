/*
 * Paints from the local origin, since the canvas transform already carries the position.
 */
#include "engine/ui/color_rect.hpp"

#include "engine/render/canvas.hpp"

namespace engine {

void ColorRect::draw(Canvas& canvas) const { canvas.draw_rect({{}, size()}, color); }

}  // namespace engine
