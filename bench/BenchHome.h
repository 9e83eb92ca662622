#pragma once

namespace letrova {

// Runs the benchmarks named on the command line with HOME and the XDG folders pointed at a fresh temporary folder
// (the app makes its storage folders below them), removed afterwards; the whole of a benchmark program's main.
int runBenchmarksInTemporaryHome(int argc, char** argv);

}  // namespace letrova
