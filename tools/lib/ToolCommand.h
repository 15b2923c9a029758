// The command tables of stackmatch-tool: a command or a subcommand is a name,
// a one-line summary and a function of the remaining arguments that returns
// the exit status (0 done, 1 the data has a problem, 2 wrong usage).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tools {

using Args = std::vector<std::string>;

struct ToolCommand {
  std::string name;
  std::string summary;
  std::function<int(const Args&)> run;
};

constexpr int kExitOk = 0;
constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

// Prints "stackmatch-tool: message" and the usage text to standard error; returns 2.
int UsageError(const std::string& message, const std::string& usage);
// True when the arguments ask for help (--help or -h anywhere).
bool WantsHelp(const Args& args);
// Runs the entry of `table` named by args[0] with the rest of args. `usage`
// opens the help text; the table's names and summaries follow it.
int Dispatch(const std::string& prefix, const std::string& usage,
             const std::vector<ToolCommand>& table, const Args& args);
// The table's names and summaries as help lines.
std::string ListCommands(const std::vector<ToolCommand>& table);
// The whole of standard input.
std::string ReadStandardInput();
// A count with its noun in English: "1 level", "0 levels", "3 levels".
std::string Counted(long long n, const std::string& one, const std::string& many);

}  // namespace tools
