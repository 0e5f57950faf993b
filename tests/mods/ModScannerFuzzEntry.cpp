// The scanner fuzz target, built into the tests for a short run.
#include "../../fuzz/mod_scanner.cpp"
