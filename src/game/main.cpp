// The program: the command line decides what to run, and that session's runner runs it.
#include "engine/base/console.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/program_console.hpp"
#include "game/launch/command_line_text.hpp"
#include "game/launch/launch_plan.hpp"
#include "game/launch/refusal.hpp"
#include "game/launch/session_runners.hpp"

int main(int argc, char** argv) {
    engine::attach_parent_console();
    using Run = game::LaunchPlan::Run;
    const game::LaunchPlan plan = game::plan_launch(engine::args_from_argv(argc, argv));
    engine::console::set_verbose(plan.options.verbose);
    switch (plan.run) {
        case Run::Help:
            return game::print_help();
        case Run::Version:
            return game::print_version();
        case Run::Refuse:
            return game::refuse(plan.problem);
        case Run::Replay:
            return game::run_replay(plan);
        case Run::Gallery:
            return game::run_gallery(plan);
        case Run::Play:
            return game::run_play(plan);
    }
    return 0;
}
