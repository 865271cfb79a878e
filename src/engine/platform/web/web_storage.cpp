#include "engine/platform/web/web_storage.hpp"

#include <emscripten.h>

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"

namespace engine::web {

namespace {

// The JS callbacks reach C++ through the exported functions below, so the state is file-wide.
struct State {
    bool loaded = false;
    bool in_flight = false;
    bool dirty = false;
    bool failing = false;
    double retry_at = 0.0;
};
State g_state;

bool is_inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto rel = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void lk_web_storage_loaded(int ok, const char* error) {
    if (!ok) report_warning("Data: could not read the data saved in the browser (", error, "); starting without it");
    g_state.loaded = true;
}

EMSCRIPTEN_KEEPALIVE void lk_web_storage_synced(int ok, const char* error) {
    g_state.in_flight = false;
    if (ok) {
        if (g_state.failing) report_warning("Data: saving in the browser again");
        g_state.failing = false;
        // Visible to the page: everything written so far is in the browser's store.
        if (!g_state.dirty) EM_ASM({ Module.lkSaved = true; });
        return;
    }
    // The files are still in memory: keep them marked changed and try again later.
    if (!g_state.failing) report_warning("Data: could not save in the browser (", error, "); the data stays in memory");
    g_state.failing = true;
    g_state.dirty = true;
    g_state.retry_at = emscripten_get_now() / 1000.0 + WebStorage::RETRY_SECONDS;
}

}  // extern "C"

WebStorage::WebStorage(std::filesystem::path folder) : folder_(std::move(folder)) {
    g_state = State{};
    observer_ = add_file_written_observer([this](const std::filesystem::path& path) { on_file_written(path); });
    const std::string where = folder_.string();
    EM_ASM(
        {
            var dir = UTF8ToString($0);
            var parts = dir.split("/").filter(function(p) { return p.length > 0; });
            var at = "";
            parts.forEach(function(p) {
                at += "/" + p;
                try { FS.mkdir(at); } catch (e) { /* already there */ }
            });
            var report = function(ok, text) {
                var bytes = lengthBytesUTF8(text) + 1;
                var ptr = _malloc(bytes);
                stringToUTF8(text, ptr, bytes);
                _lk_web_storage_loaded(ok, ptr);
                _free(ptr);
            };
            try {
                FS.mount(IDBFS, {}, dir);
            } catch (e) {
                report(0, String(e));
                return;
            }
            FS.syncfs(true, function(err) { report(err ? 0 : 1, err ? String(err) : ""); });
            // Ask the browser not to evict the stored files under storage pressure.
            if (navigator.storage && navigator.storage.persist) {
                navigator.storage.persist()
                    .then(function(granted) {
                        console.log("Data: persistent storage " + (granted ? "granted" : "not granted"));
                    })
                    .catch(function(){});
            }
        },
        where.c_str());
}

WebStorage::~WebStorage() { remove_file_written_observer(observer_); }

bool WebStorage::loaded() const { return g_state.loaded; }
bool WebStorage::sync_in_flight() const { return g_state.in_flight; }
bool WebStorage::has_unsynced_changes() const { return g_state.dirty; }

void WebStorage::on_file_written(const std::filesystem::path& path) {
    if (!is_inside(path, folder_)) return;
    if (!g_state.dirty) EM_ASM({ Module.lkSaved = false; });
    g_state.dirty = true;
}

void WebStorage::pump() {
    // Writes before the load finished would be overwritten by it; they wait for the next pump.
    if (!g_state.loaded || g_state.in_flight || !g_state.dirty) return;
    if (g_state.failing && emscripten_get_now() / 1000.0 < g_state.retry_at) return;
    g_state.dirty = false;
    g_state.in_flight = true;
    EM_ASM({
        // Visible to the page, so its own tools can wait for the store to be idle.
        Module.lkSyncing = true;
        FS.syncfs(false, function(err) {
            Module.lkSyncing = false;
            var text = err ? String(err) : "";
            var bytes = lengthBytesUTF8(text) + 1;
            var ptr = _malloc(bytes);
            stringToUTF8(text, ptr, bytes);
            _lk_web_storage_synced(err ? 0 : 1, ptr);
            _free(ptr);
        });
    });
}

}  // namespace engine::web
