#include "engine/ui/theme_server.hpp"

namespace engine {

const Theme& ThemeServer::builtin() {
    static const std::shared_ptr<const Theme> theme = Theme::make_default();
    return *theme;
}

}  // namespace engine
