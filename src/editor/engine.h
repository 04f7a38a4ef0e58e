#pragma once
// The editing engine: one object whose members are the engine's statics,
// driven one call at a time through EditText.

#include <string>

#include "editor/color_roles.h"
#include "editor/edit_state.h"
#include "editor/text_lines.h"

namespace vorn::editor {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // action: 0 modal run, 1 set up and draw, 2/4 set up with reflow, 3 one pass, 5 close.
  void EditText(TextLines& text, std::string& key, int& action, EditState& state);

  // The colour scheme in use; the shell sets it before every action-1 call.
  ColorRoles colors;

 private:
  struct Statics;
  Statics* statics_;  // owned; the engine's state between calls
};

}  // namespace vorn::editor
