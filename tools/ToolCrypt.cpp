// stackmatch-tool crypt encrypt|decrypt: standard input to standard output in
// the game's encrypted text form, with the key of resources/settings.json.
#include <cstdio>
#include <exception>

#include "ToolCommands.h"
#include "app/StorageSetup.h"
#include "game/Cript.h"

namespace tools {

namespace {

// Converts standard input to the game's encrypted text or back, and holds the key set-up that
// other commands can call. RunCrypt checks its arguments first, then installs the key, and only
// then reads the input, so a wrong call ends without waiting for any. The result is written in one
// go after the conversion has succeeded, so a conversion that throws writes no partial output.
const char* kUsage =
    "Usage: stackmatch-tool crypt encrypt|decrypt < IN > OUT\n"
    "  encrypt   the text, zero-filled to whole blocks, as one line of Base64 (no line break)\n"
    "  decrypt   the Base64 text (a final line break is ignored) back to the text; the zero\n"
    "            fill is dropped unless --keep-fill is given\n";

void WriteOut(const std::string& s) {
  // Written by length, since the text may hold zero bytes, at which fputs would stop.
  std::fwrite(s.data(), 1, s.size(), stdout);
}

}  // namespace

bool NeedCipherKey() {
  std::string error;
  if (app::InstallCipherKey(&error)) return true;
  std::fprintf(stderr, "stackmatch-tool: %s\n", error.c_str());
  return false;
}

int RunCrypt(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (args.empty()) return UsageError("crypt needs encrypt or decrypt", kUsage);
  const std::string& mode = args[0];
  bool keepFill = false;
  for (size_t i = 1; i < args.size(); ++i) {
    // The option is known to decrypt only. Extra arguments are checked before the mode, so "crypt
    // foo x" complains about x and not about foo.
    if (mode == "decrypt" && args[i] == "--keep-fill")
      keepFill = true;
    else
      return UsageError("unexpected argument \"" + args[i] + "\"", kUsage);
  }
  if (mode != "encrypt" && mode != "decrypt")
    return UsageError("unknown crypt command \"" + mode + "\"", kUsage);
  if (!NeedCipherKey()) return kExitProblem;
  std::string in = ReadStandardInput();
  try {
    if (mode == "encrypt") {
      WriteOut(game::Crypt::Encrypt(in));
    } else {
      while (!in.empty() && (in.back() == '\n' || in.back() == '\r')) in.pop_back();
      std::string plain = game::Crypt::Decrypt(in);
      // "abc" followed by five zero bytes comes out as "abc". Zero bytes that ended the original
      // text go too, which --keep-fill prevents.
      if (!keepFill)
        while (!plain.empty() && plain.back() == '\0') plain.pop_back();
      WriteOut(plain);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stackmatch-tool: cannot %s: %s\n", mode.c_str(), e.what());
    return kExitProblem;
  }
  return kExitOk;
}

}  // namespace tools
