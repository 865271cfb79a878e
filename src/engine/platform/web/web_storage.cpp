#include "engine/platform/web/web_storage.hpp"

#include <emscripten.h>

#include <utility>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/commit_gate.hpp"

// web_storage.js: the store's turns in the browser.
extern "C" void lk_store_open(const char* folder);
extern "C" void lk_store_turn();

namespace engine::web {

namespace {

// The JS callbacks reach C++ through the exported functions below, so the state is file-wide.
struct State {
    bool loaded = false;
    bool in_flight = false;
    bool dirty = false;
    bool pull_wanted = false;
    bool failing = false;
    double retry_at = 0.0;
    // Commits held until the next turn has pulled what the other tabs stored.
    std::vector<Commit> commits;
};
State g_state;

bool is_inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto rel = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

void mark_unsaved() {
    if (!g_state.dirty && g_state.commits.empty()) EM_ASM({ Module.lkSaved = false; });
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void lk_web_storage_loaded(int ok, const char* error) {
    if (!ok) report_warning("Data: could not read the data saved in the browser (", error, "); starting without it");
    g_state.loaded = true;
}

// Another tab stored a file this tab has read: its store merges it now, under the lock.
EMSCRIPTEN_KEEPALIVE void lk_web_storage_changed(const char* path) {
    notify_outside_change(path);
}

// The pull landed: the held commits run on the pulled files; the push that follows takes all.
EMSCRIPTEN_KEEPALIVE void lk_web_storage_pulled() {
    std::vector<Commit> commits = std::move(g_state.commits);
    g_state.commits.clear();
    for (Commit& commit : commits) commit();
    g_state.dirty = false;
}

EMSCRIPTEN_KEEPALIVE void lk_web_storage_pushed_elsewhere() {
    g_state.pull_wanted = true;
}

EMSCRIPTEN_KEEPALIVE void lk_web_storage_synced(int ok, const char* error) {
    g_state.in_flight = false;
    if (ok) {
        if (g_state.failing) report_warning("Data: saving in the browser again");
        g_state.failing = false;
        // Visible to the page: everything written so far is in the browser's store.
        if (!g_state.dirty && g_state.commits.empty()) EM_ASM({ Module.lkSaved = true; });
        return;
    }
    // The files and the held commits are still in memory: keep them and try again later.
    if (!g_state.failing) report_warning("Data: could not save in the browser (", error, "); the data stays in memory");
    g_state.failing = true;
    g_state.dirty = true;
    g_state.retry_at = emscripten_get_now() / 1000.0 + WebStorage::RETRY_SECONDS;
}

}  // extern "C"

WebStorage::WebStorage(std::filesystem::path folder) : folder_(std::move(folder)) {
    g_state = State{};
    observer_ = add_file_written_observer([this](const std::filesystem::path& path) { on_file_written(path); });
    set_commit_gate([](Commit commit) {
        mark_unsaved();
        g_state.commits.push_back(std::move(commit));
    });
    lk_store_open(folder_.string().c_str());
}

WebStorage::~WebStorage() {
    set_commit_gate({});
    remove_file_written_observer(observer_);
}

bool WebStorage::loaded() const { return g_state.loaded; }
bool WebStorage::sync_in_flight() const { return g_state.in_flight; }
bool WebStorage::has_unsynced_changes() const {
    return g_state.dirty || !g_state.commits.empty();
}

void WebStorage::on_file_written(const std::filesystem::path& path) {
    if (!is_inside(path, folder_)) return;
    mark_unsaved();
    g_state.dirty = true;
}

void WebStorage::pump() {
    // A turn before the load finished would pull into a folder still being filled.
    if (!g_state.loaded || g_state.in_flight) return;
    if (!g_state.dirty && g_state.commits.empty() && !g_state.pull_wanted) return;
    if (g_state.failing && emscripten_get_now() / 1000.0 < g_state.retry_at) return;
    g_state.in_flight = true;
    g_state.pull_wanted = false;
    lk_store_turn();
}

}  // namespace engine::web
