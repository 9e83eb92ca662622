#pragma once

namespace letrova {

// A loopback port that nothing listens on: bound to a free port, then released.
int closedLoopbackPort();

}  // namespace letrova
