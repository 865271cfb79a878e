#include "engine/render/font_metrics.hpp"

namespace engine {

FontMetrics::~FontMetrics() = default;

const std::shared_ptr<const FontMetrics>& StandInMetrics::shared() {
    static const std::shared_ptr<const FontMetrics> metrics = std::make_shared<const StandInMetrics>();
    return metrics;
}

}  // namespace engine
