/*
 * Holds one save callback, runs it unless a run has already started, and gives its note back for a
 * separate call to write to stderr.
 */
#include "term/emergency_exit.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "pc/write_all.h"

namespace vorn::term {
namespace {

pc::EmergencySave gSave = nullptr;  // set once while the program runs normally
volatile sig_atomic_t gStarted = 0;

}  // namespace

void SetEmergencySave(pc::EmergencySave save) { gSave = save; }

const char* RunEmergencySave() {
  if (gSave == nullptr || gStarted != 0) return nullptr;
  // Set before the call, so a crash inside the save does not enter it again.
  gStarted = 1;
  return gSave();
}

void ReportEmergencySave(const char* note) {
  if (note == nullptr) return;
  pc::WriteAll(STDERR_FILENO, note, std::strlen(note));
}

}  // namespace vorn::term
