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

}  // namespace tools
