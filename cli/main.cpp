// payroll: runs the payroll library's roads from a terminal, the way a host
// application drives them.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/commands/commands.h"
#include "cli/commands/version.h"
#include "cli/faces/terminal_driver.h"
#include "payroll/host.h"
#include "payroll/ui.h"

namespace payroll::cli {

bool OpenDatabaseFor(const GlobalOptions& options, DbUse use) {
    std::string url = options.db_url;
    if (url.empty()) {
        const char* env = std::getenv("PAYROLL_DB");
        url = env && *env ? env : "sqlite:payroll.db";
    }
    std::string error;
    // A file database that is not there is a typo more often than a wish:
    // only the commands that make a database create one.
    if (use != DbUse::kCreate && url.rfind("sqlite:", 0) == 0 && url != "sqlite::memory:") {
        const std::string path = url.substr(7);
        std::error_code missing;
        if (!path.empty() && !std::filesystem::exists(path, missing))
            error = "no payroll database at " + path + " (create one with `payroll schema`)";
    }
    if (error.empty() &&
        (use == DbUse::kRead ? OpenDatabaseToRead(url, &error) : OpenDatabase(url, &error)))
        return true;
    if (options.json) {
        // A script that asked for JSON gets JSON, whatever went wrong.
        const nlohmann::json line = {{"outcome", "failed"}, {"message", error}};
        std::printf("%s\n",
                    line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    }
    std::fprintf(stderr, "payroll: %s\n", error.c_str());
    return false;
}

namespace {

std::vector<std::pair<int, AddCommand>>& Registry() {
    static std::vector<std::pair<int, AddCommand>> commands;
    return commands;
}

}  // namespace

bool RegisterCommand(int order, AddCommand add) {
    Registry().emplace_back(order, add);
    return true;
}

void AddRegisteredCommands(CLI::App& app, const GlobalOptions& options, int* exit_code) {
    auto commands = Registry();
    std::stable_sort(commands.begin(), commands.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, add] : commands) add(app, options, exit_code);
}

namespace {

int RunProgram(int argc, char** argv) {
    CLI::App app{"payroll: Korean payroll calculation from the terminal", "payroll"};
    app.require_subcommand(1);
    AddVersionFlag(app);
    GlobalOptions options;
    app.add_option("--db", options.db_url,
                   "database URL: sqlite:PATH, sqlite::memory: or "
                   "postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE "
                   "(default: $PAYROLL_DB, else sqlite:payroll.db)");

    // Messages and progress of the library go to this terminal.
    TerminalDriver terminal;
    payroll::ui::ScopedUiDriver scoped_driver(&terminal);
    app.add_flag_callback(
        "-q,--quiet",
        [&] {
            options.quiet = true;
            terminal.SetQuiet(true);
        },
        "no progress and no notices: a road prints its closing line and its errors");
    app.add_flag("--json", options.json,
                 "a road's closing line as one JSON object on standard output "
                 "(road, outcome, message and its counts)");

    int exit_code = kOk;
    AddRegisteredCommands(app, options, &exit_code);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kUsage;
    }
    payroll::CloseDatabase();
    return exit_code;
}

}  // namespace

}  // namespace payroll::cli

int main(int argc, char** argv) {
    // An exception no command caught ends the program with its message and
    // kFailed, not with std::terminate.
    try {
        return payroll::cli::RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "payroll: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "payroll: unexpected error\n");
    }
    return payroll::cli::kFailed;
}
