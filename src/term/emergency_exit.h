#pragma once
// The emergency save on the ways out without the end sequence (hang-up, a
// signal to end, a crash): it runs once, before the terminal is restored, and
// what it reports goes to stderr afterwards, where the user sees it.

#include "pc/platform.h"

namespace vorn::term {

void SetEmergencySave(pc::EmergencySave save);
// Runs the save, unless it already ran or is running (a crash inside it);
// returns its note for stderr, or nullptr. Async-signal-safe as the save is.
const char* RunEmergencySave();
// Writes the note on stderr. Async-signal-safe.
void ReportEmergencySave(const char* note);

}  // namespace vorn::term
