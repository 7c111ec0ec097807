// The self-test's questions to the system that take no time: the Windows version, the process's
// elevation, the DPI awareness it got and the display's DPI. Functions newer than Windows 7 are
// looked up at run time.
#pragma once

#include "selftest/self_test_results.h"

namespace vorsk {

SystemFacts probeSystem();
// Call after declareDpiAwareness(): tells what the process actually got.
DpiFacts probeDpi();

}  // namespace vorsk
