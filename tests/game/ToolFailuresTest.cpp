// The recording, sound and analytics commands of stackmatch-tool on bad input
// as a designer meets it: every failure is one message of ours and exit
// status 1 (a wrong usage 2), never a crash, a clip without frames, the
// encoder's own notes, or a chart printed to the terminal.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestFiles.h"

namespace {

using testing_support::BinaryPath;
using testing_support::Quoted;
using testing_support::RunCommand;
using testing_support::TempFolder;

// Unlike the binary's path, the arguments are passed on unquoted, so callers wrap their own paths
// in Quoted.
std::string Tool(const std::string& args) {
  return Quoted(BinaryPath("stackmatch-tool")) + " " + args;
}

// A data folder with an event store: one level played and lost.
void PlayOneLevel(const std::string& dataDir) {
  // "--script -" takes the taps from standard input, the second argument here. The fixed seed
  // deals the same tiles on each run, so the same seven taps lose the level and the report's
  // numbers can be compared exactly.
  RunCommand(Quoted(BinaryPath("stackmatch")) + " --headless --level 3 --seed 1 --data-dir " +
                 Quoted(dataDir) + " --script -",
             "wait 1.6\ntap 0,2,1\ntap 0,1,2\ntap 0,3,2\ntap 0,1,1\ntap 0,2,2\ntap 0,4,2\n"
             "tap 0,6,3\nwait 0.5\n");
}

TEST(ToolFailures, EveryFailureIsAMessageAndAStatus) {
  TempFolder dir;
  PlayOneLevel(dir / "data");
  testing_support::WriteFile(dir / "tap.txt", "wait 0.5\ntap 0,1,1\nwait 0.5\n");
  // The script path is quoted once for the command lines; the clip path stays raw because the file
  // checks below need it without shell quotes.
  const std::string script = Quoted(dir / "tap.txt"), clip = dir / "x.webm";
  struct Case {
    std::string args;
    int status;
    const char* message;
  };
  // Status 1 marks arguments that are well formed but cannot be carried out, such as --from 100 on
  // a script that waits one second in all. Status 2 marks arguments wrong in themselves: 60
  // divided by 7 leaves 4, so --every 7 is refused.
  const Case cases[] = {
      {"record " + script + " /no/such/dir/x.webm --level 3", 1,
       "/no/such/dir/x.webm: cannot be written"},
      {"record " + script + " " + Quoted(clip) + " --from 100 --level 3", 1,
       "no frame to keep: the script ends at"},
      {"record " + script + " " + Quoted(clip) + " --every 1000", 2,
       "--every needs a whole number that divides 60"},
      {"record " + script + " " + Quoted(clip) + " --every 7", 2, "divides 60"},
      {"record " + script + " " + Quoted(clip) + " --from soon", 2, "--from needs seconds"},
      {"record " + script + " " + Quoted(clip) + " --from", 2, "--from needs seconds"},
      {"record " + script + " " + Quoted(clip) + " --hold -1", 2, "--hold needs seconds"},
      {"record /no/such/script.txt " + Quoted(clip), 1, "cannot read the script"},
      {"sounds check /no/such/folder", 1, "/no/such/folder: no such folder"},
      {"analytics report " + Quoted(dir / "data") + " --png /no/such/dir/chart.png", 1,
       "/no/such/dir/chart.png: cannot be written"},
      {"analytics report " + Quoted(dir / "data") + " --csv --json", 2, "one of them"},
  };
  for (const Case& c : cases) {
    const auto r = RunCommand(Tool(c.args));
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(r.err.find("libvpx"), std::string::npos) << c.args << ": " << r.err;
    // A PNG file carries these letters in its signature, so finding them would mean image bytes
    // were printed.
    EXPECT_EQ(r.out.find("PNG"), std::string::npos) << c.args << ": no chart on the terminal";
    // The cases share one clip path, so a file left by one would fail the later ones as well.
    EXPECT_FALSE(std::filesystem::exists(clip)) << c.args << ": a failed recording leaves no clip";
  }
  // The same recording with good arguments: a clip, no encoder banner.
  const auto r = RunCommand(Tool("record " + script + " " + Quoted(clip) + " --level 3 --seed 1"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("x.webm: "), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("libvpx"), std::string::npos) << r.err;
  // file_size throws when the file is missing, so this covers both a clip that was not written and
  // an empty one.
  EXPECT_GT(std::filesystem::file_size(clip), 0u);
}

TEST(ToolFailures, TheAnalyticsReportReadsAsTextCsvAndJson) {
  TempFolder dir;
  PlayOneLevel(dir / "data");
  const std::string data = Quoted(dir / "data");
  const auto text = RunCommand(Tool("analytics report " + data));
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("revenue: 0.0000 USD"), std::string::npos) << text.out;
  // The spacing is part of the check: level 3 with one start, no win, one loss and a win rate of
  // 0.0%.
  EXPECT_NE(text.out.find("3                 1      0      1         0.0%"), std::string::npos)
      << text.out;
  const auto csv = RunCommand(Tool("analytics report " + data + " --csv"));
  // Compares the whole output, so column order, the four-decimal rate and the last line break are
  // all fixed for programs that read it. The rate is a fraction here, not the percentage of the
  // text form.
  EXPECT_EQ(csv.out, "level,starts,wins,fails,win_rate,boosters\n3,1,0,1,0.0000,0\n");
  const auto json = RunCommand(Tool("analytics report " + data + " --json"));
  EXPECT_NE(json.out.find("\"furthestLevel\": 3"), std::string::npos) << json.out;
  const auto png = RunCommand(Tool("analytics report " + data + " --png " + Quoted(dir / "c.png")));
  EXPECT_EQ(png.status, 0) << png.err;
  // A PNG file starts with a non-text byte, and the letters follow at index 1 to 3.
  EXPECT_EQ(testing_support::ReadFile(dir / "c.png").substr(1, 3), "PNG");
}

}  // namespace
