#pragma once
// Whether the terminal can place the cursor at all: a full-screen program
// needs it, and a terminal without it is refused before anything is sent.

namespace vorn::term {

// False for TERM unset, empty or "dumb" (null when unset).
bool AddressesCursor(const char* term);

}  // namespace vorn::term
