// Fonts come from a font folder before fontconfig: the browser build has only
// its packed folder, and STACKMATCH_FONT_DIR points a desktop run at one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/sdl/Fonts.h"

namespace {

namespace fs = std::filesystem;

TEST(FontFolderTest, KnownFamiliesAreFoundByTheirFileNames) {
  const fs::path folder = fs::path(STACKMATCH_BIN_DIR) / "font-folder-test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "DejaVuSans-Bold.ttf") << "x";
  std::ofstream(folder / "NotoColorEmoji.ttf") << "x";
  fs::create_directories(folder / "DejaVuSans.ttf");  // a folder is no font

  using engine::Fonts;
  EXPECT_EQ(Fonts::FindInFolder(folder, "DejaVu Sans", "Bold"),
            (folder / "DejaVuSans-Bold.ttf").string());
  EXPECT_EQ(Fonts::FindInFolder(folder, "Noto Color Emoji", ""),
            (folder / "NotoColorEmoji.ttf").string());
  EXPECT_EQ(Fonts::FindInFolder(folder, "DejaVu Sans", "Book"), "");
  EXPECT_EQ(Fonts::FindInFolder(folder, "Comic Sans", ""), "");
  EXPECT_EQ(Fonts::FindInFolder("", "DejaVu Sans", "Bold"), "");

  // The folder named by the environment comes before fontconfig.
  setenv("STACKMATCH_FONT_DIR", folder.c_str(), 1);
  bool isFamily = false;
  EXPECT_EQ(Fonts::Find("DejaVu Sans", "Bold", isFamily),
            (folder / "DejaVuSans-Bold.ttf").string());
  EXPECT_TRUE(isFamily);
  unsetenv("STACKMATCH_FONT_DIR");
  const std::string fromFontconfig = Fonts::Find("DejaVu Sans", "Bold", isFamily);
  EXPECT_NE(fromFontconfig, (folder / "DejaVuSans-Bold.ttf").string());
  fs::remove_all(folder);
}

}  // namespace
