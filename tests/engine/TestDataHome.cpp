// Keeps every test of this program away from the user's own data folder: a
// root started without --data-dir would otherwise store its record there.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct TestDataHome {
  TestDataHome() {
    const std::string home = std::string(STACKMATCH_BIN_DIR) + "/test-data-home";
    std::error_code ec;
    std::filesystem::create_directories(home, ec);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
  }
};

const TestDataHome kTestDataHome;

}  // namespace
