/*
 * Keeps the list of current touches in step with the pointer events queued between frames.
 * beginFrame first retires finished touches and resets the rest, then replays the queue in order
 * and returns those same events for routing. It must run once per frame, since phases and deltas
 * describe just the span since the previous call.
 */
#include "platform/scene/Input.h"

#include <algorithm>

namespace letrova {

const Touch* Input::findTouch(int fingerId) const {
  for (const Touch& t : m_touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

Touch* Input::mutableTouch(int fingerId) {
  return const_cast<Touch*>(static_cast<const Input*>(this)->findTouch(fingerId));
}

std::vector<Input::Event> Input::beginFrame() {
  std::erase_if(m_touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
  for (Touch& t : m_touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::vector<Event> events;
  // Swapping empties m_queue, so events fed from here on wait for the next call.
  events.swap(m_queue);
  for (const Event& e : events) {
    // Looked up anew for each event because push_back below may move the touches in memory.
    Touch* t = mutableTouch(e.pointerId);
    switch (e.kind) {
      case Event::Kind::Down:
        if (t) {
          // A second press without a release: the old touch is replaced.
          *t = Touch{e.pointerId, e.position, {}, TouchPhase::Began};
        } else {
          m_touches.push_back({e.pointerId, e.position, {}, TouchPhase::Began});
        }
        break;
      case Event::Kind::Move:
        if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Cancelled) {
          // Deltas add up over the frame: moves from x 10 to 14 and then 20 leave a delta of 10.
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          // A touch that began this frame stays in its began phase for the frame.
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      case Event::Kind::Up:
        if (t) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          // A press and release within one frame leaves just Ended; Began is not seen in
          // touches().
          t->phase = TouchPhase::Ended;
        }
        break;
      case Event::Kind::Cancel:
        if (t) t->phase = TouchPhase::Cancelled;
        break;
      case Event::Kind::Scroll:
      case Event::Kind::Key:
        break;
    }
  }
  return events;
}

}  // namespace letrova
