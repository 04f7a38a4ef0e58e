#pragma once
// One line of a text: Unicode characters, one unit each, so that a column is
// a character whatever the file's bytes are. Made from and compared with
// CP437 bytes, each byte as its character, as the PC's strings were.

#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::console {

class Line : public std::u32string {
 public:
  using std::u32string::basic_string;
  Line() = default;
  Line(const std::u32string& characters) : std::u32string(characters) {}
  Line(std::u32string&& characters) : std::u32string(std::move(characters)) {}
  Line(std::u32string_view characters) : std::u32string(characters) {}
  // CP437 bytes, each as its character.
  Line(std::string_view cp437);
  Line(const std::string& cp437) : Line(std::string_view(cp437)) {}
  Line(const char* cp437) : Line(std::string_view(cp437)) {}

  // A part of the line, a line itself.
  Line substr(size_type pos = 0, size_type n = npos) const { return Line(std::u32string::substr(pos, n)); }

  // The characters as CP437 bytes; a character CP437 lacks as kCodeOfOtherCharacter.
  std::string cp437() const;
  // The characters as UTF-8.
  std::string utf8() const;

  // As the bytes they are: the string's own comparison goes character by character.
  friend bool operator==(const Line& a, const Line& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char32_t)) == 0;
  }
  friend bool operator==(const Line& line, std::string_view cp437);
  friend bool operator==(const Line& line, const std::string& cp437) {
    return line == std::string_view(cp437);
  }
  friend bool operator==(const Line& line, const char* cp437) { return line == std::string_view(cp437); }
};

// Lines compared with CP437 strings, line by line.
bool operator==(const std::vector<Line>& lines, const std::vector<std::string>& cp437);

// Prints the line as UTF-8 (for test failure messages).
std::ostream& operator<<(std::ostream& out, const Line& line);

}  // namespace vorn::console
