#pragma once
// A host call that a test replaces (a write that comes short, a read that ends
// early) for as long as this guard lives: a test that returns early, or fails
// an ASSERT, never leaves it replaced for the tests after it.

namespace vorn {

template <typename Call>
class ReplacedCall {
 public:
  ReplacedCall(Call& slot, Call replacement) : slot_(slot), original_(slot) { slot_ = replacement; }
  ~ReplacedCall() { slot_ = original_; }
  ReplacedCall(const ReplacedCall&) = delete;
  ReplacedCall& operator=(const ReplacedCall&) = delete;

 private:
  Call& slot_;
  Call original_;
};

}  // namespace vorn
