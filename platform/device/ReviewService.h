#pragma once

namespace letrova {

// The in-app review prompt.
class ReviewService {
 public:
  virtual ~ReviewService() = default;
  // Whether a rating prompt may be shown now (otherwise the app opens its store page).
  virtual bool mayShowPrompt() = 0;
  // Shows the rating prompt; returns at once.
  virtual void showPrompt() = 0;
};

}  // namespace letrova
