#include "term/input_queue.h"

#include <utility>

namespace vorn::term {

namespace {

// The round that counts a press, and one that sees it held.
constexpr int kRoundsForPress = 2;

bool changesButtons(const InputEvent& e) {
  return e.kind == InputEvent::Kind::MousePress || e.kind == InputEvent::Kind::MouseRelease;
}

}  // namespace

void InputQueue::add(const std::vector<InputEvent>& events) {
  events_.insert(events_.end(), events.begin(), events.end());
}

// A program's loop asks for a key, then the mouse, perhaps more than once
// (each button's presses, then the position for a drag under way). A request
// made after the change went in but before the next key query may come too
// late in the round to be acted on: the program may decide at its first request
// whether the button is up. So only a request after a key query sees it.
void InputQueue::noteReports(const pc::MouseDriver& mouse) {
  if (change_ != Change::InRound || mouse.reports == roundReports_) return;
  change_ = --roundsLeft_ > 0 ? Change::Applied : Change::Seen;
  if (change_ == Change::Applied) heldRound_ = true;
}

void InputQueue::keyQuery(const pc::MouseDriver& mouse) {
  noteReports(mouse);
  if (change_ == Change::Seen) return;
  change_ = Change::InRound;
  roundReports_ = mouse.reports;
}

std::vector<InputEvent> InputQueue::take(const pc::MouseDriver& mouse) {
  noteReports(mouse);
  std::vector<InputEvent> out;
  while (!events_.empty()) {
    if (changesButtons(events_.front())) {
      if (change_ != Change::Seen) break;
      change_ = Change::Applied;
      roundsLeft_ = events_.front().kind == InputEvent::Kind::MousePress ? kRoundsForPress : 1;
    }
    out.push_back(events_.front());
    events_.pop_front();
  }
  return out;
}

std::vector<InputEvent> InputQueue::takeAll() {
  std::vector<InputEvent> out(events_.begin(), events_.end());
  for (const InputEvent& e : out) {
    if (!changesButtons(e)) continue;
    change_ = Change::Applied;
    roundsLeft_ = e.kind == InputEvent::Kind::MousePress ? kRoundsForPress : 1;
  }
  events_.clear();
  return out;
}

void InputQueue::dropKeys() {
  std::erase_if(events_, [](const InputEvent& e) { return e.kind == InputEvent::Kind::Key; });
}

bool InputQueue::takeHeldRound() { return std::exchange(heldRound_, false); }

}  // namespace vorn::term
