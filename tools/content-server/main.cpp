// letrova-content-server: the local content server for the demo content and the network tests.

#include "tools/content-server/ContentServer.h"
#include "tools/content-server/FaultRules.h"
#include "tools/content-server/RequestLog.h"
#include "tools/content-server/ServerOptions.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <thread>

using namespace letrova;

int main(int argc, char** argv) {
  ServerOptions options;
  try {
    options = ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "letrova-content-server: " << error.what() << "\n(--help shows the usage)\n";
    return 2;
  }
  if (options.help) {
    std::cout << ServerOptions::usage();
    return 0;
  }

  // The signals are taken by sigwait below; every thread started from here on inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);  // sent by the listener when it ends on its own
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  try {
    FaultRules faults = options.faultsFile ? FaultRules::fromFile(*options.faultsFile) : FaultRules();
    for (const std::string& flag : options.faultFlags) {
      faults.addFlag(flag);
    }
    RequestLog log(options.logFile);
    ContentServer server(options.root, std::move(faults), log, static_cast<std::size_t>(options.workers));
    const int port = server.bindLoopback(options.port);
    std::printf("listening http://127.0.0.1:%d\n", port);
    std::fflush(stdout);

    std::atomic<bool> listenerEnded{false};
    std::thread listener([&] {
      server.serve();
      listenerEnded = true;
      kill(getpid(), SIGUSR1);
    });
    int received = 0;
    sigwait(&signals, &received);
    if (received != SIGUSR1) {
      // stop() acts only once httplib has begun accepting; wait for that (or for the listener's end).
      while (!server.is_running() && !listenerEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      server.stopServing();
    }
    listener.join();
    if (received == SIGUSR1) {
      std::cerr << "letrova-content-server: stopped accepting connections on 127.0.0.1:" << port << "\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "letrova-content-server: " << error.what() << "\n";
    return 1;
  }
}
