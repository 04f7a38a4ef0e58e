#pragma once
// The text the byte and CPU figures are taken on: numbered lines of short
// pseudo-random words, the same on every run (and the same as feel's).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace vorn::bench {

// Writes `lines` CR LF lines; line i (from 1) holds its number and
// `wordsOnLine(i)` words.
template <typename WordsOnLine>
void WriteSampleText(const std::filesystem::path& file, int lines, WordsOnLine wordsOnLine) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 1; i <= lines; ++i) {
    char word[32];
    std::snprintf(word, sizeof word, "%03d", i);
    std::string text = word;
    for (int k = 0; k < wordsOnLine(i); ++k) {
      std::snprintf(word, sizeof word, " w%x", (i * 7919 + k * 104729) % 65521);
      text += word;
    }
    out << text << "\r\n";
  }
}

}  // namespace vorn::bench
