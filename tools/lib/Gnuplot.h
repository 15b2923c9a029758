// Charts for the tools' reports: a gnuplot script run by gnuplot (package
// gnuplot-nox), fed through a pipe, with no shell in between.
#pragma once

#include <string>

namespace tools {

// A text as a gnuplot single-quoted string, which takes everything
// literally but a doubled quote.
std::string GnuplotQuoted(const std::string& s);
// Runs gnuplot on the script; false with the reason when gnuplot cannot be
// run, stops reading or fails.
bool RunGnuplot(const std::string& script, std::string* error);
// Runs a chart's script (which sets no output) and writes the chart to path;
// false with the reason, naming the path when it cannot be written.
bool RunGnuplotToFile(const std::string& script, const std::string& path, std::string* error);

}  // namespace tools
