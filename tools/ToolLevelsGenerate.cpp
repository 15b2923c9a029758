// stackmatch-tool levels generate OUT: authors the shipped level set (the same
// file on every run) and writes it encrypted; refuses to write a set that
// breaks any level check.
#include <cstdio>
#include <filesystem>

#include "DifficultyCurve.h"
#include "ShippedLevels.h"
#include "ToolCommands.h"
#include "engine/storage/Files.h"
#include "game/levels/LevelChecks.h"

namespace tools {

using game::levels::CheckLevelSet;
using game::levels::SummarizeLevelSet;

namespace {

// Builds the complete level set, checks it and writes it out in one pass. The steps of
// RunLevelsGenerate run from cheap to costly: arguments, cipher key and target folder are settled
// before any level is built. The findings of the rule checks and of the difficulty curve go into
// one list, and the file is written only when that list is empty.
const char* kGenerateUsage =
    "Usage: stackmatch-tool levels generate OUT\n"
    "  Authors levels 1 to 1455 (fixed seed), adds the additional levels 1456 to 2888\n"
    "  with the game's generator on a fixed seed, checks the whole set (the difficulty\n"
    "  curve included) and writes it to OUT as the game ships it: compact JSON\n"
    "  encrypted with the build's key, one line of Base64. Exit status 1 when the set\n"
    "  breaks a check or OUT cannot be written.\n";

}  // namespace

int RunLevelsGenerate(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kGenerateUsage, stdout);
    return kExitOk;
  }
  if (args.size() != 1)
    return UsageError("levels generate needs exactly one OUT file", kGenerateUsage);
  // NeedCipherKey prints its own reason, so nothing is added here.
  if (!NeedCipherKey()) return kExitProblem;
  // Authoring and checking take seconds: say at once when OUT has no folder to go to.
  std::error_code ec;
  // The path is made absolute first because a bare name such as "levels.dat" has an empty parent
  // path, which would not count as a folder; made absolute, its parent is the current folder. If
  // the path cannot be resolved, the check is skipped and the write below reports any trouble.
  const std::filesystem::path folder = std::filesystem::absolute(args[0], ec).parent_path();
  if (!ec && !std::filesystem::is_directory(folder, ec)) {
    std::fprintf(stderr, "stackmatch-tool: %s: the folder %s does not exist\n", args[0].c_str(),
                 folder.string().c_str());
    return kExitProblem;
  }
  std::string error;
  const auto data = BuildShippedLevelData(&error);
  if (!data) {
    std::fprintf(stderr, "stackmatch-tool: %s\n", error.c_str());
    return kExitProblem;
  }
  auto problems = CheckLevelSet(*data);
  // Both checks always run, so one run lists all problems rather than stopping at the first kind.
  for (auto& p : CheckDifficultyCurve(*data)) problems.push_back(std::move(p));
  if (!problems.empty()) {
    for (const auto& p : problems) std::fprintf(stderr, "stackmatch-tool: %s\n", p.c_str());
    std::fprintf(stderr, "stackmatch-tool: %zu problems, %s not written\n", problems.size(),
                 args[0].c_str());
    return kExitProblem;
  }
  if (!engine::Files::WriteAtomic(args[0], EncodeShippedLevelData(*data), &error)) {
    std::fprintf(stderr, "stackmatch-tool: %s\n", error.c_str());
    return kExitProblem;
  }
  const auto summary = SummarizeLevelSet(*data);
  std::printf(
      "%s: %s (%d authored, %d additional), %s\n", args[0].c_str(),
      Counted(summary.levelCount, "level", "levels").c_str(), summary.authored, summary.additional,
      Counted(summary.distinctSilhouettes, "distinct silhouette", "distinct silhouettes").c_str());
  return kExitOk;
}

}  // namespace tools
