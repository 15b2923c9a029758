// A fast deflate for screenshots: one block with the fixed codes of the
// format and a greedy match finder (one candidate per hash, runs of a byte
// found at once). Rows of a frame filtered for PNG are mostly runs of zeros
// and repeats, which this packs to within a few percent of zlib's fastest
// level at several times its speed. Used by the PNG writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Appends the raw deflate stream (no zlib header or check value) of n bytes to out.
void DeflateFast(const uint8_t* data, size_t n, std::string& out);

}  // namespace engine
