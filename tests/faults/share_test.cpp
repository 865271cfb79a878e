// Two games on one data folder at once, committing as fast as they can: every best either of them
// was told it stored is still in the record chain at the end, the replay claim of each section
// agrees with its best, both games' settings keys and flags survive.
//   LK_SHARE_ROUNDS=N runs N rounds per pair instead of the few CI affords.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/io/config_file.hpp"
#include "game/global/record_text.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using testing_support::TempDir;

constexpr int COMMITS = 20;

int rounds() {
    const char* n = std::getenv("LK_SHARE_ROUNDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 4;
}

// Starts a writer on `dir` with its output in `out`.
pid_t start_writer(const TempDir& dir, const std::string& mode, int id, const std::string& out) {
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, 1) < 0) ::_exit(126);
        const std::string count = std::to_string(COMMITS), who = std::to_string(id), d = dir.path().string();
        ::execl(LK_STORE_WRITER, LK_STORE_WRITER, d.c_str(), "--share", mode.c_str(), who.c_str(), count.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// "best <section> <score>" lines of a writer: the bests it was told it stored.
std::multimap<std::string, long long> told_bests(const std::string& out) {
    std::multimap<std::string, long long> bests;
    std::ifstream in(out);
    std::string word, section;
    long long score = 0;
    while (in >> word >> section >> score)
        if (word == "best") bests.emplace(section, score);
    return bests;
}

long long score_of(const engine::Value& text) {
    return game::read_record_value(text).record.get("score").as_int();
}

// Scores anywhere in a section's chain: best, prev and history.
std::set<long long> chain_scores(const engine::ConfigFile& file, const std::string& section) {
    std::set<long long> scores{score_of(file.get_value(section, "best")), score_of(file.get_value(section, "prev"))};
    const engine::Value history = file.get_value(section, "history");
    if (history.is_list())
        for (const engine::Value& v : history.as_list()) scores.insert(score_of(v));
    return scores;
}

struct Outcome {
    int bests_told = 0;
    int bests_lost = 0;
    int claims_wrong = 0;
    int settings_lost = 0;
    int flags_lost = 0;
};

Outcome one_round(const std::string& mode_a, const std::string& mode_b) {
    TempDir dir, outs;
    const std::string out[2] = {(outs / "a").string(), (outs / "b").string()};
    const pid_t a = start_writer(dir, mode_a, 0, out[0]);
    const pid_t b = start_writer(dir, mode_b, 1, out[1]);
    for (const pid_t pid : {a, b}) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
    }
    Outcome o;
    auto parsed = engine::parse_config(dir.read("saves.ini"));
    auto settings = engine::parse_config(dir.read("settings.ini"));
    if (!std::holds_alternative<engine::ConfigFile>(parsed) || !std::holds_alternative<engine::ConfigFile>(settings)) {
        ADD_FAILURE() << "a store file no longer reads";
        o.bests_lost = 1;
        return o;
    }
    const auto& saves = std::get<engine::ConfigFile>(parsed);
    std::map<std::string, long long> top;
    for (const std::string& f : out) {
        for (const auto& [section, score] : told_bests(f)) {
            ++o.bests_told;
            if (!chain_scores(saves, section).contains(score)) ++o.bests_lost;
            top[section] = std::max(top[section], score);
        }
    }
    for (const auto& [section, score] : top) {
        if (score_of(saves.get_value(section, "best")) != score) ++o.bests_lost;
        if (dir.read("claimed-" + section) != std::to_string(score)) ++o.claims_wrong;
    }
    // Each game set its own volume last to 0.5.
    const auto& s = std::get<engine::ConfigFile>(settings);
    for (const char* key : {"music", "sfx"})
        if (s.get_value("audio", key) != engine::Value(0.5)) ++o.settings_lost;
    for (const auto& [mode, id] : {std::pair{mode_a, 0}, std::pair{mode_b, 1}}) {
        if (mode != "flags") continue;
        const char* key = id == 0 ? "timer_completed" : "constant_completed";
        if (saves.get_value("tutorial", key) != engine::Value(true)) ++o.flags_lost;
        const engine::Value unlocked = saves.get_value("patterns", "unlocked");
        if (!unlocked.is_list() || unlocked.as_list().size() != 10) ++o.flags_lost;
    }
    return o;
}

TEST(SharedFolder, TwoGamesCommittingAtOnceLoseNothing) {
    const std::pair<const char*, const char*> pairs[] = {
        {"survival", "training"},
        {"survival", "survival"},
        {"training", "training"},
        {"flags", "survival"},  // settings, tutorial flags and unlocks beside record commits
    };
    for (const auto& [mode_a, mode_b] : pairs) {
        Outcome total;
        const int n = rounds();
        for (int r = 0; r < n; ++r) {
            const Outcome o = one_round(mode_a, mode_b);
            total.bests_told += o.bests_told;
            total.bests_lost += o.bests_lost;
            total.claims_wrong += o.claims_wrong;
            total.settings_lost += o.settings_lost;
            total.flags_lost += o.flags_lost;
        }
        std::printf(
            "shared folder %s + %s: %d rounds, %d bests told, %d lost, %d replay claims wrong, %d settings "
            "lost, %d flags lost\n",
            mode_a, mode_b, n, total.bests_told, total.bests_lost, total.claims_wrong, total.settings_lost,
            total.flags_lost);
        EXPECT_GT(total.bests_told, 0) << mode_a << " + " << mode_b;
        EXPECT_EQ(total.bests_lost, 0) << mode_a << " + " << mode_b;
        EXPECT_EQ(total.claims_wrong, 0) << mode_a << " + " << mode_b;
        EXPECT_EQ(total.settings_lost, 0) << mode_a << " + " << mode_b;
        EXPECT_EQ(total.flags_lost, 0) << mode_a << " + " << mode_b;
    }
}

}  // namespace
