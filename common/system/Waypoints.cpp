#include "common/system/Waypoints.h"

namespace zqt {
namespace {

int32_t g_counter = 0;

}  // namespace

void LogCalled(const std::string& name) { LogLine("Called: " + name); }
void LogExited(const std::string& name) { LogLine("Exited Normally: " + name); }
void LogException(const std::string& name) { LogError("Exception in: " + name); }
void LogStart() {}
void LogLine(const std::string&) {}
void LogError(const std::string&) {}

const std::string& WaypointLogFileName() {
  static const std::string none;
  return none;
}

const std::string& ErrorLogFileName() {
  static const std::string none;
  return none;
}

int32_t BumpCounter(int32_t n) {
  // Wraps like the earlier program's 32-bit counter instead of overflowing.
  g_counter = static_cast<int32_t>(static_cast<uint32_t>(g_counter) + static_cast<uint32_t>(n));
  return g_counter;
}

void ResetWaypoints() { g_counter = 0; }

}  // namespace zqt
