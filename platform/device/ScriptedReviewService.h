#pragma once

#include "platform/device/ReviewService.h"

namespace letrova {

// A review service whose answer a test sets (allowed unless told otherwise); counts questions and prompts.
class ScriptedReviewService : public ReviewService {
 public:
  void setMayShowPrompt(bool may) { m_may = may; }
  bool mayShowPrompt() override {
    ++m_questions;
    return m_may;
  }
  void showPrompt() override { ++m_prompts; }
  int questions() const { return m_questions; }
  int promptsShown() const { return m_prompts; }

 private:
  bool m_may = true;
  int m_questions = 0;
  int m_prompts = 0;
};

}  // namespace letrova
