/*
 * Holds one registered save function and a flag that lets it start only once; RunEmergencySave
 * hands back the note that ReportEmergencySave writes.
 */
#include "term/emergency_exit.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace vorn::term {
namespace {

pc::EmergencySave gSave = nullptr;  // set once while the program runs normally
volatile sig_atomic_t gStarted = 0;

}  // namespace

void SetEmergencySave(pc::EmergencySave save) { gSave = save; }

const char* RunEmergencySave() {
  if (gSave == nullptr || gStarted != 0) return nullptr;
  // Raised before the call, so a signal arriving inside the save finds it set.
  gStarted = 1;
  return gSave();
}

void ReportEmergencySave(const char* note) {
  if (note == nullptr) return;
  size_t left = std::strlen(note);
  while (left > 0) {
    // A write may take only part of the note; the loop then sends the rest.
    const ssize_t n = ::write(STDERR_FILENO, note, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    note += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace vorn::term
