#pragma once
// Decoded input on its way to the machine. A real mouse driver changes its
// button state as the hand does, and a program that polls it sees every
// change; a terminal can bring a release and the next press in one read. So
// a button change waits here until the program has seen the one before it
// (it asked for a key, then for the button state), and what came after the
// change waits with it, keys included, so that keys and mouse reach the
// program in the order they were typed. A press is seen held for one more
// round than it is counted in, so that a loop which acts on a held button
// (an arrow's first step) sees it held even when its release came in the
// same read, as it does for a slower click. Motion between two changes goes in
// with the first. Mouse positions here are the screen cells (1-based) that
// the terminal showed where the events were made.

#include <deque>
#include <vector>

#include "pc/mouse.h"
#include "term/input_event.h"

namespace vorn::term {

class InputQueue {
 public:
  void add(const std::vector<InputEvent>& events);
  // The program asked whether a key waits: it is at the top of its loop.
  void keyQuery(const pc::MouseDriver& mouse);
  // What the machine may take now, oldest first.
  std::vector<InputEvent> take(const pc::MouseDriver& mouse);
  // Everything, for a program that does not watch the mouse now (it waits
  // for a key, or goes round its loop without asking the mouse).
  std::vector<InputEvent> takeAll();
  // The keys are dropped; the mouse events stay.
  void dropKeys();
  // A round that saw a press held passed since the last call: the program
  // watches the mouse and is still acting on the press.
  bool takeHeldRound();

 private:
  // Where the latest button change given to the machine stands.
  enum class Change {
    Seen,     // the program asked the mouse about it: the next one may go
    Applied,  // no key query since it went in
    InRound,  // a key query came since; a report after it sees the change
  };
  void noteReports(const pc::MouseDriver& mouse);

  std::deque<InputEvent> events_;  // decoded and not yet given to the machine
  Change change_ = Change::Seen;
  int roundsLeft_ = 0;         // rounds with a report still needed before the change is seen
  bool heldRound_ = false;     // a round passed with the change not yet seen
  unsigned roundReports_ = 0;  // the driver's report count at the latest key query
};

}  // namespace vorn::term
