#include "term/input_queue.h"

namespace vorn::term {

namespace {

bool ChangesButtons(const InputEvent& e) {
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
  if (change_ == Change::InRound && mouse.reports != roundReports_) change_ = Change::Seen;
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
    if (ChangesButtons(events_.front())) {
      if (change_ != Change::Seen) break;
      change_ = Change::Applied;
    }
    out.push_back(events_.front());
    events_.pop_front();
  }
  return out;
}

std::vector<InputEvent> InputQueue::takeAll() {
  std::vector<InputEvent> out(events_.begin(), events_.end());
  for (const InputEvent& e : out) {
    if (ChangesButtons(e)) change_ = Change::Applied;
  }
  events_.clear();
  return out;
}

void InputQueue::dropKeys() {
  std::erase_if(events_, [](const InputEvent& e) { return e.kind == InputEvent::Kind::Key; });
}

}  // namespace vorn::term
