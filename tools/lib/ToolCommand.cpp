/*
 * Picks a command by its first argument and hands the rest to its function, whose return value
 * becomes the exit status. Requested help goes to standard output with status 0; a missing or
 * unknown command sends the same text to standard error with status 2.
 */
#include "ToolCommand.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>

namespace tools {

int UsageError(const std::string& message, const std::string& usage) {
  std::fprintf(stderr, "stackmatch-tool: %s\n%s", message.c_str(), usage.c_str());
  return kExitUsage;
}

bool WantsHelp(const Args& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

std::string ListCommands(const std::vector<ToolCommand>& table) {
  std::string out;
  for (const auto& c : table) {
    std::string line = "  " + c.name;
    // Summaries start at column 14, or two spaces after a longer name: "  save" grows from 6 to
    // 14, an 11-letter name from 13 to 15.
    line.resize(std::max<size_t>(line.size() + 2, 14), ' ');
    out += line + c.summary + "\n";
  }
  return out;
}

int Dispatch(const std::string& prefix, const std::string& usage,
             const std::vector<ToolCommand>& table, const Args& args) {
  const std::string help = usage + ListCommands(table);
  if (args.empty()) return UsageError("no " + prefix + " command given", help);
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(help.c_str(), stdout);
    return kExitOk;
  }
  for (const auto& c : table)
    if (c.name == args[0]) return c.run(Args(args.begin() + 1, args.end()));
  return UsageError("unknown " + prefix + " command \"" + args[0] + "\"", help);
}

std::string ReadStandardInput() {
  // Must come before any other use of the standard streams; from then on std::cin and C stdin
  // buffer separately, so reads must not mix them.
  std::ios::sync_with_stdio(false);
  std::cin >> std::noskipws;
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

std::string Counted(long long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace tools
