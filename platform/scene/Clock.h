#pragma once

namespace letrova {

// The app clock: seconds and frames counted by the frame loop, never read from the wall clock, so that tests and
// the headless driver step time exactly. Frame 0 is the time before the first frame.
class Clock {
 public:
  // Seconds since the app started, advanced once per frame.
  double time() const { return m_time; }
  // The number of the current frame (1 for the first frame; 0 before it).
  long frame() const { return m_frame; }
  // The length of the current frame in seconds.
  double deltaTime() const { return m_delta; }
  // Starts the next frame, dt seconds after the current one.
  void advance(double dt) {
    m_time += dt;
    m_delta = dt;
    ++m_frame;
  }

 private:
  double m_time = 0.0;
  double m_delta = 0.0;
  long m_frame = 0;
};

}  // namespace letrova
