// stackmatch-tool: commands for designers and tests.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string usage = "Usage: stackmatch-tool COMMAND ...\n";
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::fputs(usage.c_str(), argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  std::fprintf(stderr, "stackmatch-tool: unknown command \"%s\"\n", argv[1]);
  return 2;
}
