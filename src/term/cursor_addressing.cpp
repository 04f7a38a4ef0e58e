/*
 * Decides from the TERM string alone: every nonempty name except "dumb" passes.
 */
#include "term/cursor_addressing.h"

#include <string_view>

namespace vorn::term {

bool AddressesCursor(const char* term) {
  if (term == nullptr) return false;
  const std::string_view name = term;
  return !name.empty() && name != "dumb";
}

}  // namespace vorn::term
