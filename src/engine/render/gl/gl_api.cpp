/*
 * Defines the GL function pointers and fills them, expanding one macro list for both jobs. The
 * pointers start null, so load() must run before the first GL call.
 */
#include "engine/render/gl/gl_api.hpp"

namespace engine::gl {

#define LK_GL_DEFINE(type, name) type name = nullptr;
LK_GL_FUNCTIONS(LK_GL_DEFINE)
#undef LK_GL_DEFINE

namespace {
bool g_loaded = false;
}

std::vector<std::string> load([[maybe_unused]] Loader loader) {
    std::vector<std::string> missing;
#ifdef __EMSCRIPTEN__
#define LK_GL_LOAD(type, name) name = &::gl##name;
#else
// A missing name does not stop the loop, so the caller gets the full list.
#define LK_GL_LOAD(type, name)                                            \
    name = loader ? reinterpret_cast<type>(loader("gl" #name)) : nullptr; \
    if (!name) missing.push_back("gl" #name);
#endif
    LK_GL_FUNCTIONS(LK_GL_LOAD)
#undef LK_GL_LOAD
    g_loaded = missing.empty();
    return missing;
}

bool loaded() {
    return g_loaded;
}

}  // namespace engine::gl
