// Operation waypoints and the step counter. The system data store and the
// splash mark the steps of their work with waypoints so that a log could follow
// them; in this program the sinks write nothing and the log file names stay
// empty. The step counter is a running total that the tax calculation bumps.
#pragma once

#include <cstdint>
#include <string>

namespace zqt {

void LogCalled(const std::string& name);     // "Called: " + name to the line sink
void LogExited(const std::string& name);     // "Exited Normally: " + name to the line sink
void LogException(const std::string& name);  // "Exception in: " + name to the error sink
void LogStart();
void LogLine(const std::string& text);   // the waypoint line sink
void LogError(const std::string& text);  // the waypoint error sink

// The log files of the waypoint facility; nothing sets them, so both are empty.
const std::string& WaypointLogFileName();
const std::string& ErrorLogFileName();

// Adds n to the program's step counter and returns the new total.
int32_t BumpCounter(int32_t n);

// Puts the step counter back to 0; the test environment calls it before every
// test.
void ResetWaypoints();

}  // namespace zqt
