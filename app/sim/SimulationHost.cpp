/*
 * Supplies the host interface's virtual destructor, defaulted, out of line.
 */
#include "SimulationHost.h"

ISimulationHost::~ISimulationHost() = default;
