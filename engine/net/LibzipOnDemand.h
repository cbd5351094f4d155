// libzip, opened at run time instead of at program start (see LibzipOnDemand.cpp).
#pragma once

namespace qv {

class SharedLibrary;

// The library behind libzip's functions: the bundle reader asks it whether it is there, and why not.
SharedLibrary& LibzipLibrary();

}  // namespace qv
