#pragma once
namespace pf {

// The GL driver keeps allocations in its own globals until the process ends.
// Unloaded early (as the window goes), they look like leaks to the leak
// checker; keeping the driver loaded keeps them reachable. Call before the
// first renderer is made. Only does anything in sanitized builds.
void pinGraphicsDrivers();

}  // namespace pf
