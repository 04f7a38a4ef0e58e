#pragma once
// The eleven colour attributes of the scheme in use, read by shell and engine.

#include <cstdint>

namespace vorn::editor {

struct ColorRoles {
  uint8_t Background = 0;    // BACKGROUND_COLOR
  uint8_t Window = 0;        // WINDOW_COLOR
  uint8_t WindowText = 0;    // WINDOW_TEXT_COLOR
  uint8_t WindowCursor = 0;  // WINDOW_CURSOR_COLOR
  uint8_t TaggedItem = 0;    // TAGGED_ITEM_COLOR
  uint8_t TaggedCursor = 0;  // TAGGED_CURSOR_COLOR
  uint8_t EditField = 0;     // EDIT_FIELD_COLOR
  uint8_t HelpLine = 0;      // HELP_LINE_COLOR
  uint8_t PromptWindow = 0;  // PROMPT_WINDOW_COLOR
  uint8_t PromptEdit = 0;    // PROMPT_EDIT_COLOR
  uint8_t InfoWindow = 0;    // INFO_WINDOW_COLOR
};

}  // namespace vorn::editor
